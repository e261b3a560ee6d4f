#pragma once

#include <QSize>

class QIODevice;

// What an image file's own header says about its picture, read without decoding any pixels
// and without reading the file whole. Only the formats the OpenCV decoders take are known,
// each by the signature OpenCV itself goes by; anything else stays unsized.
class ImageHeader
{
public:
    // Reads from the start of a seekable device; leaves it positioned anywhere.
    static ImageHeader read(QIODevice& device);

    QSize size; // invalid when the picture could not be sized
    bool jpeg = false;

    bool isSized() const { return size.width() > 0 && size.height() > 0; }
    qint64 pixels() const { return isSized() ? qint64(size.width()) * size.height() : 0; }
    // The smallest read scale (1, or 2, 4, 8 for a reduced JPEG read) whose decoded pixels stay
    // within `limit`; 0 when none does or the picture is unsized. A JPEG decoder gives out the
    // reduced pixels only; what it holds besides is bounded by DecoderWalk.
    int scaleWithin(qint64 limit) const;
    // The scale a read for a picture of at most `side` pixels on its longer side uses: the
    // largest that still gives that many, and never one that passes `limit`; 0 as above.
    int readScale(qint64 limit, int side) const;

private:
    qint64 scaledPixels(int scale) const;
};
