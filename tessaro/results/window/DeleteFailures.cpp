#include "DeleteFailures.h"

#include <QDir>

void DeleteFailures::add(const QString& path, const QString& reason)
{
    entries.append({path, reason});
}

QString DeleteFailures::text(int count) const
{
    QString text = tr("%n file(s) could not be deleted.", nullptr, count);
    const int shown = int(std::min<qsizetype>(entries.size(), std::min(count, named)));
    if (shown > 0)
        text += QLatin1Char('\n');
    for (int i = 0; i < shown; ++i) {
        text += QLatin1Char('\n') + QDir::toNativeSeparators(entries.at(i).path);
        // The reason on a line of its own, set in under its path, so that a long path never
        // leaves a word of it alone on a line.
        if (!entries.at(i).reason.isEmpty())
            text += QStringLiteral("\n\u00a0\u00a0\u00a0\u00a0") + entries.at(i).reason;
    }
    if (shown > 0 && count > shown)
        text += QLatin1Char('\n') + tr("and %n more.", nullptr, count - shown);
    return text;
}
