#include "AppGlobals.h"
#include "ImagingLog.h"
#include "TLogger.h"
#include "TUtils.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    const QString dataFolder = appDataFolder();
    QDir().mkpath(dataFolder + QStringLiteral("/Log"));
    QDir().mkpath(dataFolder + QStringLiteral("/sentrydb"));
    initLogger(loggerSlot(), dataFolder);
    setImagingLogWriter(&splog_d);
    splog_d(QStringLiteral("[Main]: The program is starting to run [%1]......").arg(appVersion));

    QApplication app(argc, argv);
    loadTranslations(makeUserSettings()->value(QStringLiteral("Language"), 1).toInt());
    QApplication::installTranslator(&appTranslator);
    QApplication::installTranslator(&qtTranslator);

    QMainWindow window;
    window.setWindowTitle(productName);
    auto* label = new QLabel(QObject::tr("Duplicate files and similar images"), &window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(960, 640);
    window.show();
    return app.exec();
}
