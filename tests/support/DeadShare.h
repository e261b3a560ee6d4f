#pragma once

#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// A share stood in by StallingDisk that stops answering when told, with a bound: once `boundMs`
// have passed it answers again by itself and says so, so that a test whose window waits on it
// fails on fired() instead of hanging.
class DeadShare
{
public:
    explicit DeadShare(const QString& folder, int boundMs = 10000);
    ~DeadShare();
    DeadShare(const DeadShare&) = delete;
    DeadShare& operator=(const DeadShare&) = delete;

    // Stops answering; callable from any thread.
    void kill();
    // Answers again: every call waiting on it goes on.
    void answerAgain();
    // The bound passed while the share was still dead.
    bool fired() const { return timedOut; }

private:
    QString folder;
    std::mutex mutex;
    std::condition_variable wake;
    bool ended = false;
    std::atomic<bool> dead{false};
    std::atomic<bool> timedOut{false};
    std::thread watchdog;
};
