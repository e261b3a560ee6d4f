#pragma once

#include "DecoderMemory.h"
#include "ImageFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QSize>
#include <QString>

#include <atomic>
#include <memory>

// Qt's image reader over a user's file, fed from memory: the bytes are read by ImageFile, so
// no read of the file happens under Qt's image reader lock (see ImageFile). The first bytes
// tell whether a decoder of Qt's takes the file, and often its size, before the rest is read.
// The format is decided from the content, never from the name. Data a decoder of Qt's would
// unpack without a bound (see unbounded) is not recognised, and a PNG goes to a decoder of our
// own (see readPng).
class MemoryImageReader
{
public:
    // How much of the file is read to recognise it.
    static constexpr qint64 headBytes = 65536;

    explicit MemoryImageReader(const QString& path);
    MemoryImageReader(const MemoryImageReader&) = delete;
    MemoryImageReader& operator=(const MemoryImageReader&) = delete;

    // A decoder of Qt's takes the file, judged from its first bytes.
    bool recognised() const { return m_recognised; }
    // The picture's stored size as its first bytes give it; invalid when they do not.
    QSize headSize() const { return m_headSize; }

    // Reads the whole file (see ImageFile::readAll) and gives Qt's reader on its bytes; null
    // when the file was not recognised, could not be read whole, or the read was cancelled.
    // What its decoder holds is taken from DecoderMemory until this reader is gone. Never for a
    // PNG (see readPng).
    QImageReader* load(qint64 cap, const std::atomic_bool* cancelled = nullptr);

    // A PNG is read row by row (see PngRowReader), never by Qt's reader, whose decoder unpacks
    // whatever compressed data follows the picture's last row. Its picture fitted into `box`
    // (upright as its EXIF says, its aspect kept, made larger only when `enlarge`), its
    // transparency kept; its own size, upright, into `fullSize`. Null, as load(), and when the
    // decoder fails (logged).
    bool isPng() const { return m_format == "png"; }
    QImage readPng(qint64 cap, const QSize& box, bool enlarge, QSize* fullSize,
                   const std::atomic_bool* cancelled = nullptr);

    // The size to ask Qt's reader for: `size` scaled to fit `box`, its aspect kept, neither
    // side below 1 (asked for no pixels, the reader gives no picture); unchanged when either is
    // empty. It may enlarge: a caller that must not asks only for a size larger than the box.
    static QSize scaledToFit(const QSize& size, const QSize& box);

    // The size to ask Qt's reader for, for a JPEG of `size` wanted at `wanted` (no larger), so
    // that libjpeg decodes it at 1/2, 1/4 or 1/8, the scales it has fast code for (Qt's reader
    // asks for any eighth; 3/8 to 7/8 cost as much as the next of these or more), the smallest
    // that still gives `wanted`, or, where `mayFallShort`, whose sides fall short of `wanted`'s
    // by at most 1/shortBy of them; `size` itself where none does. What it gives is then brought
    // to `wanted`. A preview of 4000 x 3000 wanted at 1024 x 768 is decoded at a half, or at a
    // quarter (1000 x 750) where it may fall short, for three quarters of the cost; a quarter's
    // pixels move a histogram's score by up to a few hundredths, a hash by a bit or two.
    static constexpr int shortBy = 32;
    static QSize fastJpegScale(const QSize& size, const QSize& wanted, bool mayFallShort);

    // Bytes (of the format Qt's reader named, if known) whose decoding could unpack or open
    // more than the file holds: gzip data, or a drawing with pictures of its own.
    static bool unbounded(const QByteArray& bytes, const QByteArray& format);

private:
    // Logged; nothing of the file goes to a decoder.
    void refuse();
    // The whole file read, walked and its decoder's memory taken, as load() needs.
    bool loadBytes(qint64 cap, const std::atomic_bool* cancelled);

    ImageFile m_file;
    QString m_path;
    QByteArray m_format;
    // Let go of after the reader is gone: its decoder holds the memory until then.
    DecoderMemory::Share m_memory;
    QByteArray m_bytes;
    QBuffer m_buffer;
    std::unique_ptr<QImageReader> m_reader;
    bool m_recognised = false;
    QSize m_headSize;
};
