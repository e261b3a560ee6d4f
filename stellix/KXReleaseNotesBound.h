#pragma once

#include "StellixExport.h"

#include <QString>

#include <string>

namespace Kolvex {

// Release notes as the update window may show them. They come from the update server, and
// rich text costs the layout twice as much for each level of tables nested in one another, and
// a table length past the bound (padding, spacing, margin) overflows the layout's sums, which
// then never ends: notes over the size, nesting or length bound are shown as plain text, cut at
// a length the view lays out at once.
struct STELLIX_EXPORT KXReleaseNotesBound
{
    static constexpr qsizetype maxRichBytes = 32 * 1024;
    static constexpr int maxTableDepth = 4;
    static constexpr qsizetype maxPlainChars = 32 * 1024;
    static constexpr qreal maxLength = 10000; // pixels, in any table's or cell's format
    static constexpr qint64 maxTableCells = 10000;

    QString text;
    bool rich = false;

    static KXReleaseNotesBound Make(const std::string& notes);
    // The deepest nesting of tables the notes open, counting unclosed ones as still open.
    static int TableDepth(const QString& notes);
    // Whether every table in the notes keeps its lengths and its count of cells in the bound.
    static bool LengthsBounded(const QString& notes);
};

} // namespace Kolvex
