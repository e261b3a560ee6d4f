#pragma once

#include <QSemaphore>

// Qt's global pool cut to one thread, and that thread held, for as long as the guard lives:
// work queued there waits until the guard goes. Shows that the program's own work never
// depends on that pool.
class BusyQtPool
{
public:
    BusyQtPool();
    ~BusyQtPool();
    BusyQtPool(const BusyQtPool&) = delete;
    BusyQtPool& operator=(const BusyQtPool&) = delete;

private:
    int m_threads = 0;
    QSemaphore m_started;
    QSemaphore m_release;
};
