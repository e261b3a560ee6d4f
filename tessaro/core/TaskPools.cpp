#include "TaskPools.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>

namespace {

QThreadPool* makePool(const char* name)
{
    auto* pool = new QThreadPool;
    pool->setObjectName(QLatin1String(name));
    pool->setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
    return pool;
}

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
