/*
 * Holds the global pool's only thread with a parked task until the destructor frees it, drains the
 * pool and restores the thread count.
 */
#include "BusyQtPool.h"

#include <QThreadPool>

BusyQtPool::BusyQtPool()
{
    QThreadPool* pool = QThreadPool::globalInstance();
    m_threads = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    pool->start([this] {
        m_started.release();
        m_release.acquire();
    });
    m_started.acquire();
}

BusyQtPool::~BusyQtPool()
{
    m_release.release();
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->waitForDone();
    pool->setMaxThreadCount(m_threads);
}
