#include "TestImages.h"

#include <zlib.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <vector>

cv::Mat TestImages::photo(int width, int height, int seed)
{
    cv::RNG rng(uint64(seed) * 7919 + 17);
    const cv::Scalar from(rng.uniform(0, 256), rng.uniform(0, 256), rng.uniform(0, 256));
    const cv::Scalar to(rng.uniform(0, 256), rng.uniform(0, 256), rng.uniform(0, 256));
    cv::Mat image(height, width, CV_8UC3);
    for (int y = 0; y < height; ++y) {
        const double t = double(y) / std::max(1, height - 1);
        image.row(y).setTo(from * (1 - t) + to * t);
    }
    const int unit = std::max(1, std::min(width, height) / 10);
    for (int k = 0; k < 24; ++k) {
        const cv::Point centre(rng.uniform(0, width), rng.uniform(0, height));
        const cv::Scalar colour(rng.uniform(0, 256), rng.uniform(0, 256), rng.uniform(0, 256));
        if (k % 2 == 0)
            cv::circle(image, centre, rng.uniform(unit / 2 + 1, 2 * unit + 2), colour, cv::FILLED,
                       cv::LINE_AA);
        else
            cv::rectangle(image,
                          cv::Rect(centre.x, centre.y, rng.uniform(1, 3 * unit + 2),
                                   rng.uniform(1, 3 * unit + 2)),
                          colour, cv::FILLED);
    }
    return image;
}

QByteArray TestImages::encode(const cv::Mat& image, const char* extension, int jpegQuality)
{
    std::vector<uchar> bytes;
    cv::imencode(extension, image, bytes, {cv::IMWRITE_JPEG_QUALITY, jpegQuality});
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

QByteArray TestImages::redGif()
{
    static const unsigned char gif[] = {
        'G',  'I',  'F',  '8',  '9',  'a',  0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, // header
        0xff, 0x00, 0x00, 0x00, 0x00, 0x00,                                           // palette
        0x2c, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00,                   // image
        0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};                                          // pixels
    return QByteArray(reinterpret_cast<const char*>(gif), sizeof gif);
}

namespace {

// Raw deflate data of bytes that needs no earlier data, ending on a byte; `last` ends the stream.
QByteArray deflatedPiece(const QByteArray& bytes, bool last)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        return {};
    QByteArray out(int(deflateBound(&stream, uLong(bytes.size())) + 64), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, last ? Z_FINISH : Z_FULL_FLUSH);
    out.truncate(int(stream.total_out));
    deflateEnd(&stream);
    return result == (last ? Z_STREAM_END : Z_OK) ? out : QByteArray();
}

void appendLittleEndian(QByteArray& out, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

} // namespace

QByteArray TestImages::svgzBomb(qint64 inflatedBytes)
{
    const QByteArray head = "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                            "width=\"8\" height=\"8\"><rect width=\"8\" height=\"8\" "
                            "fill=\"red\"/>";
    const QByteArray tail = "</svg>\n";
    const QByteArray blanks(1 << 20, ' ');
    // Each piece of blanks deflates alike, needing nothing before it: one is made and repeated.
    const QByteArray blankPiece = deflatedPiece(blanks, false);
    const qint64 pieces = qMax<qint64>(1, (inflatedBytes + blanks.size() - 1) / blanks.size());
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(head.constData()), uInt(head.size()));
    const uLong blankCrc =
        crc32(0, reinterpret_cast<const Bytef*>(blanks.constData()), uInt(blanks.size()));
    QByteArray out("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    out.reserve(int(pieces * blankPiece.size() + 4096));
    out += deflatedPiece(head, false);
    for (qint64 i = 0; i < pieces; ++i) {
        out += blankPiece;
        crc = crc32_combine(crc, blankCrc, z_off_t(blanks.size()));
    }
    out += deflatedPiece(tail, true);
    crc = crc32_combine(
        crc, crc32(0, reinterpret_cast<const Bytef*>(tail.constData()), uInt(tail.size())),
        z_off_t(tail.size()));
    const qint64 total = head.size() + pieces * blanks.size() + tail.size();
    appendLittleEndian(out, quint32(crc));
    appendLittleEndian(out, quint32(total & 0xFFFFFFFF));
    return out;
}
