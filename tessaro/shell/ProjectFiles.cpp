#include "ProjectFiles.h"

#include "LKPreferences.h"
#include "TControlUI.h"
#include "TFileData.h"
#include "TLogger.h"

#include <QCoreApplication>

#include <cmath>

namespace {
const QString suffix = QStringLiteral(".tesproj");
}

QString ProjectFiles::filter()
{
    return QCoreApplication::translate("MainWindow", "Project files (*.tesproj)");
}

QString ProjectFiles::withSuffix(const QString& path)
{
    if (path.isEmpty() || path.endsWith(suffix, Qt::CaseInsensitive))
        return path;
    return path + suffix;
}

QString ProjectFiles::lastPath()
{
    const LKPreferences* preferences = LKPreferences::instance();
    return preferences ? preferences->ignoreList->SaveFolder : QString();
}

void ProjectFiles::rememberPath(const QString& path)
{
    if (LKPreferences* preferences = LKPreferences::instance())
        preferences->ignoreList->SaveFolder = path;
}

bool ProjectFiles::resultsUnsaved()
{
    return TControlUI::instance()->projectPath.isEmpty() && TFileData::instance()->hasResults();
}

bool ProjectFiles::save(const QString& path)
{
    TControlUI* controller = TControlUI::instance();
    if (!controller->saveProject(path) || !controller->waitForProjectSave()) {
        splog_d(QStringLiteral("[MainWindows]: The project was not saved: %1").arg(path));
        return false;
    }
    controller->projectPath = path;
    return true;
}

double ProjectFiles::openingPercent(double cur, double total)
{
    if (!(total > 0.0) || !std::isfinite(cur) || !std::isfinite(total))
        return 0.0;
    return cur * 100.0 / total;
}
