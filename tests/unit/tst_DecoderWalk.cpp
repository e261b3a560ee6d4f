#include "AddressSpaceBudget.h"
#include "DecoderWalk.h"
#include "HostilePictures.h"
#include "ImageHeader.h"
#include "JpegStream.h"
#include "PngStream.h"
#include "TestImages.h"
#include "TestMain.h"

#include <opencv2/imgcodecs.hpp>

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
        const QByteArray baseline = jpeg(320, 240, {});
        const QByteArray thumb = jpeg(32, 24, {});
        const int segment = int(thumb.size()) + 8;
        QTest::newRow("baseline") << baseline << QSize(320, 240) << 1 << true;
        QTest::newRow("progressive")
            << jpeg(320, 240, {cv::IMWRITE_JPEG_PROGRESSIVE, 1}) << QSize(320, 240) << 10 << true;
        QTest::newRow("restart markers")
            << jpeg(320, 240, {cv::IMWRITE_JPEG_RST_INTERVAL, 2}) << QSize(320, 240) << 1 << true;
        QTest::newRow("fill bytes before markers")
            << QByteArray(baseline).insert(baseline.indexOf("\xFF\xDA"), "\xFF\xFF").chopped(2) +
                   "\xFF\xFF\xFF\xD9"
            << QSize(320, 240) << 1 << true;
        QTest::newRow("thumbnail frame inside a segment")
            << baseline.left(2) + "\xFF\xE1" + char(segment >> 8) + char(segment & 0xFF) +
                   QByteArray("Exif\0\0", 6) + thumb + baseline.mid(2)
            << QSize(320, 240) << 1 << true;
        QTest::newRow("frame behind a stuffed zero")
            << HostilePictures::frameBehindStuffedZero(60000, 17800, false) << QSize(60000, 17800)
            << 1 << true;
        QTest::newRow("scans repeated")
            << HostilePictures::progressiveWithScans(1000) << QSize(64, 48) << 1000 << true;
        QTest::newRow("scans after the end are not the decoder's")
            << HostilePictures::progressiveWithScans(10) + HostilePictures::progressiveWithScans(90)
            << QSize(64, 48) << 10 << true;
        QTest::newRow("cut in the scan")
            << baseline.left(baseline.size() / 2) << QSize(320, 240) << 1 << false;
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
    }

    void pngWalk_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("ancillaryChunks");
        QTest::addColumn<qint64>("ancillaryBytes");
        QTest::addColumn<bool>("ended");
        const QByteArray plain = TestImages::encode(TestImages::photo(16, 16, 3), ".png");
        // Keyword and its end, then (zTXt) the method, or (iTXt) four bytes of fields.
        QTest::newRow("plain") << plain << 0 << qint64(0) << true;
        QTest::newRow("text") << HostilePictures::pngWithText("tEXt", 3, 1000) << 3
                              << qint64(3 * 1008) << true;
        QTest::newRow("compressed text counted unpacked")
            << HostilePictures::pngWithText("zTXt", 2, 100000) << 2 << qint64(2 * 100009) << true;
        QTest::newRow("compressed international text counted unpacked")
            << HostilePictures::pngWithText("iTXt", 2, 100000) << 2 << qint64(2 * 100012) << true;
        QTest::newRow("unpacking stops past the bound")
            << HostilePictures::pngWithText("zTXt", 1000, 8 << 20) << 1000
            << qint64(PngStream::maxAncillaryBytes + 1) << true;
        QTest::newRow("frames of an animation are not held")
            << HostilePictures::pngWithText("fdAT", 2000, 10000) << 0 << qint64(0) << true;
        QTest::newRow("cut short") << HostilePictures::pngWithText("tEXt", 3, 1000).chopped(40) << 3
                                   << qint64(3 * 1008) << false;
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
        QTest::newRow("scans at the bound")
            << HostilePictures::progressiveWithScans(JpegStream::maxScans) << QSize() << none;
        QTest::newRow("scans past the bound")
            << HostilePictures::progressiveWithScans(JpegStream::maxScans + 1) << QSize()
            << "65 scans, more than 64";
        QTest::newRow("ten thousand scans") << HostilePictures::progressiveWithScans(10000)
                                            << QSize() << "10000 scans, more than 64";
        QTest::newRow("frame not the one a reader found")
            << HostilePictures::frameBehindStuffedZero(60000, 17800, false) << QSize(1, 1)
            << "its first frame (60000x17800) is not the one its header gave (1x1)";
        QTest::newRow("later frame larger")
            << baseline.chopped(2) + frameHeader(640, 480) + "\xFF\xD9" << QSize()
            << "a later frame is larger than its first";
        QTest::newRow("ancillary chunks at the bound")
            << HostilePictures::pngWithText("tEXt", PngStream::maxAncillaryChunks, 4) << QSize()
            << none;
        QTest::newRow("ancillary chunks past the bound")
            << HostilePictures::pngWithText("tEXt", PngStream::maxAncillaryChunks + 1, 4) << QSize()
            << "1025 ancillary chunks, more than 1024";
        const QString tooMuchText = "ancillary chunks of more than 16777216 bytes";
        QTest::newRow("compressed text")
            << HostilePictures::pngWithText("zTXt", 100, 1 << 20) << QSize() << tooMuchText;
        QTest::newRow("compressed international text")
            << HostilePictures::pngWithText("iTXt", 100, 1 << 20) << QSize() << tooMuchText;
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
        QCOMPARE(DecoderWalk::refusal(bytes, header), refusal);
        if (refusal.isEmpty() && !planned.isValid()) {
            AddressSpaceBudget budget(qint64(768) << 20);
            QVERIFY(budget.isSet());
            const cv::Mat decoded = cv::imdecode(
                cv::Mat(1, int(bytes.size()), CV_8U, const_cast<char*>(bytes.constData())),
                cv::IMREAD_COLOR);
            QCOMPARE(QSize(decoded.cols, decoded.rows), header.size);
        }
    }
};

TESSARO_TEST_MAIN(TestDecoderWalk)
#include "tst_DecoderWalk.moc"
