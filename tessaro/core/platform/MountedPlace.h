#pragma once

#include "MountTable.h"
#include "RemovalRights.h"

#include <QByteArray>
#include <QString>

// Where an entry really lies, judged by the mount that shows it: a path may name a place other
// than the one it lies in. A bind mount shows a folder of its file system, maybe of /tmp, under
// another name, and an overlay keeps what is written to it in its upper layer, maybe a tmpfs.
// What a FUSE file system passes on from elsewhere cannot be seen through.
class MountedPlace
{
public:
    // What the mount table tells of an entry.
    struct Seen
    {
        // False when the folders above it in its file system cannot be seen from here: it is
        // not relied on.
        bool known = false;
        // Its path within its file system (the mount's root joined with the path below it).
        QByteArray inFileSystem;
        // The same entry seen through the mount that shows its file system from the top, when
        // that is not the path itself (a bind mount's); empty otherwise.
        QByteArray source;
        // An overlay's upper layer, which holds whatever is written to it.
        QByteArray upperDir;
        // Its file system is held in memory.
        bool inMemory = false;
    };

    // What `table` tells of the entry at `realPath` (absolute, no link in it), shown by `mount`.
    // The top of a file system is its root, a subvolume mounted as such, or the folder a share
    // was mounted from; the folder a bind mount shows is seen through another mount of its file
    // system that shows more of it, up to the top.
    static Seen seen(const MountTable::Table& table, const MountTable::Mount& mount,
                     const QByteArray& realPath);

    // True when no one but `user` may take away the entry at `realPath` (absolute, no link in
    // it), and the system does not clear it: judged by its folders and its name (RemovalRights,
    // ClearedFolders) both as named and where its mount really shows it from, and by an
    // overlay's upper layer. One whose place cannot be told is not.
    static bool onlyUser(const QString& realPath,
                         const RemovalRights::User& user = RemovalRights::User::current());
};
