#include "ImageHeader.h"

#include "JpegStream.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>

#include <algorithm>
#include <climits>

namespace {

// Headers are looked for near the start; a file that hides them further in is left unsized.
constexpr qint64 textHeaderBytes = 65536;
constexpr int maxTiffEntries = 4096;
// A JPEG's frame header comes after segments the decoder passes over, any number of them, and
// fill bytes or padding it skips: the walk to it is bounded by the bytes it reads, a few
// kilobytes for a photo's metadata, up to this much for an editor's.
constexpr qint64 jpegHeadBytes = qint64(4) << 20;

quint32 bigEndian(const QByteArray& bytes, int at, int count)
{
    quint32 value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | quint8(bytes.at(at + i));
    return value;
}

quint32 littleEndian(const QByteArray& bytes, int at, int count)
{
    quint32 value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes.at(at + i));
    return value;
}

QSize checkedSize(qint64 width, qint64 height)
{
    if (width < 1 || height < 1 || width > INT_MAX || height > INT_MAX)
        return {};
    return QSize(int(width), int(height));
}

bool readExactly(QIODevice& device, qint64 at, int count, QByteArray& out)
{
    if (!device.seek(at))
        return false;
    out = device.read(count);
    return out.size() == count;
}

// A device read forward in blocks, for a walk that looks at a byte here and there: what it
// jumps over is not read, and it reads no more than its budget in all.
class ForwardReader
{
public:
    ForwardReader(QIODevice& device, qint64 budget) : m_device(device), m_budget(budget) {}

    // The byte at `at`; -1 past the device's end or the budget.
    int byteAt(qint64 at)
    {
        if (!holds(at) && !load(at))
            return -1;
        return quint8(m_block.at(at - m_start));
    }

    // Where the next 0xFF is from `at` on; -1 when none is within reach.
    qint64 nextFF(qint64 at)
    {
        for (;;) {
            if (!holds(at) && !load(at))
                return -1;
            const qsizetype found = m_block.indexOf('\xFF', at - m_start);
            if (found >= 0)
                return m_start + found;
            at = m_start + m_block.size();
        }
    }

private:
    static constexpr qint64 blockBytes = 4096;

    bool holds(qint64 at) const { return at >= m_start && at < m_start + m_block.size(); }

    bool load(qint64 at)
    {
        if (m_read >= m_budget || !m_device.seek(at))
            return false;
        m_block = m_device.read(std::min(blockBytes, m_budget - m_read));
        m_start = at;
        m_read += m_block.size();
        return !m_block.isEmpty();
    }

    QIODevice& m_device;
    const qint64 m_budget;
    qint64 m_read = 0;
    qint64 m_start = 0;
    QByteArray m_block;
};

void readJpeg(QIODevice& device, ImageHeader& header)
{
    header.jpeg = true;
    ForwardReader reader(device, jpegHeadBytes);
    qint64 at = 2;
    for (;;) {
        // Stray bytes before a marker are passed over by the decoder too.
        at = reader.nextFF(at);
        if (at < 0)
            return;
        qint64 code = at + 1;
        int marker = reader.byteAt(code);
        while (marker == 0xFF) // fill bytes
            marker = reader.byteAt(++code);
        if (marker < 0)
            return;
        // A stuffed zero is data, which the decoder passes over as it does stray bytes.
        if (marker == 0x00 || JpegStream::standsAlone(quint8(marker))) {
            at = code + 1;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) // image data before any frame header
            return;
        const int high = reader.byteAt(code + 1);
        const int low = reader.byteAt(code + 2);
        if (high < 0 || low < 0)
            return;
        const int length = (high << 8) | low;
        if (length < 2)
            return;
        if (JpegStream::startsFrame(quint8(marker))) {
            // Precision, then height and width.
            int sizes[4];
            for (int i = 0; i < 4; ++i)
                sizes[i] = reader.byteAt(code + 4 + i);
            if (length < 8 || *std::min_element(sizes, sizes + 4) < 0)
                return;
            header.size = checkedSize((sizes[2] << 8) | sizes[3], (sizes[0] << 8) | sizes[1]);
            return;
        }
        at = code + 1 + length;
    }
}

void readPng(QIODevice& device, ImageHeader& header)
{
    QByteArray bytes;
    if (readExactly(device, 12, 12, bytes) && bytes.startsWith("IHDR"))
        header.size = checkedSize(bigEndian(bytes, 4, 4), bigEndian(bytes, 8, 4));
}

