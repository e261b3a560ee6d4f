#include "FreeName.h"

#include <QFile>

namespace {

// Suffixes longer than this are part of the name, not a type.
constexpr int maxSuffixBytes = 32;

qsizetype bytes(const QString& text)
{
    return QFile::encodeName(text).size();
}

QString joined(const QString& stem, const QString& suffix, qint64 n, FreeName::Style style)
{
    if (n == 0)
        return stem + suffix;
    if (style == FreeName::Style::Dotted)
        return QStringLiteral("%1%2.%3").arg(stem, suffix).arg(n);
    return QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(suffix);
}

// Drops the last character, a surrogate pair as one.
void dropLast(QString& text)
{
    if (text.isEmpty())
        return;
    const qsizetype cut = text.size() >= 2 && text.back().isLowSurrogate() &&
                                  text.at(text.size() - 2).isHighSurrogate()
                              ? 2
                              : 1;
    text.chop(cut);
}

} // namespace

QString FreeName::numbered(const QString& name, qint64 n, Style style, bool splitSuffix,
                           int maxBytes)
{
    const qsizetype dot = splitSuffix ? name.lastIndexOf(QLatin1Char('.')) : -1;
    QString stem = dot > 0 ? name.left(dot) : name;
    QString suffix = dot > 0 ? name.mid(dot) : QString();
    QString result = joined(stem, suffix, n, style);
    if (bytes(result) <= maxBytes)
        return result;
    // Too long: a long tail after the last dot is part of the name, not its type.
    if (bytes(suffix) > maxSuffixBytes) {
        stem = name;
        suffix.clear();
    }
    // Cut from the end of the stem; characters are dropped whole, never bytes of one.
    const qsizetype fixed = bytes(result) - bytes(stem);
    while (!stem.isEmpty() && bytes(stem) + fixed > maxBytes)
        dropLast(stem);
    result = joined(stem, suffix, n, style);
    while (bytes(result) > maxBytes && !result.isEmpty())
        dropLast(result);
    return result;
}

qint64 FreeName::firstFree(const std::function<bool(qint64)>& taken)
{
    if (!taken(0))
        return 0;
    qint64 below = 0; // taken
    qint64 above = 1; // free once the doubling ends
    while (taken(above)) {
        below = above;
        above *= 2;
    }
    while (above - below > 1) {
        const qint64 middle = below + (above - below) / 2;
        (taken(middle) ? below : above) = middle;
    }
    return above;
}
