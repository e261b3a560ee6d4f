/*
 * Keeps one mark file per running copy under folder(), made through HeldLock and kept open by its
 * descriptor, so its lock lasts as long as this copy does. begin() and end() change the copy's own
 * mark under markMutex. takeLeft() and anyHeld() scan the folder for names starting with
 * markPrefix and ask HeldLock about each one, this copy's mark included.
 */
#include "DeletionMarker.h"

#include "AppGlobals.h"
#include "HeldLock.h"
#include "TLogger.h"

#include <QDir>
#include <QFile>
#include <QMutex>

#include <algorithm>
#include <unistd.h>

namespace {

const char markPrefix[] = "mark-";

// markFd is non-negative exactly while this copy holds a mark, and markPath is that mark's file.
QMutex markMutex;
int markFd = -1;
QByteArray markPath;

// Full byte paths of every mark-* file, hidden or system ones included, in the encoding the POSIX
// calls take.
QList<QByteArray> marks()
{
    QList<QByteArray> paths;
    const QByteArray folder = QFile::encodeName(DeletionMarker::folder());
    const QStringList names = QDir(DeletionMarker::folder())
                                  .entryList({QString::fromLatin1(markPrefix) + QLatin1Char('*')},
                                             QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names)
        paths.append(folder + '/' + QFile::encodeName(name));
    return paths;
}

} // namespace

QString DeletionMarker::folder()
{
    return appDataFolder() + QStringLiteral("/deleting");
}

bool DeletionMarker::begin()
{
    QMutexLocker locker(&markMutex);
    if (markFd >= 0)
        return true;
    // A failed mkpath is not checked here; it shows up as create() failing just below.
    QDir().mkpath(folder());
    QByteArray path = QFile::encodeName(folder()) + '/' + markPrefix + "XXXXXX";
    const int fd = HeldLock::create(path);
    if (fd < 0) {
        splog_d(
            QStringLiteral("[DeletionMarker]: Cannot set the deletion mark in %1.").arg(folder()));
        return false;
    }
    // On the disk before the first file goes, so that a crash during it is seen.
    ::fsync(fd);
    markFd = fd;
    // Kept as create() left it, so end() unlinks the exact file that was made.
    markPath = path;
    return true;
}

void DeletionMarker::end()
{
    QMutexLocker locker(&markMutex);
    if (markFd < 0)
        return;
    ::unlink(markPath.constData());
    ::close(markFd);
    markFd = -1;
    markPath.clear();
}

int DeletionMarker::takeLeft()
{
    int left = 0;
    // Only marks that removeIfLeft() takes away are counted, so marks held by running copies add
    // nothing.
    for (const QByteArray& path : marks())
        if (HeldLock::removeIfLeft(path))
            ++left;
    return left;
}

bool DeletionMarker::anyHeld()
{
    const QList<QByteArray> paths = marks();
    return std::any_of(paths.cbegin(), paths.cend(), &HeldLock::isHeld);
}
