// Runs one local scan headless through the controller, as the main window would, and prints the
// duplicate groups: one path a line, a blank line after each group.
//
//   tessaro_scan_bench --method 0|1|2 [--out FILE] ROOT...
//
// Similar images are off; every other preference keeps its default. The data folder follows
// XDG_CONFIG_HOME, so point it at a scratch folder.

#include "AppGlobals.h"
#include "LKPreferences.h"
#include "RwLocker.h"
#include "TControlUI.h"
#include "TFileData.h"
#include "TLogger.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int method = 2;
    QString outPath;
    QStringList roots;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--method") && i + 1 < args.size())
            method = args[++i].toInt();
        else if (args[i] == QLatin1String("--out") && i + 1 < args.size())
            outPath = args[++i];
        else
            roots.append(QDir::cleanPath(QDir(args[i]).absolutePath()));
    }
    if (roots.isEmpty()) {
        std::fprintf(stderr, "usage: tessaro_scan_bench --method 0|1|2 [--out FILE] ROOT...\n");
        return 2;
    }

    QDir().mkpath(appDataFolder());
    initLogger(loggerSlot(), appDataFolder());
    LKPreferences* preferences = LKPreferences::instance();
    preferences->selection->scanMethod = LKSelectionPreferences::LKScanMethod(method);
    preferences->general->hasSimilar = false;

    // The scan's own time, start-up of the process left out, beside the wall time the
    // benchmark measures from outside.
    TControlUI* controller = TControlUI::instance();
    QElapsedTimer scanTime;
    qint64 scanMs = 0;
    QObject::connect(
        controller, &TControlUI::onAllComplate, &app,
        [&] {
            scanMs = scanTime.elapsed();
            QCoreApplication::quit();
        },
        Qt::QueuedConnection);
    QTimer::singleShot(0, controller, [&] {
        scanTime.start();
        controller->startScan(roots);
    });
    app.exec();

    QFile out;
    if (outPath.isEmpty() ? !out.open(stdout, QIODevice::WriteOnly)
                          : (out.setFileName(outPath), !out.open(QIODevice::WriteOnly))) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(outPath));
        return 1;
    }
    QTextStream text(&out);
    TFileData* store = TFileData::instance();
    RwLocker locker(store->lock, RwLocker::Read);
    for (const QStringList& group : std::as_const(store->groups)) {
        for (const QString& path : group)
            text << path << '\n';
        text << '\n';
    }
    std::fprintf(stderr, "%d files scanned, %lld groups\nscan seconds: %.3f\n",
                 int(controller->allPaths.size()), qlonglong(store->groups.size()),
                 scanMs / 1000.0);
    return 0;
}
