#pragma once

#include <QString>

// File-system steps of local deletion that must never follow a link, cross into another
// mounted file system or replace an existing entry. A symbolic link is handled as itself.
namespace FileOps {

enum class MoveResult {
    Moved,
    Exists, // something already lies at the destination; nothing was changed
    Failed,
};

// Moves source to destination without ever replacing an entry there. With allowCopy, a file or
// link on another file system is copied (contents, mode, times) and the source removed only
// after the copy is complete; folders never cross file systems.
MoveResult moveNoReplace(const QString& source, const QString& destination, bool allowCopy,
                         QString* reason);

// Removes a folder with everything in it. Links inside are removed as links, and nothing on
// another file system mounted below it is touched.
bool removeTree(const QString& folder, QString* reason);

// True when the folder is the root of a mounted file system.
bool isMountPoint(const QString& folder);

} // namespace FileOps
