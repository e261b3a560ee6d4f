#pragma once

#include "FileId.h"

#include <QByteArray>
#include <QtGlobal>

#include <ctime>
#include <sys/stat.h>

// A file, link or folder as it was looked at, so that a later step acts only on that entry. Any
// change to an entry, its contents or its times (a write with the modification time put back
// included) moves its change time, which no program can set.
struct EntryState
{
    FileId id;
    mode_t type = 0; // S_IFREG, S_IFLNK, S_IFDIR…; 0 for nothing looked at
    qint64 size = 0;
    struct timespec modified = {};
    struct timespec changed = {};
    // A FUSE file system whose library numbers names rather than files (without its use_ino
    // option) gives an entry another inode number under another name and may renumber it at any
    // lookup. There the number is not compared: what is relied on instead is the device, the
    // size, the times and, for a file, its first block. Where a FUSE file system's numbers
    // follow files (exfat-fuse), they are compared as anywhere else.
    bool byName = false;
    QByteArray head = {}; // a file's first block, where byName

    static EntryState of(const struct stat& st)
    {
        return {FileId::of(st), mode_t(st.st_mode & S_IFMT), qint64(st.st_size), st.st_mtim,
                st.st_ctim};
    }
    // The entry name of the folder open as dirFd, looked at there (nothing when it cannot be).
    static EntryState at(int dirFd, const char* name);
    // True on a file system whose inode numbers cannot be relied on: a FUSE mount where a
    // renamed file does not keep its number. Learnt once per mount, by renaming a file of its
    // own in the folder open as dirFd; a mount that renames nothing, and a folder that takes no
    // file, count as such a mount.
    static bool numbersNames(int dirFd);

    // The same entry, whatever became of it since.
    bool sameObject(const struct stat& st) const
    {
        return type != 0 && mode_t(st.st_mode & S_IFMT) == type &&
               (byName ? st.st_dev == id.device : FileId::of(st) == id);
    }
    // This state, or where it was recorded without regard to a file system that numbers names,
    // the entry at name as it is now, with what is relied on there. For an entry just seen
    // unchanged, before a step whose outcome is judged by it.
    EntryState heldAt(int dirFd, const char* name) const;
    // Where byName, a file's first block still is the one recorded; true elsewhere. False with
    // `error` set when the file could not be opened or read.
    bool sameHead(int dirFd, const char* name, int* error = nullptr) const;
    bool sameHead(int fd, int* error = nullptr) const;
    // The same entry with the same contents, after a rename (which moves the change time).
    bool sameAfterMove(const struct stat& st) const
    {
        return sameObject(st) && qint64(st.st_size) == size && equal(st.st_mtim, modified);
    }
    // The same entry, untouched since.
    bool unchanged(const struct stat& st) const
    {
        return sameAfterMove(st) && equal(st.st_ctim, changed);
    }

private:
    static bool equal(const struct timespec& a, const struct timespec& b)
    {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    }
};
