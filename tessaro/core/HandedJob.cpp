/*
 * The job is built whole and handed over with its own address as the token before the pool gets
 * it, and run takes that same token before it calls the body.
 */
#include "HandedJob.h"

#include "HandOver.h"

#include <QThreadPool>

#include <utility>

HandedJob::HandedJob(std::function<void()> body) : body(std::move(body)) {}

void HandedJob::start(QThreadPool* pool, std::function<void()> body)
{
    auto* job = new HandedJob(std::move(body));
    HandOver::give(job);
    pool->start(job);
}

void HandedJob::run()
{
    HandOver::take(this);
    body();
}
