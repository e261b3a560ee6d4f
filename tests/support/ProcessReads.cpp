/*
 * Reports the rchar count from /proc/self/io, the bytes this process has read so far, or -1 when
 * that count is unavailable.
 */
#include "ProcessReads.h"

#include <QByteArray>
#include <QFile>
#include <QList>

qint64 ProcessReads::bytesSoFar()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}
