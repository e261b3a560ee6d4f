#pragma once

#include <QSize>
#include <QString>

#include <opencv2/core.hpp>

#include <atomic>
#include <cstddef>

// A PNG in memory decoded row by row into a smaller picture: each row is added into the area of
// the result it covers as soon as it is unpacked, so the whole picture never exists at full
// size and the memory it costs follows the size it is read at. Interlaced pictures come pass by
// pass; every pixel still counts once. The pixels are the decoder's as OpenCV asks for them
// (blue-green-red, 8 bits, alpha and transparency dropped, palette and grey expanded) and the
// result is the area average of cv::resize with INTER_AREA, turned upright as the picture's
// EXIF says.
//
// The decoder stops at the picture's last row: compressed data may go on after it for
// gigabytes, and nothing that follows it (more image data, later chunks) is unpacked. The data
// goes to the decoder in pieces, and a cancel is heard between two of them and after each row.
//
// The bytes are the caller's to bound before they come here (see DecoderWalk): the decoder is
// given a picture whose size and ancillary chunks were checked.
class PngRowReader
{
public:
    // The most of the data the decoder is given at once, a chunk other than image data aside
    // (the decoder takes those whole).
    static constexpr size_t pieceBytes = 65536;

    // Whether a picture with transparency keeps it: as OpenCV reads it for the scan, or with its
    // alpha, to be shown.
    enum class Alpha { Dropped, Kept };

    PngRowReader(const unsigned char* data, size_t size);

    // The picture reduced to `target` (sized as stored, each side at least 1 and at most the
    // picture's), then turned upright. Empty when the decoder fails (see error()) or once
    // `cancelled` is set. With Alpha::Kept, a picture with transparency comes as blue, green,
    // red and alpha premultiplied, 8 bits each; any other as blue-green-red.
    cv::Mat read(cv::Size target, const std::atomic_bool* cancelled = nullptr,
                 Alpha alpha = Alpha::Dropped);

    // What the header chunk and the eXIf chunk say, known before a read: the picture's size as
    // stored (invalid when the bytes are no PNG) and its EXIF orientation (1 to 8).
    QSize storedSize() const { return m_storedSize; }
    int orientation() const { return m_orientation; }
    // The picture's own size, turned upright as its result is; invalid before a read.
    QSize uprightSize() const { return m_uprightSize; }
    // The decoder's reason when a read failed.
    const QString& error() const { return m_error; }

    // The EXIF orientation (1 to 8) a PNG's eXIf chunk gives; 1 when it gives none.
    static int orientation(const unsigned char* exif, size_t size);

private:
    const unsigned char* m_data;
    size_t m_size;
    QSize m_storedSize;
    int m_orientation = 1;
    QSize m_uprightSize;
    QString m_error;
};
