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
    // A JPEG decoded row by row (baseline or extended sequential): a reduced read of it needs
    // only the reduced pixels. Progressive and lossless ones hold every coefficient at full size.
    bool sequential = false;

    bool isSized() const { return size.width() > 0 && size.height() > 0; }
    qint64 pixels() const { return isSized() ? qint64(size.width()) * size.height() : 0; }
    // The smallest read scale (1, or 2, 4, 8 for a reduced JPEG read) whose decoded pixels stay
    // within `limit`; 0 when none does or the picture is unsized.
    int scaleWithin(qint64 limit) const;
};
