#pragma once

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
    // group's folders), must stay; empty when it may go. A member stays when it is chosen
    // nowhere (`chosenAnywhere`).
    // - It is gone already: removing it would remove nothing, so it is never counted as done.
    // - It lies outside the folders the results were found in, where it really is (a link
    //   along its path does not bring it inside).
    // - It belongs to another user and no scan of the user's own found it (ownerReason).
    // - It is an exact copy and no other copy that stays still holds the same bytes.
    // When every other member is chosen in this very group (`chosenHere`), the user chose to lose
    // them all and was asked so: only the first three reasons hold then.
    // - It is a similar image (or a file whose group holds nothing but similar images), and it is
    //   no longer a picture similar to one that stays, by the method and threshold its group was
    //   found with. Only regular files are compared, never a link or a second name of the file
    //   itself, and never a cut-off picture.
    // - It is a folder of a folder group, and no folder that stays holds every file of it.
    static QString reasonToKeep(const QString& key, const QString& path, const QStringList& members,
                                const QSet<QString>& chosenAnywhere,
                                const QSet<QString>& chosenHere,
                                const std::atomic<bool>* cancelled = nullptr);

    // The same for `path`, a folder of a folder group of `folders`.
    static QString folderReasonToKeep(const QString& path, const QStringList& folders,
                                      const QSet<QString>& chosenAnywhere,
                                      const QSet<QString>& chosenHere,
                                      const std::atomic<bool>* cancelled = nullptr);

    // Why removing `folder` would lose something that `keeper` does not hold; empty when every
    // file below it has a file of the same bytes below `keeper` and every link one to the same
    // target. Nothing else (pipes, devices) is ever held.
    static QString folderNotHeld(const QString& folder, const QString& keeper,
                                 const std::atomic<bool>* cancelled = nullptr);

    // Why a file owned by `owner` must stay when `user` removes it; empty when it may go. A
    // project anyone may have written never has another user's file removed: only a scan of
    // the user's own (`foundByOwnScan`) does.
    static QString ownerReason(uid_t owner, uid_t user, bool foundByOwnScan);

private:
    static QString diskReason(const QString& path);
    static QString similarReason(const QString& key, const QString& path,
                                 const QStringList& keepers);
};
