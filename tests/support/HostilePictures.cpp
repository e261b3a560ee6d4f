/*
 * Builds hostile JPEG and PNG byte strings in two ways: by encoding a small real picture with
 * OpenCV and splicing its bytes, or, in handMade, by writing every segment from scratch. The JPEG
 * splicers find header segments with segmentAt and find where scan data ends with nextMarker. PNG
 * chunks get their length and CRC from pngChunk, which uses zlib's crc32. Each size rewrite puts
 * height, then width, as two big-endian bytes each, five bytes past the frame's marker, after its
 * length and precision.
 */
#include "HostilePictures.h"

#include "TestImages.h"

#include <zlib.h>

#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <vector>

namespace {

// Writes the most significant byte first and keeps only the low `bytes` bytes of value, so
// bigEndian(300, 2) gives 01 2C.
QByteArray bigEndian(quint32 value, int bytes)
{
    QByteArray out;
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out.append(char((value >> shift) & 0xFF));
    return out;
}

// Encodes a three-channel TestImages::photo through OpenCV, baseline or progressive as asked, and
// copies the encoder's buffer into a QByteArray.
QByteArray jpeg(int width, int height, bool progressive)
{
    std::vector<uchar> out;
    cv::imencode(".jpg", TestImages::photo(width, height, 3), out,
                 {cv::IMWRITE_JPEG_PROGRESSIVE, progressive ? 1 : 0});
    return QByteArray(reinterpret_cast<const char*>(out.data()), qsizetype(out.size()));
}

// Where each segment of an encoder's JPEG starts, up to its first scan's header.
qsizetype segmentAt(const QByteArray& bytes, quint8 marker)
{
    // Starts after the two-byte start marker and jumps from segment to segment by each segment's
    // big-endian length, which counts itself but not its marker: at 2 with a length of 0x0010 it
    // moves to 2 + 2 + 16 = 20. Unless the scan header is the marker sought, it gives -1 on
    // reaching that header, so only segments before the first scan are found.
    for (qsizetype at = 2; at + 4 <= bytes.size();) {
        if (quint8(bytes[at + 1]) == marker)
            return at;
        if (quint8(bytes[at + 1]) == 0xDA)
            return -1;
        at += 2 + ((quint8(bytes[at + 2]) << 8) | quint8(bytes[at + 3]));
    }
    return -1;
}

// The marker ending the entropy-coded data that starts at `at`.
qsizetype nextMarker(const QByteArray& bytes, qsizetype at)
{
    // An FF followed by 00 is a stuffed data byte, and FF D0 to FF D7 are restart markers inside
    // the data, so neither ends it; with no other marker it returns the size.
    for (; at + 1 < bytes.size(); ++at)
        if (quint8(bytes[at]) == 0xFF && bytes[at + 1] != 0 &&
            !(quint8(bytes[at + 1]) >= 0xD0 && quint8(bytes[at + 1]) <= 0xD7))
            return at;
    return bytes.size();
}

QByteArray pngChunk(const QByteArray& type, const QByteArray& data)
{
    // The CRC covers the type and the data but not the length field, and the length counts the
    // data alone, as PNG lays chunks out.
    const QByteArray body = type + data;
    const quint32 check =
        quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size())));
    return bigEndian(quint32(data.size()), 4) + body + bigEndian(check, 4);
}

} // namespace

QByteArray HostilePictures::frameBehindStuffedZero(int width, int height, bool progressive)
{
    // The real frame is given the claimed size, while its scan still holds the data of the 16 x 16
    // encode.
    QByteArray real = jpeg(16, 16, progressive);
    const qsizetype frame = segmentAt(real, progressive ? 0xC2 : 0xC0);
    real.replace(frame + 5, 4, bigEndian(quint32(height), 2) + bigEndian(quint32(width), 2));
    // The spliced bytes go right after the start marker: the stuffed-zero bytes, a segment
    // wrapping fakeFrame whose length is 2 + fakeFrame.size(), then the real picture from its
    // first segment on.
    const QByteArray fakeFrame("\xFF\xC0\x00\x11\x08\x00\x01\x00\x01\x03\x01\x22\x00\x02\x11\x01"
                               "\x03\x11\x01",
                               19);
    // The "length" after FF 00 takes such a reader from its own place to the fake frame.
    return real.left(2) + QByteArray("\xFF\x00\x00\x06\xFF\xEF", 6) +
           bigEndian(quint32(2 + fakeFrame.size()), 2) + fakeFrame + real.mid(2);
}

