#include "KXReleaseNotes.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPalette>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>

#include <algorithm>
#include <array>

namespace Kolvex {

namespace {
constexpr qreal blockSpacing = 6;
constexpr qreal itemSpacing = 2;
constexpr qreal headingSpacing = 10;
// Of the document's font, for headings of level 1 to 6.
constexpr std::array<qreal, 6> headingScale{1.6, 1.4, 1.2, 1.1, 1.0, 0.9};

bool is(const QString& name, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(),
                       [&name](const char* one) { return name == QLatin1StringView(one); });
}

int headingLevel(const QString& name)
{
    if (name.size() != 2 || name[0] != u'h' || name[1] < u'1' || name[1] > u'6')
        return 0;
    return name[1].unicode() - u'0';
}

// Plain text breaks only at its spaces. A longer run gets a break opportunity between the
// characters a reader sees, as a word of markup does, and a character as seen that takes more
// code points than a word may (a letter under thousands of accents) is split as well: each was
// shaped and measured whole again for every line.
QString withBreaks(const QString& text)
{
    constexpr QChar zeroWidthSpace(0x200B);
    const int most = KXReleaseNotes::maxWordChars;
    QString out;
    out.reserve(text.size() + text.size() / most + 1);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    int wordChars = 0;
    for (qsizetype at = 0; at < text.size();) {
        graphemes.setPosition(at);
        qsizetype end = graphemes.toNextBoundary();
        if (end <= at || end > text.size())
            end = text.size();
        const QStringView seen = QStringView(text).sliced(at, end - at);
        at = end;
        if (seen.front().isSpace()) {
            out += seen;
            wordChars = 0;
            continue;
        }
        if (wordChars >= most) {
            out += zeroWidthSpace;
            wordChars = 0;
        }
        ++wordChars;
        for (qsizetype piece = 0; piece < seen.size();) {
            qsizetype length = std::min<qsizetype>(most, seen.size() - piece);
            if (piece + length < seen.size() && seen[piece + length - 1].isHighSurrogate())
                --length;
            if (piece > 0)
                out += zeroWidthSpace;
            out += seen.sliced(piece, length);
            piece += length;
        }
    }
    return out;
}

// How many of the text's UTF-16 units fit into so many bytes of UTF-8.
qsizetype charsWithin(const QString& text, qsizetype bytes)
{
    qsizetype at = 0;
    for (qsizetype used = 0; at < text.size(); ++at) {
        const char16_t unit = text[at].unicode();
        used += unit < 0x80                    ? 1
                : unit < 0x800                 ? 2
                : QChar::isHighSurrogate(unit) ? 4
                : QChar::isLowSurrogate(unit)  ? 0
                                               : 3;
        if (used > bytes)
            break;
    }
    return at;
}

// Only addresses of the web are links; anything else is shown as the text it labels.
QString linkTarget(const QString& href)
{
    const QString trimmed = href.trimmed();
    if (trimmed.size() > KXReleaseNotes::maxLinkLength)
        return QString();
    const QUrl url(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1StringView("https") && scheme != QLatin1StringView("http")))
        return QString();
    return url.toString(QUrl::FullyEncoded);
}
} // namespace

KXReleaseNotes::KXReleaseNotes(QTextDocument& document)
    : m_cursor(&document), m_fontSize(document.defaultFont().pointSizeF())
{
}

void KXReleaseNotes::Fill(QTextDocument& document, const std::string& notes)
{
    // Nothing here is ever undone; the steps would only hold memory.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    const QString text =
        notes.size() <= std::size_t(maxRichBytes) ? QString::fromStdString(notes) : QString();
    if (IsMarkup(text)) {
        KXReleaseNotes writer(document);
        KXMarkupScanner scanner(text);
        writer.m_cursor.beginEditBlock();
        writer.Read(scanner);
        writer.m_cursor.endEditBlock();
    } else {
        document.setPlainText(PlainText(notes));
    }
    document.setUndoRedoEnabled(undo);
}

bool KXReleaseNotes::IsMarkup(const QString& notes)
{
    // Plain notes may name a tag or an entity anywhere after their start: that is text they
    // are about. The reader's own rule decides, so the two never disagree.
    return KXMarkupScanner::OpensMarkup(notes);
}

