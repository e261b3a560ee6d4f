/*
 * Parses the first processor entry of /proc/cpuinfo into its name, family, model and stepping;
 * current() only reads the file and hands its text to parse().
 */
#include "CpuInfo.h"

#include <QFile>
#include <QList>

CpuInfo CpuInfo::current()
{
    QFile file(QStringLiteral("/proc/cpuinfo"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parse(file.readAll());
}

CpuInfo CpuInfo::parse(const QByteArray& cpuinfo)
{
    CpuInfo info;
    for (const QByteArray& line : cpuinfo.split('\n')) {
        // The first processor's entry ends at the first blank line.
        if (line.trimmed().isEmpty()) {
            // The stop waits for a model name, so leading blank lines are skipped, and an entry
            // without a name lets the next entry's fields fill in.
            if (!info.modelName.isEmpty())
                break;
            continue;
        }
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        // A line like "model : 142" gives the key "model" and the value 142; a value that is not a
        // number reads as 0.
        const QByteArray key = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (key == "model name")
            info.modelName = QString::fromUtf8(value).simplified();
        else if (key == "cpu family")
            info.family = value.toInt();
        else if (key == "model")
            info.model = value.toInt();
        else if (key == "stepping")
            info.stepping = value.toInt();
    }
    return info;
}
