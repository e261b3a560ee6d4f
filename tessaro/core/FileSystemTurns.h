#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <deque>
#include <mutex>

class QRunnable;
class QThreadPool;

// Reads of a pool taken in turns by file system: one file system may hold at most half the
// pool's threads (at least one), and its further reads wait in a queue of their own. A share
// that stopped answering then holds only its own reads, never those of another disk. The file
// system is told by the mount table, so that choosing a queue touches no disk.
class FileSystemTurns
{
public:
    explicit FileSystemTurns(QThreadPool* pool);
    FileSystemTurns(const FileSystemTurns&) = delete;
    FileSystemTurns& operator=(const FileSystemTurns&) = delete;

    // The turns of TaskPools::loading(); never destroyed, like the pool.
    static FileSystemTurns* loading();

    // Runs `task`, which reads `path`, on the pool in the turn of the path's file system; the
    // pool's autoDelete rule holds for it.
    void start(const QString& path, QRunnable* task);

private:
    struct Queue
    {
        int running = 0;
        std::deque<QRunnable*> waiting;
    };

    QByteArray fileSystemOf(const QString& path);
    void run(const QByteArray& fileSystem, QRunnable* task);
    void done(const QByteArray& fileSystem);

    QThreadPool* const pool;
    std::mutex mutex;
    QHash<QByteArray, Queue> queues;
};
