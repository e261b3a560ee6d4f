#pragma once

#include <QString>

#include <functional>

// Names for an entry that may replace nothing a folder already holds: numbered while taken,
// and cut to what a file system takes as one name, so that no name is refused for its length
// or because too many of its kind were kept before.
class FreeName
{
public:
    // Bytes in one name on the file systems the program writes to.
    static constexpr int maxNameBytes = 255;

    enum class Style {
        Dotted,   // "name.ext.n", as the desktop trash numbers
        Bracketed // "name (n).ext", as a file manager numbers copies
    };

    // The name for try n; n == 0 is the name itself. At most maxBytes bytes as the file system
    // sees them: the part before the suffix is shortened at a character boundary, the suffix
    // (with splitSuffix) and the number are kept.
    static QString numbered(const QString& name, qint64 n, Style style, bool splitSuffix,
                            int maxBytes = maxNameBytes);

    // A number n for which taken(n) is false; 0 when that is free. Numbers in use are found by
    // doubling, then the end of their run by halving: a few dozen looks for any count of names.
    static qint64 firstFree(const std::function<bool(qint64)>& taken);
};
