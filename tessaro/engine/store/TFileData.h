#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QReadWriteLock>
#include <QStringList>

// One folder of a duplicate-folder group.
struct DirGroupEntry
{
    QString folderPath;
    int fileCount = 0;
    qint64 totalSize = 0;

    bool operator==(const DirGroupEntry&) const = default;
};

// One group as the project writer sees it: file members, or the folders of a folder group.
struct GroupRecord
{
    QString key;
    QStringList items;
};

// The process-wide store of a scan's results. Every access to the three tables holds `lock`,
// also by callers that use the public members directly. The lock is not recursive: no member
// below may be called while the calling thread holds it.
class TFileData : public QObject
{
    Q_OBJECT
public:
    static TFileData* instance();

    QHash<QString, QStringList> groups;
    QHash<QString, QList<DirGroupEntry>> dirGroups;
    QHash<QString, QStringList> selected;
    QReadWriteLock lock;

    void clear();
    bool addGroup(const QString& key, const QStringList& files);
    bool addDirGroup(const QString& key, const QList<DirGroupEntry>& entries);
    bool setGroup(const QString& key, const QStringList& files);
    QHash<QString, QStringList> imageGroups();
    bool hasResults();
    QList<GroupRecord> groupList();
    QHash<QString, QStringList> groupsForKeys(const QStringList& keys);

    bool setSelected(const QString& key, const QStringList& files);
    bool removeSelection(const QString& key);
    int setItemSelected(const QString& key, const QString& path, bool select);
    bool isSelected(const QString& key, const QString& path);
    int selectedCount(const QString& key);
    QHash<QString, int> selectedCounts(const QStringList& keys);
    QStringList groupFiles(const QString& key);
    QStringList selectedFiles(const QString& key);

    void retainDirGroups(const QHash<QString, QStringList>& keep);
    bool removeItem(const QString& key, const QString& path);

private:
    TFileData() = default;
};
