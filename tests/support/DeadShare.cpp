/*
 * Stalls the folder and starts a watchdog that waits boundMs for the destructor; on timeout it
 * records whether the share was still dead and revives it.
 */
#include "DeadShare.h"

#include "StallingDisk.h"

#include <chrono>

DeadShare::DeadShare(const QString& folder, int boundMs) : folder(folder)
{
    StallingDisk::stall(folder, StallingDisk::Mode::Answering);
    StallingDisk::clearGuiThreadCalls();
    watchdog = std::thread([this, boundMs] {
        std::unique_lock lock(mutex);
        // The predicate guards against spurious wakeups; true means the destructor ended the wait
        // first.
        if (wake.wait_for(lock, std::chrono::milliseconds(boundMs), [this] { return ended; }))
            return;
        lock.unlock();
        if (dead)
            timedOut = true;
        answerAgain();
    });
}

DeadShare::~DeadShare()
{
    {
        const std::lock_guard lock(mutex);
        ended = true;
    }
    wake.notify_all();
    watchdog.join();
    // Revives once more after the join, so a call still blocked on the share can finish.
    answerAgain();
    StallingDisk::stall(QString(), StallingDisk::Mode::Answering);
    StallingDisk::clearGuiThreadCalls();
}

void DeadShare::kill()
{
    dead = true;
    StallingDisk::stall(folder, StallingDisk::Mode::Dead);
}

void DeadShare::answerAgain()
{
    dead = false;
    StallingDisk::stall(folder, StallingDisk::Mode::Answering);
    StallingDisk::revive();
}
