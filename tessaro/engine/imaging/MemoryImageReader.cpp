#include "MemoryImageReader.h"

#include "DecoderWalk.h"
#include "ImageHeader.h"
#include "ImagingLog.h"
#include "PngRowReader.h"
#include "TImageRead.h"

#include <algorithm>

namespace {

bool nameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

// An <image> element, with or without a namespace prefix.
bool holdsImageElement(const QByteArray& text)
{
    const QByteArray word = "image";
    for (qsizetype at = text.indexOf(word); at > 0; at = text.indexOf(word, at + 1)) {
        const qsizetype end = at + word.size();
        if (end < text.size() && !QByteArray(" \t\r\n/>").contains(text.at(end)))
            continue;
        qsizetype before = at - 1;
        if (text.at(before) == ':') {
            while (before > 0 && nameChar(text.at(before - 1)))
                --before;
            --before;
        }
        if (before >= 0 && text.at(before) == '<')
            return true;
    }
    return false;
}

// Why Qt's decoder must not have a JPEG's or PNG's bytes (see DecoderWalk); empty when it may,
// and for other kinds, `held` then what the decoder holds besides its pixels. Of these two it
// reads only a JPEG reduced, as OpenCV does.
QString walkRefusal(const QByteArray& bytes, std::int64_t& held)
{
    held = 0;
    const ImageHeader header = DecoderWalk::headerOf(bytes);
    if (!header.jpeg && !bytes.startsWith("\x89PNG\r\n\x1A\n"))
        return {};
    if (!header.isSized())
        return QStringLiteral("size unknown");
    if (header.scaleWithin(TImageRead::maxPixels) == 0)
        return QStringLiteral("too large (%1x%2)")
            .arg(header.size.width())
            .arg(header.size.height());
    return DecoderWalk::refusal(bytes, header, &held);
}

} // namespace

bool MemoryImageReader::unbounded(const QByteArray& bytes, const QByteArray& format)
{
    // Compressed data (a .svgz) is unpacked whole by Qt's drawing decoder before it gives any
    // size, without a bound: a small file can unpack to gigabytes.
    if (bytes.startsWith("\x1F\x8B"))
        return true;
    // A drawing's pictures are read by Qt's own reader, unbounded too: an embedded one may be
    // such compressed data, and a linked one is opened by its path.
    return format == "svg" && holdsImageElement(bytes);
}

QSize MemoryImageReader::scaledToFit(const QSize& size, const QSize& box)
{
    if (size.isEmpty() || box.isEmpty())
        return size;
    const QSize scaled = size.scaled(box, Qt::KeepAspectRatio);
    return {std::max(1, scaled.width()), std::max(1, scaled.height())};
}

QSize MemoryImageReader::fastJpegScale(const QSize& size, const QSize& wanted, bool mayFallShort)
{
    // Asked for each side over d, rounded down, Qt's reader asks libjpeg for 8/d eighths, which
    // give each side rounded up: never less than asked (where a side does not divide, Qt's
    // reader takes off the one pixel itself).
    const auto reaches = [mayFallShort](int side, int wantedSide) {
        return mayFallShort ? qint64(side) * shortBy >= qint64(wantedSide) * (shortBy - 1)
                            : side >= wantedSide;
    };
    for (const int d : {8, 4, 2}) {
        const QSize reduced(size.width() / d, size.height() / d);
        if (!reduced.isEmpty() && reaches(reduced.width(), wanted.width()) &&
            reaches(reduced.height(), wanted.height()))
            return reduced;
    }
    return size;
}

MemoryImageReader::MemoryImageReader(const QString& path) : m_file(path), m_path(path)
{
    m_bytes = m_file.readHead(headBytes);
    if (m_bytes.isEmpty())
        return;
    if (unbounded(m_bytes, {})) {
        refuse();
        return;
    }
    QBuffer head(&m_bytes);
    head.open(QIODevice::ReadOnly);
    QImageReader probe(&head);
    probe.setDecideFormatFromContent(true);
    if (!probe.canRead())
        return;
    m_format = probe.format();
    if (unbounded(m_bytes, m_format)) {
        refuse();
        return;
    }
    m_recognised = true;
    m_headSize = probe.size();
}

void MemoryImageReader::refuse()
{
    m_bytes.clear();
    imagingLog(QStringLiteral("[MemoryImageReader]: Compressed or linked pictures inside, not "
                              "decoded: %1")
                   .arg(m_path));
}

bool MemoryImageReader::loadBytes(qint64 cap, const std::atomic_bool* cancelled)
{
    if (!m_recognised)
        return false;
    if (m_memory)
        return true;
    // A file shorter than the head was read whole already.
    if (m_bytes.size() >= headBytes)
        m_bytes = m_file.readAll(cap, cancelled);
    if (m_bytes.isEmpty())
        return false;
    // The head alone may not have shown it.
    if (unbounded(m_bytes, m_format)) {
        refuse();
        m_recognised = false;
        return false;
    }
    std::int64_t held = 0;
    if (const QString refusal = walkRefusal(m_bytes, held); !refusal.isEmpty()) {
        m_bytes.clear();
        m_recognised = false;
        imagingLog(
            QStringLiteral("[MemoryImageReader]: Not decoded, %1. File: %2").arg(refusal, m_path));
        return false;
    }
    m_memory = DecoderMemory::process().take(held, cancelled);
    return bool(m_memory);
}

QImageReader* MemoryImageReader::load(qint64 cap, const std::atomic_bool* cancelled)
{
    if (!m_reader) {
        if (!loadBytes(cap, cancelled) || isPng())
            return nullptr;
        m_buffer.setBuffer(&m_bytes);
        m_buffer.open(QIODevice::ReadOnly);
        m_reader = std::make_unique<QImageReader>(&m_buffer);
        m_reader->setDecideFormatFromContent(true);
    }
    return m_reader.get();
}

QImage MemoryImageReader::readPng(qint64 cap, const QSize& box, bool enlarge, QSize* fullSize,
                                  const std::atomic_bool* cancelled)
{
    if (fullSize)
        *fullSize = QSize();
    if (!isPng() || !loadBytes(cap, cancelled))
        return {};
    PngRowReader png(reinterpret_cast<const unsigned char*>(m_bytes.constData()),
                     size_t(m_bytes.size()));
    // The rows come as stored, and are turned after: fit the stored orientation.
    const QSize stored = png.storedSize();
    const bool turned = png.orientation() >= 5;
    const QSize fit = turned ? box.transposed() : box;
    const QSize target =
        !fit.isEmpty() && (stored.width() > fit.width() || stored.height() > fit.height())
            ? scaledToFit(stored, fit)
            : stored;
    const cv::Mat read =
        png.read(cv::Size(target.width(), target.height()), cancelled, PngRowReader::Alpha::Kept);
    if (read.empty()) {
        if (!(cancelled && cancelled->load()))
            imagingLog(QStringLiteral("[MemoryImageReader]: PNG not decoded (%1): %2")
                           .arg(png.error(), m_path));
        return {};
    }
    QImage image =
        QImage(read.data, read.cols, read.rows, int(read.step),
               read.channels() == 4 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_BGR888)
            .copy();
    if (enlarge && !box.isEmpty()) {
        const QSize larger = scaledToFit(image.size(), box);
        if (larger.width() > image.width())
            image = image.scaled(larger, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (fullSize)
        *fullSize = png.uprightSize();
    return image;
}
