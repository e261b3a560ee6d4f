/*
 * Lazily creates one named thread pool that is never deleted, with at least two threads even when
 * the machine reports only one.
 */
#include "NubiloPool.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>

QThreadPool* NubiloPool::instance()
{
    static QThreadPool* const pool = [] {
        auto* created = new QThreadPool;
        created->setObjectName(QStringLiteral("nubilo"));
        created->setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
        return created;
    }();
    return pool;
}
