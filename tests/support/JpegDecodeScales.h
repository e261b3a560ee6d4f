#pragma once

#include <QList>
#include <QSize>

// The scale at which each JPEG decode of this process ran, as libjpeg was asked for it: its
// decoders (Qt's reader and OpenCV's) start every decode with jpeg_start_decompress, which a
// program that links this file (by using this class) defines again, to note the scale and go on.
class JpegDecodeScales
{
public:
    struct Decode
    {
        QSize picture; // the picture's own size, as its frame header gives it
        QSize output;  // the size libjpeg decodes it at
        int scaleNum = 0;
        int scaleDenom = 0;
    };

    // The decodes started since the last clear, oldest first.
    static QList<Decode> seen();
    static void clear();
};
