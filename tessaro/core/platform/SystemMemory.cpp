#include "SystemMemory.h"

#include <QFile>
#include <QHash>
#include <QList>

#include <limits>

namespace {

bool readMeminfo(qint64* total, qint64* available)
{
    QFile file(QStringLiteral("/proc/meminfo"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A proc file reports size 0: read until the end instead.
    return SystemMemory::parse(file.readAll(), total, available);
}

} // namespace

bool SystemMemory::parse(const QByteArray& meminfo, qint64* total, qint64* available)
{
    // Lines look like "MemAvailable:   12345678 kB".
    QHash<QByteArray, qint64> values;
    for (const QByteArray& line : meminfo.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QList<QByteArray> parts = line.mid(colon + 1).simplified().split(' ');
        bool ok = false;
        const qint64 amount = parts.value(0).toLongLong(&ok);
        if (!ok || amount < 0)
            continue;
        qint64 factor = 1;
        if (parts.size() > 1) {
            const QByteArray unit = parts.at(1).toLower();
            if (unit == "kb")
                factor = 1024;
            else if (unit == "mb")
                factor = 1024 * 1024;
            else
                continue;
        }
        if (amount > std::numeric_limits<qint64>::max() / factor)
            continue;
        values.insert(line.left(colon).trimmed(), amount * factor);
    }
    const qint64 memTotal = values.value("MemTotal", 0);
    if (memTotal <= 0)
        return false;
    qint64 memAvailable = values.value("MemAvailable", -1);
    if (memAvailable < 0) {
        memAvailable =
            values.value("MemFree", 0) + values.value("Buffers", 0) + values.value("Cached", 0);
    }
    if (total)
        *total = memTotal;
    if (available)
        *available = qMin(memAvailable, memTotal);
    return true;
}

qint64 SystemMemory::totalBytes()
{
    qint64 total = 0;
    return readMeminfo(&total, nullptr) ? total : 0;
}

qint64 SystemMemory::availableBytes()
{
    qint64 available = 0;
    return readMeminfo(nullptr, &available) ? available : 0;
}
