#include "EntryState.h"

#include "FuseMount.h"
#include "LateRelease.h"

#include <QHash>
#include <QMutex>
#include <QRandomGenerator>

#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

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

// A mount as the kernel tells it apart (see FuseMount).
struct MountKey
{
    dev_t device;
    quint64 mountId;
    std::array<int, 2> fsid;
    bool operator==(const MountKey&) const = default;
};

size_t qHash(const MountKey& key, size_t seed = 0)
{
    return qHashMulti(seed, quint64(key.device), key.mountId, key.fsid[0], key.fsid[1]);
}

QMutex mountsMutex;
QHash<MountKey, bool> mounts; // whether inode numbers follow files there

// Whether inode numbers in the folder open as dirFd follow a file through a rename (a file
// system that numbers files, as exfat-fuse does) or not (one whose library numbers names): a
// file of its own is made there, renamed and removed. A file system that renames nothing cannot
// tell, and counts as one that numbers names. Nothing when the folder takes no file.
std::optional<bool> numbersFollowFiles(int dirFd)
{
    const QByteArray name =
        ".tessaro-probe-" + QByteArray::number(QRandomGenerator::system()->generate64(), 16);
    const QByteArray renamed = name + "-moved";
    bool opened = false;
    if (LateRelease::makeFile(dirFd, name.constData(), &opened) != 0)
        return std::nullopt;
    struct stat before;
    struct stat after;
    const bool looked = ::fstatat(dirFd, name.constData(), &before, AT_SYMLINK_NOFOLLOW) == 0;
    // Nothing is replaced: a file system that takes no flag is asked only while the name is free.
    bool moved = looked && ::renameat2(dirFd, name.constData(), dirFd, renamed.constData(),
                                       RENAME_NOREPLACE) == 0;
    if (looked && !moved && errno == EINVAL &&
        ::fstatat(dirFd, renamed.constData(), &after, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT)
        moved = ::renameat(dirFd, name.constData(), dirFd, renamed.constData()) == 0;
    const bool seen =
        moved && ::fstatat(dirFd, renamed.constData(), &after, AT_SYMLINK_NOFOLLOW) == 0;
    LateRelease::unlinkMade(dirFd, moved ? renamed.constData() : name.constData(), opened);
    if (!looked)
        return std::nullopt;
    return seen && before.st_ino == after.st_ino;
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
    if (::fstatfs(fd, &fs) != 0 || !FuseMount::isFuse(fs))
        return false;
    struct statx mount;
    if (::statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_MNT_ID | FuseMount::uniqueId,
                &mount) != 0)
        return true;
    const MountKey key{makedev(mount.stx_dev_major, mount.stx_dev_minor),
                       (mount.stx_mask & (STATX_MNT_ID | FuseMount::uniqueId)) ? mount.stx_mnt_id
                                                                               : 0,
                       {fs.f_fsid.__val[0], fs.f_fsid.__val[1]}};
    {
        const QMutexLocker locker(&mountsMutex);
        if (const auto known = mounts.constFind(key); known != mounts.cend())
            return !known.value();
    }
    const std::optional<bool> follow = numbersFollowFiles(fd);
    if (!follow)
        return true;
    const QMutexLocker locker(&mountsMutex);
    mounts.insert(key, *follow);
    return !*follow;
}

bool EntryState::sameHead(int fd, int* error) const
{
    if (!byName || type != S_IFREG)
        return true;
    const QByteArray now = headOf(fd);
    if (now.isNull() && error)
        *error = errno;
    return !head.isNull() && !now.isNull() && now == head;
}

bool EntryState::sameHead(int dirFd, const char* name, int* error) const
{
    if (!byName || type != S_IFREG)
        return true;
    const int fd = openFile(dirFd, name);
    if (fd < 0) {
        if (error)
            *error = errno;
        return false;
    }
    const bool same = sameHead(fd, error);
    ::close(fd);
    return same;
}