QString KXReleaseNotes::PlainText(const std::string& notes)
{
    // Cut before converting: the notes may be of any length. A little past the bound is read,
    // so that the cut can tell whether a character as seen goes on there.
    const std::size_t cut = std::min(notes.size(), std::size_t(maxPlainBytes) + 16);
    QString text = QString::fromUtf8(notes.data(), qsizetype(cut));
    const qsizetype limit = charsWithin(text, maxPlainBytes);
    if (limit < text.size()) {
        // Between the characters a reader sees, never inside one; but one that alone goes past
        // the bound is cut between its code points.
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
        graphemes.setPosition(limit);
        qsizetype end =
            graphemes.isAtBoundary() ? graphemes.position() : graphemes.toPreviousBoundary();
        if (end <= 0)
            end = limit > 0 && text[limit - 1].isHighSurrogate() ? limit - 1 : limit;
        text.truncate(end);
        text += QChar(0x2026);
    }
    return withBreaks(text);
}

void KXReleaseNotes::Read(KXMarkupScanner& scanner)
{
    for (KXMarkupScanner::Token token = scanner.Next(); token.kind != KXMarkupScanner::Kind::End;
         token = scanner.Next()) {
        switch (token.kind) {
        case KXMarkupScanner::Kind::Text:
            Write(token.text);
            break;
        case KXMarkupScanner::Kind::Open:
            Open(token);
            break;
        case KXMarkupScanner::Kind::Close:
            Close(token.text);
            break;
        case KXMarkupScanner::Kind::End:
            break;
        }
    }
}

void KXReleaseNotes::Open(const KXMarkupScanner::Token& tag)
{
    const QString& name = tag.text;
    if (const int level = headingLevel(name)) {
        EndBlock();
        m_heading = level;
    } else if (is(name, {"b", "strong"})) {
        ++m_bold;
    } else if (is(name, {"i", "em"})) {
        ++m_italic;
    } else if (name == QLatin1StringView("a")) {
        m_link = linkTarget(tag.attribute(QLatin1StringView("href")));
    } else if (name == QLatin1StringView("br")) {
        LineBreak();
    } else if (is(name, {"ul", "ol"})) {
        EndBlock();
        if (m_lists.size() < maxListDepth)
            m_lists.append({name == QLatin1StringView("ol"), nullptr});
        else
            ++m_listsPastDepth;
    } else if (name == QLatin1StringView("li")) {
        EndBlock();
        m_itemPending = true;
    } else if (is(name, {"td", "th"})) {
        Space();
    } else if (KXMarkupScanner::IsBlock(name)) {
        EndBlock();
    }
}

void KXReleaseNotes::Close(const QString& name)
{
    if (headingLevel(name)) {
        EndBlock();
        m_heading = 0;
    } else if (is(name, {"b", "strong"})) {
        m_bold = std::max(0, m_bold - 1);
    } else if (is(name, {"i", "em"})) {
        m_italic = std::max(0, m_italic - 1);
    } else if (name == QLatin1StringView("a")) {
        m_link.clear();
    } else if (is(name, {"ul", "ol"})) {
        EndBlock();
        m_itemPending = false;
        if (m_listsPastDepth > 0)
            --m_listsPastDepth;
        else if (!m_lists.isEmpty())
            m_lists.removeLast();
    } else if (name == QLatin1StringView("li")) {
        EndBlock();
        m_itemPending = false;
    } else if (is(name, {"td", "th"})) {
        Space();
    } else if (KXMarkupScanner::IsBlock(name)) {
        EndBlock();
    }
}

