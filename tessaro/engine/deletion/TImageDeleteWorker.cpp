#include "TImageDeleteWorker.h"

#include "CopyLocks.h"
#include "DeletionCheck.h"
#include "LateRelease.h"
#include "LeftAsides.h"
#include "LeftRemovals.h"
#include "TFileData.h"
#include "TFileDeleter.h"
#include "TLogger.h"
#include "TUtils.h"

#include <QCoreApplication>
#include <QDebug>
#include <QScopeGuard>

#include <algorithm>

namespace {

std::mutex hookLock;
std::function<void()> afterResultHook;

void log(const QString& text)
{
    splog_d(QStringLiteral("[TImageDeleteWorker]: ") + text);
}

// What a table shows of its groups: one of fewer than two members is no group.
TImageDeleteWorker::Tables groupsOnly(TImageDeleteWorker::Tables tables)
{
    tables.removeIf([](const auto& group) { return group.value().size() < 2; });
    return tables;
}

} // namespace

TImageDeleteWorker::TImageDeleteWorker(QObject* parent) : QObject(parent) {}

void TImageDeleteWorker::leave(
    Ledger& ledger, const std::function<void(const Tables&, const Tables&, const Tables&)>& take)
{
    ledger.cancelled = true;
    const std::lock_guard lock(ledger.lock);
    if (take)
        take(groupsOnly(ledger.files), groupsOnly(ledger.dirs), ledger.selected);
    ledger.left = true;
    if (!ledger.inHand.isEmpty())
        LeftRemovals::add(&ledger, ledger.inHand);
}

int TImageDeleteWorker::groupsLosingEveryCopy(const Tables& copies, const Tables& selected,
                                              const std::atomic<bool>* cancelled)
{
    int count = 0;
    for (auto it = copies.cbegin(); it != copies.cend(); ++it) {
        if (cancelled && *cancelled)
            break;
        if (it->isEmpty())
            continue;
        const QStringList chosen = selected.value(it.key());
        if (DeletionCheck::losesEveryCopy(*it, QSet<QString>(chosen.cbegin(), chosen.cend())))
            ++count;
    }
    return count;
}

void TImageDeleteWorker::setAfterResultHook(std::function<void()> hook)
{
    const std::lock_guard lock(hookLock);
    afterResultHook = std::move(hook);
}

void TImageDeleteWorker::checkEveryCopy()
{
    int lost = 0;
    try {
        // Before anything more goes: such an entry is out of the user's sight, and no copy.
        if (const QString left =
                LeftAsides::text(LeftAsides::giveBack(LeftAsides::Occasion::Deletion));
            !left.isEmpty())
            emit notGivenBack(left);
        // A group's copies (or folders), never its similar pictures: a picture that stays keeps
        // no copy.
        Tables copies;
        for (auto it = selected.cbegin(); it != selected.cend(); ++it) {
            const auto group = files.constFind(it.key());
            const QStringList members = group != files.cend() ? *group : dirs.value(it.key());
            copies.insert(it.key(), DeletionCheck::copiesOf(it.key(), members));
        }
        lost = groupsLosingEveryCopy(copies, selected, &cancelled);
    } catch (const std::exception& e) {
        log(QStringLiteral("Checking the copies stopped: %1").arg(e.what()));
    } catch (...) {
        log(QStringLiteral("Checking the copies stopped by an unknown error."));
    }
    emit everyCopyChecked(lost);
}

void TImageDeleteWorker::doDelete()
{
    progress = 0;
    CopyLocks::beginDeletion();
    LateRelease::beginDeletion();
    try {
        deleteSelected(files, true);
        deleteSelected(dirs, false);
    } catch (const std::exception& e) {
        log(QStringLiteral("Deletion stopped: %1").arg(e.what()));
    } catch (...) {
        log(QStringLiteral("Deletion stopped by an unknown error."));
    }
    emit finished(files, dirs, selected);
    std::function<void()> hook;
    {
        const std::lock_guard lock(hookLock);
        hook = afterResultHook;
    }
    if (hook)
        hook();
}

void TImageDeleteWorker::setCancelled()
{
    qDebug() << "Cancelled slot called!";
    cancelled = true;
}

void TImageDeleteWorker::skip(const QString& path, const QString& reason)
{
    log(QStringLiteral("Kept %1: %2").arg(path, reason));
    emit deletionSkipped(path, reason);
}

bool TImageDeleteWorker::wentWithAFolder(const QString& path, const EntryState& now) const
{
    // Nothing is there any more, and a folder this run removed held it: the check of that
    // folder covered it.
    return now.type == 0 &&
           std::any_of(removedFolders.cbegin(), removedFolders.cend(),
                       [&path](const QString& folder) { return pathIsSameOrInside(path, folder); });
}

