#pragma once

#include "DuplicateFileFinder.h"

#include <QJsonObject>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <limits>

// First phase of a local scan: walks the root folders in parallel on a private pool and
// reports every file that passes the size, type, ignore-list and hidden/system filters.
// Symbolic links are never followed, and no folder is walked twice in one run.
class TFileScanner : public QThread
{
    Q_OBJECT
public:
    explicit TFileScanner(QObject* parent = nullptr);
    ~TFileScanner() override;

    // Reads the common configuration object. Call while the thread is idle.
    void setConfig(const QJsonObject& common);

    // Drops roots that equal an earlier root or lie inside another root (after resolving
    // links), so that no file is reached twice. Roots that do not answer within
    // TaskPools::readBoundMs() are left out too, and added to `unanswered`.
    static QStringList distinctRoots(const QStringList& roots, QStringList* unanswered = nullptr);

    QStringList roots;
    qint64 minSize = 0;
    qint64 maxSize = std::numeric_limits<qint64>::max();
    QStringList ignorePaths;
    QStringList onlyFileTypes;
    QStringList ignoreFileTypes;
    bool ignoreSystemHidden = true;
    int scanFileType = 0;
    // Set to ask a running walk to stop; cleared by the caller before start().
    std::atomic<bool> stop{false};
    // Stops the walk. It writes nothing into the result store, so there is nothing to close.
    void closeWrites() { stop = true; }
    // Files reported in this run, over all its roots.
    std::atomic<int> scannedCount{0};
    // Entries of the current run left out because their names are not valid UTF-8: such a
    // name cannot be turned into a path and back, so no later step could read or delete them.
    std::atomic<int> skippedNames{0};
    QJsonObject config;

    using FileMeta = DuplicateFileFinder::FileMeta;
    // Found files are handed on in batches of at most this many, or after this long.
    static constexpr int batchFiles = 1000;
    static constexpr qint64 batchMs = 50;

signals:
    // Files found since the last batch, in the order one walking thread found them. Every
    // batch arrives before scanFinished(); after a stop, what is not yet handed on is dropped.
    void filesFound(QList<DuplicateFileFinder::FileMeta> files);
    void pathFound(QString path);
    void progressUpdated(int scannedCount);
    void scanFinished();
    // A root that cannot be walked: it does not exist or is not a folder.
    void rootUnavailable(QString root);

protected:
    void run() override;

private:
    struct Walk;
    struct Folder;
    struct Batch;
    void walkRoot(const QString& root, Walk& walk);
    void processDir(const Folder& folder, Walk& walk, Batch& batch);
    void workerLoop(Walk& walk);
    void handOn(Batch& batch);
};
