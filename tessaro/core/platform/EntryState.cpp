#include "EntryState.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

constexpr long fuseMagic = 0x65735546;
constexpr qsizetype headBytes = 4096;

// The first block of the file open as fd; a null array when it cannot be read.
QByteArray headOf(int fd)
{
    QByteArray head(headBytes, Qt::Uninitialized);
    qsizetype total = 0;
    while (total < headBytes) {
        const ssize_t got = ::pread(fd, head.data() + total, size_t(headBytes - total), total);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return {};
        if (got == 0)
            break;
        total += got;
    }
    head.truncate(total);
    return head.isNull() ? QByteArray("") : head;
}

// Not blocking: a pipe put in the file's place is refused, never waited on.
int openFile(int dirFd, const char* name)
{
    return ::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

} // namespace

EntryState EntryState::at(int dirFd, const char* name)
{
    struct stat st;
    if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return {};
    EntryState state = of(st);
    state.byName = numbersNames(dirFd);
    if (state.byName && S_ISREG(st.st_mode)) {
        const int fd = openFile(dirFd, name);
        struct stat opened;
        // Read from the file looked at; another one in its place leaves the head empty, which
        // no later look matches.
        if (fd >= 0 && ::fstat(fd, &opened) == 0 && state.sameAfterMove(opened))
            state.head = headOf(fd);
        if (fd >= 0)
            ::close(fd);
    }
    return state;
}

EntryState EntryState::heldAt(int dirFd, const char* name) const
{
    if (byName || !numbersNames(dirFd))
        return *this;
    const EntryState now = at(dirFd, name);
    return now.type != 0 ? now : *this;
}

bool EntryState::numbersNames(int fd)
{
    struct statfs fs;
    return ::fstatfs(fd, &fs) == 0 && fs.f_type == fuseMagic;
}

bool EntryState::sameHead(int fd) const
{
    if (!byName || type != S_IFREG)
        return true;
    const QByteArray now = headOf(fd);
    return !head.isNull() && !now.isNull() && now == head;
}

bool EntryState::sameHead(int dirFd, const char* name) const
{
    if (!byName || type != S_IFREG)
        return true;
    const int fd = openFile(dirFd, name);
    if (fd < 0)
        return false;
    const bool same = sameHead(fd);
    ::close(fd);
    return same;
}
