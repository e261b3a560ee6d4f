#include "FileLock.h"

#include "LongPath.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

FileLock::Outcome fromOpenError(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return FileLock::Outcome::Gone;
    // A read-only file cannot be opened for writing, which an exclusive lock needs; a running
    // program's file neither. They go as before, unlocked.
    case EACCES:
    case EPERM:
    case ETXTBSY:
    case EROFS:
        return FileLock::Outcome::Unsupported;
    default:
        return FileLock::Outcome::Failed;
    }
}

} // namespace

FileLock::~FileLock()
{
    if (fd >= 0)
        ::close(fd);
}

FileLock::FileLock(FileLock&& other) noexcept
    : fd(std::exchange(other.fd, -1)), state(other.state), errorNumber(other.errorNumber)
{
}

FileLock& FileLock::operator=(FileLock&& other) noexcept
{
    if (this != &other) {
        if (fd >= 0)
            ::close(fd);
        fd = std::exchange(other.fd, -1);
        state = other.state;
        errorNumber = other.errorNumber;
    }
    return *this;
}

FileLock FileLock::take(const QString& path, Kind kind)
{
    FileLock lock;
    const QByteArray name = QFile::encodeName(path);
    struct stat before;
    // Looked at before it is opened: opening a device or a pipe can already act on it.
    if (LongPath::lstat(name, &before) != 0) {
        lock.errorNumber = errno;
        lock.state = fromOpenError(lock.errorNumber);
        return lock;
    }
    if (!S_ISREG(before.st_mode)) {
        lock.errorNumber = EINVAL;
        lock.state = Outcome::Unsupported;
        return lock;
    }
    const int access = kind == Kind::Exclusive ? O_RDWR : O_RDONLY;
    lock.fd = LongPath::open(name, access | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (lock.fd < 0) {
        lock.errorNumber = errno;
        lock.state = fromOpenError(lock.errorNumber);
        return lock;
    }
    struct flock range = {};
    range.l_type = kind == Kind::Exclusive ? F_WRLCK : F_RDLCK;
    range.l_whence = SEEK_SET; // the whole file, however it grows
    if (::fcntl(lock.fd, F_OFD_SETLK, &range) != 0) {
        lock.errorNumber = errno;
        lock.state = lock.errorNumber == EAGAIN || lock.errorNumber == EACCES
                         ? Outcome::Busy
                         : Outcome::Unsupported;
        ::close(std::exchange(lock.fd, -1));
        return lock;
    }
    // A copy that removed the file and let go of it just before leaves a lock on nothing.
    if (!lock.stillAt(path)) {
        lock.errorNumber = ENOENT;
        lock.state = Outcome::Gone;
        ::close(std::exchange(lock.fd, -1));
        return lock;
    }
    lock.state = Outcome::Held;
    return lock;
}

bool FileLock::stillAt(const QString& path) const
{
    struct stat held;
    struct stat named;
    return fd >= 0 && ::fstat(fd, &held) == 0 && held.st_nlink > 0 &&
           LongPath::lstat(QFile::encodeName(path), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}