void readBmp(QIODevice& device, ImageHeader& header)
{
    QByteArray bytes;
    if (!readExactly(device, 14, 12, bytes))
        return;
    const quint32 infoSize = littleEndian(bytes, 0, 4);
    if (infoSize == 12) {
        header.size = checkedSize(littleEndian(bytes, 4, 2), littleEndian(bytes, 6, 2));
    } else if (infoSize >= 40) {
        const qint64 width = qint32(littleEndian(bytes, 4, 4));
        const qint64 height = qint32(littleEndian(bytes, 8, 4));
        header.size = checkedSize(width, height < 0 ? -height : height);
    }
}

// "P1" to "P6": width and height are the first two numbers, comments skipped.
void readPnm(QIODevice& device, ImageHeader& header)
{
    device.seek(2);
    const QByteArray text = device.read(textHeaderBytes);
    QList<qint64> numbers;
    for (int i = 0; i < text.size() && numbers.size() < 2;) {
        const char c = text.at(i);
        if (c == '#') {
            while (i < text.size() && text.at(i) != '\n' && text.at(i) != '\r')
                ++i;
        } else if (c >= '0' && c <= '9') {
            qint64 value = 0;
            while (i < text.size() && text.at(i) >= '0' && text.at(i) <= '9' && value <= INT_MAX)
                value = value * 10 + (text.at(i++) - '0');
            numbers.append(value);
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
            ++i;
        } else {
            return;
        }
    }
    if (numbers.size() == 2)
        header.size = checkedSize(numbers[0], numbers[1]);
}

// Radiance: text lines up to a blank one, then the resolution line, e.g. "-Y 480 +X 640".
void readRadiance(QIODevice& device, ImageHeader& header)
{
    device.seek(0);
    const QByteArray text = device.read(textHeaderBytes);
    const int blank = text.indexOf("\n\n");
    if (blank < 0)
        return;
    const int end = text.indexOf('\n', blank + 2);
    if (end < 0)
        return;
    const QList<QByteArray> parts = text.mid(blank + 2, end - blank - 2).simplified().split(' ');
    if (parts.size() != 4)
        return;
    bool okFirst = false;
    bool okSecond = false;
    const qint64 first = parts[1].toLongLong(&okFirst);
    const qint64 second = parts[3].toLongLong(&okSecond);
    const QByteArray axes = parts[0].right(1) + parts[2].right(1);
    if (!okFirst || !okSecond)
        return;
    if (axes == "YX")
        header.size = checkedSize(second, first);
    else if (axes == "XY")
        header.size = checkedSize(first, second);
}

// JPEG 2000 code stream: the SIZ segment right after the start marker.
void readJ2kStream(QIODevice& device, qint64 at, ImageHeader& header)
{
    QByteArray bytes;
    if (!readExactly(device, at, 24, bytes) || bigEndian(bytes, 0, 4) != 0xFF4FFF51u)
        return;
    const qint64 width = qint64(bigEndian(bytes, 8, 4)) - bigEndian(bytes, 16, 4);
    const qint64 height = qint64(bigEndian(bytes, 12, 4)) - bigEndian(bytes, 20, 4);
    header.size = checkedSize(width, height);
}

// JP2 file: boxes; the image header box inside the header box gives height and width.
void readJp2(QIODevice& device, ImageHeader& header)
{
    qint64 at = 0;
    qint64 end = device.size();
    QByteArray bytes;
    for (int box = 0; box < 256 && at + 8 <= end; ++box) {
        if (!readExactly(device, at, 8, bytes))
            return;
        qint64 length = bigEndian(bytes, 0, 4);
        const QByteArray type = bytes.mid(4, 4);
        qint64 headerLength = 8;
        if (length == 1) {
            if (!readExactly(device, at + 8, 8, bytes))
                return;
            length = (qint64(bigEndian(bytes, 0, 4)) << 32) | bigEndian(bytes, 4, 4);
            headerLength = 16;
        } else if (length == 0) {
            length = end - at;
        }
        if (length < headerLength)
            return;
        if (type == "jp2h") { // a super box: look inside it
            end = at + length;
            at += headerLength;
            continue;
        }
        if (type == "ihdr") {
            if (readExactly(device, at + headerLength, 8, bytes))
                header.size = checkedSize(bigEndian(bytes, 4, 4), bigEndian(bytes, 0, 4));
            return;
        }
        at += length;
    }
}