QByteArray HostilePictures::progressiveWithScans(int scans)
{
    const QByteArray real = jpeg(64, 48, true);
    // first is the first scan's FF DA and end is the marker that closes its data, so
    // real.mid(first, end - first) is one whole scan, header and data.
    const qsizetype first = real.indexOf("\xFF\xDA");
    const qsizetype end = nextMarker(real, first + 2);
    QByteArray out = real.left(end);
    // Copies of the first scan go right after it until the count reaches `scans`: if the encode
    // has, say, 10 scans and scans is 12, two copies are added. Asking for no more than the encode
    // has returns it unchanged.
    for (int extra = scanCount(real); extra < scans; ++extra)
        out += real.mid(first, end - first);
    return out + real.mid(end);
}

int HostilePictures::scanCount(const QByteArray& jpeg)
{
    int scans = 0;
    // Counts every FF DA from the start, each search resuming two bytes past the last match; it
    // does not walk segments.
    for (qsizetype at = jpeg.indexOf("\xFF\xDA"); at >= 0; at = jpeg.indexOf("\xFF\xDA", at + 2))
        ++scans;
    return scans;
}

QByteArray HostilePictures::pngWithText(const char* type, int chunks, int textBytes)
{
    // The text is all spaces, which compress to very little, so the zTXt and iTXt chunks stay
    // small while each unpacks to textBytes.
    const QByteArray text(textBytes, ' ');
    // The length 8 takes the literal's terminating zero, which ends the keyword as PNG text chunks
    // need.
    QByteArray data = QByteArray("Comment", 8);
    if (qstrcmp(type, "tEXt") == 0) {
        data += text;
    } else {
        // compressBound gives compress2 room for the worst case; compress2 writes the size it used
        // into packedSize at level 9, and the buffer is cut to that size.
        QByteArray packed(int(compressBound(uLong(text.size()))), Qt::Uninitialized);
        uLongf packedSize = uLongf(packed.size());
        compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(text.constData()), uLong(text.size()), 9);
        packed.truncate(int(packedSize));
        // zTXt: method; iTXt: compressed, method, no language, no translated keyword.
        data +=
            qstrcmp(type, "zTXt") == 0 ? QByteArray(1, '\0') : QByteArray("\x01\x00\x00\x00", 4);
        data += packed;
    }
    return pngWithChunks(type, chunks, data);
}

QByteArray HostilePictures::pngWithChunks(const char* type, int chunks, const QByteArray& data)
{
    const QByteArray real = TestImages::encode(TestImages::photo(16, 16, 3), ".png");
    // The 8-byte PNG signature plus the 25-byte IHDR chunk (length, type, 13 bytes of data, CRC),
    // so the chunks land before everything after the header.
    const qsizetype afterHeader = 8 + 25;
    QByteArray out = real.left(afterHeader);
    const QByteArray chunk = pngChunk(type, data);
    // Reserving the final size once keeps out from regrowing while many copies of chunk are
    // appended.
    out.reserve(real.size() + chunks * chunk.size());
    for (int i = 0; i < chunks; ++i)
        out += chunk;
    return out + real.mid(afterHeader);
}

QByteArray HostilePictures::frameClaiming(int width, int height, bool progressive)
{
    // Only the size fields change; the tables and scans stay those of the 64 x 48 encode.
    QByteArray real = jpeg(64, 48, progressive);
    const qsizetype frame = segmentAt(real, progressive ? 0xC2 : 0xC0);
    return real.replace(frame + 5, 4, bigEndian(quint32(height), 2) + bigEndian(quint32(width), 2));
}

