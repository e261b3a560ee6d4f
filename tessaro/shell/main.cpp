#include "AppGlobals.h"
#include "ImagingLog.h"
#include "KXCrashReporter.h"
#include "MainWindow.h"
#include "Nubilo.h"
#include "ProcessEnd.h"
#include "Startup.h"
#include "TLogger.h"
#include "TUtils.h"

#include <QApplication>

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
        // As a child of the application object the cloud's facade would end its workers only
        // after the application's clean-ups ran under their threads.
        if (Nubilo* cloud = Nubilo::existing())
            cloud->endWorkers();
        Kolvex::KXCrashReporter::instance().close();
        ProcessEnd::leaveStuckTasks(exitCode);
    }
    return exitCode;
}
