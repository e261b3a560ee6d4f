#include "AppGlobals.h"
#include "ImagingLog.h"
#include "KXCrashReporter.h"
#include "MainWindow.h"
#include "Startup.h"
#include "TControlUI.h"
#include "TLogger.h"
#include "TUtils.h"

#include <QApplication>

#include <cstdlib>
#include <spdlog/logger.h>

int main(int argc, char* argv[])
{
    const QString dataFolder = appDataFolder();
    Startup::prepareDataFolder(dataFolder);
    initLogger(loggerSlot(), dataFolder);
    setImagingLogWriter(&splog_d);
    splog_d(QStringLiteral("[Main]: The program is starting to run [%1]").arg(appVersion) +
            QString(62, QLatin1Char('.')));
    Startup::startCrashReporting(dataFolder);

    int exitCode = 0;
    {
        QApplication app(argc, argv);
        Startup::applyStyleSheet(app);
        loadTranslations(makeUserSettings()->value(QStringLiteral("Language"), 1).toInt());
        QApplication::installTranslator(&appTranslator);
        QApplication::installTranslator(&qtTranslator);

        {
            MainWindow window(QCoreApplication::arguments());
            Startup::placeMainWindow(window);
            // What this start reported (an abnormal exit, say) and what earlier runs could not
            // deliver; sent once the event loop runs, never holding up the window.
            Kolvex::KXCrashReporter::instance().sendPending();
            exitCode = app.exec();
        }
        Kolvex::KXCrashReporter::instance().close();
        // A stopped scan task still waiting on a disk that stopped answering would hold the
        // end of the process for ever (the thread pool waits for its tasks). Everything is
        // saved by now, so the process ends without that wait.
        if (TControlUI::instance()->tasksRunning()) {
            splog_d(QStringLiteral("[Main]: A stopped scan task is still waiting on a disk; the "
                                   "program ends without it."));
            if (const auto logger = getLogger())
                logger->flush();
            std::_Exit(exitCode);
        }
    }
    return exitCode;
}
