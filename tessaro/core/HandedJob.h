#pragma once

#include <QRunnable>

#include <functional>

class QThreadPool;

// Work that one thread builds and a pool's thread runs. The pool's locks live in a system Qt the
// thread sanitizer cannot see, so the job is its own hand-over token: run() has it before it
// reads anything it was given. A token shared by every job would order a job after whatever was
// written before any later job started, on any pool, and hide races the sanitizer should see.
class HandedJob : public QRunnable
{
public:
    // Builds the job whole, hands it over, and starts it on `pool`, which deletes it.
    static void start(QThreadPool* pool, std::function<void()> body);

    void run() override;

private:
    explicit HandedJob(std::function<void()> body);

    std::function<void()> body;
};
