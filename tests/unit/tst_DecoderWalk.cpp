#include "AddressSpaceBudget.h"
#include "DecoderWalk.h"
#include "HostilePictures.h"
#include "ImageHeader.h"
#include "JpegStream.h"
#include "PngStream.h"
#include "TestImages.h"
#include "TestMain.h"

#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <vector>

Q_DECLARE_METATYPE(QSize)

namespace {

QByteArray jpeg(int width, int height, std::vector<int> params)
{
    std::vector<uchar> out;
    cv::imencode(".jpg", TestImages::photo(width, height, 4), out, params);
    return QByteArray(reinterpret_cast<const char*>(out.data()), qsizetype(out.size()));
}

// A baseline frame header of width x height, three components.
QByteArray frameHeader(int width, int height)
{
    return QByteArray("\xFF\xC0\x00\x11\x08", 5) + char(height >> 8) + char(height & 0xFF) +
           char(width >> 8) + char(width & 0xFF) +
           QByteArray("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
}

QByteArray withTextChunks(const QList<QByteArray>& chunks)
{
    QByteArray out = TestImages::encode(TestImages::photo(40, 30, 2), ".png");
    for (const QByteArray& chunk : chunks)
        out.insert(33, chunk);
    return out;
}

// The chunks a PNG of 16 x 16 with text gets on top of the picture's.
QByteArray textChunksOf(const QByteArray& png)
{
    const QByteArray plain = TestImages::encode(TestImages::photo(16, 16, 3), ".png");
    return png.mid(33, png.size() - plain.size());
}

QByteArray bigEndian16(int value)
{
    return QByteArray(1, char((value >> 8) & 0xFF)) + char(value & 0xFF);
}

using Scan = HostilePictures::Scan;

// A JPEG as the walk sees it, headers and filler only: a frame of width x height whose
// components have the given sampling factors, then the scans, each followed by `dataPerScan`
// bytes of entropy-coded data.
QByteArray scripted(int width, int height, const QList<QPair<int, int>>& sampling, bool progressive,
                    const QList<Scan>& scans, qsizetype dataPerScan)
{
    QByteArray frame = QByteArray(1, char(8)) + bigEndian16(height) + bigEndian16(width);
    frame.append(char(sampling.size()));
    for (int i = 0; i < sampling.size(); ++i)
        frame.append(char(i + 1))
            .append(char((sampling[i].first << 4) | sampling[i].second))
            .append(char(0));
    QByteArray out = QByteArray("\xFF\xD8\xFF", 3) + char(progressive ? 0xC2 : 0xC0) +
                     bigEndian16(int(frame.size()) + 2) + frame;
    const QByteArray data(dataPerScan, '\x55');
    for (const Scan& scan : scans) {
        QByteArray header(1, char(scan.components.size()));
        for (const int c : scan.components)
            header.append(char(c + 1)).append(char(0));
        header.append(char(scan.ss)).append(char(scan.se)).append(char((scan.ah << 4) | scan.al));
        out += QByteArray("\xFF\xDA", 2) + bigEndian16(int(header.size()) + 2) + header + data;
    }
    return out + "\xFF\xD9";
}

// The script libjpeg writes a colour photo with: ten scans.
QList<Scan> standardScript()
{
    return {{{0, 1, 2}, 0, 0, 0, 1}, {{0}, 1, 5, 0, 2},  {{2}, 1, 63, 0, 1},
            {{1}, 1, 63, 0, 1},      {{0}, 6, 63, 0, 2}, {{0}, 1, 63, 2, 1},
            {{0, 1, 2}, 0, 0, 1, 0}, {{2}, 1, 63, 1, 0}, {{1}, 1, 63, 1, 0},
            {{0}, 1, 63, 1, 0}};
}

// Every bit of the DC and of the first `coefficients` AC coefficients of one component in a
// scan of its own, from bit 13 down.
QList<Scan> everyBitScript(int coefficients = 63)
{
    QList<Scan> script{{{0}, 0, 0, 0, 13}};
    for (int al = 12; al >= 0; --al)
        script.append({{0}, 0, 0, al + 1, al});
    for (int k = 1; k <= coefficients; ++k) {
        script.append({{0}, k, k, 0, 13});
        for (int al = 12; al >= 0; --al)
            script.append({{0}, k, k, al + 1, al});
    }
    return script;
}

// The picture with `total` bytes of comment segments before its end, where no scan is.
QByteArray withComments(const QByteArray& jpeg, qsizetype total)
{
    QByteArray comments;
    while (comments.size() < total) {
        const int length = int(std::min<qsizetype>(65533, total - comments.size()));
        comments += QByteArray("\xFF\xFE", 2) + bigEndian16(length + 2) + QByteArray(length, 'c');
    }
    return jpeg.chopped(2) + comments + "\xFF\xD9";
}

// The JPEG with a restart interval of `units` before its frame.
QByteArray withRestarts(const QByteArray& jpeg, int units)
{
    return jpeg.left(2) + QByteArray("\xFF\xDD\x00\x04", 4) + bigEndian16(units) + jpeg.mid(2);
}

// The JPEG's frame made arithmetic-coded: sequential (SOF9) or progressive (SOF10).
QByteArray arithmetic(QByteArray jpeg)
{
    jpeg[3] = jpeg[3] == '\xC2' ? '\xCA' : '\xC9';
    return jpeg;
}

const QList<QPair<int, int>> yuv420{{2, 2}, {1, 1}, {1, 1}};
const QList<QPair<int, int>> yuv444{{1, 1}, {1, 1}, {1, 1}};

} // namespace

class TestDecoderWalk : public QObject
{
    Q_OBJECT

private slots:
    void jpegWalk_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<int>("scans");
        QTest::addColumn<bool>("ended");
        QTest::addColumn<qint64>("coefficientBytes");
        const QByteArray baseline = jpeg(320, 240, {});
        const QByteArray thumb = jpeg(32, 24, {});
        const int segment = int(thumb.size()) + 8;
        QTest::newRow("baseline") << baseline << QSize(320, 240) << 1 << true << qint64(0);
        QTest::newRow("progressive")
            << jpeg(320, 240, {cv::IMWRITE_JPEG_PROGRESSIVE, 1}) << QSize(320, 240) << 10 << true
            << qint64(128 * (1200 + 2 * 300));
        QTest::newRow("restart markers") << jpeg(320, 240, {cv::IMWRITE_JPEG_RST_INTERVAL, 2})
                                         << QSize(320, 240) << 1 << true << qint64(0);
        QTest::newRow("fill bytes before markers")
            << QByteArray(baseline).insert(baseline.indexOf("\xFF\xDA"), "\xFF\xFF").chopped(2) +
                   "\xFF\xFF\xFF\xD9"
            << QSize(320, 240) << 1 << true << qint64(0);
        QTest::newRow("thumbnail frame inside a segment")
            << baseline.left(2) + "\xFF\xE1" + char(segment >> 8) + char(segment & 0xFF) +
                   QByteArray("Exif\0\0", 6) + thumb + baseline.mid(2)
            << QSize(320, 240) << 1 << true << qint64(0);
        QTest::newRow("frame behind a stuffed zero")
            << HostilePictures::frameBehindStuffedZero(60000, 17800, false) << QSize(60000, 17800)
            << 1 << true << qint64(0);
        QTest::newRow("scans repeated") << HostilePictures::progressiveWithScans(1000)
                                        << QSize(64, 48) << 1000 << true << qint64(128 * 72);
        QTest::newRow("scans after the end are not the decoder's")
            << HostilePictures::progressiveWithScans(10) + HostilePictures::progressiveWithScans(90)
            << QSize(64, 48) << 10 << true << qint64(128 * 72);
        QTest::newRow("cut in the scan")
            << baseline.left(baseline.size() / 2) << QSize(320, 240) << 1 << false << qint64(0);
        // A first scan that leaves out a component makes the decoder hold the whole frame.
        QTest::newRow("sequential, a component a scan")
            << scripted(320, 240, yuv420, false, {{{0}}, {{1}}, {{2}}}, 100) << QSize(320, 240) << 3
            << true << qint64(128 * (1200 + 2 * 300));
    }

