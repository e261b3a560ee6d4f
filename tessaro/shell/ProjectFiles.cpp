/*
 * Static helpers for project files: the translated filter, the .tesproj suffix, the last folder
 * kept in the preferences, and whether results still lack a project path. A save runs on the
 * controller's project thread. save starts it, then waits in a local event loop that quits on the
 * completion signal or on the progress dialog's Cancel, while progress signals move the dialog's
 * bar. Opening uses the same dialog setup and the same percent computation.
 */
#include "ProjectFiles.h"

#include "LKPreferences.h"
#include "TControlUI.h"
#include "TFileData.h"
#include "TLogger.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressDialog>

#include <cmath>

namespace {

// The suffix is compared case-insensitively, so "a.TESPROJ" gets no second suffix.
const QString suffix = QStringLiteral(".tesproj");

// An opening or save of a moment shows nothing; one that takes longer, or waits on a disk,
// shows its progress and Cancel.
void setUpProgress(QProgressDialog& progress, const char* title, const char* label)
{
    // Window-modal: only the window under the dialog stops taking input.
    progress.setWindowModality(Qt::WindowModal);
    progress.setWindowTitle(QCoreApplication::translate("MainWindow", title));
    progress.setLabelText(QCoreApplication::translate("MainWindow", label));
    progress.setCancelButtonText(QCoreApplication::translate("MainWindow", "Cancel"));
    progress.setRange(0, 100);
    // Without these, the dialog would reset or hide itself on reaching 100, before the completion
    // signal has come.
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    // setValue(0) starts the minimum-duration clock, so work that ends within 500 ms never shows
    // the dialog.
    progress.setMinimumDuration(500);
    progress.setValue(0);
}

} // namespace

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
    // Without a preferences object the path is an empty string.
    return preferences ? preferences->ignoreList->SaveFolder : QString();
}

void ProjectFiles::rememberPath(const QString& path)
{
    if (LKPreferences* preferences = LKPreferences::instance())
        preferences->ignoreList->SaveFolder = path;
}

bool ProjectFiles::resultsUnsaved()
{
    // Results count as unsaved only while no project path is set; a successful save below sets it.
    return TControlUI::instance()->projectPath.isEmpty() && TFileData::instance()->hasResults();
}

ProjectFiles::Saved ProjectFiles::save(const QString& path, bool replace, QWidget* window)
{
    TControlUI* controller = TControlUI::instance();
    QProgressDialog progress(window);
    setUpProgress(progress, QT_TRANSLATE_NOOP("MainWindow", "Save Project"),
                  QT_TRANSLATE_NOOP("MainWindow", "Saving the project..."));

    QEventLoop loop;
    // -1 stays when the loop ends by Cancel rather than by the completion signal.
    int outcome = -1;
    bool cancelled = false;
    // The receivers are the loop and the dialog, locals of this call, so these connections go with
    // them when the call returns.
    QObject::connect(controller, &TControlUI::onSaveProjectComplated, &loop, [&](int flag) {
        outcome = flag;
        loop.quit();
    });
    QObject::connect(controller, &TControlUI::onSaveProjectProcess, &progress,
                     [&progress](double cur, double total) {
                         // cur + 1 is passed on, so cur 49 of a total of 100 shows 50.
                         progress.setValue(int(openingPercent(cur + 1, total)));
                     });
    QObject::connect(&progress, &QProgressDialog::canceled, &loop, [&] {
        cancelled = true;
        // Cancel asks the controller to give up the save and stops waiting at once, without
        // waiting for the completion signal.
        controller->cancelSave();
        loop.quit();
    });
    // A save that cannot start returns before the loop runs.
    if (!controller->saveProject(path, replace)) {
        splog_d(QStringLiteral("[MainWindows]: The project was not saved: %1").arg(path));
        return Saved::Failed;
    }
    // The window keeps painting and answering meanwhile; only its own input waits, behind the
    // progress window.
    loop.exec();
    if (cancelled) {
        splog_d(QStringLiteral("[MainWindows]: Saving the project was cancelled: %1").arg(path));
        return Saved::Cancelled;
    }
    // This outcome means replace was false and a file was already at path.
    if (outcome == TOpenSaveThread::saveTargetExists)
        return Saved::TargetExists;
    // Only flag 1 counts as written; any other flag is a failure.
    if (outcome != 1) {
        splog_d(QStringLiteral("[MainWindows]: The project was not saved: %1").arg(path));
        return Saved::Failed;
    }
    // Setting the path makes resultsUnsaved false from here on.
    controller->projectPath = path;
    return Saved::Written;
}

QProgressDialog* ProjectFiles::openingProgress(QWidget* window)
{
    // Unlike the save's dialog on the stack, this one outlives the call, because the opening is
    // not waited for here.
    auto* progress = new QProgressDialog(window);
    setUpProgress(*progress, QT_TRANSLATE_NOOP("MainWindow", "Open Project"),
                  QT_TRANSLATE_NOOP("MainWindow", "Opening the project..."));
    return progress;
}

double ProjectFiles::openingPercent(double cur, double total)
{
    // A total that is zero, negative or NaN, or a value that is not finite, gives 0 instead of
    // dividing. Otherwise, 30 of 120 gives 25.
    if (!(total > 0.0) || !std::isfinite(cur) || !std::isfinite(total))
        return 0.0;
    return cur * 100.0 / total;
}
