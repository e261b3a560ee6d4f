/*
 * Start-up steps that share no state: make the data subfolders, build and start crash reporting,
 * load the style sheet and place the main window. The crash options store reports in the
 * "sentrydb" folder that prepareDataFolder makes, and log through sentryLogCallback into the
 * program log.
 */
#include "Startup.h"

#include "AppGlobals.h"
#include "ServiceSettings.h"
#include "TLogger.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QWidget>

void Startup::prepareDataFolder(const QString& dataFolder)
{
    for (const char* sub : {"sentrydb", "Log"}) {
        const QString path = dataFolder + QLatin1Char('/') + QLatin1String(sub);
        // mkpath's result is not checked here.
        if (!QDir(path).exists())
            QDir().mkpath(path);
    }
}

Kolvex::KXCrashReporter::Options Startup::crashReporterOptions(const QString& dataFolder)
{
    Kolvex::KXCrashReporter::Options options;
    options.databasePath = dataFolder + QStringLiteral("/sentrydb");
    options.release = appVersion;
    options.installCrashHandler = true;
    options.dsn = ServiceSettings::current().crashReportDsn;
    options.logger = &Startup::sentryLogCallback;
    // The log starts a new file each day: an event gets the file of its own day.
    options.dailyAttachment = [dataFolder](const QDate& day) {
        return dailyLogFile(dataFolder, day);
    };
    return options;
}

void Startup::sentryLogCallback(const QString& message)
{
    QByteArray bytes = message.toUtf8();
    // The limit is in bytes: a 3000-byte message keeps its first 1023.
    if (bytes.size() > 1023)
        bytes.truncate(1023);
    splog_d(QStringLiteral("[sentry]: %1").arg(QString::fromUtf8(bytes)));
}

bool Startup::startCrashReporting(const QString& dataFolder)
{
    const bool started =
        Kolvex::KXCrashReporter::instance().start(crashReporterOptions(dataFolder));
    splog_d(started ? QStringLiteral("[Main]: sentry SDK initialized successfully")
                    : QStringLiteral("[Main]: sentry_init failed!"));
    return started;
}

bool Startup::applyStyleSheet(QApplication& app)
{
    QFile file(QStringLiteral(":resource/Style.qss"));
    // On failure the application keeps whatever style it already had.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    app.setStyleSheet(QString::fromLatin1(file.readAll()));
    return true;
}

void Startup::placeMainWindow(QWidget& window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen the window is shown wherever the system puts it.
    if (!screen) {
        window.show();
        return;
    }
    const auto position = WindowPlacement::mainWindow(screen->availableGeometry(), window.size());
    // No position means the window does not fit the available area, so it is minimised instead of
    // placed.
    if (position) {
        window.move(*position);
        window.show();
    } else {
        window.showMinimized();
    }
}
