#include "LateRelease.h"

#include "FuseMount.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Well past what a slow camera takes to answer a release.
constexpr std::chrono::milliseconds releaseWait = 2000ms;
// After this many waits in a row on one mount ran out, the mount refuses unlinks of its own (a
// camera whose card is locked): its later refusals are not waited on, for this long at most.
constexpr int waitsInVain = 3;
constexpr std::chrono::milliseconds judgementHolds = 60000ms;

// A file of the program's own that could not be unlinked yet, by the folder's path: a folder held
// open would keep a camera unplugged mounted.
struct Leftover
{
    QByteArray folder;
    QByteArray name;
};

struct MountState
{
    int waitsRunOut = 0; // since a removal there last went through
    QDeadlineTimer judged{QDeadlineTimer::Forever};
    QList<Leftover> leftovers;
};

QMutex mutex;
QHash<quint64, MountState> mounts; // by FUSE mount

QMutex hookMutex;
std::shared_ptr<const LateRelease::RefusedHook> refusedHook;

void runRefusedHook(int dirFd, const char* name)
{
    std::shared_ptr<const LateRelease::RefusedHook> hook;
    {
        const QMutexLocker locker(&hookMutex);
        hook = refusedHook;
    }
    if (hook)
        (*hook)(dirFd, name);
}

// What libfuse answers an unlink with when it would keep the file under a hidden name: what the
// file system's refused rename answered, or EBUSY where it found no hidden name.
bool hidingRefused(int error)
{
    return error == EPERM || error == EACCES || error == ENOSYS || error == EOPNOTSUPP ||
           error == EBUSY || error == ENOSPC || error == EDQUOT;
}

// Whether the mount's refusals are its own now; a judgement that ran out is dropped.
bool refusesOfItsOwn(MountState& state)
{
    if (state.waitsRunOut < waitsInVain)
        return false;
    if (!state.judged.hasExpired())
        return true;
    state.waitsRunOut = 0;
    return false;
}

// A removal went through on the mount: its refusals were not its own, and what was left of the
// program's own there may go now.
void wentThrough(quint64 mount)
{
    QList<Leftover> leftovers;
    {
        const QMutexLocker locker(&mutex);
        MountState& state = mounts[mount];
        state.waitsRunOut = 0;
        leftovers.swap(state.leftovers);
    }
    for (const Leftover& left : std::as_const(leftovers)) {
        const int folderFd = ::open(left.folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folderFd < 0)
            continue;
        // Still the empty file it was, on the same mount.
        struct stat st;
        if (FuseMount::of(folderFd) == mount &&
            ::fstatat(folderFd, left.name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode) && st.st_size == 0)
            ::unlinkat(folderFd, left.name.constData(), 0);
        ::close(folderFd);
    }
}

// Where the folder open as fd lies; empty when it cannot be told.
QByteArray folderPath(int fd)
{
    QByteArray target(PATH_MAX, Qt::Uninitialized);
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t length = ::readlink(link.constData(), target.data(), size_t(target.size()));
    if (length <= 0 || length >= target.size() || target.at(0) != '/')
        return {};
    target.truncate(length);
    return target;
}

enum class Waits { Judged, Unjudged, None };

int unlinkWaiting(int dirFd, const char* name, const std::function<bool()>& still, Waits waits)
{
    const std::optional<quint64> fuse = FuseMount::of(dirFd);
    const bool judges = waits == Waits::Judged;
    bool wait = false;
    if (fuse && waits != Waits::None) {
        const QMutexLocker locker(&mutex);
        wait = !judges || !refusesOfItsOwn(mounts[*fuse]);
    }
    const QDeadlineTimer deadline(releaseWait);
    for (std::chrono::milliseconds pause = 2ms;; pause = std::min(pause * 2, releaseWait / 8)) {
        if (!still())
            return -1;
        if (::unlinkat(dirFd, name, 0) == 0) {
            if (fuse)
                wentThrough(*fuse);
            return 0;
        }
        const int error = errno;
        if (!wait || !hidingRefused(error) || deadline.hasExpired()) {
            if (wait && judges && hidingRefused(error)) {
                const QMutexLocker locker(&mutex);
                MountState& state = mounts[*fuse];
                if (++state.waitsRunOut == waitsInVain)
                    state.judged.setRemainingTime(judgementHolds);
            }
            errno = error;
            return -1;
        }
        runRefusedHook(dirFd, name);
        QThread::msleep(ulong(std::min<qint64>(pause.count(), deadline.remainingTime()) + 1));
    }
}

} // namespace

int LateRelease::unlinkAt(int dirFd, const char* name, const std::function<bool()>& still)
{
    return unlinkWaiting(dirFd, name, still, Waits::Judged);
}

int LateRelease::unlinkMade(int dirFd, const char* name, bool opened)
{
    const auto always = [] { return true; };
    if (unlinkWaiting(dirFd, name, always, opened ? Waits::Unjudged : Waits::None) == 0)
        return 0;
    const int error = errno;
    const std::optional<quint64> fuse = FuseMount::of(dirFd);
    const QByteArray folder = fuse && error != ENOENT ? folderPath(dirFd) : QByteArray();
    if (!folder.isEmpty()) {
        const QMutexLocker locker(&mutex);
        mounts[*fuse].leftovers.append({folder, name});
    }
    errno = error;
    return -1;
}

int LateRelease::makeFile(int dirFd, const char* name, bool* opened)
{
    *opened = false;
    if (::mknodat(dirFd, name, S_IFREG | 0600, 0) == 0)
        return 0;
    if (errno == EEXIST)
        return -1;
    const int fd =
        ::openat(dirFd, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    ::close(fd);
    *opened = true;
    return 0;
}

void LateRelease::removedOn(int dirFd)
{
    // Asking which mount the folder lies on costs a FUSE file system a request: only where there
    // is something to clear.
    {
        const QMutexLocker locker(&mutex);
        if (std::none_of(mounts.cbegin(), mounts.cend(), [](const MountState& state) {
                return state.waitsRunOut > 0 || !state.leftovers.isEmpty();
            }))
            return;
    }
    if (const std::optional<quint64> fuse = FuseMount::of(dirFd))
        wentThrough(*fuse);
}

void LateRelease::beginDeletion()
{
    const QMutexLocker locker(&mutex);
    for (MountState& state : mounts)
        state.waitsRunOut = 0;
}

void LateRelease::setRefusedHook(RefusedHook hook)
{
    const QMutexLocker locker(&hookMutex);
    refusedHook = hook ? std::make_shared<const RefusedHook>(std::move(hook)) : nullptr;
}
