#include "FileOps.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileOps {
namespace {

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool fail(QString* reason, const QString& text)
{
    if (reason)
        *reason = text;
    return false;
}

bool failErrno(QString* reason, int error)
{
    return fail(reason, errnoText(error));
}

bool lstatPath(const QByteArray& path, struct stat& st)
{
    return ::lstat(path.constData(), &st) == 0;
}

bool writeAll(int fd, const char* data, ssize_t length)
{
    while (length > 0) {
        const ssize_t written = ::write(fd, data, size_t(length));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        length -= written;
    }
    return true;
}

// Removes the source once the destination is complete; undoes the copy when that fails.
MoveResult dropSource(const QByteArray& s, const QByteArray& d, QString* reason)
{
    if (::unlink(s.constData()) == 0)
        return MoveResult::Moved;
    failErrno(reason, errno);
    ::unlink(d.constData());
    return MoveResult::Failed;
}

MoveResult copyFile(const QByteArray& s, const QByteArray& d, QString* reason)
{
    const int in = ::open(s.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) {
        failErrno(reason, errno);
        return MoveResult::Failed;
    }
    struct stat st;
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        fail(reason, QStringLiteral("not a regular file"));
        ::close(in);
        return MoveResult::Failed;
    }
    const mode_t mode = st.st_mode & 07777;
    const int out =
        ::open(d.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        if (error == EEXIST)
            return MoveResult::Exists;
        failErrno(reason, error);
        return MoveResult::Failed;
    }
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), size_t(buffer.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        if (!writeAll(out, buffer.constData(), got)) {
            ok = false;
            break;
        }
    }
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ok = ok && ::fchmod(out, mode) == 0 && ::futimens(out, times) == 0 && ::fsync(out) == 0;
    const int error = errno;
    ok = (::close(out) == 0) && ok;
    ::close(in);
    if (!ok) {
        failErrno(reason, error);
        ::unlink(d.constData());
        return MoveResult::Failed;
    }
    return dropSource(s, d, reason);
}

MoveResult copyLink(const QByteArray& s, const QByteArray& d, QString* reason)
{
    QByteArray target(PATH_MAX, Qt::Uninitialized);
    const ssize_t length = ::readlink(s.constData(), target.data(), size_t(target.size()));
    if (length < 0 || length >= target.size()) {
        failErrno(reason, length < 0 ? errno : ENAMETOOLONG);
        return MoveResult::Failed;
    }
    target.truncate(int(length));
    if (::symlink(target.constData(), d.constData()) != 0) {
        if (errno == EEXIST)
            return MoveResult::Exists;
        failErrno(reason, errno);
        return MoveResult::Failed;
    }
    return dropSource(s, d, reason);
}

MoveResult moveAcross(const QByteArray& s, const QByteArray& d, QString* reason)
{
    struct stat st;
    if (!lstatPath(s, st)) {
        failErrno(reason, errno);
        return MoveResult::Failed;
    }
    if (S_ISLNK(st.st_mode))
        return copyLink(s, d, reason);
    if (S_ISREG(st.st_mode))
        return copyFile(s, d, reason);
    fail(reason, QStringLiteral("a folder cannot move to another file system"));
    return MoveResult::Failed;
}

// For file systems that do not know RENAME_NOREPLACE.
MoveResult moveWithoutFlag(const QByteArray& s, const QByteArray& d, bool allowCopy,
                           QString* reason)
{
    struct stat st;
    if (!lstatPath(s, st)) {
        failErrno(reason, errno);
        return MoveResult::Failed;
    }
    int error = 0;
    if (!S_ISDIR(st.st_mode)) {
        if (::link(s.constData(), d.constData()) == 0)
            return dropSource(s, d, reason);
        error = errno;
    }
    struct stat existing;
    if (error == EEXIST || lstatPath(d, existing))
        return MoveResult::Exists;
    if (error != EXDEV) {
        if (::rename(s.constData(), d.constData()) == 0)
            return MoveResult::Moved;
        error = errno;
    }
    if (error == EXDEV && allowCopy)
        return moveAcross(s, d, reason);
    failErrno(reason, error);
    return MoveResult::Failed;
}

bool emptyFolder(int folderFd, dev_t device, QString* reason)
{
    const int listFd = ::dup(folderFd);
    DIR* dir = listFd < 0 ? nullptr : ::fdopendir(listFd);
    if (!dir) {
        if (listFd >= 0)
            ::close(listFd);
        return failErrno(reason, errno);
    }
    bool ok = true;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        struct stat st;
        if (::fstatat(folderFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            ok = failErrno(reason, errno);
            continue;
        }
        if (!S_ISDIR(st.st_mode)) {
            if (::unlinkat(folderFd, name, 0) != 0)
                ok = failErrno(reason, errno);
            continue;
        }
        if (st.st_dev != device) {
            ok = fail(reason, QStringLiteral("another file system is mounted inside"));
            continue;
        }
        const int childFd =
            ::openat(folderFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (childFd < 0) {
            ok = failErrno(reason, errno);
            continue;
        }
        const bool emptied = emptyFolder(childFd, device, reason);
        ::close(childFd);
        if (!emptied)
            ok = false;
        else if (::unlinkat(folderFd, name, AT_REMOVEDIR) != 0)
            ok = failErrno(reason, errno);
    }
    ::closedir(dir);
    return ok;
}

} // namespace

MoveResult moveNoReplace(const QString& source, const QString& destination, bool allowCopy,
                         QString* reason)
{
    const QByteArray s = QFile::encodeName(source);
    const QByteArray d = QFile::encodeName(destination);
    if (::renameat2(AT_FDCWD, s.constData(), AT_FDCWD, d.constData(), RENAME_NOREPLACE) == 0)
        return MoveResult::Moved;
    const int error = errno;
    if (error == EEXIST)
        return MoveResult::Exists;
    if (error == EINVAL)
        return moveWithoutFlag(s, d, allowCopy, reason);
    if (error == EXDEV && allowCopy)
        return moveAcross(s, d, reason);
    failErrno(reason, error);
    return MoveResult::Failed;
}

bool removeTree(const QString& folder, QString* reason)
{
    const QByteArray path = QFile::encodeName(folder);
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return failErrno(reason, errno);
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 ? emptyFolder(fd, st.st_dev, reason) : failErrno(reason, errno);
    ::close(fd);
    if (ok && ::rmdir(path.constData()) != 0)
        ok = failErrno(reason, errno);
    return ok;
}

bool isMountPoint(const QString& folder)
{
    struct stat self;
    struct stat parent;
    if (!lstatPath(QFile::encodeName(folder), self) || !S_ISDIR(self.st_mode))
        return false;
    if (!lstatPath(QFile::encodeName(folder + QStringLiteral("/..")), parent))
        return false;
    return self.st_dev != parent.st_dev || self.st_ino == parent.st_ino;
}

} // namespace FileOps
