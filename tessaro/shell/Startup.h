#pragma once

#include "KXCrashReporter.h"

#include <QString>

class QApplication;
class QWidget;

// The steps of the program's start that come before and around the main window.
class Startup
{
public:
    // Makes "sentrydb" and "Log" in the data folder; failures show later, in the log's own report.
    static void prepareDataFolder(const QString& dataFolder);

    // Crash reporting for this run: stored in "sentrydb", today's log attached.
    static Kolvex::KXCrashReporter::Options crashReporterOptions(const QString& dataFolder);

    // The crash reporter's own messages, cut to 1023 bytes, into the program log.
    static void sentryLogCallback(const QString& message);

    // Starts crash reporting and logs whether it runs; the program goes on either way.
    static bool startCrashReporting(const QString& dataFolder);

    // The bundled style sheet; false (and the default style) when it cannot be read.
    static bool applyStyleSheet(QApplication& app);

    // Centres the window on the primary screen when it fits there, else shows it minimised.
    static void placeMainWindow(QWidget& window);
};
