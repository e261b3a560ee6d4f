/*
 * Splits an index range across tasks of Qt's global thread pool and blocks the caller until every
 * task has finished. All tasks share one Shared block on the caller's stack. An atomic counter in
 * it hands out indexes, and a mutex-guarded count of running tasks with a condition variable
 * signals the end. The block stays valid because parallelFor returns only after that count reaches
 * zero.
 */
#include "TParallel.h"

#include <QRunnable>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

// Taken by the caller after the tasks are made and by each task before it reads itself, so the
// task's fields are visibly written before they are read.
std::mutex startGate;

struct Shared
{
    const std::function<void(qsizetype)>* fn;
    qsizetype count;
    std::atomic<qsizetype> next{0};
    std::mutex mutex;
    std::condition_variable allDone;
    int running = 0;
};

class Task : public QRunnable
{
public:
    explicit Task(Shared* shared) : m_shared(shared) {}

    void run() override
    {
        {
            std::lock_guard gate(startGate);
        }
        Shared& shared = *m_shared;
        // Each fetch-and-increment gives one index to exactly one task. Once count is passed,
        // every task leaves the loop, though next keeps growing.
        for (qsizetype i = shared.next++; i < shared.count; i = shared.next++) {
            try {
                (*shared.fn)(i);
            } catch (...) {
            }
        }
        std::lock_guard locker(shared.mutex);
        // Notifying while still holding the mutex keeps Shared alive: the waiting caller cannot
        // wake, return and destroy it before this task releases the lock.
        if (--shared.running == 0)
            shared.allDone.notify_all();
    }

private:
    Shared* m_shared;
};

} // namespace

void parallelFor(qsizetype count, const std::function<void(qsizetype)>& fn)
{
    if (count <= 0)
        return;
    QThreadPool* pool = QThreadPool::globalInstance();
    // One task per pool thread, but never more tasks than items. For example, count 3 with 8
    // threads gives 3 tasks; count 100 gives 8.
    const int tasks = int(std::min<qsizetype>(count, std::max(1, pool->maxThreadCount())));

    Shared shared;
    shared.fn = &fn;
    shared.count = count;
    shared.running = tasks;
    QList<Task*> made;
    for (int t = 0; t < tasks; ++t)
        made.append(new Task(&shared));
    {
        std::lock_guard gate(startGate);
    }
    for (Task* task : std::as_const(made))
        pool->start(task);

    std::unique_lock locker(shared.mutex);
    // The predicate guards against spurious wake-ups and against all tasks finishing before the
    // wait begins.
    shared.allDone.wait(locker, [&] { return shared.running == 0; });
}
