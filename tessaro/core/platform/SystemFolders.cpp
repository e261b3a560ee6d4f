/*
 * Decides whether a path is the root or one of a fixed list of operating-system folders, or lies
 * in one. The list is built once, on first use.
 */
#include "SystemFolders.h"

#include "TUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

const QStringList& systemFolders()
{
    static const QStringList folders = {QStringLiteral("/usr"),  QStringLiteral("/etc"),
                                        QStringLiteral("/bin"),  QStringLiteral("/sbin"),
                                        QStringLiteral("/lib"),  QStringLiteral("/lib64"),
                                        QStringLiteral("/boot"), QStringLiteral("/proc"),
                                        QStringLiteral("/sys"),  QStringLiteral("/dev")};
    return folders;
}

} // namespace

bool SystemFolders::isSystemFolder(const QString& path)
{
    // This is an exact string comparison, so "/usr/" or a link to /usr does not match.
    return path == QDir::rootPath() || systemFolders().contains(path);
}

bool SystemFolders::holds(const QString& path)
{
    const QFileInfo info(QDir::cleanPath(path));
    const QString parent = info.path();
    const QString resolved = QFileInfo(parent).canonicalFilePath();
    // The parent is tested both as written and resolved. With lnk pointing to /usr/share,
    // "/home/u/lnk/x" is caught by the resolved form. An empty form, such as a folder that does
    // not exist, is skipped.
    for (const QString& folder : {parent, resolved}) {
        if (folder.isEmpty())
            continue;
        if (folder == QDir::rootPath())
            return true;
        for (const QString& system : systemFolders())
            if (pathIsSameOrInside(folder, system))
                return true;
    }
    return false;
}
