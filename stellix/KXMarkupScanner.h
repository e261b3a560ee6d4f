#pragma once

#include "StellixExport.h"

#include <QList>
#include <QPair>
#include <QString>

namespace Kolvex {

// Reads markup from a server one token at a time, in a single pass and as leniently as a
// browser: a "<" that opens no tag is text, a tag cut off by the end is dropped, comments and
// declarations are skipped, and script, style and title elements are skipped with what they
// hold. Text and attribute values come with their character references decoded.
class STELLIX_EXPORT KXMarkupScanner
{
public:
    enum class Kind { End, Text, Open, Close };

    struct Token
    {
        Kind kind = Kind::End;
        QString text; // the decoded text, or the tag's name in lower case
        QList<QPair<QString, QString>> attributes; // names in lower case

        QString attribute(QLatin1StringView name) const;
    };

    // Only so many attributes of a tag are kept; the rest are read past.
    static constexpr int maxAttributes = 8;

    explicit KXMarkupScanner(QString markup) : m_markup(std::move(markup)) {}

    Token Next();

    // Whether text is markup at all: after white space it opens with a doctype, a comment, an
    // XML declaration or the tag of an element the reader knows. Plain text may hold brackets
    // anywhere after that ("a < b", "Press <S>", "<3 thanks").
    static bool OpensMarkup(const QString& text);
    // Elements that stand as blocks of their own: what they hold begins a new paragraph.
    static bool IsBlock(const QString& name);

    static QString DecodeReferences(QStringView text);
    // The white space of markup, which separates words; other spaces are characters.
    static bool IsSpace(QChar c);

private:
    bool ReadTag(Token& token);
    void SkipElement(const QString& name);
    // Where the first `end` from `from` on ends, or the end of the markup.
    qsizetype SkipPast(QStringView end, qsizetype from) const;

    QString m_markup;
    qsizetype m_at = 0;
};

} // namespace Kolvex
