#pragma once

#include <atomic>
#include <functional>
#include <iterator>
#include <utility>

class QThreadPool;

// Runs a function on every element of a sequence on one of the program's pools (the work pool
// unless told: see TaskPools for what may go where), the calling thread helping, and returns
// when all are done. An exception thrown by the function is swallowed (it
// must report its own failures).
//
// Built on plain pool tasks and standard synchronisation, so that ThreadSanitizer can follow it
// although the system Qt is not built for it; the caller must not itself be a pool task that the
// pool needs in order to run these.
class PoolTasks
{
public:
    template <typename Sequence, typename Function>
    static void blockingMap(Sequence& sequence, Function&& function)
    {
        blockingMap(nullptr, sequence, std::forward<Function>(function));
    }

    template <typename Sequence, typename Function>
    static void blockingMap(QThreadPool* pool, Sequence& sequence, Function&& function)
    {
        const long long count = static_cast<long long>(std::size(sequence));
        if (count == 0)
            return;
        const auto first = std::begin(sequence);
        std::atomic<long long> next{0};
        run(pool, count, [&] {
            for (long long i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
                try {
                    function(*std::next(first, i));
                } catch (...) {
                }
            }
        });
    }

private:
    // Runs `work` on up to count - 1 threads of `pool` (null: the work pool) and on the caller,
    // and waits for all.
    static void run(QThreadPool* pool, long long count, const std::function<void()>& work);
};
