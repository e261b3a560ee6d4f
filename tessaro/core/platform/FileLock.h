#pragma once

#include <QString>

#include <optional>

// An advisory lock on one file, seen by every running copy of the program, on this machine or on
// another one at the same NFS or SMB share: an open-file-description lock, which those network
// file systems hand to their server. Taken without waiting, held for as long as the object lives.
class FileLock
{
public:
    enum class Kind {
        Shared,    // a copy that is relied on to stay
        Exclusive, // a file about to go
    };
    enum class Outcome {
        Held,
        Busy,        // another running copy holds a lock that conflicts
        Gone,        // nothing lies at the path
        Unsupported, // the file system takes no locks at all
        Failed,      // the file could not be opened or locked
    };

    FileLock() = default;
    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Locks the regular file at path, never through a link at its end. Held only while the
    // path still names the file locked at that moment.
    //
    // An exclusive lock needs the file open for writing. A file this user may only read (a
    // camera card's, a CD's, a read-only export), a read-only mount or a running program's file
    // takes a shared lock instead, and is Held only when, once that lock is taken, no other open
    // file holds any lock on it; a lock taken after that test is not seen. That is as safe as the
    // exclusive lock only because every copy takes its keepers' locks before the lock of the file
    // it removes: of two copies each keeping the file the other removes, the one that tests second
    // finds the other's keeper lock.
    static FileLock take(const QString& path, Kind kind);

    Outcome outcome() const { return state; }
    // The system's error number behind Unsupported or Failed.
    int error() const { return errorNumber; }
    // True while path names the file this lock holds, and the file has a name at all.
    bool stillAt(const QString& path) const;
    // The FUSE mount the locked file lies on (see FuseMount); none off FUSE. Two FUSE mounts of
    // one share (sshfs, rclone) pass no locks to each other: a copy on another machine does not
    // see this one.
    std::optional<quint64> fuseMount() const;

private:
    int fd = -1;
    Outcome state = Outcome::Failed;
    int errorNumber = 0;
};
