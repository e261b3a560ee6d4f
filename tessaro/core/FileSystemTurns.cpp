/*
 * Sends file reads to a thread pool in per-file-system turns. start() finds the path's file system
 * and, under the mutex, either takes a running slot or queues the task. run() hands the pool a
 * wrapper that runs the task, deletes it if it is autoDelete, then calls done(). done() passes the
 * freed slot to the next waiting task of that file system, or gives the slot back and drops an
 * empty queue.
 */
#include "FileSystemTurns.h"

#include "HandedJob.h"
#include "MountTable.h"
#include "TaskPools.h"

#include <QFile>
#include <QRunnable>
#include <QThreadPool>

#include <algorithm>

FileSystemTurns::FileSystemTurns(QThreadPool* pool) : pool(pool) {}

FileSystemTurns* FileSystemTurns::loading()
{
    // Made on first call and not deleted in this code, matching the pool it uses.
    static FileSystemTurns* const turns = new FileSystemTurns(TaskPools::loading());
    return turns;
}

QByteArray FileSystemTurns::fileSystemOf(const QString& path)
{
    // Read for every read started: a share mounted a moment ago is a file system of its own.
    return MountTable::fileSystemOf(QFile::encodeName(path), MountTable::points());
}

void FileSystemTurns::start(const QString& path, QRunnable* task)
{
    const QByteArray fileSystem = fileSystemOf(path);
    {
        const std::lock_guard lock(mutex);
        Queue& queue = queues[fileSystem];
        // With 8 pool threads a file system may run 4 reads at once; with 1 thread, max(1, 0)
        // still allows 1.
        if (queue.running >= std::max(1, pool->maxThreadCount() / 2)) {
            queue.waiting.push_back(task);
            return;
        }
        ++queue.running;
    }
    // Started outside the lock, so handing the job to the pool never holds up other callers of
    // start() or done().
    run(fileSystem, task);
}

void FileSystemTurns::run(const QByteArray& fileSystem, QRunnable* task)
{
    HandedJob::start(pool, [this, fileSystem, task] {
        // The pool only sees the wrapper, so the wrapper applies the task's autoDelete itself.
        const bool owned = task->autoDelete();
        task->run();
        if (owned)
            delete task;
        done(fileSystem);
    });
}

void FileSystemTurns::done(const QByteArray& fileSystem)
{
    QRunnable* next = nullptr;
    {
        const std::lock_guard lock(mutex);
        // The queue is still present, because start() made it and it is removed only when running
        // drops to 0.
        Queue& queue = queues[fileSystem];
        if (queue.waiting.empty()) {
            // Removing idle queues keeps the hash from holding every file system ever read.
            if (--queue.running == 0)
                queues.remove(fileSystem);
            return;
        }
        // The finished task's slot goes straight to the next one, so running is left unchanged.
        next = queue.waiting.front();
        queue.waiting.pop_front();
    }
    run(fileSystem, next);
}
