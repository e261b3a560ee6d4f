/*
 * Makes each pool once, on its first call, through thread-safe static initialisation, and keeps
 * the read wait bound in an atomic that any thread may read or set.
 */
#include "TaskPools.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>

namespace {

QThreadPool* makePool(const char* name)
{
    auto* pool = new QThreadPool;
    pool->setObjectName(QLatin1String(name));
    // A machine that reports one core still gets two threads.
    pool->setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
    return pool;
}

std::atomic<int> readBound{4000};

} // namespace

QThreadPool* TaskPools::work()
{
    static QThreadPool* const pool = makePool("work");
    return pool;
}

QThreadPool* TaskPools::loading()
{
    static QThreadPool* const pool = makePool("loading");
    return pool;
}

QThreadPool* TaskPools::reading()
{
    static QThreadPool* const pool = makePool("reading");
    return pool;
}

int TaskPools::readBoundMs()
{
    return readBound.load();
}

void TaskPools::setReadBoundMs(int ms)
{
    readBound = ms;
}
