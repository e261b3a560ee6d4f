#include "MountTable.h"

#include <QFile>

QSet<QByteArray> MountTable::points()
{
    QSet<QByteArray> points;
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly))
        return points;
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 5)
            continue;
        const QByteArray& raw = fields.at(4);
        QByteArray point;
        for (qsizetype i = 0; i < raw.size(); ++i) {
            if (raw.at(i) == '\\' && i + 3 < raw.size()) {
                point.append(char(raw.mid(i + 1, 3).toInt(nullptr, 8)));
                i += 3;
            } else {
                point.append(raw.at(i));
            }
        }
        points.insert(point);
    }
    return points;
}

QByteArray MountTable::fileSystemOf(const QByteArray& path, const QSet<QByteArray>& points)
{
    QByteArray best = "/";
    for (const QByteArray& point : points) {
        if (point.size() <= best.size() || !path.startsWith(point))
            continue;
        if (path.size() == point.size() || path.at(point.size()) == '/')
            best = point;
    }
    return best;
}
