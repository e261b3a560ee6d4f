#include "SaveLeftovers.h"

#include "AppGlobals.h"
#include "LongPath.h"
#include "TLogger.h"
#include "TOpenSaveThread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Guards the list's file and `writing`.
std::mutex listMutex;
// Temporary files of saves of this process that have not ended.
QSet<QString> writing;

bool isTemporaryName(const QString& path)
{
    static const QRegularExpression name(QStringLiteral("^/.+/[^/]+\\.[A-Za-z0-9]{6}$"));
    return QDir::cleanPath(path) == path && name.match(path).hasMatch();
}

QStringList readList()
{
    QFile file(SaveLeftovers::listPath());
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        splog_d(QStringLiteral("Could not read the list of unfinished saves: %1")
                    .arg(file.errorString()));
        return {};
    }
    QStringList list;
    const QList<QByteArray> lines = file.read(SaveLeftovers::maxListBytes).split('\n');
    for (const QByteArray& line : lines) {
        const QString path = QString::fromUtf8(line);
        if (isTemporaryName(path) && !list.contains(path))
            list.append(path);
    }
    return list;
}

void writeList(const QStringList& list)
{
    const QString path = SaveLeftovers::listPath();
    if (list.isEmpty()) {
        QFile::remove(path);
        return;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(list.join(QLatin1Char('\n')).toUtf8()) < 0 ||
        !file.commit())
        splog_d(QStringLiteral("Could not write the list of unfinished saves: %1")
                    .arg(file.errorString()));
}

enum class Outcome { Gone, Removed, NotOurs, Unknown };

// Looks at the file itself, through the descriptor it is read by: a link or a file put in its
// place meanwhile is never taken for it.
Outcome removeIfOurs(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    if (LongPath::lstat(name, &st) != 0)
        return errno == ENOENT ? Outcome::Gone : Outcome::Unknown;
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return Outcome::NotOurs;
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? Outcome::Gone : Outcome::Unknown;
    const QByteArray expected = SaveLeftovers::projectStart();
    QByteArray head(expected.size(), '\0');
    struct stat opened;
    const bool same =
        ::fstat(fd, &opened) == 0 && opened.st_dev == st.st_dev && opened.st_ino == st.st_ino;
    const ssize_t got = same ? ::pread(fd, head.data(), size_t(head.size()), 0) : -1;
    ::close(fd);
    if (!same)
        return Outcome::NotOurs;
    if (got < 0)
        return Outcome::Unknown;
    head.truncate(got);
    if (!expected.startsWith(head))
        return Outcome::NotOurs;
    if (::unlink(name.constData()) != 0)
        return errno == ENOENT ? Outcome::Gone : Outcome::Unknown;
    splog_d(QStringLiteral("Removed the temporary file of an unfinished save: %1").arg(path));
    return Outcome::Removed;
}

void forget(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    const std::lock_guard lock(listMutex);
    QStringList list = readList();
    const qsizetype before = list.size();
    for (const QString& path : paths)
        list.removeAll(path);
    if (list.size() != before)
        writeList(list);
}

} // namespace

QString SaveLeftovers::listPath()
{
    return appDataFolder() + QStringLiteral("/unfinished-saves");
}

QByteArray SaveLeftovers::projectStart()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + AppIdentifier.toUtf8();
}

QString SaveLeftovers::pathOf(int fd)
{
    if (fd < 0)
        return {};
    const QString path = QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(fd)).symLinkTarget();
    return isTemporaryName(path) ? path : QString();
}

void SaveLeftovers::add(const QString& temporary)
{
    const std::lock_guard lock(listMutex);
    writing.insert(temporary);
    QStringList list = readList();
    if (!list.contains(temporary)) {
        list.append(temporary);
        writeList(list);
    }
}

void SaveLeftovers::settle(const QString& temporary)
{
    {
        const std::lock_guard lock(listMutex);
        writing.remove(temporary);
    }
    if (removeIfOurs(temporary) != Outcome::Unknown)
        forget({temporary});
}

void SaveLeftovers::sweep(const QString& folder)
{
    // Listed as the system names them, links along the way resolved.
    const QString real = QFileInfo(folder).canonicalFilePath();
    QStringList found;
    {
        const std::lock_guard lock(listMutex);
        for (const QString& path : readList()) {
            const QString in = QFileInfo(path).absolutePath();
            if ((in == folder || in == real) && !writing.contains(path))
                found.append(path);
        }
    }
    // Looked at without the lock: a save to another folder never waits for this one's disk.
    QStringList settled;
    for (const QString& path : std::as_const(found))
        if (removeIfOurs(path) != Outcome::Unknown)
            settled.append(path);
    forget(settled);
}
