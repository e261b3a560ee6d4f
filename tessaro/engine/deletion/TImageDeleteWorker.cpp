#include "TImageDeleteWorker.h"

#include "DeletionCheck.h"
#include "TFileData.h"
#include "TFileDeleter.h"
#include "TLogger.h"
#include "TUtils.h"

#include <QCoreApplication>
#include <QDebug>

#include <algorithm>

TImageDeleteWorker::TImageDeleteWorker(QObject* parent) : QObject(parent) {}

void TImageDeleteWorker::doDelete()
{
    progress = 0;
    try {
        deleteSelected(files, true);
        deleteSelected(dirs, false);
    } catch (const std::exception& e) {
        splog_d(QStringLiteral("[TImageDeleteWorker]: Deletion stopped: %1").arg(e.what()));
    } catch (...) {
        splog_d(QStringLiteral("[TImageDeleteWorker]: Deletion stopped by an unknown error."));
    }
    emit finished(files, dirs, selected);
}

void TImageDeleteWorker::setCancelled()
{
    qDebug() << "Cancelled slot called!";
    cancelled = true;
}

void TImageDeleteWorker::skip(const QString& path, const QString& reason)
{
    splog_d(QStringLiteral("[TImageDeleteWorker]: Kept %1: %2").arg(path, reason));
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

void TImageDeleteWorker::deleteSelected(QHash<QString, QStringList>& groups, bool fileGroups)
{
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
        const auto group = groups.find(key);
        if (group == groups.end())
            continue;
        QStringList& members = *group;
        const QStringList chosen = selected.value(key);
        QSet<QString> chosenHere;
        for (const QString& member : chosen)
            chosenHere.insert(fileGroups ? store->entryPath(key, member) : member);
        QSet<QString> deleted;

        for (const QString& member : chosen) {
            if (cancelled)
                break;
            // The member itself, or the recorded similar-image entries standing for that file.
            QStringList entries;
            QString path = member;
            if (members.contains(member)) {
                entries.append(member);
                if (fileGroups)
                    path = store->entryPath(key, member);
            } else if (fileGroups) {
                for (const QString& other : std::as_const(members)) {
                    if (store->isSimilarEntry(key, other) && store->entryPath(key, other) == member)
                        entries.append(other);
                }
            }
            // A folder goes only as the files its check compared, a file only as it was before
            // its check.
            CheckedFolder checked;
            const EntryState before = TFileDeleter::lookAt(path);
            if (!entries.isEmpty() && wentWithAFolder(path, before)) {
                for (const QString& entry : std::as_const(entries))
                    members.removeAll(entry);
                deleted.insert(member);
            } else if (entries.isEmpty()) {
                skip(member,
                     QCoreApplication::translate("DeletionCheck", "not a member of its group"));
            } else if (const QString why =
                           fileGroups ? DeletionCheck::reasonToKeep(key, path, members, chosenPaths,
                                                                    chosenHere, &cancelled)
                                      : DeletionCheck::folderReasonToKeep(path, members,
                                                                          chosenPaths, chosenHere,
                                                                          &cancelled, &checked);
                       !why.isEmpty()) {
                skip(path, why);
            } else if (const DeleteResult result =
                           fileGroups ? TFileDeleter::deleteEntry(path, deleteMode, targetFolder,
                                                                  TFileDeleter::Expect::RegularFile,
                                                                  &cancelled, &before)
                                      : TFileDeleter::deleteCheckedFolder(checked, deleteMode,
                                                                          targetFolder, &cancelled);
                       result.ok) {
                for (const QString& entry : std::as_const(entries))
                    members.removeAll(entry);
                deleted.insert(member);
                if (!fileGroups)
                    removedFolders << path;
            } else if (result.code == TFileDeleter::KeptInPart) {
                splog_d(QStringLiteral("[TImageDeleteWorker]: Kept in part %1: %2")
                            .arg(path, result.message));
                emit keptInPart(path, result.message);
            } else if (result.code == TFileDeleter::Changed) {
                skip(path, result.message);
            } else {
                emit deletionFailed(path, result.code, result.error);
            }
            emit progressChanged(++progress);
            if (progress % 10 == 0)
                QCoreApplication::processEvents();
        }

        QStringList remaining;
        for (const QString& member : chosen) {
            if (!deleted.contains(member))
                remaining.append(member);
        }
        if (remaining.isEmpty())
            selected.remove(key);
        else
            selected.insert(key, remaining);
        if (members.size() < 2)
            groups.erase(group);
    }
}
