/*
 * Wraps open, stat, unlink and renameat2 so that paths of PATH_MAX bytes or more still work. A
 * short path goes straight to the call. A long one is reached by opening the longest leading
 * folder the kernel takes whole, then walking one folder at a time with openat, and acting on the
 * last component relative to that descriptor. Each helper closes what it opened and keeps errno
 * from the step that failed.
 */
#include "LongPath.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Opens the folder holding the last component of a path too long for one call and returns
// its descriptor; *name points at that last component inside path.
int openLongParent(const QByteArray& path, const char** name)
{
    const qsizetype lastSlash = path.lastIndexOf('/');
    // Only an absolute path with a folder before its last component is walked; anything else fails
    // with ENAMETOOLONG.
    if (lastSlash <= 0 || !path.startsWith('/')) {
        errno = ENAMETOOLONG;
        return -1;
    }
    *name = path.constData() + lastSlash + 1;
    // The longest leading part the kernel takes whole, then one folder at a time.
    qsizetype cut = path.lastIndexOf('/', std::min<qsizetype>(PATH_MAX - 1, lastSlash));
    // No slash after the root in that window: the walk starts from "/".
    if (cut <= 0)
        cut = 1;
    int fd = ::open(path.left(cut).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (fd >= 0 && cut < lastSlash) {
        qsizetype next = path.indexOf('/', cut + 1);
        const QByteArray part = path.mid(cut + 1, next - cut - 1);
        cut = next;
        // Doubled slashes give empty parts, which are skipped.
        if (part.isEmpty())
            continue;
        const int child = ::openat(fd, part.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // errno is saved before close so that a failed openat's reason survives; fd becomes -1 and
        // the loop ends.
        const int error = errno;
        ::close(fd);
        fd = child;
        errno = error;
    }
    return fd;
}

// fstatat(2) for a path of any length.
int statAt(const QByteArray& path, struct stat* st, int flags)
{
    if (path.size() < PATH_MAX)
        return ::fstatat(AT_FDCWD, path.constData(), st, flags);
    const char* name = nullptr;
    const int parent = openLongParent(path, &name);
    if (parent < 0)
        return -1;
    const int result = ::fstatat(parent, name, st, flags);
    const int error = errno;
    ::close(parent);
    errno = error;
    return result;
}

} // namespace

int LongPath::open(const QByteArray& path, int flags)
{
    if (path.size() < PATH_MAX)
        return ::open(path.constData(), flags, 0);
    const char* name = nullptr;
    const int parent = openLongParent(path, &name);
    if (parent < 0)
        return -1;
    const int fd = ::openat(parent, name, flags, 0);
    const int error = errno;
    ::close(parent);
    errno = error;
    return fd;
}

int LongPath::lstat(const QByteArray& path, struct stat* st)
{
    return statAt(path, st, AT_SYMLINK_NOFOLLOW);
}

int LongPath::stat(const QByteArray& path, struct stat* st)
{
    return statAt(path, st, 0);
}

int LongPath::openParent(const QByteArray& path, QByteArray* name)
{
    const qsizetype lastSlash = path.lastIndexOf('/');
    // A path that is not absolute or that ends in a slash has no last name to split off, and is
    // refused with EINVAL.
    if (lastSlash < 0 || !path.startsWith('/') || lastSlash == path.size() - 1) {
        errno = EINVAL;
        return -1;
    }
    *name = path.mid(lastSlash + 1);
    // A long path reuses the walk; the pointer it returns is dropped because *name already holds a
    // copy.
    if (path.size() >= PATH_MAX) {
        const char* last = nullptr;
        return openLongParent(path, &last);
    }
    // A name right under the root opens "/", since path.left(0) would be empty.
    const QByteArray folder = lastSlash == 0 ? QByteArray("/") : path.left(lastSlash);
    return ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

int LongPath::unlink(const QByteArray& path, int flags)
{
    if (path.size() < PATH_MAX)
        return ::unlinkat(AT_FDCWD, path.constData(), flags);
    QByteArray name;
    const int parent = openParent(path, &name);
    if (parent < 0)
        return -1;
    const int result = ::unlinkat(parent, name.constData(), flags);
    const int error = errno;
    ::close(parent);
    errno = error;
    return result;
}

int LongPath::renameNoReplace(const QByteArray& from, const QByteArray& to)
{
    if (from.size() < PATH_MAX && to.size() < PATH_MAX)
        return ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
    QByteArray fromName;
    QByteArray toName;
    const int fromParent = openParent(from, &fromName);
    // The second parent is opened only when the first was, and errno from whichever step failed is
    // kept through the closes.
    const int toParent = fromParent < 0 ? -1 : openParent(to, &toName);
    int result = -1;
    if (toParent >= 0)
        result = ::renameat2(fromParent, fromName.constData(), toParent, toName.constData(),
                             RENAME_NOREPLACE);
    const int error = errno;
    if (fromParent >= 0)
        ::close(fromParent);
    if (toParent >= 0)
        ::close(toParent);
    errno = error;
    return result;
}
