/*
 * Reads a file's birth time through statx, following a link, and answers an invalid time when the
 * call fails or the mask lacks it.
 */
#include "FileTimes.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

QDateTime FileTimes::birthTime(const QString& path)
{
    struct statx buffer{};
    const QByteArray name = QFile::encodeName(path);
    if (statx(AT_FDCWD, name.constData(), AT_STATX_SYNC_AS_STAT,
              STATX_BTIME, &buffer) != 0 ||
        !(buffer.stx_mask & STATX_BTIME))
        return {};
    // Nanoseconds are cut, not rounded: tv_sec 5 with tv_nsec 999999999 gives 5999 ms.
    return QDateTime::fromMSecsSinceEpoch(qint64(buffer.stx_btime.tv_sec) * 1000 +
                                          buffer.stx_btime.tv_nsec / 1000000);
}
