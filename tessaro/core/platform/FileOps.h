#pragma once

#include "EntryState.h"

#include <QString>

#include <atomic>
#include <functional>

// File-system steps of local deletion that must never follow a link, cross into another
// mounted file system or replace an existing entry. A symbolic link is handled as itself.
namespace FileOps {

enum class MoveResult {
    Moved,
    Exists,  // something already lies at the destination; nothing was changed
    Changed, // the entry is not the one expected; it stays where it was
    Failed,
};

// Why a step failed: the system's error number when the system refused it (0 when the reason is
// another), and a line for the log.
struct Failure
{
    int error = 0;
    QString reason;
    // A move to the trash failed before the entry moved: its drive has no trash folder this
    // user may use (none may be made at its top, or the one there is not this user's).
    bool noTrash = false;
    // Where the entry lies when it could be neither removed nor given its name back: under a
    // private name, recorded so that it is given back later.
    QString keptAs;
    // What moved aside was not the entry checked, and could not be given its name back; error
    // says why not.
    bool notChecked = false;
};

// Lets go of the program's own descriptors on a file just before it is unlinked (its lock): a
// FUSE file system built on libfuse's high-level API keeps a file that is still open under a
// hidden name of its own, by a rename that a camera's or phone's file system refuses.
using LetGo = std::function<void()>;

// Moves the entry `name` of the folder open as `folderFd` to destination without ever replacing
// an entry there. The entry is reached through that folder itself, never through a link put in
// the place of a folder along its path. With `expected`, only that entry moves, unchanged: it is
// compared before it moves, and a rename that took another in the meantime is undone. With
// allowCopy, a file or link on another file system is copied (contents, and mode and times where
// that file system takes them) and the source removed only after the copy is complete and while
// it is still what was copied; folders never cross file systems. A name the destination's file
// system cannot hold fails with EILSEQ. A set `cancelled` stops a copy between blocks, after its
// flush and before it takes the real name, and a move before its rename: the part written is
// removed and the source stays. `letGo` is called before a source that went by copy or link is
// unlinked.
MoveResult moveEntry(int folderFd, const QByteArray& name, const QString& destination,
                     bool allowCopy, const EntryState* expected, Failure* failure,
                     const std::atomic<bool>* cancelled = nullptr, const LetGo& letGo = {});

// Called on the copying thread after each block a copy to another file system has written,
// with the bytes written so far; tests cancel a copy midway with it. An empty function removes it.
using BlockWrittenHook = std::function<void(qint64 written)>;
void setBlockWrittenHook(BlockWrittenHook hook);

// Called on the removing thread right after an entry moved aside under its private name, with
// the folder held open and that name, before the entry is judged there; tests cut a removal off
// at that moment with it. An empty function removes it.
using MovedAsideHook = std::function<void(int folderFd, const QByteArray& aside)>;
void setMovedAsideHook(MovedAsideHook hook);

enum class RemoveResult {
    Removed,
    Changed, // the entry there is not (or no longer) the one asked for; it stays at the name
    Gone,    // nothing lies at the name
    // It lies under its name again, unchanged: another running copy of the program put it back
    // there while it was aside.
    Back,
    Failed,
};

// Removes the file or link `name` of the folder open as folderFd only while it is `seen`, the
// entry looked at there a moment ago. Another program may rename anything onto a name at any
// moment, so the entry first moves aside under a private name, replacing nothing, and is removed
// there only once it is seen to be that entry; anything else goes back under its name,
// replacing nothing. `letGo` is called just before the entry is unlinked.
RemoveResult removeSeen(int folderFd, const QByteArray& name, const EntryState& seen,
                        Failure* failure, const LetGo& letGo = {});

// The same for the file open as fd, while `still(fd)` holds. An `ownFile` (a lock or part file
// of the program's own) left under its private name by a step cut off is later removed, never
// given back.
RemoveResult removeOpenFile(int folderFd, const QByteArray& name, int fd,
                            const std::function<bool(int fd)>& still, QString* reason,
                            bool ownFile = false);

enum class GiveBack {
    Done,      // back under its name, or removed where it is a file of the program's own
    Gone,      // nothing lies at the private name any more
    NameTaken, // something else has its name now; it stays where it is
    Failed,    // errno says why
};

// Gives the entry moved aside to `aside` in `folder` its name back, replacing nothing, or
// removes it where it is a file of the program's own (`ownFile`) and this user's.
GiveBack giveBack(const QByteArray& folder, const QByteArray& aside, const QByteArray& name,
                  bool ownFile);

// Removes a folder with everything in it. Links inside are removed as links, and nothing on
// another file system or bind mount below it is touched. A mount point itself is refused.
bool removeTree(const QString& folder, QString* reason);

// True when the folder is where something is mounted, a bind mount of a folder included.
bool isMountPoint(const QString& folder);

// True when something is mounted on the folder or anywhere below it.
bool holdsMountPoint(const QString& folder);

// Opens a regular file for reading without ever blocking on a pipe or device: anything else
// is refused. Answers the descriptor, or -1 with the reason.
int openRegularFile(const QString& path, QString* reason);

// True when nothing lies at path or a regular file does (a link is followed): a settings file
// that is a pipe or a device would hold whoever opens it.
bool isRegularOrMissing(const QString& path);

// Which of the two files sameContents was given the system refused to open.
enum class Unopened { Neither, First, Second };

// True when a and b are two different regular files (neither a link, nor one file under two
// names) whose bytes are the same right now. Opens nothing that could block. Where the system
// refused to open one of them, `unopened` says which.
bool sameContents(const QString& a, const QString& b, const std::atomic<bool>* cancelled,
                  QString* reason, Unopened* unopened = nullptr);

} // namespace FileOps
