/*
 * Ends the process only while the controller still reports running tasks, and flushes the log
 * first.
 */
#include "ProcessEnd.h"

#include "TControlUI.h"
#include "TLogger.h"

#include <cstdlib>
#include <spdlog/logger.h>

void ProcessEnd::leaveStuckTasks(int exitCode)
{
    if (!TControlUI::instance()->tasksRunning())
        return;
    splog_d(QStringLiteral("[Main]: A stopped task is still waiting on a disk; the program ends "
                           "without it."));
    if (const auto logger = getLogger())
        logger->flush();
    // _Exit runs no destructors, so no stuck thread is waited for.
    std::_Exit(exitCode);
}
