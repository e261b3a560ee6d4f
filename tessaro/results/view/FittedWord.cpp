/*
 * Picks a font and text for one word in a fixed width: the given font if the word fits, else a
 * smaller one stepped down, eliding only at the floor size.
 */
#include "FittedWord.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

FittedWord FittedWord::fit(const QFont& font, const QString& word, int width)
{
    FittedWord fitted{font, word};
    if (width <= 0) {
        fitted.text.clear();
        return fitted;
    }
    const qreal wide = QFontMetricsF(font).horizontalAdvance(word);
    if (wide <= width)
        return fitted;
    // Example: 10 pt, word 80 wide, width 60 gives a first guess of 7.5 pt, rounded down to a
    // quarter point.
    const qreal size = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
    // Glyph widths do not scale exactly with the size: step down until the word fits.
    qreal smaller = std::max(smallestPointSize, std::floor(size * width / wide * 4) / 4);
    fitted.font.setPointSizeF(smaller);
    while (smaller > smallestPointSize &&
           QFontMetricsF(fitted.font).horizontalAdvance(word) > width) {
        smaller = std::max(smallestPointSize, smaller - 0.25);
        fitted.font.setPointSizeF(smaller);
    }
    fitted.text = QFontMetricsF(fitted.font).elidedText(word, Qt::ElideRight, width);
    return fitted;
}