QByteArray HostilePictures::progressiveClaimWithoutTables(int width, int height)
{
    const QByteArray real = TestImages::progressiveJpeg(TestImages::photo(64, 48, 3), 10, true);
    QByteArray out = real.left(2);
    // Every segment but the tables, each scan's data after its header; the first scan's padded
    // to the bit for each block's DC that the frame claimed takes at least.
    const qint64 dcBytes = (3 * ((qint64(width) + 7) / 8) * ((qint64(height) + 7) / 8) + 7) / 8;
    bool padded = false;
    // Walks the real picture up to its end marker. A scan's extent runs from its header to
    // nextMarker, so its entropy data is copied along with the header.
    for (qsizetype at = 2; at + 4 <= real.size();) {
        const quint8 marker = quint8(real[at + 1]);
        if (marker == 0xD9)
            break;
        qsizetype end = at + 2 + ((quint8(real[at + 2]) << 8) | quint8(real[at + 3]));
        if (marker == 0xDA)
            end = nextMarker(real, end);
        if (marker != 0xC4)
            out += real.mid(at, end - at);
        // The zeros go straight after the first scan's data and become part of it; the later scans
        // stay as encoded.
        if (marker == 0xDA && !padded) {
            out += QByteArray(dcBytes, '\0');
            padded = true;
        }
        at = end;
    }
    // Added by hand because the loop breaks before copying the end marker.
    out += QByteArray("\xFF\xD9", 2);
    // The size is rewritten last, on out, because dropping the tables moved the C2 frame and
    // segmentAt has to find it at its new place.
    return out.replace(segmentAt(out, 0xC2) + 5, 4,
                       bigEndian(quint32(height), 2) + bigEndian(quint32(width), 2));
}

QByteArray HostilePictures::blackPng(int width, int height)
{
    std::vector<uchar> out;
    // An 8-bit all-zero matrix saved at one bit per pixel and the highest compression, so its rows
    // of zeros deflate to almost nothing.
    cv::imencode(".png", cv::Mat(height, width, CV_8U, cv::Scalar(0)), out,
                 {cv::IMWRITE_PNG_BILEVEL, 1, cv::IMWRITE_PNG_COMPRESSION, 9});
    return QByteArray(reinterpret_cast<const char*>(out.data()), qsizetype(out.size()));
}

namespace {

QByteArray segment(quint8 marker, const QByteArray& content)
{
    // Marker, then a big-endian length that counts its own two bytes plus the content.
    return QByteArray(1, '\xFF') + char(marker) + bigEndian(quint32(content.size() + 2), 2) +
           content;
}

// The bits that code `blocks` empty blocks in a scan of the hand-made tables: a one-bit code for
// each block's DC (a first scan) or its bit (a refinement); for AC coefficients a one-bit code
// and 14 bits of length for each run of 16384 empty blocks.
qint64 leastBits(const HostilePictures::Scan& scan, qint64 blocks)
{
    // A first DC scan takes one bit per block. Otherwise each started run of 16384 blocks takes 15
    // bits: 20000 blocks are 2 runs, so 30 bits.
    return scan.ss == 0 ? blocks : (blocks + 16383) / 16384 * 15;
}

} // namespace

