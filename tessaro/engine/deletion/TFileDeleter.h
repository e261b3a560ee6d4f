#pragma once

#include "CheckedFolder.h"

#include <QString>

#include <atomic>
#include <functional>

// The outcome of removing one local path.
struct DeleteResult
{
    QString path;
    bool ok = false;
    int code = 0;
    QString message;
};

// Removes local files and folders by the removal method of the preferences. Stateless: the
// functions may run on any thread. A symbolic link is always handled as the link itself.
namespace TFileDeleter {

enum Method {
    RecycleBin = 0,
    Permanent = 1,
    MoveToFolder = 2,
};

enum Code {
    Done = 0,
    NotAFile = 2,
    NotAFolder = 3,
    TrashFailed = 5,
    MoveFailed = 6,
    Failed = 9,
    NotOwned = 10,   // another user's file, never moved to this user's Trash
    KeptInPart = 11, // a folder whose checked files went; what else it held stays, and it
};

// What a caller takes path to be: a member of a file group is removed only while it is a file.
enum class Expect {
    AnyKind,
    RegularFile,
};

// Removes path by method (0 recycle bin, 1 permanently, 2 move into targetFolder). A path that
// does not exist counts as removed. Only absolute, clean paths are taken, and never a file-system
// root, the home folder, the data folder or a folder that holds one of them, nor a mount point
// or a folder with one below it. Another user's entry never goes to the recycle bin. A set
// `cancelled` stops a copy to another file system midway, leaving the source as it was.
DeleteResult deleteEntry(const QString& path, int method, const QString& targetFolder,
                         Expect expect = Expect::AnyKind,
                         const std::atomic<bool>* cancelled = nullptr);

// Removes a folder of a folder group as the deletion check found it may go, by method: each
// checked file or link while it is still the one compared (trashed, removed or moved on its
// own; moved ones keep their places below a new folder in targetFolder), then the folders left
// empty, deepest first. Anything else in it stays, and the folder with it: KeptInPart, with a
// message for the user. Refuses what deleteEntry refuses for a folder.
DeleteResult deleteCheckedFolder(const CheckedFolder& checked, int method,
                                 const QString& targetFolder,
                                 const std::atomic<bool>* cancelled = nullptr);

// Called with every path deleteEntry and deleteCheckedFolder are given, on the thread that deletes,
// before anything is done; tests slow or hold a deletion with it. An empty function removes it.
using BeforeDeleteHook = std::function<void(const QString& path)>;
void setBeforeDeleteHook(BeforeDeleteHook hook);

} // namespace TFileDeleter
