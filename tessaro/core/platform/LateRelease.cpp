#include "LateRelease.h"

#include "FuseMount.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QMutex>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Well past what a slow camera takes to answer a release.
constexpr std::chrono::milliseconds releaseWait = 2000ms;
// After this many waits in a row on one mount ran out, the mount refuses unlinks of its own (a
// camera whose card is locked): its later refusals are not waited on.
constexpr int waitsInVain = 3;

QMutex mutex;
QHash<quint64, int> waitsRunOut; // by FUSE mount, since an unlink there last went through

// What libfuse answers an unlink with when it would keep the file under a hidden name: what the
// file system's refused rename answered, or EBUSY where it found no hidden name.
bool hidingRefused(int error)
{
    return error == EPERM || error == EACCES || error == ENOSYS || error == EOPNOTSUPP ||
           error == EBUSY || error == ENOSPC || error == EDQUOT;
}

} // namespace

int LateRelease::unlinkAt(int dirFd, const char* name, const std::function<bool()>& still)
{
    const std::optional<quint64> fuse = FuseMount::of(dirFd);
    bool wait = false;
    if (fuse) {
        const QMutexLocker locker(&mutex);
        wait = waitsRunOut.value(*fuse) < waitsInVain;
    }
    const QDeadlineTimer deadline(releaseWait);
    for (std::chrono::milliseconds pause = 2ms;; pause = std::min(pause * 2, releaseWait / 8)) {
        if (!still())
            return -1;
        if (::unlinkat(dirFd, name, 0) == 0) {
            if (fuse) {
                const QMutexLocker locker(&mutex);
                waitsRunOut.remove(*fuse);
            }
            return 0;
        }
        const int error = errno;
        if (!wait || !hidingRefused(error) || deadline.hasExpired()) {
            if (wait && hidingRefused(error)) {
                const QMutexLocker locker(&mutex);
                ++waitsRunOut[*fuse];
            }
            errno = error;
            return -1;
        }
        QThread::msleep(ulong(std::min<qint64>(pause.count(), deadline.remainingTime()) + 1));
    }
}

int LateRelease::makeFile(int dirFd, const char* name)
{
    if (::mknodat(dirFd, name, S_IFREG | 0600, 0) == 0)
        return 0;
    if (errno == EEXIST)
        return -1;
    const int fd =
        ::openat(dirFd, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    ::close(fd);
    return 0;
}
