#pragma once

#include <QString>

class QProgressDialog;
class QWidget;

// The main window's side of project files: where the dialogs start, whether the results still
// need saving, and a save that reports whether its file was written.
class ProjectFiles
{
public:
    // The named filter of both dialogs, in the user's language.
    static QString filter();
    // path with the project suffix added when it lacks one, so the open dialog lists the file.
    static QString withSuffix(const QString& path);

    // The last project file saved or opened; both dialogs start there.
    static QString lastPath();
    static void rememberPath(const QString& path);

    // Results that belong to no project file.
    static bool resultsUnsaved();

    enum class Saved { Written, Failed, Cancelled, TargetExists };
    // Writes the results to path on the project thread while the window goes on: a progress
    // window over `window` says how far the save came, and its Cancel gives the save up at once,
    // also when the disk stopped answering. Without `replace` a file already at path is kept
    // (TargetExists). Only a written file makes the results saved.
    static Saved save(const QString& path, bool replace, QWidget* window);

    // The progress window of an opening over `window`: shown once the opening takes a moment,
    // with Cancel. The caller owns it.
    static QProgressDialog* openingProgress(QWidget* window);

    // Progress of an opening in percent; 0 while the total is not known.
    static double openingPercent(double cur, double total);
};
