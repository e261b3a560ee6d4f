/*
 * Reads /proc/meminfo with QFile and turns it into total and available bytes. Parse collects every
 * well-formed "key: amount [unit]" line into a hash, then takes MemTotal and MemAvailable. When
 * MemAvailable is missing, the sum of MemFree, Buffers and Cached stands in for it.
 */
#include "KXMemInfo.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QList>

#include <algorithm>
#include <limits>

namespace Kolvex {

bool KXMemInfo::Read(int64_t* total, int64_t* available)
{
    QFile file(QStringLiteral("/proc/meminfo"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A proc file reports size 0: read until the end instead.
    return Parse(file.readAll().toStdString(), total, available);
}

bool KXMemInfo::Parse(const std::string& meminfo, int64_t* total, int64_t* available)
{
    // Lines look like "MemAvailable:   12345678 kB".
    QHash<QByteArray, qint64> values;
    for (const QByteArray& line : QByteArray::fromStdString(meminfo).split('\n')) {
        const qsizetype colon = line.indexOf(':');
        // Skips lines with no colon or with an empty key.
        if (colon <= 0)
            continue;
        const QList<QByteArray> parts = line.mid(colon + 1).simplified().split(' ');
        bool ok = false;
        const qint64 amount = parts.value(0).toLongLong(&ok);
        if (!ok || amount < 0)
            continue;
        qint64 factor = 1;
        // No unit means the number is taken as bytes. kB and mB, in any case, scale by 1024 and
        // 1024*1024, and any other unit drops the line; "MemTotal: 16 kB" stores 16384.
        if (parts.size() > 1) {
            const QByteArray unit = parts.at(1).toLower();
            if (unit == "kb")
                factor = 1024;
            else if (unit == "mb")
                factor = 1024 * 1024;
            else
                continue;
        }
        // Guards the multiplication: an amount that would overflow qint64 drops the line.
        if (amount > std::numeric_limits<qint64>::max() / factor)
            continue;
        // A repeated key replaces the earlier value.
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
    // The available figure is never reported above the total.
    if (available)
        *available = std::min(memAvailable, memTotal);
    return true;
}

} // namespace Kolvex
