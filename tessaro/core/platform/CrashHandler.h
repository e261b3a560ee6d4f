#pragma once

#include <QString>

// Writes a short report when the program dies of a fatal signal (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT): the signal, the fault address and a backtrace, nothing of the process's
// memory. Everything the handler needs is prepared here, so the handler itself only makes
// async-signal-safe calls; afterwards the signal takes its default action.
class CrashHandler
{
public:
    // Reports go to "<folder>/crash-<time>-<pid>.crash". Replaces the folder of an earlier
    // install. False (with the reason) when the path is too long or a handler cannot be set.
    static bool install(const QString& folder, const QString& release, QString* error = nullptr);
    // Puts back the handlers that were in place before install().
    static void uninstall();
    static bool isInstalled();

    // The file name pattern of reports, for those who collect them.
    static QString reportPattern();
};
