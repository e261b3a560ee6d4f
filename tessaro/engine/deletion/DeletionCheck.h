#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>

// Asked before a member of a result group is removed, by every road that removes one: the
// results may be stale (an old project, files changed since the scan), so the disk decides.
class DeletionCheck
{
public:
    // Why `path`, a member of group `key` (`members`: paths or similar-image entries), must stay;
    // empty when it may go.
    // - It is gone already: removing it would remove nothing, so it is never counted as done.
    // - It is an exact copy and no other copy that stays still holds the same bytes. A copy
    //   stays when it is chosen nowhere (`chosenAnywhere`). When every other copy is chosen in
    //   this very group (`chosenHere`), the user chose to lose them all and was asked so.
    static QString reasonToKeep(const QString& key, const QString& path, const QStringList& members,
                                const QSet<QString>& chosenAnywhere,
                                const QSet<QString>& chosenHere,
                                const std::atomic<bool>* cancelled = nullptr);
};
