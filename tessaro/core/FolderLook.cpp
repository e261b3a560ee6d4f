/*
 * Looks at paths in parallel within a time bound. startLook starts one detached thread per clean
 * path, or joins the thread already looking at that path, and look waits on one mutex and
 * condition variable until every Pending is done or the bound passes. Each thread writes its
 * answer and removes its path from inFlight under lookMutex, so a later look at the same path
 * starts a new thread. Threads are never joined; a thread stuck on a share that stopped answering
 * keeps its Pending alive through the shared pointer it holds.
 */
#include "FolderLook.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// One look in flight, shared by its thread and everyone waiting for it.
struct Pending
{
    FolderLook::Seen seen;
    bool done = false;
};

// Guards inFlight and every Pending's fields; lookDone is notified each time a thread has stored
// its answer.
std::mutex lookMutex;
std::condition_variable lookDone;
QHash<QString, std::shared_ptr<Pending>> inFlight;

std::shared_ptr<Pending> startLook(const QString& path)
{
    const std::lock_guard lock(lookMutex);
    // A path already in flight gets the same Pending, so callers asking at the same time share one
    // thread and one answer.
    if (const auto held = inFlight.value(path))
        return held;
    auto pending = std::make_shared<Pending>();
    // Until the thread answers, the entry reads as not answered, with the clean path as its
    // canonical form.
    pending->seen.canonical = path;
    inFlight.insert(path, pending);
    try {
        std::thread([path, pending] {
            const QFileInfo info(path);
            FolderLook::Seen seen;
            seen.answered = true;
            seen.exists = info.exists();
            seen.isDir = info.isDir();
            const QString real = seen.exists ? info.canonicalFilePath() : QString();
            // canonicalFilePath is empty when the path cannot be resolved, so the clean path is
            // kept in that case.
            seen.canonical = real.isEmpty() ? path : real;
            const std::lock_guard lock(lookMutex);
            pending->seen = seen;
            pending->done = true;
            inFlight.remove(path);
            lookDone.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the path counts as not answering.
        inFlight.remove(path);
    }
    // When no thread could start, this Pending is never marked done, so look waits out the bound
    // and reports the path as not answered.
    return pending;
}

} // namespace

// Touches no disk: with the current folder "/home/u", the path "a/../b" becomes "/home/u/b".
QString FolderLook::cleanPath(const QString& path)
{
    return QDir::cleanPath(QDir::isAbsolutePath(path) ? path
                                                      : QDir::current().absoluteFilePath(path));
}

QList<FolderLook::Seen> FolderLook::look(const QStringList& paths, int boundMs)
{
    QList<std::shared_ptr<Pending>> pending;
    for (const QString& path : paths)
        pending.append(startLook(cleanPath(path)));

    const auto allDone = [&] {
        for (const auto& one : pending)
            if (!one->done)
                return false;
        return true;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    // False when no application object exists, and then the plain wait is used.
    const bool gui = QCoreApplication::instance() &&
                     QThread::currentThread() == QCoreApplication::instance()->thread();
    std::unique_lock lock(lookMutex);
    // Example: with boundMs 500, paths A and B, and B hanging, A finishes after 5 ms and the loop
    // goes on until 500 ms; B is then reported with answered false.
    while (!allDone() && std::chrono::steady_clock::now() < deadline) {
        if (!gui) {
            lookDone.wait_until(lock, deadline);
            continue;
        }
        // Short slices, so that the window paints between them.
        lookDone.wait_for(lock, std::chrono::milliseconds(10));
        // The lock is released around processEvents so that finishing threads can take it; user
        // input is left queued, so no click can start other work in the middle of the look.
        lock.unlock();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        lock.lock();
    }

    // The answers are copied while the lock is still held, so a thread that finishes now cannot
    // write an answer while it is being copied.
    QList<Seen> seen;
    for (const auto& one : pending)
        seen.append(one->seen);
    return seen;
}

FolderLook::Seen FolderLook::look(const QString& path, int boundMs)
{
    // The list has exactly one element, so constFirst is defined.
    return look(QStringList{path}, boundMs).constFirst();
}
