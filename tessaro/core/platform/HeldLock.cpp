#include "HeldLock.h"

#include "FileOps.h"
#include "LongPath.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The open file is still the one the path names: a lock on a file that someone removed and
// replaced guards nothing.
bool stillNamed(int fd, const QByteArray& path)
{
    struct stat opened;
    struct stat named;
    return ::fstat(fd, &opened) == 0 && ::lstat(path.constData(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Opens an existing file without following a link or waiting on a pipe.
int openExisting(const QByteArray& path)
{
    return ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

} // namespace

int HeldLock::create(QByteArray& path, int suffixLength)
{
    const QByteArray pattern = path;
    // A clean-up may take the lock of a file made a moment ago and remove it; then again.
    for (int attempt = 0; attempt < 8; ++attempt) {
        path = pattern;
        const int fd = ::mkostemps(path.data(), suffixLength, O_CLOEXEC);
        if (fd < 0)
            return -1;
        if (::flock(fd, LOCK_EX) != 0) {
            // No locks here: the file stays unheld, and no clean-up will take it for left.
            return fd;
        }
        if (stillNamed(fd, path))
            return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

bool HeldLock::removeIfLeft(const QByteArray& path, const std::function<void()>& alsoRemove,
                            int madeHere)
{
    QByteArray name;
    const int folderFd = LongPath::openParent(path, &name);
    if (folderFd < 0)
        return false;
    const int fd =
        ::openat(folderFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    struct stat made;
    struct stat named;
    uid_t ours = ::getuid();
    const bool found = fd >= 0 && ::fstat(fd, &st) == 0;
    if (found && madeHere >= 0 && ::fstat(madeHere, &made) == 0 && made.st_dev == st.st_dev)
        ours = made.st_uid;
    // A lock on a file that someone removed and replaced guards nothing.
    const bool left = found && S_ISREG(st.st_mode) && st.st_uid == ours &&
                      ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                      ::fstatat(folderFd, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                      named.st_dev == st.st_dev && named.st_ino == st.st_ino;
    if (left) {
        if (alsoRemove)
            alsoRemove();
        // What goes is the file held, never one renamed onto its name meanwhile.
        FileOps::removeOpenFile(
            folderFd, name, fd, [](int) { return true; }, nullptr, true);
    }
    if (fd >= 0)
        ::close(fd);
    ::close(folderFd);
    return left;
}

bool HeldLock::isHeld(const QByteArray& path)
{
    const int fd = openExisting(path);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}
