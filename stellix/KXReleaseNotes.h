#pragma once

#include "KXMarkupScanner.h"
#include "StellixExport.h"

#include <QList>
#include <QTextCursor>

#include <string>

class QTextDocument;
class QTextList;

namespace Kolvex {

// Release notes as the update window shows them. They come from the update server, and rich
// text handed to the document's own reader brings tables, lengths and line heights whose
// layout never ends: notes are read here instead, into a small set of formats this class
// fixes (paragraphs, line breaks, bold and italic, headings, lists, web links), and every other
// tag is dropped, keeping its text. Notes that are no markup, or over the size bound, are
// plain text, cut at a length the view lays out at once.
class STELLIX_EXPORT KXReleaseNotes
{
public:
    static constexpr qsizetype maxRichBytes = 32 * 1024;
    // Plain notes are cut at the same number of bytes: laying text out costs by the code point,
    // and characters of many bytes are as costly as markup's.
    static constexpr qsizetype maxPlainBytes = maxRichBytes;
    static constexpr int maxListDepth = 4;
    static constexpr qsizetype maxLinkLength = 2048;
    // Each item added to a text list marks the whole list for layout again: a longer list goes
    // on as a new one. Numbers are written with the items, so they go on across the lists.
    static constexpr int maxListItems = 100;
    // A line breaks inside a word only after measuring the whole word, for every line: longer
    // words get an invisible break opportunity at this length, in characters as seen.
    static constexpr int maxWordChars = 80;

    // Replaces what the document holds with the notes.
    static void Fill(QTextDocument& document, const std::string& notes);
    // Whether the notes are markup, read from their start only.
    static bool IsMarkup(const QString& notes);

private:
    explicit KXReleaseNotes(QTextDocument& document);

    static QString PlainText(const std::string& notes);
    void Read(KXMarkupScanner& scanner);
    void Open(const KXMarkupScanner::Token& tag);
    void Close(const QString& name);
    void Write(const QString& text);
    void Space();
    void LineBreak();
    void EndBlock();
    void StartBlockIfNeeded();
    QTextCharFormat CharFormat() const;

    struct ListLevel
    {
        bool ordered = false;
        QTextList* list = nullptr; // of bullets, made with its first item
        int items = 0;             // numbered so far
    };

    QTextCursor m_cursor;
    qreal m_fontSize;
    bool m_firstBlockUsed = false;
    bool m_blockPending = true;
    bool m_lineEmpty = true;
    int m_wordChars = 0;
    bool m_spacePending = false;
    bool m_itemPending = false;
    int m_bold = 0;
    int m_italic = 0;
    int m_heading = 0;
    QString m_link;
    QList<ListLevel> m_lists;
    int m_listsPastDepth = 0;
};

} // namespace Kolvex