void TImageDeleteWorker::deleteSelected(Tables& groups, bool fileGroups)
{
    // Only this thread changes the tables, so it reads them without the ledger's lock; it
    // takes the lock for every change, which whoever leaves it may be reading.
    TFileData* store = TFileData::instance();
    const QStringList keys = selected.keys();
    // A file chosen in any group is no keeper for another group.
    QSet<QString> chosenPaths;
    for (const QString& key : keys) {
        if (!groups.contains(key))
            continue;
        for (const QString& member : selected.value(key))
            chosenPaths.insert(fileGroups ? store->entryPath(key, member) : member);
    }
    for (const QString& key : keys) {
        if (cancelled)
            return;
        if (!groups.contains(key))
            continue;
        const QStringList chosen = selected.value(key);
        QSet<QString> chosenHere;
        for (const QString& member : chosen)
            chosenHere.insert(fileGroups ? store->entryPath(key, member) : member);

        for (const QString& member : chosen) {
            if (cancelled)
                break;
            removeChosen(groups, key, member, fileGroups, chosenPaths, chosenHere);
            emit progressChanged(++progress);
            if (progress % 10 == 0)
                QCoreApplication::processEvents();
        }

        const std::lock_guard lock(ledger->lock);
        if (ledger->left)
            return;
        if (const auto group = groups.find(key); group != groups.end() && group->size() < 2)
            groups.erase(group);
    }
}

bool TImageDeleteWorker::removeChosen(Tables& groups, const QString& key, const QString& member,
                                      bool fileGroups, const QSet<QString>& chosenPaths,
                                      const QSet<QString>& chosenHere)
{
    TFileData* store = TFileData::instance();
    // The member itself, or the recorded similar-image entries standing for that file.
    QStringList entries;
    QString path = member;
    // A folder goes only as the files its check compared.
    CheckedFolder checked;
    EntryState before;
    // Taken by the check, held until the removal has ended.
    CopyLocks locks;
    const auto letGo = qScopeGuard([this] {
        const std::lock_guard lock(ledger->lock);
        ledger->inHand.clear();
        if (ledger->left)
            LeftRemovals::done(ledger.get());
    });
    {
        // A copy of the group as it is now; released before the group changes below.
        const QStringList members = groups.value(key);
        if (members.contains(member)) {
            entries.append(member);
            if (fileGroups)
                path = store->entryPath(key, member);
        } else if (fileGroups) {
            for (const QString& other : members) {
                if (store->isSimilarEntry(key, other) && store->entryPath(key, other) == member)
                    entries.append(other);
            }
        }
        if (entries.isEmpty()) {
            skip(member, QCoreApplication::translate("DeletionCheck", "not a member of its group"));
            return false;
        }
        {
            // Taken in hand before the disk is looked at: whoever leaves the deletion from here
            // on knows what it may still remove.
            const std::lock_guard lock(ledger->lock);
            if (ledger->left)
                return false;
            ledger->inHand = path;
        }
        // A file goes only as it was before its check.
        before = TFileDeleter::lookAt(path);
        if (wentWithAFolder(path, before))
            return taken(store, groups, key, member, path, entries);
        const QString why =
            fileGroups ? DeletionCheck::reasonToKeep(key, path, members, chosenPaths, chosenHere,
                                                     &cancelled, &locks)
                       : DeletionCheck::folderReasonToKeep(path, members, chosenPaths, chosenHere,
                                                           &cancelled, &checked);
        if (!why.isEmpty()) {
            skip(path, why);
            return false;
        }
    }
    // Nothing is removed once the deletion was cancelled, however long its check took.
    if (cancelled)
        return false;
    const DeleteResult result =
        fileGroups
            ? TFileDeleter::deleteEntry(path, deleteMode, targetFolder,
                                        TFileDeleter::Expect::RegularFile, &cancelled, &before,
                                        [&locks, &path] { locks.release(path); })
            : TFileDeleter::deleteCheckedFolder(checked, deleteMode, targetFolder, &cancelled);
    if (!result.ok) {
        if (result.code == TFileDeleter::Cancelled) {
            log(QStringLiteral("Kept %1: the deletion was cancelled").arg(path));
        } else if (result.code == TFileDeleter::KeptInPart) {
            log(QStringLiteral("Kept in part %1: %2").arg(path, result.message));
            emit keptInPart(path, result.message);
        } else if ((result.code == TFileDeleter::Changed ||
                    result.code == TFileDeleter::Vanished) &&
                   result.keptAs.isEmpty()) {
            skip(path, result.message);
        } else {
            emit deletionFailed(path, result.code, result.error, result.keptAs);
        }
        return false;
    }
    if (!fileGroups)
        removedFolders << path;
    return taken(store, groups, key, member, path, entries);
}

bool TImageDeleteWorker::taken(TFileData* store, Tables& groups, const QString& key,
                               const QString& member, const QString& path,
                               const QStringList& entries)
{
    const std::lock_guard lock(ledger->lock);
    if (ledger->left) {
        // Whoever started the deletion took the tables while this removal was under way.
        log(QStringLiteral("Removed %1 after the deletion was left; taken out of the results.")
                .arg(path));
        store->removeItem(key, path);
        return true;
    }
    const auto group = groups.find(key);
    for (const QString& entry : std::as_const(entries))
        group->removeAll(entry);
    if (const auto choice = selected.find(key); choice != selected.end()) {
        choice->removeAll(member);
        if (choice->isEmpty())
            selected.erase(choice);
    }
    return true;
}
