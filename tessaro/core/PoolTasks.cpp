#include "PoolTasks.h"

#include "TaskPools.h"

#include <QRunnable>
#include <QThreadPool>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace {

class Latch
{
public:
    explicit Latch(int count) : m_count(count) {}
    void countDown()
    {
#if defined(__SANITIZE_THREAD__)
        __tsan_release(this);
#endif
        const std::lock_guard lock(m_mutex);
        if (--m_count == 0)
            m_done.notify_all();
    }
    void wait()
    {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [this] { return m_count == 0; });
#if defined(__SANITIZE_THREAD__)
        // The wait takes the lock again inside the C++ runtime, which the sanitizer is told to
        // ignore as a module not built for it.
        __tsan_acquire(this);
#endif
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    int m_count;
};

class Task : public QRunnable
{
public:
    Task(const std::function<void()>& work, Latch& latch) : m_work(work), m_latch(latch)
    {
        setAutoDelete(false);
    }
    void run() override
    {
#if defined(__SANITIZE_THREAD__)
        // The pool hands the task over through a lock the sanitizer cannot see.
        __tsan_acquire(this);
#endif
        m_work();
        m_latch.countDown();
    }

private:
    const std::function<void()>& m_work;
    Latch& m_latch;
};

} // namespace

void PoolTasks::run(QThreadPool* pool, long long count, const std::function<void()>& work)
{
    if (!pool)
        pool = TaskPools::work();
    const int helpers = int(std::min<long long>(count - 1, pool->maxThreadCount()));
    Latch latch(helpers);
    std::vector<std::unique_ptr<Task>> tasks;
    tasks.reserve(size_t(std::max(helpers, 0)));
    for (int k = 0; k < helpers; ++k) {
        tasks.push_back(std::make_unique<Task>(work, latch));
#if defined(__SANITIZE_THREAD__)
        __tsan_release(tasks.back().get());
#endif
        pool->start(tasks.back().get());
    }
    work();
    // Tasks the busy pool has not started yet have nothing left to do.
    for (const auto& task : tasks)
        if (pool->tryTake(task.get()))
            latch.countDown();
    latch.wait();
}
