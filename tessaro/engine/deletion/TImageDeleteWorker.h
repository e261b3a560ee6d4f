#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>

#include <atomic>

// Deletes every selected member of every group in a thread of its own and hands back what is
// left of the tables. Failed paths stay in their group and in the selection.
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
    void finished(QHash<QString, QStringList> files, QHash<QString, QStringList> dirs,
                  QHash<QString, QStringList> selected);

public slots:
    void doDelete();
    void setCancelled();

private:
    void deleteSelected(QHash<QString, QStringList>& groups);

    int progress = 0;
};
