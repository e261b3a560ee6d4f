#pragma once

#include "EntryState.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <atomic>

// Deletes every selected member of every group in a thread of its own and hands back what is
// left of the tables. Failed and skipped paths stay in their group and in the selection. What
// may go the deletion check decides; which members are similar-image entries the store says.
class TImageDeleteWorker : public QObject
{
    Q_OBJECT
public:
    explicit TImageDeleteWorker(QObject* parent = nullptr);

    QHash<QString, QStringList> files; // key -> members (paths or similar-image entries)
    QHash<QString, QStringList> dirs;  // key -> folder paths
    QHash<QString, QStringList> selected;
    std::atomic<bool> cancelled{false};
    int deleteMode = 0;
    QString targetFolder;

signals:
    void progressChanged(int value);
    // A selected path that was left in place, and why.
    void deletionSkipped(QString path, QString reason);
    // A selected path the removal itself failed on, with the remover's code and the system's
    // error number (0 when the system gave none).
    void deletionFailed(QString path, int code, int error);
    // A selected folder whose checked files went while what else it held stays, with it.
    void keptInPart(QString path, QString reason);
    void finished(QHash<QString, QStringList> files, QHash<QString, QStringList> dirs,
                  QHash<QString, QStringList> selected);

public slots:
    void doDelete();
    void setCancelled();

private:
    void deleteSelected(QHash<QString, QStringList>& groups, bool fileGroups);
    void skip(const QString& path, const QString& reason);
    bool wentWithAFolder(const QString& path, const EntryState& now) const;

    int progress = 0;
    QStringList removedFolders; // folders this run removed
};
