#pragma once

#include <QFont>
#include <QString>

// A short word drawn alone in a fixed box, such as a tile's loading word: a smaller font first,
// down to a size still read easily, and only then an ellipsis, so that a narrow tile shows the
// whole word wherever it can.
class FittedWord
{
public:
    static constexpr qreal smallestPointSize = 6.0;

    static FittedWord fit(const QFont& font, const QString& word, int width);

    QFont font;
    QString text;
};
