#include "KXReleaseNotesBound.h"

#include <QTextDocument>

namespace Kolvex {

namespace {
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u':';
}
} // namespace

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
        bound.rich = Qt::mightBeRichText(bound.text) && TableDepth(bound.text) <= maxTableDepth;
        return bound;
    }
    // Cut before converting: the notes may be of any length.
    const std::size_t cut = std::min(notes.size(), std::size_t(maxPlainChars) * 4);
    bound.text = QString::fromUtf8(notes.data(), qsizetype(cut));
    if (bound.text.size() > maxPlainChars || cut < notes.size()) {
        bound.text.truncate(maxPlainChars);
        if (!bound.text.isEmpty() && bound.text.back().isHighSurrogate())
            bound.text.chop(1);
        bound.text += QChar(0x2026);
    }
    return bound;
}

} // namespace Kolvex
