#pragma once

#include "CheckedFolder.h"
#include "FileOps.h"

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
    int error = 0; // the system's error number when it refused the step that failed
    // Where the entry lies under a private name, when it could be neither removed nor given its
    // name back; it is given back later (LeftAsides).
    QString keptAs = {};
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
    Changed = 12,    // no longer what was checked: it stays, and the message says so
    HoldsMount = 13, // a folder with another file system mounted on it or below it
    Protected = 14,  // a file-system root, the home or data folder, or a folder holding one
    Cancelled = 15,  // stopped by `cancelled` before anything more was removed
    NoTrash = 16,    // its drive has no trash this user may use; it stays where it is
    Vanished = 17,   // a checked entry no longer lay at its name: nothing was removed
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
// `cancelled` stops a copy to another file system midway, leaving the source as it was. The
// entry is looked at again and removed, trashed or moved by its name in its folder held open;
// with `checked` (the entry as it was when the check began), only while it is still that entry,
// unchanged (else Changed), and when nothing lies there any more that is no removal (Vanished).
// A set `cancelled` is looked at again after every step that may wait
// on a disk and right before the entry goes: once it is heard nothing is removed (Cancelled).
// `letGo` is called just before a file is unlinked, to close what the caller holds open on it.
DeleteResult deleteEntry(const QString& path, int method, const QString& targetFolder,
                         Expect expect = Expect::AnyKind,
                         const std::atomic<bool>* cancelled = nullptr,
                         const EntryState* checked = nullptr, const FileOps::LetGo& letGo = {});

// The entry at path as it is now, before a check that decides whether it may go: handed to
// deleteEntry afterwards, it lets only that entry go, untouched since. Empty (type 0) when
// nothing is there.
EntryState lookAt(const QString& path);

// Removes a folder of a folder group as the deletion check found it may go, by method: each
// checked file or link while it is still the one compared (trashed, removed or moved on its
// own; moved ones keep their places below a new folder in targetFolder), then, deepest first,
// the folders left empty that the check recorded holding them. Everything is reached from the
// folder held open, one folder at a time and each still the one recorded, never through a
// link. Anything else in it stays, and the folder with it: KeptInPart, with a message for the
// user; a folder replaced since the check stays whole (Changed). Refuses what deleteEntry
// refuses for a folder. A set `cancelled` stops before the next removal, even of the entry in
// hand, and nothing more goes, not even a folder left empty (Cancelled).
DeleteResult deleteCheckedFolder(const CheckedFolder& checked, int method,
                                 const QString& targetFolder,
                                 const std::atomic<bool>* cancelled = nullptr);

// Called with every path deleteEntry and deleteCheckedFolder are given, before anything is done
// to it, and with each checked entry of a folder once its last look and locks are taken, just
// before it goes; on the thread that deletes. Tests slow, hold or change a deletion with it. An
// empty function removes it.
using BeforeDeleteHook = std::function<void(const QString& path)>;
void setBeforeDeleteHook(BeforeDeleteHook hook);

} // namespace TFileDeleter
