#include "FileLock.h"

#include "FuseMount.h"
#include "LongPath.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Refusals of an open for writing that still let the file be opened for reading: a file this
// user may only read, a read-only mount, a running program's file.
bool refusesWriting(int error)
{
    return error == EACCES || error == EPERM || error == ETXTBSY || error == EROFS;
}

// Whether any other open file description, in this process or another, holds a lock on the
// file: asking about a write lock needs no write access, and any lock conflicts with one.
bool lockedElsewhere(int fd, int* error)
{
    struct flock probe = {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_GETLK, &probe) != 0) {
        *error = errno;
        return true;
    }
    return probe.l_type != F_UNLCK;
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
    const auto fail = [&lock](Outcome outcome, int error) {
        lock.errorNumber = error;
        lock.state = outcome;
        if (lock.fd >= 0)
            ::close(std::exchange(lock.fd, -1));
        return std::move(lock);
    };
    // Nothing at the path, or a path that cannot be followed, is a file gone.
    const auto notThere = [&fail] {
        return fail(errno == ENOENT || errno == ENOTDIR ? Outcome::Gone : Outcome::Failed, errno);
    };
    const QByteArray name = QFile::encodeName(path);
    struct stat before;
    // Looked at before it is opened: opening a device or a pipe can already act on it.
    if (LongPath::lstat(name, &before) != 0)
        return notThere();
    if (!S_ISREG(before.st_mode))
        return fail(Outcome::Failed, EINVAL);
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    bool shared = kind == Kind::Shared;
    lock.fd = LongPath::open(name, (shared ? O_RDONLY : O_RDWR) | flags);
    if (lock.fd < 0 && !shared && refusesWriting(errno)) {
        shared = true;
        lock.fd = LongPath::open(name, O_RDONLY | flags);
    }
    if (lock.fd < 0)
        return notThere();
    struct flock range = {};
    range.l_type = shared ? F_RDLCK : F_WRLCK;
    range.l_whence = SEEK_SET; // the whole file, however it grows
    if (::fcntl(lock.fd, F_OFD_SETLK, &range) != 0) {
        const int error = errno;
        if (error == EAGAIN || error == EACCES)
            return fail(Outcome::Busy, error);
        return fail(error == ENOLCK || error == EOPNOTSUPP ? Outcome::Unsupported : Outcome::Failed,
                    error);
    }
    // Tested only once the lock is taken: a copy that locks the file after this test finds this
    // lock, and one that locked it before is found here.
    if (kind == Kind::Exclusive && shared) {
        int error = EAGAIN;
        if (lockedElsewhere(lock.fd, &error))
            return fail(error == EAGAIN ? Outcome::Busy : Outcome::Failed, error);
    }
    // A copy that removed the file and let go of it just before leaves a lock on nothing.
    if (!lock.stillAt(path))
        return fail(Outcome::Gone, ENOENT);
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

std::optional<quint64> FileLock::fuseMount() const
{
    return fd >= 0 ? FuseMount::of(fd) : std::nullopt;
}
