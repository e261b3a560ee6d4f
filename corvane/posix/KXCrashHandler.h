#pragma once

#include "CorvaneExport.h"

#include <string>

namespace Kolvex {

// Writes a short text report when the process dies of a fatal signal (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT): the signal, the fault address and a backtrace, nothing of the process's
// memory. Everything the handler needs is prepared here, so the handler itself only makes
// async-signal-safe calls. A handler that was in place before runs afterwards, then the signal
// takes its default action.
class KXCrashHandler
{
public:
    enum class ReportName {
        // "crash-<install time>-<pid>.crash"
        Stamped,
        // "<UTC crash time as yyyymmdd_HHhMMmSSs%2dms>_<10 random letters and digits>.dmp"
        Dump,
    };

    // Reports go to `folder` under the given naming. Replaces the folder of an earlier install.
    // False (with the reason) when the path is too long or a handler cannot be set.
    CORVANE_EXPORT static bool Install(const std::string& folder, const std::string& release,
                                       ReportName naming = ReportName::Stamped,
                                       std::string* error = nullptr);
    // Puts back the handlers that were in place before Install().
    CORVANE_EXPORT static void Uninstall();
    CORVANE_EXPORT static bool IsInstalled();

    // The file name pattern of Stamped reports, for those who collect them.
    CORVANE_EXPORT static std::string ReportPattern();
};

} // namespace Kolvex
