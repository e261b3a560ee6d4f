#pragma once

#include <QString>
#include <QStringList>

// Path decisions of the source list, on paths whose links were resolved already (by a look from
// a worker: the window never looks at a folder itself), so that one folder reached through "..",
// a trailing slash or a symbolic link is one entry. None of them touches the disk.
class SourceFolders
{
public:
    // The root and the folders of the operating system itself, which a scan must not take whole.
    static bool isSystemFolder(const QString& path);

    // The folder, or a folder above it, is listed already.
    static bool isCovered(const QString& path, const QStringList& listed);
};