// TIFF: the first image file directory's width and height, as Qt's and OpenCV's decoders
// take them. Read here, not by Qt's reader on the file (see ImageFile).
void readTiff(QIODevice& device, bool littleEndianFile, ImageHeader& header)
{
    const auto number = [littleEndianFile](const QByteArray& bytes, int at, int count) {
        return littleEndianFile ? littleEndian(bytes, at, count) : bigEndian(bytes, at, count);
    };
    QByteArray bytes;
    if (!readExactly(device, 4, 4, bytes))
        return;
    const qint64 directory = number(bytes, 0, 4);
    if (!readExactly(device, directory, 2, bytes))
        return;
    const int entries = int(number(bytes, 0, 2));
    if (entries > maxTiffEntries || !readExactly(device, directory + 2, entries * 12, bytes))
        return;
    qint64 width = 0;
    qint64 height = 0;
    for (int entry = 0; entry < entries; ++entry) {
        const int at = entry * 12;
        const quint32 tag = number(bytes, at, 2);
        const quint32 type = number(bytes, at + 2, 2);
        if (tag != 256 && tag != 257)
            continue;
        // A SHORT value sits at the start of the four value bytes, whatever the byte order.
        const qint64 value = type == 3   ? number(bytes, at + 8, 2)
                             : type == 4 ? number(bytes, at + 8, 4)
                                         : 0;
        (tag == 256 ? width : height) = value;
    }
    header.size = checkedSize(width, height);
}

// WebP: the canvas of an extended file, else the frame of its lossy or lossless bitstream.
void readWebp(QIODevice& device, ImageHeader& header)
{
    QByteArray bytes;
    if (!readExactly(device, 12, 18, bytes))
        return;
    const QByteArray chunk = bytes.left(4);
    if (chunk == "VP8X")
        header.size = checkedSize(qint64(littleEndian(bytes, 12, 3)) + 1,
                                  qint64(littleEndian(bytes, 15, 3)) + 1);
    else if (chunk == "VP8 " && bytes.mid(11, 3) == "\x9D\x01\x2A")
        header.size =
            checkedSize(littleEndian(bytes, 14, 2) & 0x3FFF, littleEndian(bytes, 16, 2) & 0x3FFF);
    else if (chunk == "VP8L" && quint8(bytes.at(8)) == 0x2F) {
        const quint32 bits = littleEndian(bytes, 9, 4);
        header.size = checkedSize(qint64(bits & 0x3FFF) + 1, qint64((bits >> 14) & 0x3FFF) + 1);
    }
}

} // namespace

ImageHeader ImageHeader::read(QIODevice& device)
{
    ImageHeader header;
    if (!device.seek(0))
        return header;
    const QByteArray head = device.read(12);
    if (head.startsWith("\xFF\xD8\xFF"))
        readJpeg(device, header);
    else if (head.startsWith("\x89PNG\r\n\x1A\n"))
        readPng(device, header);
    else if (head.startsWith("BM"))
        readBmp(device, header);
    else if (head.size() >= 3 && head.at(0) == 'P' && head.at(1) >= '1' && head.at(1) <= '6' &&
             QByteArray(" \t\r\n").contains(head.at(2)))
        readPnm(device, header);
    else if (head.startsWith("#?RADIANCE") || head.startsWith("#?RGBE"))
        readRadiance(device, header);
    else if (head.startsWith(QByteArray("\x00\x00\x00\x0CjP  \r\n\x87\n", 12)))
        readJp2(device, header);
    else if (head.startsWith("\xFF\x4F\xFF\x51"))
        readJ2kStream(device, 0, header);
    else if (head.startsWith(QByteArray("II*\x00", 4)) || head.startsWith(QByteArray("MM\x00*", 4)))
        readTiff(device, head.startsWith("II"), header);
    else if (head.startsWith("RIFF") && head.mid(8, 4) == "WEBP")
        readWebp(device, header);
    return header;
}

int ImageHeader::scaleWithin(qint64 limit) const
{
    if (!isSized())
        return 0;
    const QList<int> scales = jpeg ? QList<int>{1, 2, 4, 8} : QList<int>{1};
    for (const int scale : scales) {
        if (scaledPixels(scale) <= limit)
            return scale;
    }
    return 0;
}

int ImageHeader::readScale(qint64 limit, int side) const
{
    int scale = scaleWithin(limit);
    if (scale == 0 || !jpeg)
        return scale;
    const qint64 longer = std::max(size.width(), size.height());
    while (scale < 8 && (longer + 2 * scale - 1) / (2 * scale) >= side)
        scale *= 2;
    return scale;
}

qint64 ImageHeader::scaledPixels(int scale) const
{
    const qint64 w = (qint64(size.width()) + scale - 1) / scale;
    const qint64 h = (qint64(size.height()) + scale - 1) / scale;
    return w * h;
}
