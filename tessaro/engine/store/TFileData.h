#pragma once

#include "FileFacts.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QReadWriteLock>
#include <QStringList>

#include <atomic>
#include <utility>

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

// What a similar-image group was made by: the score a pair had to reach (0..1) and whether
// perceptual hashes or colour histograms were compared.
struct SimilarBasis
{
    double threshold = 0.55;
    bool usePHash = false;

    bool operator==(const SimilarBasis&) const = default;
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
    // `similar` names the members of `files` that are similar-image entries; only the store's
    // record tells an entry from a real file whose name merely looks like one. What each
    // member's file is on disk is recorded the first time it comes in.
    bool addGroup(const QString& key, const QStringList& files, const QStringList& similar = {});
    bool setGroup(const QString& key, const QStringList& files, const QStringList& similar = {});
    // The same with the facts found beforehand (by file path: the look the caller took anyway,
    // or factsOnDisk), for a caller that writes under a lock of its own: a Stop waits on that
    // lock, and so must never wait on a disk.
    bool addGroup(const QString& key, const QStringList& files, const QStringList& similar,
                  const QHash<QString, FileFacts>& measured);
    bool setGroup(const QString& key, const QStringList& files, const QStringList& similar,
                  const QHash<QString, FileFacts>& measured);
    // What each file is on disk, found without following a link. A set `cancelled` ends the
    // looking early; the answer then lacks the paths not reached.
    static QHash<QString, FileFacts> factsOnDisk(const QStringList& paths,
                                                 const std::atomic<bool>* cancelled = nullptr);
    // What a folder of a folder group held when it was found: path relative to the folder ->
    // size, -1 for a link. A deletion of every folder of a group takes only that.
    using FolderContents = QHash<QString, qint64>;
    // The contents of each folder not yet recorded are read from the disk, without the lock.
    bool addDirGroup(const QString& key, const QList<DirGroupEntry>& entries);
    // The same with the contents found beforehand (by folder path; contentsOnDisk), for a
    // caller that writes under a lock of its own that a Stop waits on.
    bool addDirGroup(const QString& key, const QList<DirGroupEntry>& entries,
                     const QHash<QString, FolderContents>& found);
    // Every regular file and link below a folder; links are never followed, and anything else
    // is left out.
    static FolderContents contentsOnDisk(const QString& folder);
    // False when nothing was recorded for the folder.
    bool scannedContents(const QString& folder, FolderContents* contents);
    QHash<QString, QStringList> imageGroups();
    bool hasResults();
    QList<GroupRecord> groupList();
    QHash<QString, QStringList> groupsForKeys(const QStringList& keys);

    bool setSelected(const QString& key, const QStringList& files);
    // Many groups' selections, (key, files), under one lock; empty files remove the selection.
    void setSelections(const QList<std::pair<QString, QStringList>>& selections);
    bool removeSelection(const QString& key);
    int setItemSelected(const QString& key, const QString& path, bool select);
    // Adds and takes away members of a key's selection under one lock; gives the new count.
    int setItemsSelected(const QString& key, const QStringList& add, const QStringList& remove);
    bool isSelected(const QString& key, const QString& path);
    int selectedCount(const QString& key);
    QHash<QString, int> selectedCounts(const QStringList& keys);
    QStringList groupFiles(const QString& key);
    bool isFolderGroup(const QString& key);
    QStringList selectedFiles(const QString& key);

    void retainDirGroups(const QHash<QString, QStringList>& keep);
    bool removeItem(const QString& key, const QString& path);

    // The text of a similar-image entry: the path, the marker and the score.
    static QString makeSimilarEntry(const QString& path, int score);
    // True when the member was recorded as a similar-image entry of the key's group.
    bool isSimilarEntry(const QString& key, const QString& entry);
    // The file a member stands for: the path of a recorded entry, else the member itself.
    QString entryPath(const QString& key, const QString& entry);
    // The files a group's members stand for, in member order.
    QStringList memberPaths(const QString& key);
    // The score of a recorded entry; 0 for a member that is a file of its own.
    int entrySimilarity(const QString& key, const QString& entry);
    // The size the file had when a group first brought it in: what a deletion holds it to. -1
    // when it was no regular file then, or never came in.
    qint64 scannedSize(const QString& path);
    // What the file was when a group first brought it in; Missing when it never came in. This,
    // not the disk, is what the result window shows.
    FileFacts fileFacts(const QString& path);
    // The same for many files under one lock; files that never came in are left out.
    QHash<QString, FileFacts> factsOf(const QStringList& paths);
    // What the result window shows of one member of a group.
    struct MemberView
    {
        // The file the member stands for (entryPath).
        QString path;
        bool similar = false;
        // The score of a similar-image entry; 100 for a file of its own.
        int similarity = 100;
        // fileFacts of the path.
        FileFacts facts;
    };
    // Many members, each (key, member), under one lock: a window showing thousands of rows
    // takes it once, not for every row.
    QList<MemberView> memberViews(const QList<std::pair<QString, QString>>& members);

    // How the similar images of a group were found; a group without a record answers the
    // defaults of the preferences.
    void setSimilarBasis(const QString& key, const SimilarBasis& basis);
    SimilarBasis similarBasis(const QString& key);
    bool hasSimilarBasis(const QString& key);

    // Who named the folders the results were found in: the user, by a scan of their own, or
    // an opened project, which anyone may have written.
    enum class FolderSource { Project, OwnScan };
    // The folders the results were found in (a scan's roots, or those a project names); empty
    // when unknown, as for a project written before they were recorded.
    void setScanFolders(const QStringList& folders, FolderSource source);
    QStringList scanFolders();
    // Project until a scan of the user's own has named the folders.
    FolderSource scanFolderSource();

private:
    TFileData() = default;

    struct SimilarEntry
    {
        QString path;
        int score = 0;
    };
    // Recorded similar-image entries: key -> entry text -> what it stands for. Kept apart from
    // the groups, which callers replace wholesale, and emptied by clear().
    QHash<QString, QHash<QString, SimilarEntry>> similarEntries;
    QHash<QString, SimilarBasis> similarBases;
    QHash<QString, FileFacts> facts;
    QHash<QString, FolderContents> folderContents;
    QStringList folders;
    FolderSource folderSource = FolderSource::Project;
    // Looks at the members' files not yet recorded; called without the lock.
    QHash<QString, FileFacts> unrecordedFacts(const QStringList& files, const QStringList& similar);
    void recordFacts(const QHash<QString, FileFacts>& found);
    void recordSimilar(const QString& key, const QStringList& files, const QStringList& similar);
};
