/*
 * Reads and clears the Trash under $XDG_DATA_HOME, taking each item's original path from the
 * "Path=" line of its .trashinfo file.
 */
#include "TrashContents.h"

#include <QDir>
#include <QFile>
#include <QUrl>

namespace {
QString trashFolder()
{
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash");
}
} // namespace

QStringList TrashContents::originals()
{
    QStringList paths;
    const QString info = trashFolder() + QStringLiteral("/info/");
    for (const QString& name : QDir(info).entryList({QStringLiteral("*.trashinfo")}, QDir::Files)) {
        QFile file(info + name);
        // A trashinfo file that cannot be opened is skipped, not reported.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : file.readAll().split('\n'))
            if (line.startsWith("Path="))
                paths << QUrl::fromPercentEncoding(line.mid(5));
    }
    // Sorted, so a test's expected list does not depend on the order the folder lists its files.
    paths.sort();
    return paths;
}

void TrashContents::empty()
{
    QDir(trashFolder()).removeRecursively();
}