QByteArray HostilePictures::handMade(int width, int height, const QList<QPair<int, int>>& sampling,
                                     bool arithmetic, const QList<Scan>& script, Data data)
{
    // Start at 1 and take the largest sampling factors, which set the pixel size of one unit.
    int maxH = 1;
    int maxV = 1;
    for (const auto& [h, v] : sampling) {
        maxH = std::max(maxH, h);
        maxV = std::max(maxV, v);
    }
    // Each component's sampling factors and quantisation table, the one table of ones.
    QByteArray frame = QByteArray(1, char(8)) + bigEndian(quint32(height), 2) +
                       bigEndian(quint32(width), 2) + char(sampling.size());
    // Component ids start at 1; each packs h in the high nibble and v in the low, so (2, 2)
    // becomes 0x22, and every component uses quantisation table 0.
    for (int i = 0; i < sampling.size(); ++i)
        frame.append(char(i + 1))
            .append(char((sampling[i].first << 4) | sampling[i].second))
            .append('\0');
    QByteArray out =
        QByteArray("\xFF\xD8", 2) + segment(0xDB, QByteArray(1, '\0') + QByteArray(64, '\x01'));
    // 0xCA marks an arithmetic-coded progressive frame and 0xC2 a Huffman-coded one.
    out += segment(arithmetic ? 0xCA : 0xC2, frame);
    if (!arithmetic) {
        // Of the sixteen code-length counts only the first is 1, giving one one-bit code. The DC
        // table (class 0) maps it to 0 and the AC table (class 1) maps it to E0, the one-bit code
        // plus 14 length bits that leastBits counts.
        QByteArray oneCode(16, '\0');
        oneCode[0] = 1;
        out += segment(0xC4, QByteArray(1, '\x00') + oneCode + '\x00');
        out += segment(0xC4, QByteArray(1, '\x10') + oneCode + '\xE0');
    }
    // Units of 8 * maxH by 8 * maxV pixels, rounded up: a width of 100 with maxH 2 gives (100 +
    // 15) / 16 = 7 across.
    const qint64 unitsAcross = (width + 8 * maxH - 1) / (8 * maxH);
    const qint64 unitsDown = (height + 8 * maxV - 1) / (8 * maxV);
    for (const Scan& scan : script) {
        // The header holds the component count, each component's id (index + 1) with table
        // selectors 0, then ss, se and ah with al packed into one byte.
        QByteArray header(1, char(scan.components.size()));
        for (const int c : scan.components)
            header.append(char(c + 1)).append('\0');
        header.append(char(scan.ss)).append(char(scan.se)).append(char((scan.ah << 4) | scan.al));
        out += segment(0xDA, header);
        // Arithmetic scans and Data::None get only their header, and the next scan header follows
        // at once.
        if (data == Data::None || arithmetic)
            continue;
        // One component's blocks cover its own pixels; several interleaved, whole units.
        qint64 blocks = 0;
        for (const int c : scan.components) {
            const auto [h, v] = sampling[c];
            // Take 100 x 100 with sampling (2, 2) and (1, 1). The first component alone has (200 +
            // 15) / 16 = 13 blocks each way, 169 in all. Interleaved, it has 7 * 2 = 14 each way,
            // 196.
            blocks += scan.components.size() > 1
                          ? unitsAcross * h * unitsDown * v
                          : ((qint64(width) * h + 8 * maxH - 1) / (8 * maxH)) *
                                ((qint64(height) * v + 8 * maxV - 1) / (8 * maxV));
        }
        // Zero bytes enough for those bits. The only code in each table is the all-zero one-bit
        // code, so the zeros read as that code repeated, with zero length bits after each AC code.
        out += QByteArray((leastBits(scan, blocks) + 7) / 8, '\0');
    }
    // No padding follows the last scan; the end marker closes the picture.
    return out + "\xFF\xD9";
}

QList<HostilePictures::Scan> HostilePictures::bandedScript(int components, int bands)
{
    // The first scan starts with no components and gathers each of them below, for the DC of all
    // at once.
    QList<Scan> script{{{}, 0, 0, 0, 0}};
    for (int c = 0; c < components; ++c) {
        script[0].components << c;
        // Bands split coefficients 1 to 63 evenly: with bands = 3 they are 1-21, 22-42 and 43-63.
        for (int b = 0; b < bands; ++b)
            script.append({{c}, 1 + 63 * b / bands, 63 * (b + 1) / bands, 0, 0});
    }
    return script;
}

QList<HostilePictures::Scan> HostilePictures::dcScript(int components, int refinements)
{
    // The first scan sends DC with al = refinements, holding back that many low bits.
    QList<Scan> script{{{}, 0, 0, 0, refinements}};
    for (int c = 0; c < components; ++c)
        script[0].components << c;
    // Each later scan sends one more bit: with refinements = 2, (ah, al) goes (2, 1) and then (1,
    // 0); with 0 the script has the first scan only.
    for (int al = refinements - 1; al >= 0; --al)
        script.append({script[0].components, 0, 0, al + 1, al});
    return script;
}
