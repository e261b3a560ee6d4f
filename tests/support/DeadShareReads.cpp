/*
 * Shortens the read bound and stalls the folder dead; the destructor restores both, then waits up
 * to ten seconds for reads held on the reading pool.
 */
#include "DeadShareReads.h"

#include "StallingDisk.h"
#include "TaskPools.h"

#include <QThreadPool>

DeadShareReads::DeadShareReads(const QString& folder, int boundMs)
    : usualBound(TaskPools::readBoundMs())
{
    TaskPools::setReadBoundMs(boundMs);
    StallingDisk::stall(folder, StallingDisk::Mode::Dead);
}

DeadShareReads::~DeadShareReads()
{
    TaskPools::setReadBoundMs(usualBound);
    StallingDisk::revive();
    StallingDisk::stall(QString(), StallingDisk::Mode::Answering);
    TaskPools::reading()->waitForDone(10000);
}