void KXReleaseNotes::Write(const QString& text)
{
    // Runs of white space are one space, and none begins a line. A word breaks only between
    // the characters a reader sees: a flag, an emoji with its form or a letter with its accent
    // is one, however many code points it takes.
    QString run;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = 0; at < text.size();) {
        if (KXMarkupScanner::IsSpace(text[at])) {
            Space();
            ++at;
            continue;
        }
        graphemes.setPosition(at);
        qsizetype end = graphemes.toNextBoundary();
        if (end <= at || end > text.size())
            end = text.size();
        for (qsizetype inside = at + 1; inside < end; ++inside) {
            if (KXMarkupScanner::IsSpace(text[inside])) {
                end = inside;
                break;
            }
        }
        StartBlockIfNeeded();
        if (m_spacePending) {
            run += u' ';
            m_wordChars = 0;
        } else if (m_wordChars >= maxWordChars) {
            run += QChar(0x200B);
            m_wordChars = 0;
        }
        m_spacePending = false;
        m_lineEmpty = false;
        run += QStringView(text).sliced(at, end - at);
        ++m_wordChars;
        at = end;
    }
    if (!run.isEmpty())
        m_cursor.insertText(run, CharFormat());
}

void KXReleaseNotes::Space()
{
    m_spacePending = !m_blockPending && !m_lineEmpty;
}

void KXReleaseNotes::LineBreak()
{
    StartBlockIfNeeded();
    m_cursor.insertText(QString(QChar::LineSeparator), CharFormat());
    m_lineEmpty = true;
    m_wordChars = 0;
    m_spacePending = false;
}

void KXReleaseNotes::EndBlock()
{
    m_blockPending = true;
    m_spacePending = false;
}

void KXReleaseNotes::StartBlockIfNeeded()
{
    if (!m_blockPending)
        return;
    const bool item = m_itemPending && !m_lists.isEmpty();
    const bool numbered = item && m_lists.last().ordered;
    const int depth = int(m_lists.size());
    QTextBlockFormat block;
    block.setBottomMargin(item ? itemSpacing : blockSpacing);
    if (m_heading) {
        block.setHeadingLevel(m_heading);
        block.setTopMargin(headingSpacing);
    }
    if (!item && !m_lists.isEmpty())
        block.setIndent(depth);
    QString number;
    if (numbered) {
        // Text lists of this Qt take no start number: each of the lists a long one is split
        // into would count from 1 again. The number is written here instead, and hangs left
        // of the item's text where a list draws it.
        number = QString::number(++m_lists.last().items) + u'.' + u' ';
        const QTextDocument* document = m_cursor.document();
        const qreal width = QFontMetricsF(document->defaultFont()).horizontalAdvance(number);
        block.setIndent(depth);
        block.setTextIndent(-std::min(width, depth * document->indentWidth()));
    }
    if (m_firstBlockUsed) {
        m_cursor.insertBlock(block, CharFormat());
    } else {
        m_cursor.setBlockFormat(block);
        m_cursor.setBlockCharFormat(CharFormat());
        m_firstBlockUsed = true;
    }
    if (numbered) {
        m_cursor.insertText(number, QTextCharFormat());
    } else if (item) {
        ListLevel& level = m_lists.last();
        if (level.list && level.list->count() < maxListItems) {
            level.list->add(m_cursor.block());
        } else {
            static constexpr QTextListFormat::Style bullets[] = {QTextListFormat::ListDisc,
                                                                 QTextListFormat::ListCircle,
                                                                 QTextListFormat::ListSquare};
            QTextListFormat format;
            format.setStyle(bullets[std::min(depth, 3) - 1]);
            format.setIndent(depth);
            level.list = m_cursor.createList(format);
        }
    }
    m_itemPending = false;
    m_blockPending = false;
    m_lineEmpty = true;
    m_wordChars = 0;
    m_spacePending = false;
}

QTextCharFormat KXReleaseNotes::CharFormat() const
{
    QTextCharFormat format;
    if (m_bold > 0 || m_heading)
        format.setFontWeight(QFont::Bold);
    if (m_italic > 0)
        format.setFontItalic(true);
    if (m_heading && m_fontSize > 0)
        format.setFontPointSize(m_fontSize * headingScale[std::size_t(m_heading - 1)]);
    if (!m_link.isEmpty()) {
        format.setAnchor(true);
        format.setAnchorHref(m_link);
        format.setForeground(QGuiApplication::palette().link());
        format.setFontUnderline(true);
    }
    return format;
}

} // namespace Kolvex
