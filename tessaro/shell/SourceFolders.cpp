/*
 * Both checks first pass paths through QDir::cleanPath, so "a/b/" and "a/x/../b" compare as one
 * folder.
 */
#include "SourceFolders.h"

#include "SystemFolders.h"
#include "TUtils.h"

#include <QDir>

bool SourceFolders::isSystemFolder(const QString& path)
{
    return SystemFolders::isSystemFolder(QDir::cleanPath(path));
}

bool SourceFolders::isCovered(const QString& path, const QStringList& listed)
{
    const QString added = QDir::cleanPath(path);
    for (const QString& folder : listed)
        if (pathIsSameOrInside(added, QDir::cleanPath(folder)))
            return true;
    return false;
}
