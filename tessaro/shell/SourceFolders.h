#pragma once

#include <QString>
#include <QStringList>

// Path decisions of the source list. Folders are compared by their canonical form, so one folder
// reached through "..", a trailing slash or a symbolic link is one entry.
class SourceFolders
{
public:
    // The canonical path of an existing folder; a clean absolute path otherwise.
    static QString canonical(const QString& path);

    // The root and the folders of the operating system itself, which a scan must not take whole.
    static bool isSystemFolder(const QString& path);

    // The folder, or a folder above it, is listed already.
    static bool isCovered(const QString& path, const QStringList& listed);

    // The roots a scan starts with: every folder inside another listed folder, and every repeat
    // of a listed folder, is left out; the order is kept.
    static QStringList withoutNested(const QStringList& listed);
};
