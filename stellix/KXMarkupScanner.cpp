/*
 * Turns server markup into tokens, leniently. Next walks m_markup from m_at, skips comments,
 * declarations and the skipped elements, and hands tags to ReadTag and the text between them to
 * DecodeReferences. ReadTag moves m_at past a tag only when it finds the tag's closing ">", so a
 * tag cut off by the end stops the scan. OpensMarkup runs ReadTag on a scanner of its own to
 * decide whether text is to be read as markup at all.
 */
#include "KXMarkupScanner.h"

#include <algorithm>

namespace Kolvex {

namespace {
bool isAsciiLetter(QChar c)
{
    // Only ASCII letters start a tag name, so "<é" or "<3" stays text.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// c's value as a decimal digit, or a hexadecimal one when hex is set, else -1: "F" gives 15 only
// when hex.
int digitValue(QChar c, bool hex)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (hex && c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (hex && c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// The references release notes are likely to use; any other stays as it was written.
char16_t namedReference(QStringView name)
{
    // Matched by a linear search, case-sensitively, so "&AMP;" stays as written.
    static const struct
    {
        const char* name;
        char16_t character;
    } known[] = {{"amp", u'&'},     {"lt", u'<'},       {"gt", u'>'},      {"quot", u'"'},
                 {"apos", u'\''},   {"nbsp", 0x00A0},   {"copy", 0x00A9},  {"reg", 0x00AE},
                 {"trade", 0x2122}, {"hellip", 0x2026}, {"mdash", 0x2014}, {"ndash", 0x2013},
                 {"lsquo", 0x2018}, {"rsquo", 0x2019},  {"ldquo", 0x201C}, {"rdquo", 0x201D},
                 {"bull", 0x2022},  {"middot", 0x00B7}, {"euro", 0x20AC},  {"rarr", 0x2192}};
    for (const auto& entry : known) {
        if (name == QLatin1StringView(entry.name))
            return entry.character;
    }
    // 0 is the miss value; no entry maps to it.
    return 0;
}

// Elements whose content is never shown: Next drops them up to their closing tag.
bool isSkippedElement(const QString& name)
{
    return name == QLatin1StringView("script") || name == QLatin1StringView("style") ||
           name == QLatin1StringView("title");
}

bool isOneOf(const QString& name, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(),
                       [&name](const char* one) { return name == QLatin1StringView(one); });
}

// Elements that notes written as markup open with: a document's, a block's, or one the reader
// gives a format of its own. A tag it knows nothing of ("<S> starts a scan") is text.
bool opensMarkup(const QString& name)
{
    // Only h1 to h6 count; names arrive lower-cased from ReadTag, so "<H2>" matches too.
    const bool heading = name.size() == 2 && name[0] == u'h' && name[1] >= u'1' && name[1] <= u'6';
    return heading || KXMarkupScanner::IsBlock(name) || isSkippedElement(name) ||
           isOneOf(name, {"html", "head", "body", "meta", "ul", "ol", "li", "b", "strong", "i",
                          "em", "a", "br", "td", "th", "span", "font"});
}
} // namespace

bool KXMarkupScanner::IsBlock(const QString& name)
{
    return isOneOf(name, {"p",       "div",     "blockquote", "pre",        "section", "article",
                          "header",  "footer",  "main",       "nav",        "aside",   "table",
                          "tr",      "caption", "dl",         "dt",         "dd",      "center",
                          "address", "hr",      "figure",     "figcaption", "details", "summary"});
}

bool KXMarkupScanner::OpensMarkup(const QString& text)
{
    qsizetype at = 0;
    while (at < text.size() && IsSpace(text[at]))
        ++at;
    const QStringView rest = QStringView(text).sliced(at);
    // These three open markup whatever follows them; the doctype and XML tests ignore case.
    if (rest.startsWith(u"<!--") || rest.startsWith(u"<!doctype", Qt::CaseInsensitive) ||
        rest.startsWith(u"<?xml", Qt::CaseInsensitive))
        return true;
    // "<" must be followed by a letter: "< b" or "<3" is plain text.
    if (rest.size() < 2 || rest[0] != u'<' || !isAsciiLetter(rest[1]))
        return false;
    // The tag is read as the reader will read it: one it drops is no opening.
    KXMarkupScanner scanner(text);
    // ReadTag starts at m_at, so the scanner is placed on the "<" found above.
    scanner.m_at = at;
    Token tag;
    // A tag with no ">" fails ReadTag, so "<S starts a scan" with no closing bracket is plain text
    // too.
    return scanner.ReadTag(tag) && opensMarkup(tag.text);
}

bool KXMarkupScanner::IsSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

QString KXMarkupScanner::Token::attribute(QLatin1StringView name) const
{
    // The first attribute of that name wins. The match is exact and stored names are lower case,
    // so pass lower-case names.
    for (const auto& [key, value] : attributes) {
        if (key == name)
            return value;
    }
    return QString();
}

QString KXMarkupScanner::DecodeReferences(QStringView text)
{
    // With no "&" there is nothing to decode.
    if (!text.contains(u'&'))
        return text.toString();
    QString out;
    out.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (text[i] != u'&') {
            out += text[i];
            continue;
        }
        qsizetype at = i + 1;
        // A numeric reference: "&#65;" and "&#x41;" both give "A", and the ";" may be left out.
        if (at < size && text[at] == u'#') {
            ++at;
            const bool hex = at < size && (text[at] == u'x' || text[at] == u'X');
            if (hex)
                ++at;
            const qsizetype first = at;
            char32_t code = 0;
            for (int digit; at < size && (digit = digitValue(text[at], hex)) >= 0; ++at)
                code = std::min<char32_t>(code * (hex ? 16 : 10) + char32_t(digit), 0x110000);
            // "&#" or "&#x" with no digits keeps the "&", and what follows is read as plain text.
            if (at == first) {
                out += u'&';
                continue;
            }
            if (at < size && text[at] == u';')
                ++at;
            // Nothing a reference names may end or split the text.
            if (code == 0 || code > 0x10FFFF || QChar::isSurrogate(code))
                code = QChar::ReplacementCharacter;
            // fromUcs4 gives one UTF-16 unit, or a surrogate pair above 0xFFFF.
            out += QStringView(QChar::fromUcs4(code));
            // The loop's ++i then lands just past the reference: in "&#65;x", at is 5, i becomes 4
            // and the loop moves on to "x".
            i = at - 1;
            continue;
        }
        const qsizetype first = at;
        // A named reference: at most eight letters or digits, which covers the longest name in the
        // table.
        while (at < size && at - first < 8 && (isAsciiLetter(text[at]) || text[at].isDigit()))
            ++at;
        // The ";" is required: "&amp" without it, or an unknown name, keeps the "&" and leaves the
        // name as text.
        const char16_t named =
            at < size && text[at] == u';' ? namedReference(text.sliced(first, at - first)) : 0;
        if (named) {
            out += QChar(named);
            // i lands on the ";", and the loop steps past it.
            i = at;
        } else {
            out += u'&';
        }
    }
    return out;
}

qsizetype KXMarkupScanner::SkipPast(QStringView end, qsizetype from) const
{
    const qsizetype found = QStringView(m_markup).indexOf(end, from, Qt::CaseInsensitive);
    // A missing terminator swallows the rest of the markup, so an unclosed comment hides
    // everything after it.
    return found < 0 ? m_markup.size() : found + end.size();
}

KXMarkupScanner::Token KXMarkupScanner::Next()
{
    const qsizetype size = m_markup.size();
    while (m_at < size) {
        const QStringView rest = QStringView(m_markup).sliced(m_at);
        if (rest.startsWith(u'<')) {
            const QChar second = rest.size() > 1 ? rest[1] : QChar();
            const QChar third = rest.size() > 2 ? rest[2] : QChar();
            // The search for "-->" begins after "<!--", so "<!-->" does not close itself.
            if (rest.startsWith(u"<!--")) {
                m_at = SkipPast(u"-->", m_at + 4);
                continue;
            }
            // Declarations ("<!DOCTYPE"), processing instructions ("<?xml") and a "</" not
            // followed by a letter are dropped up to the next ">".
            if (second == u'!' || second == u'?' || (second == u'/' && !isAsciiLetter(third))) {
                m_at = SkipPast(u">", m_at + 2);
                continue;
            }
            if (isAsciiLetter(second) || second == u'/') { // a tag's name follows
                Token token;
                // A tag cut off by the end stops the scan, rather than showing as text.
                if (!ReadTag(token)) {
                    m_at = size;
                    break;
                }
                if (token.kind == Kind::Open && isSkippedElement(token.text)) {
                    // Jumps to "</name", then past its ">"; with no closing tag the rest is
                    // dropped. "<script>a</script>b" resumes at "b".
                    m_at = SkipPast(u">", SkipPast(QStringLiteral("</") + token.text, m_at));
                    continue;
                }
                return token;
            }
        }
        // Text up to the next "<", which may open a tag; a "<" that opens none is text too.
        qsizetype end = m_markup.indexOf(u'<', m_at + 1);
        if (end < 0)
            end = size;
        Token token;
        token.kind = Kind::Text;
        token.text = DecodeReferences(QStringView(m_markup).sliced(m_at, end - m_at));
        m_at = end;
        return token;
    }
    // An End token once the markup is used up.
    return Token();
}

bool KXMarkupScanner::ReadTag(Token& token)
{
    const qsizetype size = m_markup.size();
    // The caller has checked that m_at is on a "<" followed by a letter or "/", so m_at + 1 is in
    // range.
    qsizetype at = m_at + 1;
    const bool closing = m_markup[at] == u'/';
    if (closing)
        ++at;
    const qsizetype name = at;
    while (at < size && !IsSpace(m_markup[at]) && m_markup[at] != u'/' && m_markup[at] != u'>')
        ++at;
    // The name runs up to white space, "/" or ">": "<br/>" gives "br".
    token.text = m_markup.sliced(name, at - name).toLower();
    if (closing) {
        // A closing tag's attributes mean nothing.
        const qsizetype end = m_markup.indexOf(u'>', at);
        if (end < 0)
            return false;
        token.kind = Kind::Close;
        m_at = end + 1;
        return true;
    }
    token.kind = Kind::Open;
    for (;;) {
        // A "/" between attributes is ignored, so "<br />" reads as an Open token.
        while (at < size && (IsSpace(m_markup[at]) || m_markup[at] == u'/'))
            ++at;
        // The end was reached inside the tag: it is cut off, and m_at is left unchanged.
        if (at >= size)
            return false;
        if (m_markup[at] == u'>') {
            m_at = at + 1;
            return true;
        }
        // at++ always moves on: a name is at least one character long, even when it starts with
        // "=".
        const qsizetype key = at++;
        while (at < size && !IsSpace(m_markup[at]) && m_markup[at] != u'/' &&
               m_markup[at] != u'>' && m_markup[at] != u'=')
            ++at;
        const QStringView attributeName = QStringView(m_markup).sliced(key, at - key);
        while (at < size && IsSpace(m_markup[at]))
            ++at;
        QStringView value;
        if (at < size && m_markup[at] == u'=') {
            ++at;
            while (at < size && IsSpace(m_markup[at]))
                ++at;
            if (at < size && (m_markup[at] == u'"' || m_markup[at] == u'\'')) {
                // A quoted value ends at the same kind of quote; an unclosed quote means the tag
                // is cut off.
                const qsizetype close = m_markup.indexOf(m_markup[at], at + 1);
                if (close < 0)
                    return false;
                value = QStringView(m_markup).sliced(at + 1, close - at - 1);
                at = close + 1;
            } else {
                // An unquoted value runs up to white space or ">", so a "/" belongs to it:
                // "href=a/b" keeps "a/b".
                const qsizetype start = at;
                while (at < size && !IsSpace(m_markup[at]) && m_markup[at] != u'>')
                    ++at;
                value = QStringView(m_markup).sliced(start, at - start);
            }
        }
        // Past the eighth, attributes are read but dropped; one without "=" is kept with an empty
        // value.
        if (token.attributes.size() < maxAttributes)
            token.attributes.append({attributeName.toString().toLower(), DecodeReferences(value)});
    }
}

} // namespace Kolvex