    // Markers are found as the decoder finds them: inside entropy-coded data a stuffed zero, a
    // fill byte or a restart marker ends nothing, and a segment's content is skipped whole.
    void jpegWalk()
    {
        QFETCH(QByteArray, bytes);
        const JpegStream::Walk walk = JpegStream::walk(
            reinterpret_cast<const unsigned char*>(bytes.constData()), size_t(bytes.size()));
        QVERIFY(walk.jpeg);
        QTEST(QSize(walk.width, walk.height), "frame");
        QTEST(walk.scans, "scans");
        QTEST(walk.ended, "ended");
        QTEST(qint64(walk.coefficientBytes), "coefficientBytes");
    }

    void pngWalk_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("ancillaryChunks");
        QTest::addColumn<qint64>("ancillaryBytes");
        QTest::addColumn<bool>("ended");
        const QByteArray plain = TestImages::encode(TestImages::photo(16, 16, 3), ".png");
        // Keyword and its end, then (zTXt) the method, or (iTXt) four bytes of fields; and
        // what keeping a chunk costs besides.
        const qint64 kept = PngStream::chunkOverheadBytes;
        QTest::newRow("plain") << plain << 0 << qint64(0) << true;
        QTest::newRow("text") << HostilePictures::pngWithText("tEXt", 3, 1000) << 3
                              << 3 * (1008 + kept) << true;
        QTest::newRow("compressed text counted unpacked")
            << HostilePictures::pngWithText("zTXt", 2, 100000) << 2 << 2 * (100009 + kept) << true;
        QTest::newRow("compressed international text counted unpacked")
            << HostilePictures::pngWithText("iTXt", 2, 100000) << 2 << 2 * (100012 + kept) << true;
        QTest::newRow("unpacking stops past the bound")
            << HostilePictures::pngWithText("zTXt", 1000, 8 << 20) << 1000
            << qint64(PngStream::maxAncillaryBytes + 1) << true;
        QTest::newRow("one text unpacking to 64 MB, unpacked to the bound")
            << HostilePictures::pngWithText("zTXt", 1, 64 << 20) << 1
            << qint64(PngStream::maxAncillaryBytes + 1) << true;
        QTest::newRow("frames of an animation are not held")
            << HostilePictures::pngWithText("fdAT", 2000, 10000) << 0 << qint64(0) << true;
        QTest::newRow("an editor's private chunks are not held")
            << HostilePictures::pngWithChunks("prVt", 4, QByteArray(5 << 20, 'x')) << 0 << qint64(0)
            << true;
        QTest::newRow("cut short") << HostilePictures::pngWithText("tEXt", 3, 1000).chopped(40) << 3
                                   << 3 * (1008 + kept) << false;
    }

    // Every chunk up to the end chunk is walked; compressed text counts as much as it unpacks
    // to, which is what the decoder keeps.
    void pngWalk()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, ancillaryBytes);
        const PngStream::Walk walk = PngStream::walk(
            reinterpret_cast<const unsigned char*>(bytes.constData()), size_t(bytes.size()));
        QVERIFY(walk.png);
        QCOMPARE(QSize(int(walk.width), int(walk.height)), QSize(16, 16));
        QTEST(walk.ancillaryChunks, "ancillaryChunks");
        if (ancillaryBytes > PngStream::maxAncillaryBytes) {
            QVERIFY(walk.ancillaryBytes > PngStream::maxAncillaryBytes);
            QVERIFY(walk.ancillaryBytes < 2 * PngStream::maxAncillaryBytes);
        } else {
            QCOMPARE(walk.ancillaryBytes, ancillaryBytes);
        }
        QTEST(walk.ended, "ended");
    }

    void refusal_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("planned"); // invalid: the bytes' own header
        QTest::addColumn<QString>("refusal");
        const QByteArray baseline = jpeg(320, 240, {});
        const QString none;
        QTest::newRow("baseline") << baseline << QSize() << none;
        QTest::newRow("progressive")
            << jpeg(1600, 1200, {cv::IMWRITE_JPEG_PROGRESSIVE, 1}) << QSize() << none;
        QTest::newRow("restart markers")
            << jpeg(320, 240, {cv::IMWRITE_JPEG_RST_INTERVAL, 2}) << QSize() << none;
        QTest::newRow("PNG") << TestImages::encode(TestImages::photo(1600, 1200, 2), ".png")
                             << QSize() << none;
        QTest::newRow("PNG with the text of a photo")
            << withTextChunks({textChunksOf(HostilePictures::pngWithText("tEXt", 4, 200)),
                               textChunksOf(HostilePictures::pngWithText("iTXt", 1, 60000)),
                               textChunksOf(HostilePictures::pngWithText("zTXt", 2, 4000))})
            << QSize() << none;
        QTest::newRow("a valid script of 66 scans")
            << TestImages::progressiveJpeg(TestImages::photo(320, 240, 5), 66) << QSize() << none;
        QTest::newRow("a first scan sent again")
            << HostilePictures::progressiveWithScans(11) << QSize()
            << "its scans do not follow a progression (11 scans)";
        QTest::newRow("ten thousand scans")
            << HostilePictures::progressiveWithScans(10000) << QSize()
            << "its scans do not follow a progression (10000 scans)";
        QTest::newRow("progressive frame claiming more blocks than its data codes")
            << HostilePictures::frameClaiming(20000, 12000, true) << QSize()
            << "its scans hold 0.0 MB of data, less than its 5.6 million blocks take at least "
               "(0.7 MB)";
        QTest::newRow("progressive frame claiming more than any picture needs")
            << HostilePictures::frameClaiming(40000, 30000, true) << QSize()
            << "its decoder would hold 3433.2 MB of coefficients, more than 2048.0 MB";
        QTest::newRow("frame not the one a reader found")
            << HostilePictures::frameBehindStuffedZero(60000, 17800, false) << QSize(1, 1)
            << "its first frame (60000x17800) is not the one its header gave (1x1)";
        QTest::newRow("later frame larger")
            << baseline.chopped(2) + frameHeader(640, 480) + "\xFF\xD9" << QSize()
            << "a later frame is larger than its first";
        QTest::newRow("1100 text chunks")
            << HostilePictures::pngWithText("tEXt", 1100, 40) << QSize() << none;
        QTest::newRow("an editor's private chunk of 20 MB")
            << HostilePictures::pngWithChunks("prVt", 1, QByteArray(20 << 20, 'x')) << QSize()
            << none;
        QTest::newRow("metadata of 20 MB")
            << HostilePictures::pngWithChunks("iTXt", 1,
                                              QByteArray("XML:com.adobe.xmp\0\0\0\0\0", 22) +
                                                  QByteArray(20 << 20, ' '))
            << QSize() << none;
        const QString tooMuchText = "ancillary chunks of more than 25165824 bytes";
        QTest::newRow("compressed text")
            << HostilePictures::pngWithText("zTXt", 100, 1 << 20) << QSize() << tooMuchText;
        QTest::newRow("compressed international text")
            << HostilePictures::pngWithText("iTXt", 100, 1 << 20) << QSize() << tooMuchText;
        QTest::newRow("metadata of 30 MB, not compressed")
            << HostilePictures::pngWithChunks("iTXt", 1,
                                              QByteArray("XML:com.adobe.xmp\0\0\0\0\0", 22) +
                                                  QByteArray(30 << 20, ' '))
            << QSize() << tooMuchText;
        QTest::newRow("header chunk not the one read")
            << HostilePictures::pngWithText("tEXt", 1, 4) << QSize(4200, 4200)
            << "its header chunk (16x16) is not the one read before (4200x4200)";
        QTest::newRow("other kinds are not walked")
            << TestImages::encode(TestImages::photo(64, 48, 2), ".webp") << QSize(1, 1) << none;
    }

    // Real pictures go to their decoder, and decode; what would make it take more than any
    // picture needs, or is not the picture its header was checked as, does not.
    void refusal()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, planned);
        QFETCH(QString, refusal);
        ImageHeader header = DecoderWalk::headerOf(bytes);
        if (planned.isValid())
            header.size = planned;
        const QString refused = DecoderWalk::refusal(bytes, header);
        QVERIFY2(refusal.isEmpty() ? refused.isEmpty() : refused.startsWith(refusal),
                 qPrintable(refused));
        if (refusal.isEmpty() && !planned.isValid()) {
            AddressSpaceBudget budget(qint64(768) << 20);
            QVERIFY(budget.isSet());
            const cv::Mat decoded = cv::imdecode(
                cv::Mat(1, int(bytes.size()), CV_8U, const_cast<char*>(bytes.constData())),
                cv::IMREAD_COLOR);
            QCOMPARE(QSize(decoded.cols, decoded.rows), header.size);
        }
    }

    void costBounds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("refusal");
        const QString none;
        QTest::newRow("panorama of 14000 x 8000 in 18 MB")
            << scripted(14000, 8000, yuv420, true, standardScript(), 1800000) << none;
        // A smooth sky, or a better coder, needs little data for as many coefficients.
        QTest::newRow("the same frame in 600 KB")
            << scripted(14000, 8000, yuv420, true, standardScript(), 60000) << none;
        QTest::newRow("16 megapixels in 10 scans")
            << scripted(4608, 3456, yuv420, true, standardScript(), 200000) << none;
        QTest::newRow("16 megapixels in 61 scans")
            << scripted(4608, 3456, yuv420, true, HostilePictures::bandedScript(3, 20), 50000)
            << none;
        QTest::newRow("100 megapixels of three full components in 1 MB")
            << scripted(10000, 10000, yuv444, true, standardScript(), 100000) << none;
        QTest::newRow("the same in 40 MB")
            << scripted(10000, 10000, yuv444, true, standardScript(), 4000000) << none;
        // Held whole beyond what a decode may hold beside others: it runs alone.
        QTest::newRow("panorama of 30000 x 4000 at 4:4:4 in 4.7 MB")
            << scripted(30000, 4000, yuv444, true, standardScript(), 470000) << none;
        QTest::newRow("144 megapixels at 4:4:4 in 14 MB")
            << scripted(12000, 12000, yuv444, true, standardScript(), 1400000) << none;
        // Bits of the DC alone are had for nothing: a one-bit code for each block's difference,
        // or a bit a block in each refinement of it.
        QTest::newRow("the same in 14 MB of DC alone")
            << scripted(12000, 12000, yuv444, true, {{{0, 1, 2}}}, 14000000)
            << "its decoder would hold 824.0 MB of coefficients, more than 640.0 MB, for 0.0 MB "
               "of AC coefficients' data, less than its 6.8 million blocks take in a real picture "
               "(0.4 MB)";
        QTest::newRow("an arithmetic-coded frame of the same, whatever its data")
            << arithmetic(scripted(12000, 12000, yuv444, true, standardScript(), 1400000))
            << "its arithmetic-coded frame would hold 824.0 MB of coefficients, more than the "
               "640.0 MB held beside other decodes";
        // Its decoder would fill in the blocks its data cannot code, whatever they cost.
        QTest::newRow("the same panorama in a few kilobytes")
            << scripted(30000, 4000, yuv444, true, standardScript(), 300)
            << "its scans hold 0.0 MB of data, less than its 5.6 million blocks take at least "
               "(0.7 MB)";
        QTest::newRow("100 megapixels at 4:2:0 in a few hundred bytes")
            << scripted(10000, 10000, yuv420, true, standardScript(), 20)
            << "its scans hold 0.0 MB of data, less than its 2.3 million blocks take at least "
               "(0.3 MB)";
        QTest::newRow("a restart every unit, its markers left out")
            << withRestarts(scripted(2000, 2000, yuv420, true, standardScript(), 2000), 1)
            << "its scans hold 0.0 MB of data, less than its 0.1 million blocks take at least "
               "(0.7 MB)";
        QTest::newRow("a restart every unit, its markers there")
            << withRestarts(scripted(2000, 2000, yuv420, true, standardScript(), 100000), 1)
            << none;
        // A flat picture's blocks code in next to nothing, but cost what its pixels cost.
        QTest::newRow("100 megapixels at 4:4:4 in 64 scans, 0.6 MB")
            << scripted(10000, 10000, yuv444, true, HostilePictures::bandedScript(3, 21), 9500)
            << "its decoder would cost 145 million passes over blocks (64 scans, 572.2 MB held), "
               "more than its 0.6 MB of data back (94 million)";
        QTest::newRow("100 megapixels at 4:4:4 in 10 scans, 1.2 MB")
            << scripted(10000, 10000, yuv444, true, standardScript(), 117000) << none;
        QTest::newRow("the same, arithmetic-coded in 10 KB")
            << arithmetic(scripted(10000, 10000, yuv444, true, standardScript(), 1000))
            << "its decoder would cost 97 million passes over blocks (10 scans, 572.2 MB held), "
               "more than its 0.0 MB of data back (80 million)";
        // An arithmetic decoder walks a block's band up to the last coefficient it holds: one
        // late coefficient a block costs a sign bit, and a walk of 63.
        QTest::newRow("arithmetic-coded, a coefficient at the end of each block's band")
            << arithmetic(scripted(10000, 10000, yuv444, false, {{{0, 1, 2}, 0, 63}}, 900000))
            << "its decoder would cost 152 million passes over blocks (1 scans, 0.0 MB held), "
               "more than its 0.9 MB of data back (101 million)";
        QTest::newRow("sequential arithmetic-coded photo of 24 megapixels")
            << arithmetic(scripted(6000, 4000, yuv420, false, {{{0, 1, 2}, 0, 63}}, 6000000))
            << none;
        QTest::newRow("more than any picture needs, whatever its data")
            << scripted(20000, 20000, yuv444, true, {{{0, 1, 2}}}, 14000000)
            << "its decoder would hold 2288.8 MB of coefficients, more than 2048.0 MB";
        QTest::newRow("more components than a picture has")
            << scripted(2000, 2000, {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}}, true,
                        {{{0, 1, 2}}, {{3, 4}}}, 100)
            << "its decoder would hold 38.1 MB of coefficients, more than 31.0 MB";
        // A valid script of many scans costs a few times an ordinary one; sending every bit in
        // a scan of its own costs sixty times, whatever data comes with it.
        QTest::newRow("50 megapixels at 4:4:4 in 67 scans, 0.3 MB")
            << scripted(8660, 5774, yuv444, true, HostilePictures::bandedScript(3, 22), 4500)
            << none;
        QTest::newRow("100 megapixels of grey in 64 scans, 6.4 MB")
            << scripted(10000, 10000, {{1, 1}}, true, HostilePictures::bandedScript(1, 63), 100000)
            << none;
        // Every bit of the DC and the first 16 coefficients in a scan of its own: seventeen
        // times an ordinary script, whatever data comes with it.
        QTest::newRow("a sixth of the coefficients' bits in scans of their own, 14 MB")
            << scripted(8192, 8192, {{1, 1}}, true, everyBitScript(16), 60000)
            << "its scans would pass over 264 million blocks (238 scans), more than 93 million";
        QTest::newRow("every bit in a scan of its own, no data")
            << scripted(4096, 4096, {{1, 1}}, true, everyBitScript(), 0)
            << "its scans would pass over 248 million blocks (896 scans)";
        QTest::newRow("every bit in a scan of its own, 6.5 MB of comments")
            << withComments(scripted(2048, 4096, {{1, 1}}, true, everyBitScript(), 0), 6500000)
            << "its scans would pass over 124 million blocks (896 scans)";
        QTest::newRow("every bit in a scan of its own, with data for it")
            << scripted(4096, 4096, {{1, 1}}, true, everyBitScript(), 14000)
            << "its scans would pass over 248 million blocks (896 scans)";
        QTest::newRow("baseline of 10000 x 10000 in a few bytes")
            << scripted(10000, 10000, yuv420, false, {{{0, 1, 2}}}, 100) << none;
        QTest::newRow("baseline of 60000 x 60000 in a few bytes")
            << scripted(60000, 60000, yuv420, false, {{{0, 1, 2}}}, 100)
            << "its scans hold 0.0 MB of data, less than its 84.4 million blocks take at least "
               "(20.1 MB)";
        QTest::newRow("a refinement of bits never sent")
            << scripted(640, 480, yuv420, true, {{{0, 1, 2}, 0, 0, 1, 0}}, 100)
            << "its scans do not follow a progression (1 scans)";
        QTest::newRow("coefficients before their DC")
            << scripted(640, 480, yuv420, true, {{{0}, 1, 63, 0, 0}}, 100)
            << "its scans do not follow a progression (1 scans)";
    }

    // What a JPEG's decoder would hold and do is bounded from its headers: what it holds by what
    // the picture's pixels need, whatever its data, and beyond what runs beside other decodes
    // by its data too; its passes by what an ordinary script makes over its blocks.
    void costBounds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, refusal);
        const QString refused = DecoderWalk::refusal(bytes, DecoderWalk::headerOf(bytes));
        QVERIFY2(refusal.isEmpty() ? refused.isEmpty() : refused.startsWith(refusal),
                 qPrintable(refused));
    }
};

TESSARO_TEST_MAIN(TestDecoderWalk)
#include "tst_DecoderWalk.moc"
