#include "SaveLeftovers.h"

#include "AppGlobals.h"
#include "FileOps.h"
#include "LongPath.h"
#include "TLogger.h"
#include "TOpenSaveThread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSet>

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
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

enum class Look { Ours, NotOurs, Unreadable };

// A regular file of this user, empty or holding the start of a project, judged through the
// descriptor it is read by.
Look look(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return Look::Unreadable;
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return Look::NotOurs;
    const QByteArray expected = SaveLeftovers::projectStart();
    QByteArray head(expected.size(), '\0');
    const ssize_t got = ::pread(fd, head.data(), size_t(head.size()), 0);
    if (got < 0)
        return Look::Unreadable;
    head.truncate(got);
    return expected.startsWith(head) ? Look::Ours : Look::NotOurs;
}

// Looks at the file itself, through the descriptor it is read by, and removes only that file:
// never a link, nor a file put under its name meanwhile. A save still writing it, in this
// process or another, holds a lock on it.
Outcome removeIfOurs(const QString& path)
{
    QByteArray name;
    const int folderFd = LongPath::openParent(QFile::encodeName(path), &name);
    if (folderFd < 0)
        return errno == ENOENT ? Outcome::Gone : Outcome::Unknown;
    const auto closeFolder = qScopeGuard([folderFd] { ::close(folderFd); });
    struct stat st;
    if (::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? Outcome::Gone : Outcome::Unknown;
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return Outcome::NotOurs;
    const int fd =
        ::openat(folderFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? Outcome::Gone : Outcome::Unknown;
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    struct stat opened;
    if (::fstat(fd, &opened) != 0 || opened.st_dev != st.st_dev || opened.st_ino != st.st_ino)
        return Outcome::NotOurs;
    if (const Look looked = look(fd); looked != Look::Ours)
        return looked == Look::NotOurs ? Outcome::NotOurs : Outcome::Unknown;
    // Where the file system knows no locks, no save's file can be told from a left one.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            splog_d(QStringLiteral("Kept the temporary file of a save still being written: %1")
                        .arg(path));
        return Outcome::Unknown;
    }
    QString reason;
    switch (FileOps::removeOpenFile(
        folderFd, name, fd, [](int held) { return look(held) == Look::Ours; }, &reason)) {
    case FileOps::RemoveResult::Removed:
        splog_d(QStringLiteral("Removed the temporary file of an unfinished save: %1").arg(path));
        return Outcome::Removed;
    case FileOps::RemoveResult::Gone:
        return Outcome::Gone;
    case FileOps::RemoveResult::Changed:
        splog_d(QStringLiteral("Kept %1: %2").arg(path, reason));
        return Outcome::NotOurs;
    case FileOps::RemoveResult::Back:
    case FileOps::RemoveResult::Failed:
        break;
    }
    splog_d(QStringLiteral("Could not remove the temporary file of an unfinished save: %1: %2")
                .arg(path, reason));
    return Outcome::Unknown;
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

QString SaveLeftovers::add(int fd)
{
    if (fd < 0)
        return {};
    const QString temporary = QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(fd)).symLinkTarget();
    if (!isTemporaryName(temporary))
        return {};
    // Taken before it is listed, so that no sweep sees it listed and free. Without locks there
    // (a share may know none) it is written unheld, as before.
    ::flock(fd, LOCK_EX | LOCK_NB);
    const std::lock_guard lock(listMutex);
    writing.insert(temporary);
    QStringList list = readList();
    if (!list.contains(temporary)) {
        list.append(temporary);
        writeList(list);
    }
    return temporary;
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
