#pragma once

#include "CheckedFolder.h"
#include "Trash.h"

class CopyLocks;

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <sys/types.h>

// Asked before a member of a result group is removed, by every road that removes one: the
// results may be stale or come from someone else's project, so the disk decides.
class DeletionCheck
{
public:
    // Why `path`, a member of group `key` (`members`: paths, similar-image entries or the
    // group's folders, as they are now), must stay; empty when it may go. A member stays when it
    // is chosen nowhere (`chosenAnywhere`).
    // - A deletion left before its end may still remove an entry (LeftRemovals): every group
    //   waits until it has ended, since a path never proves that a copy is not that entry.
    // - It is gone already: removing it would remove nothing, so it is never counted as done.
    // - It lies outside the folders the results were found in, where it really is (a link
    //   along its path does not bring it inside).
    // - It belongs to another user and no scan of the user's own found it (ownerReason).
    // - It is no longer a regular file of the size it had when it was found.
    // - It is a copy, and no copy that stays holds the same bytes right now, unless every copy
    //   of the group that can stay is chosen here (`chosenHere`): the user was asked about
    //   losing them all (losesEveryCopy).
    // - It is a similar image (or the last copy among similar images), and it is no longer a
    //   picture similar to one that stays, by the method and threshold its group was found with.
    //   Only regular files are compared, never a link or a second name of the file itself, and
    //   never a cut-off picture. When every other member is chosen here, the user chose to lose
    //   the whole group.
    // - Only a copy that can stay (canStay) keeps it, never one in a trash, another user's or
    //   where another user may take it away.
    // - It is a folder of a folder group, and no folder that stays holds every file of it, each
    //   in a copy that can stay.
    // - Another running copy of the program holds a lock on it or on the copy that would keep
    //   it. The locks this check takes are handed to `locks`, to be held until the removal has
    //   ended (CopyLocks).
    static QString reasonToKeep(const QString& key, const QString& path, const QStringList& members,
                                const QSet<QString>& chosenAnywhere,
                                const QSet<QString>& chosenHere,
                                const std::atomic<bool>* cancelled = nullptr,
                                CopyLocks* locks = nullptr);

    // The files of a group's members (`members` as stored) that count as its copies: a similar
    // picture is no copy, so only a group of nothing but similar pictures counts them. A
    // deletion that would choose all of them loses every copy, and the user is asked first.
    static QStringList copiesOf(const QString& key, const QStringList& members);

    // True when removing `chosen` would leave none of `copies` that can stay: the user must be
    // asked first. Only a copy that canStay is one that stays.
    static bool losesEveryCopy(const QStringList& copies, const QSet<QString>& chosen);

    // Whether a copy at `place`, owned by `owner`, can be relied on to stay when `user` removes
    // the others: not in a trash, which may be emptied; the user's own; and where only the user
    // may take it away (`onlyUser`, RemovalRights of the folders that hold it, and no folder the
    // system clears: ClearedFolders). Anything else may go at any time.
    static bool canStay(const Trash::Place& place, uid_t owner, bool onlyUser, uid_t user);
    // The same for the copy at `path` as it is now, where it really is: a link at its end is
    // followed unless `followLink` is false (a link that holds as a link). Never one a deletion
    // left before its end may still remove (LeftRemovals). One that cannot be looked at is left
    // to the comparison of bytes, which finds it gone.
    static bool canStay(const QString& path, bool followLink = true);

    // The same for `path`, a folder of a folder group of `folders`: it may go when a folder
    // that stays holds every file and link of it, or, when every other folder is chosen too,
    // while it holds nothing the scan did not find in it (by relative path and size). What may
    // go is handed to `checked`, for TFileDeleter::deleteCheckedFolder.
    static QString folderReasonToKeep(const QString& path, const QStringList& folders,
                                      const QSet<QString>& chosenAnywhere,
                                      const QSet<QString>& chosenHere,
                                      const std::atomic<bool>* cancelled = nullptr,
                                      CheckedFolder* checked = nullptr);

    // Why removing `folder` would lose something that `keeper` does not hold; empty when every
    // file below it has a file of the same bytes below `keeper` and every link one to the same
    // target, each of them one that can stay. Nothing else (pipes, devices) is ever held.
    static QString folderNotHeld(const QString& folder, const QString& keeper,
                                 const std::atomic<bool>* cancelled = nullptr);

    // Why a file owned by `owner` must stay when `user` removes it; empty when it may go. A
    // project anyone may have written never has another user's file removed: only a scan of
    // the user's own (`foundByOwnScan`) does.
    static QString ownerReason(uid_t owner, uid_t user, bool foundByOwnScan);

    // Why nothing may go now: a deletion left before its end may still remove an entry, which
    // a copy meant to stay may be under another name. Empty when none; looks at no disk.
    static QString unendedReason();

    struct Tree;

private:
    static QString notHeld(const QString& folder, const Tree& removed, const QString& keeper,
                           const std::atomic<bool>* cancelled,
                           QHash<QString, CheckedFolder::Entry>* keptBy = nullptr);
    static QString diskReason(const QString& path, bool folder = false);
    static QString notAsFound(const QString& path);
    static QString similarReason(const QString& key, const QString& path,
                                 const QStringList& keepers, CopyLocks& locks);
};
