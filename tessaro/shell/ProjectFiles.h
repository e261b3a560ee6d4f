#pragma once

#include <QString>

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

    // Writes the results to path and waits for the project thread. Only a written file makes
    // the results saved.
    static bool save(const QString& path);

    // Progress of an opening in percent; 0 while the total is not known.
    static double openingPercent(double cur, double total);
};
