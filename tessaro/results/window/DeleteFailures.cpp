#include "DeleteFailures.h"

#include "TUtils.h"

#include <QDir>

#include <algorithm>

void DeleteFailures::add(const QString& path, const QString& reason, Kind kind)
{
    entries.append({path, reason, kind});
}

QString DeleteFailures::text(int count) const
{
    const auto counted = [this](Kind kind) {
        return int(std::count_if(entries.cbegin(), entries.cend(),
                                 [kind](const Entry& entry) { return entry.kind == kind; }));
    };
    // A folder kept in part lost what was compared: it is no folder that could not be deleted.
    const int inPart = counted(Kind::FolderInPart);
    const int folders = counted(Kind::Folder);
    const int files = std::max(count - inPart - folders, 0);
    QStringList heads;
    if (files > 0)
        heads << tr("%n file(s) could not be deleted.", nullptr, files);
    if (folders > 0)
        heads << tr("%n folder(s) could not be deleted.", nullptr, folders);
    if (inPart > 0)
        heads << tr("%n folder(s) were deleted only in part.", nullptr, inPart);
    QString text = heads.join(QLatin1Char('\n'));
    const int shown = int(std::min<qsizetype>(entries.size(), std::min(count, named)));
    if (shown > 0)
        text += QLatin1Char('\n');
    for (int i = 0; i < shown; ++i) {
        // A name or a reason holding a line break would forge a line of the box.
        text += QLatin1Char('\n') + escapeControls(QDir::toNativeSeparators(entries.at(i).path));
        // The reason on a line of its own, set in under its path, so that a long path never
        // leaves a word of it alone on a line.
        if (!entries.at(i).reason.isEmpty())
            text +=
                QStringLiteral("\n\u00a0\u00a0\u00a0\u00a0") + escapeControls(entries.at(i).reason);
    }
    if (shown > 0 && count > shown)
        text += QLatin1Char('\n') + tr("and %n more.", nullptr, count - shown);
    return text;
}
