/*
 * Decides whether release notes may go to Qt's own rich-text reader. Make converts notes of up to
 * maxRichBytes and calls them rich only if three checks pass: Qt::mightBeRichText accepts them,
 * their tables nest no deeper than maxTableDepth, and every frame, table and cell length parsed
 * from them stays within maxLength. The cheap text scan runs first, and && skips the parse when it
 * fails. Longer notes become plain text cut at maxPlainChars.
 */
#include "KXReleaseNotesBound.h"

#include "KXReleaseNotesDocument.h"

#include <QTextTable>

#include <algorithm>
#include <initializer_list>

namespace Kolvex {

namespace {
// Characters that may go on in a tag name, so that a tag that only starts with "table", such as
// "tables", is not counted.
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u':';
}
bool withinBound(std::initializer_list<qreal> lengths)
{
    // A NaN is never within.
    return std::all_of(lengths.begin(), lengths.end(), [](qreal length) {
        // Taken by magnitude, so large negative lengths fail the bound as well.
        return std::abs(length) <= KXReleaseNotesBound::maxLength;
    });
}

bool lengthsBounded(const QTextFrame* frame)
{
    const QTextFrameFormat format = frame->frameFormat();
    if (!withinBound({format.border(), format.padding(), format.topMargin(), format.bottomMargin(),
                      format.leftMargin(), format.rightMargin(), format.width().rawValue(),
                      format.height().rawValue()}))
        return false;
    if (const auto* table = qobject_cast<const QTextTable*>(frame)) {
        const QTextTableFormat tableFormat = table->format();
        // The cell count is multiplied in 64 bits and checked before the loop below, so that loop
        // visits at most maxTableCells cells.
        if (!withinBound({tableFormat.cellSpacing(), tableFormat.cellPadding()}) ||
            qint64(table->rows()) * table->columns() > KXReleaseNotesBound::maxTableCells)
            return false;
        for (int row = 0; row < table->rows(); ++row) {
            for (int column = 0; column < table->columns(); ++column) {
                const QTextTableCellFormat cell =
                    table->cellAt(row, column).format().toTableCellFormat();
                if (!withinBound({cell.topPadding(), cell.bottomPadding(), cell.leftPadding(),
                                  cell.rightPadding()}))
                    return false;
            }
        }
    }
    const QList<QTextFrame*> children = frame->childFrames();
    // Recurses into nested frames, one call level for each level of nesting.
    return std::all_of(children.begin(), children.end(), &lengthsBounded);
}
} // namespace

bool KXReleaseNotesBound::LengthsBounded(const QString& notes)
{
    // Parsed only: the layout, where the lengths would cost, never runs here.
    KXReleaseNotesDocument document;
    document.setHtml(notes);
    return lengthsBounded(document.rootFrame());
}

// Counts the nesting of table tags by their text alone, without regard to quotes or comments, and
// ignores a closing tag when none is open. For "<table><table></table><table>" the depth goes 1,
// 2, 1, 2, so 2 is returned.
int KXReleaseNotesBound::TableDepth(const QString& notes)
{
    static const QLatin1StringView table("table");
    int depth = 0;
    int deepest = 0;
    for (qsizetype at = notes.indexOf(u'<'); at >= 0; at = notes.indexOf(u'<', at + 1)) {
        qsizetype name = at + 1;
        // The rich-text reader allows spaces after the bracket.
        while (name < notes.size() && notes.at(name).isSpace())
            ++name;
        const bool closing = name < notes.size() && notes.at(name) == u'/';
        if (closing)
            ++name;
        // mid stops at the end of the text, so a name cut short there compares unequal.
        if (QStringView(notes).mid(name, table.size()).compare(table, Qt::CaseInsensitive) != 0)
            continue;
        const qsizetype after = name + table.size();
        if (after < notes.size() && isNameChar(notes.at(after)))
            continue;
        if (closing)
            depth = std::max(0, depth - 1);
        else
            deepest = std::max(deepest, ++depth);
    }
    return deepest;
}

KXReleaseNotesBound KXReleaseNotesBound::Make(const std::string& notes)
{
    KXReleaseNotesBound bound;
    if (notes.size() <= std::size_t(maxRichBytes)) {
        bound.text = QString::fromStdString(notes);
        bound.rich = Qt::mightBeRichText(bound.text) && TableDepth(bound.text) <= maxTableDepth &&
                     LengthsBounded(bound.text);
        return bound;
    }
    // Cut before converting: the notes may be of any length.
    const std::size_t cut = std::min(notes.size(), std::size_t(maxPlainChars) * 4);
    bound.text = QString::fromUtf8(notes.data(), qsizetype(cut));
    // The ellipsis marks a cut of either kind: too many units, or bytes left unread.
    if (bound.text.size() > maxPlainChars || cut < notes.size()) {
        bound.text.truncate(maxPlainChars);
        // Drops a high surrogate whose low half the truncation removed.
        if (!bound.text.isEmpty() && bound.text.back().isHighSurrogate())
            bound.text.chop(1);
        bound.text += QChar(0x2026);
    }
    return bound;
}

} // namespace Kolvex
