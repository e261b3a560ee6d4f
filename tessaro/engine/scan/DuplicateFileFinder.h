#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QStringList>
#include <QThread>

#include <atomic>

// Second phase of a local scan: confirms duplicates inside each size group by a content key,
// writes the groups and their pre-selection into the result store, and optionally turns
// folders that hold nothing but duplicates of another folder into folder groups.
class DuplicateFileFinder : public QThread
{
    Q_OBJECT
public:
    // One file found by the scanner.
    struct FileMeta
    {
        qint64 size = 0;
        QString filePath;
        int driveType = 3;
    };

    // What the duplicate files directly inside one folder contribute.
    struct FolderInfo
    {
        // One entry per file: "<size>:<content key>", so that the folder signature also
        // depends on the sizes (name keys alone would not).
        QList<QByteArray> contentKeys;
        QStringList groupKeys;
        int fileCount = 0;
        qint64 totalSize = 0;
        // File name -> size: what a deletion of every folder of its group may take.
        QHash<QString, qint64> contents;
    };

    explicit DuplicateFileFinder(QObject* parent = nullptr);
    ~DuplicateFileFinder() override;

    // Reads the duplication configuration object; keys of the wrong type are ignored.
    void setConfig(const QJsonObject& duplication);
    void setData(const QHash<qint64, QList<FileMeta>>& sizeGroups, const QStringList& allPaths);

    // Content keys: 16 lower-case hex digits of XXH3-64, or the name key; empty when the file
    // cannot be read whole as needed.
    static QByteArray calculateFileHash(const QString& path, qint64 size, int driveType);
    static QByteArray fullFileHash(const QString& path, int driveType);
    static QByteArray fileNameKey(const QString& path);

    // Called before every block a content hash reads, on the reading thread; tests stand in
    // a slow or stuck disk with it. Null removes it.
    using BlockReadHook = void (*)(const QString& path);
    static void setBlockReadHook(BlockReadHook hook);

    // Stops the run and closes its writes: once this returns the run writes nothing more into
    // the result store. It waits only for a store write under way, and those never touch a
    // disk, so a run stuck in a read does not hold the caller.
    void closeWrites();

    QHash<qint64, QList<FileMeta>> sizeGroups;
    QStringList allPaths;
    QStringList uniqueImages;
    QHash<QString, FolderInfo> folderInfo;
    QMutex mutex;
    // Set to ask a running match to stop; cleared by the caller before start().
    std::atomic<bool> stop{false};
    std::atomic<int> foundCount{0};
    std::atomic<qint64> foundSize{0};
    QJsonObject config;
    int scanMethod = 0;
    bool scanDupDirectory = false;
    int duplicateSelectHint = 2;
    QMap<QString, int> mapPriority;

signals:
    void progressUpdated(int progressType, double percent);
    void scanFinished();
    void onFindItem(int number, qlonglong totalSize);

protected:
    void run() override;

private:
    // What a run works by, copied when it starts: the GUI may set the public members for the
    // next scan while pool threads still read these.
    struct Settings
    {
        int scanMethod = 0;
        bool scanDupDirectory = false;
        int duplicateSelectHint = 2;
        QMap<QString, int> mapPriority;
    };

    void processDuplicates();
    void processGroup(qint64 size, const QList<FileMeta>& files);
    void processDirectories();
    static void dropFolderFiles(const QString& folder, const QStringList& groupKeys);

    // Emits a progress report, and with type 0 the running totals, under `mutex` so that the
    // controller receives them in order; a report older than the last one sent is dropped.
    void reportProgress(int progressType, double percent, bool withTotals);

    Settings active;
    QElapsedTimer progressTimer;
    std::atomic<int> groupsDone{0};
    int groupTotal = 0;
    double lastReported[2] = {-1.0, -1.0};
    // The size of the files of every file group this run made, for the totals that remain once
    // folder groups have taken files out of them.
    QHash<QString, qint64> groupSizes;
    // Held for every write into the result store, with `stop` checked inside.
    QMutex writeMutex;
};
