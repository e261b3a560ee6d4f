#include "AddressSpaceBudget.h"
#include "HostilePictures.h"
#include "ImageCacheManager.h"
#include "ImageData.h"
#include "ImageHelpers.h"
#include "ImageLoadTask.h"
#include "ImagingLog.h"
#include "InflatedBytes.h"
#include "JpegDecodeScales.h"
#include "LogCapture.h"
#include "PictureRoads.h"
#include "PreviewPicture.h"
#include "ProcessReads.h"
#include "StallingDisk.h"
#include "TConstants.h"
#include "TImageRead.h"
#include "TLogger.h"
#include "TempTree.h"
#include "TestImages.h"
#include "TestMain.h"
#include "ThumbnailPicture.h"

#include "ContainerHead.h"
#include "DecoderMemory.h"
#include "ImageCodecs.h"
#include "ImageFeatures.h"
#include "ImageFile.h"
#include "ImageFileStream.h"
#include "ImageHeader.h"
#include "JpegStream.h"
#include "MemoryImageReader.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QScopeGuard>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>

Q_DECLARE_METATYPE(QSize)
Q_DECLARE_METATYPE(TImageRead::Use)

namespace {

// A PPM header that claims the given size; the pixel data is missing.
QByteArray ppmHeader(int width, int height)
{
    return QStringLiteral("P6\n%1 %2\n255\n").arg(width).arg(height).toLatin1() +
           QByteArray(64, 'x');
}

// A Radiance header claiming the given size, with a little pixel data after it.
QByteArray radianceHeader(int width, int height)
{
    return QStringLiteral("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y %1 +X %2\n")
               .arg(height)
               .arg(width)
               .toLatin1() +
           QByteArray(1024, '\x02');
}

// The start of a JPEG: a frame header of the given kind (0xC0 baseline, 0xC2 progressive).
QByteArray jpegHeader(quint8 frame, int width, int height)
{
    QByteArray bytes("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20);
    const char sof[] = {
        '\xFF',           char(frame),        0, 17, 8, char(height >> 8), char(height & 0xFF),
        char(width >> 8), char(width & 0xFF), 3};
    bytes.append(sof, sizeof sof);
    bytes.append(QByteArray(9, '\x11'));
    return bytes + QByteArray("\xFF\xD9", 2);
}

QByteArray pngHeader(quint32 width, quint32 height)
{
    QByteArray bytes("\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR", 16);
    for (const quint32 v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.append(char((v >> shift) & 0xFF));
    return bytes + QByteArray("\x08\x02\x00\x00\x00", 5) + QByteArray(64, '\0');
}

// A big-endian TIFF header whose first directory gives the sizes as LONG values.
QByteArray bigEndianTiff(quint32 width, quint32 height)
{
    QByteArray bytes("MM\x00\x2A\x00\x00\x00\x08\x00\x02", 10);
    for (const auto& [tag, value] : {std::pair{256u, width}, std::pair{257u, height}}) {
        bytes.append(char(tag >> 8)).append(char(tag & 0xFF)).append("\x00\x04", 2);
        bytes.append("\x00\x00\x00\x01", 4);
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.append(char((value >> shift) & 0xFF));
    }
    return bytes + QByteArray(4, '\0');
}

// A camera RAW file of a real camera's size holding a JPEG preview of 640 x 480; its Bayer data
// is a hole in a sparse file, so it costs no disk.
QString writeDng(TempTree& tree, const QString& name, int rawWidth, int rawHeight, int seed)
{
    const QByteArray preview = TestImages::encode(TestImages::photo(640, 480, seed), ".jpg");
    const QByteArray head = TestImages::dngHead(preview, 640, 480, rawWidth, rawHeight);
    const QString path = tree.file(name, head);
    QFile(path).resize(TestImages::dngBytes(head, rawWidth, rawHeight));
    return path;
}

// The JPEG with `inserted` put right before its frame header.
QByteArray beforeFrame(const QByteArray& jpeg, const QByteArray& inserted)
{
    return QByteArray(jpeg).insert(jpeg.indexOf("\xFF\xC0"), inserted);
}

// A photo of width x height made of flat 8 x 8 blocks, as JPEG: a large picture in a few MB.
QByteArray largeFlatJpeg(int width, int height)
{
    cv::Mat picture;
    cv::resize(TestImages::photo(width / 8, height / 8, 9), picture, cv::Size(width, height), 0, 0,
               cv::INTER_NEAREST);
    return TestImages::encode(picture, ".jpg");
}

// The size the roads bring a picture down to: 1024 on its longer side.
cv::Size limited(const cv::Size& size)
{
    const int longer = std::max(size.width, size.height);
    if (longer <= TImageRead::imageSizeLimit)
        return size;
    return {std::max(1, int(qint64(size.width) * TImageRead::imageSizeLimit / longer)),
            std::max(1, int(qint64(size.height) * TImageRead::imageSizeLimit / longer))};
}

// How far a decoded picture is from `source` brought to its size: the mean difference of a
// channel.
double meanDifference(const cv::Mat& decoded, const cv::Mat& source)
{
    if (decoded.empty())
        return 255;
    cv::Mat expected;
    cv::resize(source, expected, decoded.size(), 0, 0, cv::INTER_AREA);
    return cv::norm(decoded, expected, cv::NORM_L1) / double(decoded.total() * 3);
}

QByteArray webp(const cv::Mat& image, int quality)
{
    std::vector<uchar> out;
    cv::imencode(".webp", image, out, {cv::IMWRITE_WEBP_QUALITY, quality});
    return QByteArray(reinterpret_cast<const char*>(out.data()), qsizetype(out.size()));
}

} // namespace

class TestImageRead : public QObject
{
    Q_OBJECT
private:
    TImageRead* reader = TImageRead::instance();
    TempTree tree;

private slots:
    void initTestCase() { setImagingLogWriter(&splog_d); }

    void sizeTable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("matrix");

        QTest::newRow("landscape jpeg") << "a.jpg"
                                        << ".jpg" << QSize(4000, 3000) << QSize(1024, 768);
        QTest::newRow("portrait jpeg") << "b.jpg"
                                       << ".jpg" << QSize(3000, 4000) << QSize(768, 1024);
        QTest::newRow("small png kept") << "c.png"
                                        << ".png" << QSize(500, 400) << QSize(500, 400);
        QTest::newRow("one pixel high") << "d.png"
                                        << ".png" << QSize(1025, 1) << QSize(1024, 1);
        QTest::newRow("non-ascii path") << "фото_写真.jpg"
                                        << ".jpg" << QSize(1600, 1200) << QSize(1024, 768);
        // Each format the decoder takes is sized from its own header first.
        QTest::newRow("bmp") << "e.bmp"
                             << ".bmp" << QSize(1600, 1200) << QSize(1024, 768);
        QTest::newRow("ppm") << "f.ppm"
                             << ".ppm" << QSize(1200, 1600) << QSize(768, 1024);
        QTest::newRow("tiff") << "g.tif"
                              << ".tif" << QSize(1600, 1200) << QSize(1024, 768);
        QTest::newRow("webp") << "h.webp"
                              << ".webp" << QSize(1600, 1200) << QSize(1024, 768);
        QTest::newRow("radiance") << "i.hdr"
                                  << ".hdr" << QSize(1600, 1200) << QSize(1024, 768);
        QTest::newRow("jpeg 2000 named jpg") << "j.jpg"
                                             << ".jp2" << QSize(1600, 1200) << QSize(1024, 768);
        QTest::newRow("jpeg with stray bytes before a marker")
            << "l.jpg"
            << "stray" << QSize(1600, 1200) << QSize(1024, 768);
        QTest::newRow("progressive jpeg") << "k.jpg"
                                          << "progressive" << QSize(1600, 1200) << QSize(1024, 768);
    }

    // Every decoded image fits 1024 on its longer side and reports the size of the file's
    // picture; all of these decode on the first (in-memory) path.
    void sizeTable()
    {
        QFETCH(QString, name);
        QFETCH(QString, encoding);
        QFETCH(QSize, picture);
        QFETCH(QSize, matrix);
        const cv::Mat image = TestImages::photo(picture.width(), picture.height(), 1);
        QByteArray bytes;
        if (encoding == "progressive") {
            std::vector<uchar> out;
            cv::imencode(".jpg", image, out, {cv::IMWRITE_JPEG_PROGRESSIVE, 1});
            bytes = QByteArray(reinterpret_cast<const char*>(out.data()), qsizetype(out.size()));
        } else if (encoding == "stray") {
            const QByteArray jpeg = TestImages::encode(image, ".jpg");
            bytes = jpeg.left(20) + "\x13\x17\x2A" + jpeg.mid(20); // after the JFIF segment
        } else {
            bytes = TestImages::encode(image, encoding.toLatin1().constData());
        }
        QVERIFY(!bytes.isEmpty());
        const QString path = tree.file(name, bytes);
        LogCapture log;
        int w = 0;
        int h = 0;
        const cv::Mat m = reader->readMat(path, w, h);
        QCOMPARE(QSize(m.cols, m.rows), matrix);
        QCOMPARE(m.type(), CV_8UC3);
        QCOMPARE(QSize(w, h), picture);
        QVERIFY(!log.contains("Full read success"));
        QVERIFY(!log.contains("QImageReader size"));

        const QImage qimage = reader->readQImage(path);
        QCOMPARE(qimage.size(), matrix);
    }

    void unreadableFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("firstPathLine");

        QTest::newRow("empty") << "x.jpg" << QByteArray() << "File too large or empty";
        QTest::newRow("text as png")
            << "t.png" << QByteArray("not a picture at all") << "Image size unknown, skip. File";
        QTest::newRow("truncated jpeg")
            << "cut.jpg" << TestImages::encode(TestImages::photo(64, 64, 2), ".jpg").left(20)
            << "Image size unknown, skip. File";
        QTest::newRow("jpeg without its pixels")
            << "bare.jpg" << jpegHeader(0xC0, 64, 64).left(32) + QByteArray("\xFF\xD9", 2)
            << "imdecode returned empty";
        const QByteArray png = TestImages::encode(TestImages::photo(64, 64, 2), ".png");
        QTest::newRow("png cut in its rows")
            << "cut.png" << png.left(png.indexOf("IDAT") + 200)
            << "PNG not decoded (the data ends before the picture does)";
    }

    // A broken file ends in an empty result after every path was tried, never an exception.
    void unreadableFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, firstPathLine);
        const QString path = tree.file(name, content);
        LogCapture log;
        int w = -1;
        int h = -1;
        QVERIFY(reader->readMat(path, w, h).empty());
        QVERIFY(log.contains("[TImageRead]: " + firstPathLine + ": " + path));
        QVERIFY(log.contains("[TReadImage]: QImageReader failed. File: " + path) ||
                log.contains("[TReadImage]: Image size unknown, skip. File: " + path) ||
                log.contains("[TReadImage]: " + firstPathLine + ": " + path));
        QCOMPARE(w, 0);
        QCOMPARE(h, 0);
        QVERIFY(reader->readQImage(path).isNull());
        QVERIFY(reader->readQImage(tree.path("missing.jpg")).isNull());
    }

    // A JPEG is cut off when its bytes end before its end-of-image marker; an end marker inside
    // a segment (an embedded thumbnail's) does not count, and whatever follows the end is not
    // looked at.
    void jpegCutOff_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("cutOff");
        const cv::Mat photo = TestImages::photo(320, 240, 3);
        const auto encoded = [&photo](std::vector<int> params) {
            std::vector<uchar> out;
            cv::imencode(".jpg", photo, out, params);
            return QByteArray(reinterpret_cast<const char*>(out.data()), qsizetype(out.size()));
        };
        const QByteArray whole = encoded({});
        const QByteArray progressive = encoded({cv::IMWRITE_JPEG_PROGRESSIVE, 1});
        const QByteArray restarts = encoded({cv::IMWRITE_JPEG_RST_INTERVAL, 4});
        const QByteArray thumb = TestImages::encode(TestImages::photo(32, 24, 4), ".jpg");
        const int segment = int(thumb.size()) + 8;
        const QByteArray withThumbnail = whole.left(2) + "\xFF\xE1" + char(segment >> 8) +
                                         char(segment & 0xFF) + QByteArray("Exif\0\0", 6) + thumb +
                                         whole.mid(2);
        QTest::newRow("whole") << whole << false;
        QTest::newRow("cut in the scan") << whole.left(whole.size() * 2 / 3) << true;
        QTest::newRow("end marker missing") << whole.chopped(2) << true;
        QTest::newRow("cut in a segment") << whole.left(40) << true;
        QTest::newRow("start only") << whole.left(4) << true;
        QTest::newRow("data after the end") << whole + "\xFF\xD8\xFF\xE0 video" << false;
        QTest::newRow("fill bytes before the end")
            << whole.chopped(2) + "\xFF\xFF\xFF\xD9" << false;
        QTest::newRow("progressive") << progressive << false;
        QTest::newRow("progressive, cut") << progressive.chopped(progressive.size() / 4) << true;
        QTest::newRow("restart markers") << restarts << false;
        QTest::newRow("restart markers, cut") << restarts.chopped(restarts.size() / 4) << true;
        QTest::newRow("thumbnail in a segment") << withThumbnail << false;
        QTest::newRow("thumbnail in a segment, cut") << withThumbnail.chopped(500) << true;
        QTest::newRow("no JPEG") << TestImages::encode(photo, ".png").chopped(500) << false;
        QTest::newRow("empty") << QByteArray() << false;
    }

    void jpegCutOff()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, cutOff);
        QCOMPARE(JpegStream::cutOff(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                    size_t(bytes.size())),
                 cutOff);
        if (!cutOff && bytes.startsWith("\xFF\xD8")) {
            cv::Mat decoded = cv::imdecode(
                cv::Mat(1, int(bytes.size()), CV_8U, const_cast<char*>(bytes.constData())),
                cv::IMREAD_COLOR);
            QVERIFY(!decoded.empty()); // the whole ones are real pictures
        }
    }

    // A cut-off picture is shown as far as it goes and logged; it is not compared, since its
    // missing part decodes grey.
    void cutOffJpegIsNotCompared()
    {
        const QByteArray whole = TestImages::encode(TestImages::photo(320, 240, 5), ".jpg");
        const QString path = tree.file("cut-off.jpg", whole.chopped(2000));
        LogCapture log;
        int w = 0;
        int h = 0;
        QVERIFY(!reader->readMat(path, w, h).empty());
        QVERIFY(log.contains("[TImageRead]: Premature end of JPEG file, the picture is cut off: " +
                             path));
        QVERIFY(reader->readComparable(path, w, h).empty());
        const QString intact = tree.file("intact.jpg", whole);
        QVERIFY(!reader->readComparable(intact, w, h).empty());
    }

    // OpenCV cannot read GIF: Qt's reader does, and the result is blue-green-red like the rest.
    void gifThroughQt()
    {
        const QString path = tree.file("red.gif", TestImages::redGif());
        LogCapture log;
        int w = 0;
        int h = 0;
        const cv::Mat m = reader->readMat(path, w, h);
        QCOMPARE(QSize(m.cols, m.rows), QSize(1, 1));
        QCOMPARE(m.at<cv::Vec3b>(0, 0), cv::Vec3b(0, 0, 255));
        QCOMPARE(QSize(w, h), QSize(1, 1));
        QVERIFY(log.contains("QImageReader size. File: " + path));
    }

    // Qt's drawing decoder unpacks compressed data whole, without a bound, before it gives a
    // size, and reads a drawing's own pictures through Qt's reader unbounded too: a file of a
    // megabyte could take gigabytes. Such files are not decoded, whichever way they are read;
    // plain drawings still are. The memory the test may take is bounded: a decoder that
    // unpacked the bomb would fail here, not fill the machine. (Bombs that fit in the head a
    // file is recognised by: Qt's reader sizes those whole.)
    void drawingsThatUnpackWithoutBoundAreNotDecoded_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("decoded");
        const QByteArray open = "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"8\" "
                                "height=\"8\">";
        const QByteArray square = "<rect width=\"8\" height=\"8\" fill=\"red\"/>";
        const QByteArray embedded =
            "data:image/svg+xml;base64," + TestImages::svgzBomb(32 << 20).toBase64();
        QTest::newRow("drawing") << "plain.svg" << open + square + "</svg>" << true;
        QTest::newRow("drawing that names an image in its text")
            << "named.svg" << open + "<title>image of a square</title>" + square + "</svg>" << true;
        QTest::newRow("compressed drawing")
            << "small.svgz" << TestImages::svgzBomb(32 << 20) << false;
        QTest::newRow("compressed drawing of a gigabyte, named otherwise")
            << "giga.png" << TestImages::svgzBomb(qint64(1) << 30) << false;
        QTest::newRow("drawing with a compressed drawing inside")
            << "inside.svg"
            << open + square + "<image width=\"8\" height=\"8\" xlink:href=\"" + embedded +
                   "\"/></svg>"
            << false;
        QTest::newRow("drawing with a prefixed picture element")
            << "prefixed.svg"
            << open + square +
                   "<svg:image xmlns:svg=\"http://www.w3.org/2000/svg\" width=\"8\" "
                   "height=\"8\" xlink:href=\"/dev/zero\"/></svg>"
            << false;
        // Far down the file, past what is read to recognise it.
        QTest::newRow("drawing with a picture after the head")
            << "late.svg"
            << open + square + "<!--" + QByteArray(100000, '-') + "-->" +
                   "<image width=\"8\" height=\"8\" xlink:href=\"" + embedded + "\"/></svg>"
            << false;
    }

    void drawingsThatUnpackWithoutBoundAreNotDecoded()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, decoded);
        const QString path = tree.file(name, bytes);
        LogCapture log;
        AddressSpaceBudget budget(qint64(768) << 20);
        QVERIFY(budget.isSet());
        int w = 0;
        int h = 0;
        const cv::Mat m = reader->readMat(path, w, h);
        QCOMPARE(!m.empty(), decoded);
        if (decoded)
            QCOMPARE(QSize(w, h), QSize(8, 8));
        MemoryImageReader source(path);
        QCOMPARE(source.recognised(), decoded || name.startsWith("late"));
        QCOMPARE(source.load(ImageFile::qtDecodeBytes) != nullptr, decoded);
        QCOMPARE(log.contains("not decoded: " + path), !decoded);
    }

    // A header that claims 400 million pixels is refused before anything is decoded, on the
    // in-memory path and on the fallbacks alike.
    void pixelBombRefused()
    {
        const QString path = tree.file("bomb.ppm", ppmHeader(20000, 20000));
        LogCapture log;
        int w = 0;
        int h = 0;
        QVERIFY(reader->readMat(path, w, h).empty());
        QVERIFY(log.contains("[TImageRead]: Image too large, skip. File: " + path +
                             ", Size: 20000x20000"));
        QVERIFY(log.contains("[TReadImage]: Image too large, skip. File: " + path));
        QVERIFY(!log.contains("Full read success"));
    }

    void hostileHeaders_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("line");

        QTest::newRow("radiance of 12000 x 12000 named jpg")
            << "r.jpg" << radianceHeader(12000, 12000)
            << "Image too large, skip. File: %1, Size: 12000x12000";
        QTest::newRow("png claiming 20000 x 20000")
            << "p.png" << pngHeader(20000, 20000)
            << "Image too large, skip. File: %1, Size: 20000x20000";
        // A JPEG is read reduced to within the pixel cap; a progressive one's decoder would
        // still hold all its coefficients, which these frames' data cannot code, or which no
        // picture needs.
        QTest::newRow("progressive jpeg over the cap")
            << "q.jpg" << jpegHeader(0xC2, 12000, 12000)
            << "Not decoded, its scans hold 0.0 MB of data, less than its 6.8 million blocks take "
               "at least (0.8 MB). File: %1";
        QTest::newRow("progressive jpeg over the cap, more than any picture needs")
            << "m.jpg" << jpegHeader(0xC2, 30000, 30000)
            << "Not decoded, its decoder would hold 5149.8 MB of coefficients, more than "
               "2048.0 MB. File: %1";
        QTest::newRow("progressive jpeg behind a stuffed zero")
            << "z.jpg" << HostilePictures::frameBehindStuffedZero(20000, 12000, true)
            << "Not decoded, its scans hold 0.0 MB of data, less than its 5.6 million blocks take "
               "at least (0.7 MB). File: %1";
        QTest::newRow("junk named jpg")
            << "j.jpg" << QByteArray("\x13\x37junk junk junk") + QByteArray(4096, '\x5A')
            << "Image size unknown, skip. File: %1";
        QTest::newRow("format decoded but not sized")
            << "s.jpg" << TestImages::encode(TestImages::photo(40, 30, 5), ".ras")
            << "Image size unknown, skip. File: %1";
    }

    // What a header claims is checked before anything is decoded, on the in-memory road and on
    // the fallbacks alike; what cannot be sized is not decoded at all.
    void hostileHeaders()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, line);
        const QString path = tree.file("hostile/" + name, content);
        LogCapture log;
        AddressSpaceBudget budget(qint64(768) << 20);
        QVERIFY(budget.isSet());
        int w = -1;
        int h = -1;
        QVERIFY(reader->readMat(path, w, h).empty());
        QVERIFY2(log.contains("[TImageRead]: " + line.arg(path)),
                 qPrintable(log.messages().join('\n')));
        QVERIFY(log.contains("[TReadImage]: " + line.arg(path)));
        QVERIFY(!log.contains("imdecode") && !log.contains("read success"));
        // Nor does Qt's reader get a JPEG or PNG over the bound (as for a preview).
        if (content.startsWith("\xFF\xD8") || content.startsWith("\x89PNG"))
            QVERIFY(!MemoryImageReader(path).load(ImageFile::qtDecodeBytes));
    }

    void walkedBeforeAnyDecoder_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("jpeg of a thousand scans")
            << HostilePictures::progressiveWithScans(1000)
            << "its scans do not follow a progression (1000 scans)";
        QTest::newRow("progressive frame claiming more blocks than its data codes")
            << HostilePictures::frameClaiming(20000, 12000, true)
            << "its scans hold 0.0 MB of data, less than its 5.6 million blocks take at least "
               "(0.7 MB)";
        QTest::newRow("progressive frame claiming more than any picture needs")
            << HostilePictures::frameClaiming(40000, 30000, true)
            << "its decoder would hold 3433.2 MB of coefficients, more than 2048.0 MB";
        QTest::newRow("png whose text unpacks to 32 MB")
            << HostilePictures::pngWithText("zTXt", 32, 1 << 20)
            << "ancillary chunks of more than 25165824 bytes";
        QTest::newRow("png whose international text unpacks to 32 MB")
            << HostilePictures::pngWithText("iTXt", 32, 1 << 20)
            << "ancillary chunks of more than 25165824 bytes";
    }

    // A picture whose header is fine but whose decoder would go through thousands of scans or
    // hold megabytes of text is refused on every road before a decoder gets it: OpenCV's from
    // memory, the fallbacks, and Qt's reader.
    void walkedBeforeAnyDecoder()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, refusal);
        const QString path = tree.file(QStringLiteral("walked/%1.%2")
                                           .arg(QTest::currentDataTag())
                                           .arg(bytes.startsWith("\xFF") ? "jpg" : "png"),
                                       bytes);
        LogCapture log;
        AddressSpaceBudget budget(qint64(768) << 20);
        QVERIFY(budget.isSet());
        int w = 0;
        int h = 0;
        QVERIFY(reader->readMat(path, w, h).empty());
        const QString line = "Not decoded, " + refusal + ". File: " + path;
        QVERIFY2(log.contains("[TImageRead]: " + line), qPrintable(log.messages().join('\n')));
        QVERIFY(log.contains("[TReadImage]: " + line));
        MemoryImageReader source(path);
        QVERIFY(source.recognised());
        QVERIFY(!source.load(ImageFile::qtDecodeBytes));
        QVERIFY(log.contains("[MemoryImageReader]: " + line));
        QVERIFY(!log.contains("imdecode") && !log.contains("read success"));
    }

    // A large file of junk is refused on its first bytes: it is never read whole.
    void largeJunkNotReadWhole()
    {
        const QString path = tree.file("junk/big.jpg", QByteArray(4096, '\x7F'));
        QFile file(path);
        QVERIFY(file.resize(qint64(510) << 20));
        const qint64 before = ProcessReads::bytesSoFar();
        QVERIFY(before >= 0);
        int w = 0;
        int h = 0;
        QVERIFY(reader->readMat(path, w, h).empty());
        QVERIFY(reader->readQImage(path).isNull());
        QVERIFY(ProcessReads::bytesSoFar() - before < (qint64(16) << 20));
    }

    // Past the largest file any road reads, a picture is refused on the fuller road too, and
    // the file is not read.
    void everyRoadIsCapped()
    {
        const QString path =
            tree.file("capped/photo.jpg", TestImages::encode(TestImages::photo(64, 48, 3), ".jpg"));
        QFile file(path);
        QVERIFY(file.resize(TImageRead::maxFileBytes + (qint64(1) << 20)));
        LogCapture log;
        const qint64 before = ProcessReads::bytesSoFar();
        int w = 0;
        int h = 0;
        QVERIFY(reader->readMat(path, w, h).empty());
        QVERIFY(reader->readWithFallbacks(path, w, h).empty());
        QVERIFY(ProcessReads::bytesSoFar() - before < (qint64(16) << 20));
        QVERIFY(log.contains(QStringLiteral("[ImageFile]: File larger than %1 bytes, not read: %2")
                                 .arg(TImageRead::maxFileBytes)
                                 .arg(path)));
    }

    void cancelStopsTheRead_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fallbacksOnly");
        QTest::newRow("decoded from memory") << "photo.jpg" << false;
        QTest::newRow("the fuller road, OpenCV") << "photo.jpg" << true;
        QTest::newRow("the fuller road, Qt's reader") << "red.gif" << true;
        QTest::newRow("HEIF") << "photo.heic" << false;
        QTest::newRow("RAW") << "photo.nef" << false;
    }

    // A read held by a share that stopped answering, cancelled meanwhile: once the share
    // answers, not one more piece of the file is read, and nothing is decoded.
    void cancelStopsTheRead()
    {
        QFETCH(QString, name);
        QFETCH(bool, fallbacksOnly);
        const QString folder = tree.folder("held");
        const QString path = tree.path("held/" + name);
        if (name.endsWith(".heic")) {
            if (!TestImages::writeHeif(path, TestImages::photo(640, 480, 5), {}))
                QSKIP("No HEVC encoder on this machine");
        } else if (name.endsWith(".nef")) {
            writeDng(tree, "held/" + name, 6000, 4000, 5);
        } else {
            tree.file("held/" + name,
                      name.endsWith(".gif")
                          ? TestImages::redGif()
                          : TestImages::encode(TestImages::photo(64, 48, 5), ".jpg"));
            QFile file(path);
            QVERIFY(file.resize(6 * ImageFile::readPieceBytes));
        }
        std::atomic_bool cancelled{false};
        StallingDisk::stall(folder, StallingDisk::Mode::ReadsDead);
        const auto revive = qScopeGuard([] { StallingDisk::revive(); });
        const qint64 before = ProcessReads::bytesSoFar();
        auto reading = std::async(std::launch::async, [&] {
            int w = 0;
            int h = 0;
            return fallbacksOnly ? reader->readWithFallbacks(path, w, h, &cancelled)
                                 : reader->readMat(path, w, h, &cancelled);
        });
        QVERIFY(StallingDisk::waitForWaitingCalls(1, 10000));
        cancelled = true;
        StallingDisk::revive();
        QCOMPARE(reading.wait_for(std::chrono::seconds(20)), std::future_status::ready);
        QVERIFY(reading.get().empty());
        const qint64 read = ProcessReads::bytesSoFar() - before;
        QVERIFY2(read < ImageFile::readPieceBytes, qPrintable(QString::number(read)));
    }

    void headerSizes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("size");
        const cv::Mat photo = TestImages::photo(300, 200, 2);
        cv::Mat withAlpha;
        cv::cvtColor(photo, withAlpha, cv::COLOR_BGR2BGRA);
        QTest::newRow("tiff, little-endian")
            << TestImages::encode(photo, ".tif") << QSize(300, 200);
        QTest::newRow("tiff, big-endian, long sizes") << bigEndianTiff(70000, 3) << QSize(70000, 3);
        QTest::newRow("tiff, directory past the end")
            << QByteArray("II\x2A\x00\xFF\xFF\x00\x00", 8) << QSize();
        QTest::newRow("webp, lossy") << webp(photo, 80) << QSize(300, 200);
        QTest::newRow("webp, lossless") << webp(photo, 101) << QSize(300, 200);
        QTest::newRow("webp, extended (alpha)") << webp(withAlpha, 80) << QSize(300, 200);
        QTest::newRow("webp, cut short") << webp(photo, 80).left(24) << QSize();
        // The header walk reads no further than a few megabytes, whatever comes before the frame.
        const QByteArray jpeg = TestImages::encode(photo, ".jpg");
        QTest::newRow("jpeg, frame after 5000 fill bytes")
            << beforeFrame(jpeg, QByteArray(5000, '\xFF')) << QSize(300, 200);
        QTest::newRow("jpeg, frame after 6 MB of fill bytes")
            << beforeFrame(jpeg, QByteArray(6 << 20, '\xFF')) << QSize();
    }

    // Formats the decoders take are sized from their own headers, read by our own reads.
    void headerSizes()
    {
        QFETCH(QByteArray, bytes);
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QTEST(ImageHeader::read(buffer).size, "size");
    }

    void boundedRead_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("cap");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<bool>("read");
        const qint64 piece = ImageFile::readPieceBytes;
        QTest::newRow("several pieces") << 2 * piece + 5 << 4 * piece << false << true;
        QTest::newRow("exactly the cap") << piece + 1 << piece + 1 << false << true;
        QTest::newRow("empty") << qint64(0) << piece << false << true;
        QTest::newRow("past the cap") << 8 * piece << 8 * piece - 1 << false << false;
        QTest::newRow("cancelled") << 2 * piece << 4 * piece << true << false;
    }

    // A file is read whole in pieces only within the cap; past it, or once cancelled, it is
    // not read on.
    void boundedRead()
    {
        QFETCH(qint64, size);
        QFETCH(qint64, cap);
        QFETCH(bool, cancelled);
        QFETCH(bool, read);
        QByteArray content(size, Qt::Uninitialized);
        for (qint64 i = 0; i < size; ++i)
            content[i] = char(i * 7 / 5);
        const QString path = tree.file("bounded/file.bin", content);
        LogCapture log;
        const std::atomic_bool cancel{cancelled};
        const qint64 before = ProcessReads::bytesSoFar();
        const QByteArray bytes = ImageFile(path).readAll(cap, &cancel);
        const qint64 readBytes = ProcessReads::bytesSoFar() - before;
        if (read) {
            QCOMPARE(bytes.size(), size);
            QVERIFY(bytes == content);
        } else {
            QVERIFY(bytes.isEmpty());
            QVERIFY2(readBytes < ImageFile::readPieceBytes, qPrintable(QString::number(readBytes)));
        }
        QCOMPARE(log.contains(QStringLiteral("[ImageFile]: File larger than %1 bytes, not read: %2")
                                  .arg(cap)
                                  .arg(path)),
                 size > cap);
    }

    void headerScale_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("jpeg");
        QTest::addColumn<int>("within");
        QTest::addColumn<int>("read");

        QTest::newRow("jpeg at the cap") << QSize(10000, 10000) << true << 1 << 8;
        QTest::newRow("jpeg 12000 x 9000") << QSize(12000, 9000) << true << 2 << 8;
        QTest::newRow("largest jpeg") << QSize(65535, 65535) << true << 8 << 8;
        QTest::newRow("jpeg 4000 x 3000") << QSize(4000, 3000) << true << 1 << 2;
        QTest::newRow("jpeg 2046 x 100") << QSize(2046, 100) << true << 1 << 1;
        QTest::newRow("jpeg 2047 x 100") << QSize(2047, 100) << true << 1 << 2;
        QTest::newRow("small jpeg") << QSize(640, 480) << true << 1 << 1;
        QTest::newRow("png over the cap") << QSize(12000, 9000) << false << 0 << 0;
        QTest::newRow("png 4000 x 3000") << QSize(4000, 3000) << false << 1 << 1;
        QTest::newRow("unsized") << QSize() << true << 0 << 0;
    }

    // A JPEG is decoded reduced, by its decoder: under the pixel cap, and no larger than the
    // size limit needs. What its decoder holds besides is bounded by the walk.
    void headerScale()
    {
        QFETCH(QSize, size);
        QFETCH(bool, jpeg);
        ImageHeader header;
        header.size = size;
        header.jpeg = jpeg;
        QTEST(header.scaleWithin(TImageRead::maxPixels), "within");
        QTEST(header.readScale(TImageRead::maxPixels, TImageRead::imageSizeLimit), "read");
    }

    // A photo over 100 megapixels is read reduced on both roads and reports its own size.
    void largePhotoReadReduced()
    {
        // Flat 8 x 8 blocks: a 108-megapixel JPEG of a few megabytes.
        const cv::Mat small = TestImages::photo(1500, 1125, 6);
        cv::Mat picture;
        cv::resize(small, picture, cv::Size(12000, 9000), 0, 0, cv::INTER_NEAREST);
        const QString path = tree.file("large/photo.jpg", TestImages::encode(picture, ".jpg"));
        picture.release();
        cv::Mat expected;
        cv::resize(small, expected, cv::Size(1024, 768), 0, 0, cv::INTER_AREA);

        LogCapture log;
        int w = 0;
        int h = 0;
        const cv::Mat m = reader->readMat(path, w, h);
        QCOMPARE(QSize(m.cols, m.rows), QSize(1024, 768));
        QCOMPARE(QSize(w, h), QSize(12000, 9000));
        QVERIFY(log.contains("[TImageRead]: Large image read reduced (1/8). File: " + path +
                             ", Size: 12000x9000"));
        QVERIFY(cv::norm(m, expected, cv::NORM_L1) / double(m.total() * 3) < 4);

        const cv::Mat fallback = reader->readWithFallbacks(path, w, h);
        QCOMPARE(QSize(fallback.cols, fallback.rows), QSize(1024, 768));
        QCOMPARE(QSize(w, h), QSize(12000, 9000));
    }

    // A FIFO or folder under an image name is refused without opening it for reading, on
    // every road: opening a FIFO would wait for a writer for ever.
    void specialFilesNeverBlock()
    {
        const QStringList paths = {tree.fifo("special/a.nef"), tree.fifo("special/b.jpg"),
                                   tree.fifo("special/c.heic"), tree.folder("special/d.jpg"),
                                   tree.symlink("special/e.nef", tree.path("special/a.nef"))};
        LogCapture log;
        auto reading = std::async(std::launch::async, [&] {
            for (const QString& path : paths) {
                int w = 0;
                int h = 0;
                if (!reader->readMat(path, w, h).empty())
                    return false;
            }
            return true;
        });
        if (reading.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            // Release the blocked reader so the test can end.
            for (const QString& path : paths)
                ::close(::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK));
            reading.wait();
            QFAIL("reading a FIFO blocked");
        }
        QVERIFY(reading.get());
        for (const QString& path : paths)
            QVERIFY2(log.contains("Not a regular file, skip. File: " + path), qPrintable(path));
    }

    void qtReaderScaledSize_data()
    {
        QTest::addColumn<QSize>("reported");
        QTest::addColumn<QSize>("scaled");
        QTest::addColumn<bool>("refused");

        QTest::newRow("400 megapixels") << QSize(20000, 20000) << QSize(1024, 1024) << true;
        QTest::newRow("exactly the cap") << QSize(10000, 10000) << QSize(1024, 1024) << false;
        QTest::newRow("wide") << QSize(4000, 1000) << QSize(1024, 256) << false;
        QTest::newRow("small") << QSize(800, 600) << QSize() << false;
        QTest::newRow("a sliver") << QSize(4001, 3) << QSize(1024, 1) << false;
        QTest::newRow("unknown") << QSize(-1, -1) << QSize() << false;
    }

    void qtReaderScaledSize()
    {
        QFETCH(QSize, reported);
        QFETCH(QSize, scaled);
        QFETCH(bool, refused);
        bool refuse = !refused;
        QCOMPARE(TImageRead::qtReaderScaledSize(reported, refuse), scaled);
        QCOMPARE(refuse, refused);
    }

    void fastJpegScale_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<bool>("mayFallShort");
        QTest::addColumn<QSize>("decoded");
        QTest::newRow("1620 x 1080, whole: a half falls a fifth short")
            << QSize(1620, 1080) << QSize(1024, 682) << true << QSize(1620, 1080);
        QTest::newRow("2048 x 1536, exactly a half")
            << QSize(2048, 1536) << QSize(1024, 768) << false << QSize(1024, 768);
        QTest::newRow("3000 x 2000, a half")
            << QSize(3000, 2000) << QSize(1024, 682) << true << QSize(1500, 1000);
        QTest::newRow("4000 x 3000, a half")
            << QSize(4000, 3000) << QSize(1024, 768) << false << QSize(2000, 1500);
        QTest::newRow("4000 x 3000 falling short, a quarter 2 % short")
            << QSize(4000, 3000) << QSize(1024, 768) << true << QSize(1000, 750);
        QTest::newRow("3000 x 4000 falling short, upright")
            << QSize(3000, 4000) << QSize(768, 1024) << true << QSize(750, 1000);
        QTest::newRow("3968 x 2976 falling short, a quarter 1/32 short")
            << QSize(3968, 2976) << QSize(1024, 768) << true << QSize(992, 744);
        QTest::newRow("3960 x 2970 falling short, a half: a quarter falls further")
            << QSize(3960, 2970) << QSize(1024, 768) << true << QSize(1980, 1485);
        QTest::newRow("3648 x 2736 falling short, a half: a quarter falls a tenth short")
            << QSize(3648, 2736) << QSize(1024, 768) << true << QSize(1824, 1368);
        QTest::newRow("6000 x 4000, a quarter")
            << QSize(6000, 4000) << QSize(1024, 682) << false << QSize(1500, 1000);
        QTest::newRow("8000 x 5000, a quarter")
            << QSize(8000, 5000) << QSize(1024, 640) << false << QSize(2000, 1250);
        QTest::newRow("8000 x 5000 falling short, an eighth 2 % short")
            << QSize(8000, 5000) << QSize(1024, 640) << true << QSize(1000, 625);
        QTest::newRow("8256 x 5504, an eighth")
            << QSize(8256, 5504) << QSize(1024, 682) << false << QSize(1032, 688);
        QTest::newRow("1280 x 960 for 160 x 120, an eighth")
            << QSize(1280, 960) << QSize(160, 120) << false << QSize(160, 120);
        QTest::newRow("800 x 600, whole")
            << QSize(800, 600) << QSize(800, 600) << true << QSize(800, 600);
        QTest::newRow("15 x 7 for 2 x 1, a quarter: an eighth has no rows")
            << QSize(15, 7) << QSize(2, 1) << false << QSize(3, 1);
    }

    // The scale a RAW's JPEG preview is decoded at: the smallest of libjpeg's fast ones that
    // gives the size wanted, or falls no more than a little short of it where the road may take
    // that; the picture is then brought to the size wanted.
    void fastJpegScale()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, wanted);
        QFETCH(bool, mayFallShort);
        QFETCH(QSize, decoded);
        QCOMPARE(MemoryImageReader::fastJpegScale(size, wanted, mayFallShort), decoded);
    }

    void roundTrips_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("backType");

        QTest::newRow("grey") << CV_8UC1 << int(QImage::Format_Grayscale8) << CV_8UC3;
        QTest::newRow("bgr") << CV_8UC3 << int(QImage::Format_RGB888) << CV_8UC3;
        QTest::newRow("bgra") << CV_8UC4 << int(QImage::Format_ARGB32) << CV_8UC3;
    }

    // Matrix -> QImage -> matrix keeps every pixel's colour (alpha dropped, grey expanded).
    void roundTrips()
    {
        QFETCH(int, type);
        QFETCH(int, format);
        QFETCH(int, backType);
        cv::Mat m(7, 5, type);
        cv::randu(m, 0, 255);
        // Opaque alpha set in a plain loop: OpenCV's parallel loop runs on a pool that the
        // thread sanitizer cannot follow.
        if (type == CV_8UC4)
            for (int y = 0; y < m.rows; ++y)
                for (int x = 0; x < m.cols; ++x)
                    m.at<cv::Vec4b>(y, x)[3] = 255;
        const QImage image = mat2QImage(m);
        QCOMPARE(int(image.format()), format);
        QCOMPARE(image.size(), QSize(5, 7));
        const cv::Mat back = qimage2Mat(image);
        QCOMPARE(back.type(), backType);
        cv::Mat expected;
        if (type == CV_8UC1)
            cv::cvtColor(m, expected, cv::COLOR_GRAY2BGR);
        else if (type == CV_8UC4)
            cv::cvtColor(m, expected, cv::COLOR_BGRA2BGR);
        else
            expected = m;
        QCOMPARE(cv::norm(back, expected, cv::NORM_INF), 0.0);
        // Red stays red through the swap of channel order.
        if (type == CV_8UC3) {
            const cv::Mat red(1, 1, CV_8UC3, cv::Scalar(0, 0, 255));
            QCOMPARE(mat2QImage(red).pixelColor(0, 0), QColor(Qt::red));
        }
    }

    void conversionLimitsAndErrors()
    {
        QImage wide(2048, 1024, QImage::Format_RGB32);
        wide.fill(Qt::blue);
        const cv::Mat m = qimage2Mat(wide);
        QCOMPARE(QSize(m.cols, m.rows), QSize(1024, 512));
        QCOMPARE(m.at<cv::Vec3b>(0, 0), cv::Vec3b(255, 0, 0));
        QVERIFY(qimage2Mat(QImage()).empty());

        LogCapture log;
        QVERIFY(mat2QImage(cv::Mat(3, 3, CV_16UC1, cv::Scalar(1))).isNull());
        QVERIFY(log.contains("[TReadImage]: mat2QImage: Unsupported cv::Mat type: 2"));
        QVERIFY(mat2QImage(cv::Mat()).isNull());
    }

    void previewNamesAreReadByTheirFirstBytes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("holds");
        QTest::addColumn<QString>("refusal"); // the log line's start, the path after it
        for (const QString suffix : {"heic", "HEIC", "heif", "dng", "nef", "cr2", "arw"})
            for (const QString kind : {"jpeg", "png"})
                QTest::addRow("%s under .%s", qPrintable(kind), qPrintable(suffix))
                    << kind + "." + suffix << kind << QString();
        QTest::newRow("a RAW file") << "raw.nef"
                                    << "raw" << QString();
        QTest::newRow("a HEIF file") << "photo.heic"
                                     << "heif" << QString();
        // As phones and their transfers write them.
        for (const QString suffix : {"jpg", "JPG", "jpeg", "png", "dng"})
            QTest::addRow("HEIF under .%s", qPrintable(suffix))
                << "heif." + suffix << "heif" << QString();
        QTest::newRow("a GIF under .nef") << "gif.nef"
                                          << "gif"
                                          << "[TReadImage]: Not a RAW picture, skip. File: ";
        QTest::newRow("a GIF under .heic") << "gif.heic"
                                           << "gif"
                                           << "[TReadImage]: Not a HEIF picture, skip. File: ";
        QTest::newRow("a movie under .jpg") << "movie.jpg"
                                            << "movie"
                                            << "[TImageRead]: Image size unknown, skip. File: ";
    }

    // A file under a RAW or HEIF name is read by what its first bytes say, on the scan, the
    // grid and the preview alike: a RAW or HEIF file through the preview it embeds, a JPEG or
    // PNG (which some exports and phone transfers write so) as under its own name, and a HEIF
    // picture so under any name. Other pictures are refused on their first bytes, as before.
    void previewNamesAreReadByTheirFirstBytes()
    {
        QFETCH(QString, name);
        QFETCH(QString, holds);
        QFETCH(QString, refusal);
        tree.folder("firstbytes");
        const QString path = tree.path("firstbytes/" + name);
        cv::Mat picture = TestImages::photo(1200, 900, 12);
        if (holds == "jpeg" || holds == "png") {
            tree.file("firstbytes/" + name,
                      TestImages::encode(picture, holds == "jpeg" ? ".jpg" : ".png"));
        } else if (holds == "raw") {
            writeDng(tree, "firstbytes/" + name, 6000, 4000, 12);
            picture = TestImages::photo(640, 480, 12);
        } else if (holds == "heif") {
            picture = TestImages::photo(640, 480, 12);
            if (!TestImages::writeHeif(path, picture, {}, 90))
                QSKIP("No HEVC encoder on this machine");
        } else if (holds == "movie") {
            tree.file("firstbytes/" + name, QByteArray("\0\0\0\x18"
                                                       "ftypmp42\0\0\0\0mp42isom\0\0\0\x08mdat",
                                                       32) +
                                                QByteArray(4096, '\x11'));
        } else {
            tree.file("firstbytes/" + name, TestImages::redGif());
        }
        LogCapture log;
        int w = 0;
        int h = 0;
        const cv::Mat scanned = reader->readComparable(path, w, h);
        const std::atomic_bool running{false};
        QSize full;
        const QImage thumb = ImageLoadTask::loadThumbnailAt(path, 1, 500, running, &full);
        const QImage shown =
            PreviewPicture::decode(path, CategoryImage, QSize(800, 600), running).image;
        if (!refusal.isEmpty()) {
            QVERIFY(scanned.empty());
            QVERIFY(!full.isValid());
            QVERIFY2(log.contains(refusal + path), qPrintable(log.messages().join('\n')));
            QCOMPARE(reader->fileKind(path), int(name.endsWith(".heic")  ? TImageRead::KindHeif
                                                 : name.endsWith(".nef") ? TImageRead::KindRaw
                                                                         : TImageRead::KindOther));
            QCOMPARE(reader->fileKind(tree.folder("album.nef")), int(TImageRead::KindFolder));
            QCOMPARE(reader->fileKind(tree.path("a.raw")), int(TImageRead::KindOther));
            return;
        }
        // The picture's own size: a RAW's or HEIF's is its preview's.
        const QSize own(picture.cols, picture.rows);
        QCOMPARE(QSize(w, h), own);
        QCOMPARE(full, own);
        QCOMPARE(QSize(scanned.cols, scanned.rows),
                 QSize(limited(picture.size()).width, limited(picture.size()).height));
        for (const cv::Mat& decoded : {scanned, qimage2Mat(thumb), qimage2Mat(shown)})
            QVERIFY2(meanDifference(decoded, picture) < 8,
                     qPrintable(QStringLiteral("%1x%2, %3 off")
                                    .arg(decoded.cols)
                                    .arg(decoded.rows)
                                    .arg(meanDifference(decoded, picture))));
        QVERIFY2(!log.contains("skip"), qPrintable(log.messages().join('\n')));
    }

    void pngRowsMatchTheWholeDecode_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("colourType");
        QTest::addColumn<int>("bitDepth");
        QTest::addColumn<bool>("interlaced");
        QTest::addColumn<bool>("transparency");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<qint64>("zerosAfterRows");
        const QSize size(1600, 1200);
        QTest::newRow("RGB") << size << 2 << 8 << false << false << 1 << qint64(0);
        QTest::newRow("RGB, 16 bits") << size << 2 << 16 << false << false << 1 << qint64(0);
        QTest::newRow("RGB and alpha") << size << 6 << 8 << false << false << 1 << qint64(0);
        QTest::newRow("RGB, a transparent colour")
            << size << 2 << 8 << false << true << 1 << qint64(0);
        QTest::newRow("grey, 1 bit") << size << 0 << 1 << false << false << 1 << qint64(0);
        QTest::newRow("grey, 16 bits, a transparent colour")
            << QSize(1200, 1600) << 0 << 16 << false << true << 1 << qint64(0);
        QTest::newRow("grey and alpha") << size << 4 << 8 << false << false << 1 << qint64(0);
        QTest::newRow("palette with transparency")
            << size << 3 << 8 << false << true << 1 << qint64(0);
        QTest::newRow("interlaced RGB, odd sizes")
            << QSize(1601, 1199) << 2 << 8 << true << false << 1 << qint64(0);
        QTest::newRow("interlaced palette with transparency")
            << QSize(1501, 1003) << 3 << 8 << true << true << 1 << qint64(0);
        QTest::newRow("interlaced grey and alpha, 16 bits")
            << QSize(999, 2001) << 4 << 16 << true << false << 1 << qint64(0);
        QTest::newRow("turned by its EXIF") << size << 2 << 8 << false << false << 6 << qint64(0);
        QTest::newRow("mirrored by its EXIF, interlaced")
            << size << 2 << 8 << true << false << 2 << qint64(0);
        QTest::newRow("within the limit")
            << QSize(800, 600) << 2 << 8 << true << false << 1 << qint64(0);
        QTest::newRow("a sliver") << QSize(4001, 3) << 2 << 8 << false << false << 1 << qint64(0);
        // Its compressed data goes on after the last row: 256 MB of zeros in 256 KB.
        const qint64 zeros = qint64(256) << 20;
        QTest::newRow("RGB, data after its last row")
            << size << 2 << 8 << false << false << 1 << zeros;
        QTest::newRow("interlaced palette with transparency, data after its last row")
            << QSize(1501, 1003) << 3 << 8 << true << true << 1 << zeros;
        QTest::newRow("turned by its EXIF, which follows data after its last row")
            << size << 2 << 8 << false << false << 6 << zeros;
    }

    // A PNG is read row by row at the size the scan compares, and the picture is the one the
    // whole decode brought down to that size gave, within rounding: every layout of the format
    // (depths, palettes, transparency, alpha, interlacing, orientation). Every road reads it,
    // the grid's and the preview's too, and none unpacks more than its rows: what compressed
    // data follows the last row (the decoders take it for an error they let pass) is not
    // unpacked, however much it is.
    void pngRowsMatchTheWholeDecode()
    {
        QFETCH(QSize, size);
        QFETCH(int, colourType);
        QFETCH(int, bitDepth);
        QFETCH(bool, interlaced);
        QFETCH(bool, transparency);
        QFETCH(int, orientation);
        QFETCH(qint64, zerosAfterRows);
        TestImages::PngLayout layout;
        layout.colourType = colourType;
        layout.bitDepth = bitDepth;
        layout.interlaced = interlaced;
        layout.transparency = transparency;
        layout.orientation = orientation;
        QByteArray bytes =
            TestImages::png(TestImages::photo(size.width(), size.height(), 8), layout);
        QVERIFY(!bytes.isEmpty());
        const cv::Mat whole =
            cv::imdecode(cv::Mat(1, int(bytes.size()), CV_8U, const_cast<char*>(bytes.constData())),
                         cv::IMREAD_COLOR);
        cv::Mat expected;
        cv::resize(whole, expected, limited(whole.size()), 0, 0, cv::INTER_AREA);
        if (zerosAfterRows > 0)
            bytes = TestImages::pngWithDataAfterRows(bytes, zerosAfterRows);
        const QString path =
            tree.file(QStringLiteral("rows/%1.png").arg(QTest::currentDataTag()), bytes);
        const qint64 before = InflatedBytes::soFar();
        int w = 0;
        int h = 0;
        const cv::Mat m = reader->readComparable(path, w, h);
        QCOMPARE(QSize(w, h), QSize(whole.cols, whole.rows));
        QCOMPARE(QSize(m.cols, m.rows), QSize(expected.cols, expected.rows));
        QVERIFY2(cv::norm(m, expected, cv::NORM_INF) <= 1,
                 qPrintable(QString::number(cv::norm(m, expected, cv::NORM_INF))));

        const QString wrong = PictureRoads::read(path).mismatches(
            QSize(whole.cols, whole.rows), QSize(expected.cols, expected.rows));
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QVERIFY(ThumbnailPicture::decodes(bytes));
        // Six reads (the scan, the roads', the cloud's check): each row's bytes at most 8 a
        // pixel and a filter byte in each pass.
        const qint64 rows = qint64(size.height()) * (8 * qint64(size.width()) + 2);
        const qint64 inflated = InflatedBytes::soFar() - before;
        QVERIFY2(inflated <= 6 * rows,
                 qPrintable(QStringLiteral("%1 MB unpacked").arg(inflated >> 20)));
    }

    void flatPngsAreReadAtTheirReducedSize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("interlaced");
        QTest::newRow("8000 x 6000") << QSize(8000, 6000) << false;
        QTest::newRow("16000 x 1600, interlaced") << QSize(16000, 1600) << true;
    }

    // A flat PNG of a few hundred kilobytes holds tens of megapixels: on the scan and the fuller
    // road its decoder never holds the whole picture, which would take 77 to 144 MB.
    void flatPngsAreReadAtTheirReducedSize()
    {
        QFETCH(QSize, size);
        QFETCH(bool, interlaced);
        QVERIFY(ImageCodecs::available());
        const cv::Scalar colour(90, 130, 170);
        const QString path =
            tree.file(QStringLiteral("flat/%1.png").arg(QTest::currentDataTag()),
                      TestImages::flatPng(size.width(), size.height(), colour, interlaced));
        const cv::Size target = limited(cv::Size(size.width(), size.height()));
        LogCapture log;
        AddressSpaceBudget budget(qint64(64) << 20);
        QVERIFY(budget.isSet());
        int w = 0;
        int h = 0;
        const cv::Mat scanned = reader->readComparable(path, w, h);
        QCOMPARE(QSize(w, h), size);
        const cv::Mat fallback = reader->readWithFallbacks(path, w, h);
        QCOMPARE(QSize(w, h), size);
        for (const cv::Mat& m : {scanned, fallback}) {
            QCOMPARE(QSize(m.cols, m.rows), QSize(target.width, target.height));
            QCOMPARE(cv::norm(m, cv::Mat(m.size(), CV_8UC3, colour), cv::NORM_INF), 0.0);
        }
        QVERIFY(!log.contains("QImageReader"));
    }

    void pngRowsHearACancel_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("interlaced");
        for (const char* road : {"scan", "fallback", "grid", "preview"}) {
            QTest::addRow("%s, 4000 x 3000", road) << road << QSize(4000, 3000) << false;
            // Its last passes are 16 rows of 1.5 and 3 MB, several of which a piece of its data
            // unpacks to.
            QTest::addRow("%s, 1000000 x 32 interlaced", road)
                << road << QSize(1000000, 32) << true;
        }
    }

    // A cancel that comes while a PNG's rows are unpacked is heard by the end of the row, on
    // every road, however wide the rows: the rest of the picture is not unpacked and nothing is
    // given out. The pictures are flat: a piece of their data holds many rows.
    void pngRowsHearACancel()
    {
        QFETCH(QString, road);
        QFETCH(QSize, size);
        QFETCH(bool, interlaced);
        static QHash<QString, QByteArray> pictures;
        const QString name = QStringLiteral("%1x%2%3.png")
                                 .arg(size.width())
                                 .arg(size.height())
                                 .arg(interlaced ? "i" : "");
        if (!pictures.contains(name))
            pictures.insert(name, TestImages::flatPng(size.width(), size.height(),
                                                      cv::Scalar(90, 130, 170), interlaced));
        const QString path = tree.file("cancelled/" + road + name, pictures.value(name));
        const qint64 row = 3 * qint64(size.width()) + 1;
        // In the last passes of the interlaced one, in the first quarter of the other.
        const qint64 cancelAfter =
            interlaced ? qint64(size.height()) * row * 5 / 8 : size.height() / 4 * row;
        std::atomic_bool cancelled{false};
        InflatedBytes::setWhenPast(cancelAfter, &cancelled);
        const auto stop = qScopeGuard([] { InflatedBytes::setWhenPast(0, nullptr); });
        const qint64 before = InflatedBytes::soFar();
        bool read = false;
        int w = 0;
        int h = 0;
        if (road == "scan")
            read = !reader->readComparable(path, w, h, &cancelled).empty();
        else if (road == "fallback")
            read = !reader->readWithFallbacks(path, w, h, &cancelled).empty();
        else if (road == "grid")
            read = !ImageLoadTask::loadThumbnailAt(path, 1, 500, cancelled).isNull();
        else
            read = !PreviewPicture::decode(path, CategoryImage, QSize(800, 600), cancelled)
                        .image.isNull();
        const qint64 inflated = InflatedBytes::soFar() - before;
        QVERIFY(cancelled);
        QVERIFY(!read);
        QVERIFY2(inflated <= cancelAfter + row,
                 qPrintable(QStringLiteral("%1 bytes unpacked after the cancel, rows of %2")
                                .arg(inflated - cancelAfter)
                                .arg(row)));
    }

    void heifHoldsItsShareUntilBroughtDown_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("grid"); // the grid's road, else the scan's
        QTest::newRow("scan") << "large.heic" << false;
        QTest::newRow("grid, under a JPEG's name") << "large.jpg" << true;
    }

    // A HEIF picture decoded whole holds its share of the budget until it is brought down to the
    // size the roads use: the picture at full size never lives beside what other decodes took
    // once it let its share go.
    void heifHoldsItsShareUntilBroughtDown()
    {
        QFETCH(QString, name);
        QFETCH(bool, grid);
        tree.folder("broughtdown");
        const QString path = tree.path("broughtdown/" + name);
        if (!TestImages::writeHeif(path, TestImages::photo(2400, 1600, 7), {}, 50))
            QSKIP("No HEVC encoder on this machine");
        static std::atomic<qint64> heldWhenBroughtDown;
        heldWhenBroughtDown = -1;
        setImagingLogWriter([](const QString& line) {
            splog_d(line);
            if (line.startsWith("[TReadImage]: Resized image from 2400x1600 to 1024x682"))
                heldWhenBroughtDown = DecoderMemory::process().heldBytes();
        });
        const auto restore = qScopeGuard([] { setImagingLogWriter(&splog_d); });
        const std::atomic_bool running{false};
        QSize read;
        if (grid) {
            QSize full;
            QVERIFY(!ImageLoadTask::loadThumbnailAt(path, 1, 500, running, &full).isNull());
            read = full;
        } else {
            int w = 0;
            int h = 0;
            const cv::Mat m = reader->readComparable(path, w, h);
            read = QSize(m.cols, m.rows);
        }
        QCOMPARE(heldWhenBroughtDown.load(), qint64(10) * 2400 * 1600);
        QCOMPARE(read, QSize(1024, 682));
        QCOMPARE(DecoderMemory::process().heldBytes(), qint64(0));
    }

    void rawOrientation_data()
    {
        QTest::addColumn<int>("flip");
        QTest::addColumn<int>("degrees");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("upside down") << 3 << 180;
        QTest::newRow("right") << 6 << 90;
        QTest::newRow("left, 5") << 5 << 270;
        QTest::newRow("left, 8") << 8 << 270;
        QTest::newRow("unknown") << 7 << 0;
    }

    void rawOrientation()
    {
        QFETCH(int, flip);
        QFETCH(int, degrees);
        QCOMPARE(TImageRead::rotationForFlip(flip), degrees);
    }

    void rawThumbnailSizes_data()
    {
        QTest::addColumn<qint64>("width");
        QTest::addColumn<qint64>("height");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<bool>("scaleTo");
        QTest::addColumn<bool>("bitmap");
        QTest::newRow("plausible") << qint64(160) << qint64(120) << qint64(57600) << true << true;
        QTest::newRow("bytes missing")
            << qint64(160) << qint64(120) << qint64(57599) << true << false;
        QTest::newRow("no stated size") << qint64(0) << qint64(0) << qint64(5000) << false << false;
        QTest::newRow("giant stated size")
            << qint64(65535) << qint64(65535) << qint64(0xffffffff) << false << false;
    }

    // The sizes a RAW file states for its thumbnail are not trusted blindly: a JPEG thumbnail
    // without a usable size is kept as decoded instead of scaled to nothing.
    void rawThumbnailSizes()
    {
        QFETCH(qint64, width);
        QFETCH(qint64, height);
        QFETCH(qint64, length);
        QFETCH(bool, scaleTo);
        QFETCH(bool, bitmap);
        QCOMPARE(TImageRead::statedSizeUsable(width, height), scaleTo);
        QCOMPARE(TImageRead::bitmapThumbnailFits(width, height, length), bitmap);
    }

    void containerHeads_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<bool>("raw");
        QTest::addColumn<bool>("isoBoxes");
        QTest::addColumn<bool>("heif");
        QTest::newRow("TIFF, little-endian (DNG, NEF, CR2)")
            << QByteArray("II*\0\x08\0\0\0", 8) << true << false << false;
        QTest::newRow("TIFF, big-endian")
            << QByteArray("MM\0*\0\0\0\x08", 8) << true << false << false;
        QTest::newRow("ORF") << QByteArray("IIRO\x08\0\0\0", 8) << true << false << false;
        QTest::newRow("RW2") << QByteArray("IIU\0\x08\0\0\0", 8) << true << false << false;
        QTest::newRow("RAF") << QByteArray("FUJIFILMCCD-RAW 0201") << true << false << false;
        QTest::newRow("MRW") << QByteArray("\0MRM\0\0\x10\0", 8) << true << false << false;
        QTest::newRow("X3F") << QByteArray("FOVb\0\0\x02\0", 8) << true << false << false;
        QTest::newRow("CR3") << QByteArray("\0\0\0\x18"
                                           "ftypcrx \0\0\0\x01crx isom",
                                           24)
                             << true << true << false;
        QTest::newRow("HEIF") << QByteArray("\0\0\0\x18"
                                            "ftypheic\0\0\0\0",
                                            16)
                              << true << true << true;
        QTest::newRow("HEIF, its own brand general, a compatible one HEVC")
            << QByteArray("\0\0\0\x1C"
                          "ftypmsf1\0\0\0\0msf1iso8heic",
                          28)
            << true << true << true;
        QTest::newRow("AVIF") << QByteArray("\0\0\0\x20"
                                            "ftypavif\0\0\0\0avifmif1miafMA1B",
                                            32)
                              << true << true << true;
        QTest::newRow("a movie") << QByteArray("\0\0\0\x18"
                                               "ftypmp42\0\0\0\0mp42isom",
                                               24)
                                 << true << true << false;
        QTest::newRow("a still picture's brand past the box's end")
            << QByteArray("\0\0\0\x14"
                          "ftypisom\0\0\0\0isomheic",
                          24)
            << true << true << false;
        QTest::newRow("zeros") << QByteArray(ContainerHead::bytes, '\0') << false << false << false;
        QTest::newRow("JPEG") << QByteArray("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11) << false << false
                              << false;
        QTest::newRow("box type cut off") << QByteArray("\0\0\0\x18"
                                                        "ftyp",
                                                        8)
                                          << false << false << false;
    }

    // The first bytes tell a RAW or HEIF file from anything else under its name, and a HEIF
    // picture under any name.
    void containerHeads()
    {
        QFETCH(QByteArray, head);
        QTEST(ContainerHead::isRaw(head), "raw");
        QTEST(ContainerHead::isIsoBoxes(head), "isoBoxes");
        QTEST(ContainerHead::isHeif(head), "heif");
    }

    void previewReadOnlyAsFarAsNeeded_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("matrix");
        QTest::addColumn<qint64>("readBound");
        QTest::addColumn<QString>("line");
        const qint64 mib = qint64(1) << 20;
        QTest::newRow("DNG of 48 MB") << "dng/a.dng" << QSize(640, 480) << 2 * mib << QString();
        QTest::newRow("DNG past the cap, preview first")
            << "dng/b.nef" << QSize(640, 480) << 2 * mib << QString();
        QTest::newRow("RAW name, 500 MB of zeros")
            << "zeros/c.nef" << QSize() << qint64(64 * 1024) << "Not a RAW picture, skip. File: ";
        QTest::newRow("HEIF name, 400 MB of zeros")
            << "zeros/d.heic" << QSize() << qint64(64 * 1024) << "Not a HEIF picture, skip. File: ";
        QTest::newRow("HEIF followed by a large box")
            << "heif/e.heic" << QSize(640, 480) << 2 * mib << QString();
    }

    // A RAW or HEIF decoder reads the parts it asks for, not the file: a large file costs its
    // directories and preview, and one that is not of its kind costs its first bytes.
    void previewReadOnlyAsFarAsNeeded()
    {
        QFETCH(QString, name);
        QFETCH(QSize, matrix);
        QFETCH(qint64, readBound);
        QFETCH(QString, line);
        const qint64 mib = qint64(1) << 20;
        QString path;
        if (name.startsWith("dng/a")) {
            path = writeDng(tree, name, 6000, 4000, 7);
        } else if (name.startsWith("dng/b")) {
            path = writeDng(tree, name, 16000, 18000, 7);
            QVERIFY(QFileInfo(path).size() > TImageRead::maxFileBytes);
        } else if (name.startsWith("zeros")) {
            path = tree.file(name);
            QFile(path).resize((name.endsWith(".nef") ? 500 : 400) * mib);
        } else {
            path = tree.path(name);
            tree.folder("heif");
            if (!TestImages::writeHeif(path, TestImages::photo(640, 480, 7), {}))
                QSKIP("No HEVC encoder on this machine");
            QVERIFY(TestImages::appendBox(path, "free", quint32(300 * mib)));
        }
        LogCapture log;
        const qint64 before = ProcessReads::bytesSoFar();
        int w = 0;
        int h = 0;
        const cv::Mat m = reader->readMat(path, w, h);
        const qint64 read = ProcessReads::bytesSoFar() - before;
        QCOMPARE(QSize(m.cols, m.rows), matrix.isValid() ? matrix : QSize(0, 0));
        QVERIFY2(read < readBound, qPrintable(QString::number(read)));
        if (!line.isEmpty())
            QVERIFY(log.contains("[TReadImage]: " + line + path));
    }

    void streamedRead_data()
    {
        QTest::addColumn<qint64>("piece");
        QTest::addColumn<qint64>("cap");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<qint64>("got");
        const qint64 size = 3 * ImageFile::readPieceBytes + 5;
        QTest::newRow("small reads, through the window") << qint64(7) << size << false << size;
        QTest::newRow("reads of a window and more")
            << ImageFileStream::windowBytes + 3 << size << false << size;
        QTest::newRow("one large read") << size << size << false << size;
        // Twelve reads of 1 MiB go within the cap; the last bytes would pass it.
        QTest::newRow("past the cap")
            << ImageFile::readPieceBytes / 4 << size - 1 << false << size - 5;
        QTest::newRow("cancelled") << qint64(7) << size << true << qint64(0);
    }

    // The stream gives the file's bytes, whatever the reads' sizes, and stops for good at the
    // cap or once cancelled.
    void streamedRead()
    {
        QFETCH(qint64, piece);
        QFETCH(qint64, cap);
        QFETCH(bool, cancelled);
        QFETCH(qint64, got);
        const qint64 size = 3 * ImageFile::readPieceBytes + 5;
        QByteArray content(size, Qt::Uninitialized);
        for (qint64 i = 0; i < size; ++i)
            content[i] = char(i * 13 / 7);
        const QString path = tree.file("streamed/file.bin", content);
        ImageFile file(path);
        const std::atomic_bool cancel{cancelled};
        ImageFileStream stream(file, cap, &cancel);
        LogCapture log;
        QByteArray bytes(size, '\0');
        qint64 total = 0;
        while (total < size) {
            const qint64 n = stream.read(bytes.data() + total, std::min(piece, size - total));
            if (n == 0)
                break;
            total += n;
        }
        QCOMPARE(total, got);
        QVERIFY(bytes.left(total) == content.left(total));
        QVERIFY(stream.bytesRead() <= cap);
        QCOMPARE(stream.stopped(), got < size);
        QCOMPARE(log.contains("not read on: " + path), cap < size);
        // Once stopped, a look back finds nothing either.
        char byte = 0;
        if (got < size)
            QCOMPARE(stream.peek(0, &byte, 1), qint64(0));
    }

    void jpegsTheDecodersTakeAreRead_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("matrix");
        const QByteArray photo = TestImages::encode(TestImages::photo(640, 480, 3), ".jpg");
        QByteArray comments;
        for (int i = 0; i < 5000; ++i)
            comments += QByteArray("\xFF\xFE\x00\x02", 4);
        QTest::newRow("a valid script of 66 scans")
            << TestImages::progressiveJpeg(TestImages::photo(640, 480, 3), 66) << QSize(640, 480)
            << QSize(640, 480);
        QTest::newRow("5000 fill bytes before the frame")
            << beforeFrame(photo, QByteArray(5000, '\xFF')) << QSize(640, 480) << QSize(640, 480);
        QTest::newRow("5000 comments before the frame")
            << beforeFrame(photo, comments) << QSize(640, 480) << QSize(640, 480);
        QTest::newRow("8 KB of padding before the frame")
            << beforeFrame(photo, QByteArray(8192, '\0')) << QSize(640, 480) << QSize(640, 480);
        QTest::newRow("a sliver of 4001 x 3")
            << TestImages::encode(TestImages::photo(4001, 3, 3), ".jpg") << QSize(4001, 3)
            << QSize(1024, 1);
    }

    // What the decoders pass over or read (a long scan script, fill bytes, comments, padding) is
    // passed over by the header and the walk too: the picture is read on every road, the grid's
    // and the preview's too. Large progressive photos are read in tst_LargeProgressivePhotos.
    void jpegsTheDecodersTakeAreRead()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, size);
        QFETCH(QSize, matrix);
        const QString path =
            tree.file(QStringLiteral("taken/%1.jpg").arg(QTest::currentDataTag()), bytes);
        LogCapture log;
        const QString wrong = PictureRoads::read(path).mismatches(size, matrix);
        QVERIFY2(wrong.isEmpty() && !log.contains("Not decoded"),
                 qPrintable(wrong + '\n' + log.messages().join('\n')));
    }

    void costsTheirDataCannotBackAreRefused_data()
    {
        using Hostile = HostilePictures;
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("refusal");
        const QList<QPair<int, int>> full3{{1, 1}, {1, 1}, {1, 1}};
        const QList<QPair<int, int>> full4{{1, 1}, {1, 1}, {1, 1}, {1, 1}};
        const QByteArray noData = Hostile::handMade(
            10000, 10000, full3, false, Hostile::bandedScript(3, 18), Hostile::Data::None);
        QTest::newRow("100 megapixels at 4:4:4 in 55 scans, no data")
            << "n.jpg" << noData
            << "its scans hold 0.0 MB of data, less than its 4.7 million blocks take at least "
               "(0.6 MB)";
        QTest::newRow("the same, arithmetic-coded")
            << "a.jpg"
            << Hostile::handMade(10000, 10000, full3, true, Hostile::bandedScript(3, 18),
                                 Hostile::Data::None)
            << "its decoder would cost 131 million passes over blocks (55 scans, 572.2 MB held), "
               "more than its 0.0 MB of data back (80 million)";
        QTest::newRow("the same, a restart every unit and no marker")
            << "r.jpg" << noData.left(2) + QByteArray("\xFF\xDD\x00\x04\x00\x01", 6) + noData.mid(2)
            << "its scans hold 0.0 MB of data, less than its 4.7 million blocks take at least "
               "(164.5 MB)";
        // Bits of the DC alone make no picture: a one-bit code a block, or a bit a block in
        // each refinement.
        const QString dcAlone = "its decoder would hold %1 MB of coefficients, more than 640.0 MB, "
                                "for 0.0 MB of AC coefficients' data, less than its %2 million "
                                "blocks take in a real picture (%3 MB)";
        const QByteArray dc4 = Hostile::handMade(10000, 10000, full4, false,
                                                 Hostile::bandedScript(4, 1), Hostile::Data::Least);
        QTest::newRow("100 megapixels in four components, their DC bits alone")
            << "d.jpg" << dc4 << dcAlone.arg("762.9", "6.3", "0.4");
        QTest::newRow("the same as a RAW file's preview")
            << "d.dng" << dc4 << dcAlone.arg("762.9", "6.3", "0.4");
        QTest::newRow("335 megapixels at 4:4:4, their DC bits alone")
            << "e.jpg"
            << Hostile::handMade(18300, 18300, full3, false, Hostile::dcScript(3, 0),
                                 Hostile::Data::Least)
            << dcAlone.arg("1917.1", "15.7", "0.9");
        QTest::newRow("256 megapixels in four components, five DC bits a block")
            << "f.jpg"
            << Hostile::handMade(16000, 16000, full4, false, Hostile::dcScript(4, 4),
                                 Hostile::Data::Least)
            << dcAlone.arg("1953.1", "16.0", "1.0");
        // An arithmetic coder codes a flat picture in nothing: its data cannot vouch for more
        // than runs beside other decodes.
        const QString arithmetic = "its arithmetic-coded frame would hold 1917.1 MB of "
                                   "coefficients, more than the 640.0 MB held beside other decodes";
        QTest::newRow("335 megapixels at 4:4:4, arithmetic-coded")
            << "g.jpg"
            << Hostile::handMade(18300, 18300, full3, true, Hostile::dcScript(3, 0),
                                 Hostile::Data::None)
            << arithmetic;
        QTest::newRow("the same in 55 scans")
            << "h.jpg"
            << Hostile::handMade(18300, 18300, full3, true, Hostile::bandedScript(3, 18),
                                 Hostile::Data::None)
            << arithmetic;
    }

    // Progressive frames made by hand, with one-bit codes and runs of empty blocks: a few
    // hundred bytes, or bits of the DC alone, for hundreds of megapixels. Their decoders would
    // hold up to 2 GB and go through it for seconds; each is refused on every road before any
    // decoder gets it, in far less than a decode takes.
    void costsTheirDataCannotBackAreRefused()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, refusal);
        const bool raw = name.endsWith(".dng");
        const QByteArray head = raw ? TestImages::dngHead(bytes, 10000, 10000, 6000, 4000) : bytes;
        const QString path = tree.file("unbacked/" + name, head);
        if (raw)
            QVERIFY(QFile(path).resize(TestImages::dngBytes(head, 6000, 4000)));
        LogCapture log;
        QElapsedTimer clock;
        clock.start();
        const PictureRoads roads = PictureRoads::read(path);
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
        // The preview shows the file's icon.
        QVERIFY(roads.scanned.isEmpty() && roads.fallback.isEmpty() && !roads.gridOwn.isValid());
        QCOMPARE(roads.preview, fileIconImage(path).size());
        QVERIFY2(log.contains("Not decoded, " + refusal + ". File: " + path),
                 qPrintable(log.messages().join('\n')));
        QVERIFY(!log.contains("read success"));
        QVERIFY(!ThumbnailPicture::decodes(bytes));
    }

    void decodesTakeFromOneBudget_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("waits");
        QTest::addColumn<bool>("cancel");
        const QByteArray progressive =
            TestImages::progressiveJpeg(TestImages::photo(1600, 1200, 4), 10);
        const QByteArray dng = TestImages::dngHead(progressive, 1600, 1200, 6000, 4000);
        QTest::newRow("scan") << "p.jpg" << progressive << "scan" << true << false;
        QTest::newRow("grid") << "p.jpg" << progressive << "grid" << true << false;
        QTest::newRow("a RAW's preview") << "p.dng" << dng << "scan" << true << false;
        QTest::newRow("a HEIF picture") << "p.heic" << QByteArray() << "scan" << true << false;
        QTest::newRow("a baseline photo holds nothing")
            << "b.jpg" << TestImages::encode(TestImages::photo(1600, 1200, 4), ".jpg") << "scan"
            << false << false;
        QTest::newRow("cancelled while it waits")
            << "p.jpg" << progressive << "scan" << true << true;
        // It reaches the fallback when the scan's decoder fails on it, as every decoder does.
        QTest::newRow("the fallback, a picture no decoder takes")
            << "t.jpg" << HostilePictures::progressiveClaimWithoutTables(9984, 9984) << "fallback"
            << true << false;
    }

    // Every decoder that holds a progressive picture's coefficients takes them from the
    // process's one budget: while it is all held, the decode waits, before anything is decoded,
    // and goes once it is given back; a cancel ends the wait with nothing decoded.
    void decodesTakeFromOneBudget()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, road);
        QFETCH(bool, waits);
        QFETCH(bool, cancel);
        const QString path = tree.file("budget/" + name, bytes);
        if (name.endsWith(".heic") &&
            !TestImages::writeHeif(path, TestImages::photo(640, 480, 4), {}, 60))
            QSKIP("No HEVC encoder on this machine");
        if (name.endsWith(".dng"))
            QVERIFY(QFile(path).resize(TestImages::dngBytes(bytes, 6000, 4000)));
        DecoderMemory& memory = DecoderMemory::process();
        DecoderMemory::Share all = memory.take(DecoderMemory::processBytes);
        QVERIFY(all);
        LogCapture log;
        std::atomic_bool cancelled{false};
        auto reading = std::async(std::launch::async, [&] {
            if (road == "grid")
                return ImageLoadTask::loadThumbnailAt(path, 1, 500, cancelled).size();
            int w = 0;
            int h = 0;
            const cv::Mat m = road == "fallback" ? reader->readWithFallbacks(path, w, h, &cancelled)
                                                 : reader->readComparable(path, w, h, &cancelled);
            return QSize(m.cols, m.rows);
        });
        // A read still waiting when a check fails is let go, for the test to end.
        const auto release = qScopeGuard([&] { cancelled = true; });
        // Every decoder's line, whether it gave a picture or not.
        const QStringList decoded{"imdecode", "QImageReader", "read success", "Failed to decode"};
        const auto decodedSoFar = [&] {
            return std::any_of(decoded.begin(), decoded.end(),
                               [&](const QString& line) { return log.contains(line); });
        };
        if (waits) {
            QVERIFY(QTest::qWaitFor([&] { return memory.waiting() == 1; }, 10000));
            QCOMPARE(reading.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
            QVERIFY2(!decodedSoFar(), qPrintable(log.messages().join('\n')));
            if (cancel)
                cancelled = true;
            else
                all = DecoderMemory::Share();
        }
        QCOMPARE(reading.wait_for(std::chrono::seconds(20)), std::future_status::ready);
        const QSize read = reading.get();
        QCOMPARE(read.isEmpty(), cancel || road == "fallback");
        QCOMPARE(decodedSoFar(), road == "fallback");
        QCOMPARE(memory.waiting(), 0);
        all = DecoderMemory::Share();
        QCOMPARE(memory.heldBytes(), qint64(0));
    }

    // The fallback lets its share go before Qt's reader takes its own: a picture that needs more
    // than half the budget would wait for itself for ever. None of its decoders takes this one,
    // and it is read to the end of the fallback.
    void theFallbackNeverWaitsForItself()
    {
        const QString path =
            tree.file("itself/t.jpg", HostilePictures::progressiveClaimWithoutTables(9984, 9984));
        LogCapture log;
        std::atomic_bool cancelled{false};
        auto reading = std::async(std::launch::async, [&] {
            int w = 0;
            int h = 0;
            return reader->readWithFallbacks(path, w, h, &cancelled);
        });
        // A read still waiting is let go, for the test to end.
        const auto release = qScopeGuard([&] { cancelled = true; });
        QCOMPARE(reading.wait_for(std::chrono::seconds(30)), std::future_status::ready);
        QVERIFY(reading.get().empty());
        QVERIFY2(log.contains("[TReadImage]: QImageReader failed. File: " + path),
                 qPrintable(log.messages().join('\n')));
        QCOMPARE(DecoderMemory::process().heldBytes(), qint64(0));
    }

    void rawPreviews_data()
    {
        QTest::addColumn<QByteArray>("preview");
        QTest::addColumn<QSize>("stated");
        QTest::addColumn<qint64>("statedLength"); // -1: the preview's own
        QTest::addColumn<QSize>("matrix");        // invalid: refused
        QTest::addColumn<QString>("line");        // the log line's start, the path after it
        const QByteArray small = TestImages::encode(TestImages::photo(64, 64, 2), ".jpg");
        QTest::newRow("45 megapixels, as a camera's full-size preview")
            << largeFlatJpeg(8256, 5504) << QSize(8256, 5504) << qint64(-1) << QSize(1024, 682)
            << QString();
        QTest::newRow("60 megapixels") << largeFlatJpeg(9504, 6336) << QSize(9504, 6336)
                                       << qint64(-1) << QSize(1024, 682) << QString();
        QTest::newRow("64 x 64 stating 10000 x 10000, never scaled up")
            << small << QSize(10000, 10000) << qint64(-1) << QSize(64, 64) << QString();
        QTest::newRow("brought down to the size stated")
            << TestImages::encode(TestImages::photo(640, 480, 2), ".jpg") << QSize(160, 120)
            << qint64(-1) << QSize(160, 120) << QString();
        QTest::newRow("a thousand scans")
            << HostilePictures::progressiveWithScans(1000) << QSize(64, 48) << qint64(-1) << QSize()
            << "Not decoded, its scans do not follow a progression (1000 scans). File: ";
        QTest::newRow("a progressive frame claiming more blocks than its data codes")
            << HostilePictures::frameClaiming(20000, 12000, true) << QSize(20000, 12000)
            << qint64(-1) << QSize()
            << "Not decoded, its scans hold 0.0 MB of data, less than its 5.6 million blocks take "
               "at least (0.7 MB). File: ";
        QTest::newRow("a baseline frame of 60000 x 60000 claimed by a few kilobytes")
            << HostilePictures::frameClaiming(60000, 60000, false) << QSize(60000, 60000)
            << qint64(-1) << QSize()
            << "Not decoded, its scans hold 0.0 MB of data, less than its 84.4 million blocks take "
               "at least (20.1 MB). File: ";
        QTest::newRow("64 x 64 said to be 500 MB long")
            << small << QSize(64, 64) << (qint64(500) << 20) << QSize()
            << "Preview of 524288000 bytes is more than a 64x64 picture takes, skip. File: ";
        QTest::newRow("no JPEG") << QByteArray(65536, '\0') << QSize(640, 480) << qint64(-1)
                                 << QSize() << "Preview is not a JPEG picture, skip. File: ";
    }

    // A RAW file's JPEG preview is read as the same JPEG in a file of its own: decoded at the
    // size the roads need, bounded by the same walk, and when refused, said so in the log.
    // Its stated size only ever brings it down, and its stated length is bounded by its picture
    // before it is read.
    void rawPreviews()
    {
        QFETCH(QByteArray, preview);
        QFETCH(QSize, stated);
        QFETCH(qint64, statedLength);
        QFETCH(QSize, matrix);
        QFETCH(QString, line);
        const QByteArray head =
            TestImages::dngHead(preview, stated.width(), stated.height(), 6000, 4000, statedLength);
        const QString path =
            tree.file(QStringLiteral("previews/%1.dng").arg(QTest::currentDataTag()), head);
        QVERIFY(QFile(path).resize(std::max(TestImages::dngBytes(head, 6000, 4000),
                                            head.size() + statedLength + (qint64(1) << 20))));
        LogCapture log;
        const qint64 before = ProcessReads::bytesSoFar();
        int w = 0;
        int h = 0;
        const cv::Mat m = reader->readMat(path, w, h);
        QCOMPARE(QSize(m.cols, m.rows), matrix.isValid() ? matrix : QSize(0, 0));
        if (!line.isEmpty())
            QVERIFY2(log.contains("[TReadImage]: " + line), qPrintable(log.messages().join('\n')));
        if (!matrix.isValid())
            QVERIFY(ProcessReads::bytesSoFar() - before < (qint64(8) << 20));
    }

    void rawPreviewsDecodeAtFastScales_data()
    {
        QTest::addColumn<QSize>("preview");
        QTest::addColumn<QSize>("stated");
        QTest::addColumn<QSize>("decoded"); // the size libjpeg decodes it at
        QTest::addColumn<QSize>("matrix");
        QTest::addColumn<TImageRead::Use>("use");
        const TImageRead::Use whole = TImageRead::Use::AtItsSize;
        QTest::newRow("1600 x 1200, whole") << QSize(1600, 1200) << QSize(1600, 1200)
                                            << QSize(1600, 1200) << QSize(1024, 768) << whole;
        QTest::newRow("1620 x 1080, whole") << QSize(1620, 1080) << QSize(1620, 1080)
                                            << QSize(1620, 1080) << QSize(1024, 682) << whole;
        QTest::newRow("3000 x 2000, a half") << QSize(3000, 2000) << QSize(3000, 2000)
                                             << QSize(1500, 1000) << QSize(1024, 682) << whole;
        QTest::newRow("2501 x 1667, a half rounded up")
            << QSize(2501, 1667) << QSize(2501, 1667) << QSize(1251, 834) << QSize(1024, 682)
            << whole;
        QTest::newRow("2048 x 1536, exactly a half")
            << QSize(2048, 1536) << QSize(2048, 1536) << QSize(1024, 768) << QSize(1024, 768)
            << whole;
        QTest::newRow("4000 x 3000, a half") << QSize(4000, 3000) << QSize(4000, 3000)
                                             << QSize(2000, 1500) << QSize(1024, 768) << whole;
        QTest::newRow("4000 x 3000 brought down, a quarter brought up")
            << QSize(4000, 3000) << QSize(4000, 3000) << QSize(1000, 750) << QSize(1024, 768)
            << TImageRead::Use::BroughtDown;
        QTest::newRow("6000 x 4000, a quarter") << QSize(6000, 4000) << QSize(6000, 4000)
                                                << QSize(1500, 1000) << QSize(1024, 682) << whole;
        QTest::newRow("1280 x 960 stated 160 x 120, an eighth")
            << QSize(1280, 960) << QSize(160, 120) << QSize(160, 120) << QSize(160, 120) << whole;
        QTest::newRow("640 x 480 stated 160 x 120, a quarter")
            << QSize(640, 480) << QSize(160, 120) << QSize(160, 120) << QSize(160, 120) << whole;
        QTest::newRow("800 x 600, within the limit")
            << QSize(800, 600) << QSize(800, 600) << QSize(800, 600) << QSize(800, 600) << whole;
    }

    // A RAW file's JPEG preview is decoded at a half, a quarter or an eighth, the scales libjpeg
    // has fast code for, or whole (other eighths take several times as long), never smaller
    // than the roads need, then brought down to their size; it still shows the picture.
    void rawPreviewsDecodeAtFastScales()
    {
        QFETCH(QSize, preview);
        QFETCH(QSize, stated);
        QFETCH(QSize, decoded);
        QFETCH(QSize, matrix);
        QFETCH(TImageRead::Use, use);
        // Large pictures of flat blocks keep the files small.
        const QByteArray jpeg =
            preview.width() > 2000
                ? largeFlatJpeg(preview.width(), preview.height())
                : TestImages::encode(TestImages::photo(preview.width(), preview.height(), 3),
                                     ".jpg");
        const QByteArray head =
            TestImages::dngHead(jpeg, stated.width(), stated.height(), 6000, 4000);
        const QString path =
            tree.file(QStringLiteral("fast/%1.dng").arg(QTest::currentDataTag()), head);
        QVERIFY(QFile(path).resize(TestImages::dngBytes(head, 6000, 4000)));

        JpegDecodeScales::clear();
        int w = 0;
        int h = 0;
        const cv::Mat m = reader->readMat(path, w, h, nullptr, use);
        QCOMPARE(QSize(m.cols, m.rows), matrix);
        const QList<JpegDecodeScales::Decode> decodes = JpegDecodeScales::seen();
        QCOMPARE(decodes.size(), 1);
        QCOMPARE(decodes.first().picture, preview);
        QCOMPARE(decodes.first().output, decoded);
        const cv::Mat whole =
            cv::imdecode(cv::Mat(1, int(jpeg.size()), CV_8U, const_cast<char*>(jpeg.constData())),
                         cv::IMREAD_COLOR);
        const double difference = meanDifference(m, whole);
        QVERIFY2(difference < 4, qPrintable(QString::number(difference)));
        // The road of Qt's pictures, through the same decode.
        JpegDecodeScales::clear();
        const QImage image = reader->readQImage(path, w, h, nullptr, use);
        QCOMPARE(image.size(), matrix);
        QCOMPARE(JpegDecodeScales::seen().size(), 1);
        QCOMPARE(JpegDecodeScales::seen().first().output, decoded);
    }

    void rawPreviewRoads_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QSize>("decoded"); // the size libjpeg decodes the preview at
        QTest::newRow("the hash") << "hash" << QSize(1000, 750);
        QTest::newRow("feature points") << "orb" << QSize(1000, 750);
        QTest::newRow("a grid card") << "grid" << QSize(1000, 750);
        QTest::newRow("the histogram") << "histogram" << QSize(2000, 1500);
        QTest::newRow("the preview pane") << "pane" << QSize(2000, 1500);
    }

    // A full-size preview of 4000 x 3000 is decoded at a quarter, a little short of the 1024 x
    // 768 the roads take, by the roads that bring it down further anyway, and at a half by
    // those that use it at that size.
    void rawPreviewRoads()
    {
        QFETCH(QString, road);
        QFETCH(QSize, decoded);
        const QByteArray jpeg = largeFlatJpeg(4000, 3000);
        const QByteArray head = TestImages::dngHead(jpeg, 4000, 3000, 6000, 4000);
        const QString path =
            tree.file(QStringLiteral("roads/%1.dng").arg(QTest::currentDataTag()), head);
        QVERIFY(QFile(path).resize(TestImages::dngBytes(head, 6000, 4000)));
        const auto clearFeatures = qScopeGuard([] { ImageCacheManager::instance().clear(); });
        ImageData scanned(path, false);
        if (road == "orb")
            scanned.load(true);

        JpegDecodeScales::clear();
        const std::atomic_bool running{false};
        QSize size;
        if (road == "hash" || road == "histogram") {
            scanned.load(road == "hash");
            size = QSize(scanned.width, scanned.height);
            QVERIFY(!scanned.features().empty());
        } else if (road == "orb") {
            QVERIFY(!scanned.orbDescriptors().empty());
            size = QSize(scanned.width, scanned.height);
        } else if (road == "grid") {
            ImageLoadTask::loadThumbnailAt(path, CategoryImage, ImageLoadTask::largeEdge, running,
                                           &size);
        } else {
            const QImage shown =
                PreviewPicture::decode(path, CategoryImage, QSize(2000, 2000), running).image;
            size = shown.size();
        }
        QCOMPARE(size, QSize(1024, 768));
        const QList<JpegDecodeScales::Decode> decodes = JpegDecodeScales::seen();
        QCOMPARE(decodes.size(), 1);
        QCOMPARE(decodes.first().output, decoded);
    }

    // A preview decoded a little short of the roads' size hashes about as at a half: each pair
    // of near-duplicates (resized, coded again, cropped, brightened) is as far apart within two
    // bits. The hash is made from 32 x 32 pixels sampled off the picture, so any other decode
    // moves a bit or two (one at 3/8 does too). Its histogram is made at a half, as before (see
    // rawPreviewRoads).
    void rawPreviewHashesKept()
    {
        // A full-size preview of 4000 x 3000 with a camera's grain.
        const cv::Mat original = TestImages::grainyPhoto(4000, 3000, 31, 6);
        cv::Mat resized;
        cv::resize(original, resized, cv::Size(), 0.6, 0.6, cv::INTER_AREA);
        const int dx = original.cols / 25;
        const int dy = original.rows / 25;
        const cv::Mat cropped =
            original(cv::Rect(dx, dy, original.cols - 2 * dx, original.rows - 2 * dy));
        cv::Mat brightened;
        original.convertTo(brightened, -1, 1.0, 25);
        const QList<std::pair<cv::Mat, int>> pictures{
            {original, 90}, {resized, 85}, {original, 50}, {cropped, 85}, {brightened, 85}};
        QList<cv::Mat> brought;
        QList<cv::Mat> atItsSize;
        for (const auto& [picture, quality] : pictures) {
            const QByteArray jpeg = TestImages::encode(picture, ".jpg", quality);
            const QByteArray head =
                TestImages::dngHead(jpeg, picture.cols, picture.rows, 6000, 4000);
            const QString path =
                tree.file(QStringLiteral("hashes/%1.dng").arg(brought.size()), head);
            QVERIFY(QFile(path).resize(TestImages::dngBytes(head, 6000, 4000)));
            int w = 0;
            int h = 0;
            JpegDecodeScales::clear();
            const cv::Mat road =
                reader->readComparable(path, w, h, nullptr, TImageRead::Use::BroughtDown);
            // The original at a quarter, or nothing is held here.
            if (brought.isEmpty())
                QCOMPARE(JpegDecodeScales::seen().value(0).output, QSize(1000, 750));
            brought.append(ImageFeatures::imageFeature(road, true, path));
            atItsSize.append(
                ImageFeatures::imageFeature(reader->readComparable(path, w, h), true, path));
        }
        for (int k = 1; k < brought.size(); ++k) {
            const int distance = int(cv::norm(brought[0], brought[k], cv::NORM_HAMMING));
            const int before = int(cv::norm(atItsSize[0], atItsSize[k], cv::NORM_HAMMING));
            QVERIFY2(std::abs(distance - before) <= 2,
                     qPrintable(QStringLiteral("pair %1: %2 bits apart, %3 at a half")
                                    .arg(k)
                                    .arg(distance)
                                    .arg(before)));
        }
    }

    // A RAW file cut while it is read (a share losing it, a copy written over it) gives no
    // picture: a preview is not made of the part that was read.
    void rawCutWhileRead()
    {
        const QString folder = tree.folder("cut");
        const QByteArray preview = TestImages::encode(TestImages::photo(1600, 1200, 8), ".jpg");
        const QByteArray head = TestImages::dngHead(preview, 1600, 1200, 6000, 4000);
        const QString path = tree.file("cut/photo.dng", head);
        QVERIFY(QFile(path).resize(TestImages::dngBytes(head, 6000, 4000)));
        StallingDisk::stall(folder, StallingDisk::Mode::ReadsDead);
        const auto revive = qScopeGuard([] { StallingDisk::revive(); });
        LogCapture log;
        auto reading = std::async(std::launch::async, [&] {
            int w = 0;
            int h = 0;
            return reader->readMat(path, w, h);
        });
        QVERIFY(StallingDisk::waitForWaitingCalls(1, 10000));
        QVERIFY(QFile(path).resize(head.size() - preview.size() / 2));
        StallingDisk::revive();
        QCOMPARE(reading.wait_for(std::chrono::seconds(20)), std::future_status::ready);
        QVERIFY(reading.get().empty());
        QVERIFY(log.contains("[ImageFile]: File ends before its size, not read on: " + path));
    }

    // A JPEG that claims 100 megapixels with the data of a thumbnail is decoded reduced on the
    // scan road, as on Qt's: the full-size picture never exists in memory.
    void largeClaimDecodedReduced()
    {
        QVERIFY(ImageCodecs::available());
        const QString path =
            tree.file("claim/large.jpg", HostilePictures::frameClaiming(10000, 10000, false));
        AddressSpaceBudget budget(qint64(200) << 20);
        QVERIFY(budget.isSet());
        int w = 0;
        int h = 0;
        cv::Mat m = reader->decodeFromFile(path, w, h);
        QCOMPARE(QSize(m.cols, m.rows), QSize(1024, 1024));
        QCOMPARE(QSize(w, h), QSize(10000, 10000));
        m = reader->readWithFallbacks(path, w, h);
        QCOMPARE(QSize(m.cols, m.rows), QSize(1024, 1024));
    }

    // Bytes read once are kept once the stream is told to: reading them again, in whole or in
    // part, costs no read of the file, and only the bytes never read come from it.
    void keptBytesAreReadOnce()
    {
        const qint64 piece = ImageFile::readPieceBytes;
        const qint64 size = 3 * piece + 5;
        QByteArray content(size, Qt::Uninitialized);
        for (qint64 i = 0; i < size; ++i)
            content[i] = char(i * 31 / 11);
        const QString path = tree.file("kept/file.bin", content);
        ImageFile file(path);
        ImageFileStream stream(file, size, nullptr);
        stream.keepWhatIsRead();
        QByteArray bytes(size, '\0');
        // A large read in the middle, then the whole file, then small reads all over it.
        QCOMPARE(stream.peek(piece / 2, bytes.data(), piece), piece);
        QVERIFY(bytes.left(piece) == content.mid(piece / 2, piece));
        QCOMPARE(stream.peek(0, bytes.data(), size), size);
        QVERIFY(bytes == content);
        for (qint64 at = 7; at < size; at += piece / 3) {
            char few[100];
            const qint64 got = stream.peek(at, few, sizeof few);
            QCOMPARE(QByteArray(few, got), content.mid(at, sizeof few));
        }
        QCOMPARE(stream.bytesRead(), size);
        QVERIFY(!stream.stopped());
    }

    void heifReadOnce_data()
    {
        QTest::addColumn<QList<int>>("thumbnails");
        QTest::newRow("without a thumbnail") << QList<int>{};
        QTest::newRow("with a thumbnail") << QList<int>{320};
    }

    // libheif reads a picture's data when it opens the file and again to decode it: each byte
    // of the file is read from it once all the same.
    void heifReadOnce()
    {
        QFETCH(QList<int>, thumbnails);
        const QString path = tree.path(QStringLiteral("once/p%1.heic").arg(thumbnails.size()));
        tree.folder("once");
        if (!TestImages::writeHeif(path, TestImages::grainyPhoto(1200, 900, 6), thumbnails))
            QSKIP("No HEVC encoder on this machine");
        const qint64 size = QFileInfo(path).size();
        const qint64 before = ProcessReads::bytesSoFar();
        int w = 0;
        int h = 0;
        const cv::Mat m = reader->readMat(path, w, h);
        const qint64 read = ProcessReads::bytesSoFar() - before;
        QVERIFY(!m.empty());
        // The rest of the process reads little meanwhile: its own count, a log line.
        QVERIFY2(read <= size + 4096,
                 qPrintable(QStringLiteral("%1 bytes read of a file of %2").arg(read).arg(size)));
    }

    void heif_data()
    {
        QTest::addColumn<QList<int>>("thumbnails");
        QTest::addColumn<QSize>("matrix");
        QTest::newRow("primary, capped") << QList<int>{} << QSize(1024, 768);
        QTest::newRow("first of two thumbnails") << QList<int>{320, 160} << QSize(320, 240);
    }

    void heif()
    {
        QFETCH(QList<int>, thumbnails);
        QFETCH(QSize, matrix);
        const QString path = tree.path(QStringLiteral("p%1.heic").arg(thumbnails.size()));
        const cv::Mat picture = TestImages::photo(1200, 900, 4);
        if (!TestImages::writeHeif(path, picture, thumbnails))
            QSKIP("No HEVC encoder on this machine");
        int w = 0;
        int h = 0;
        const cv::Mat m = reader->readMat(path, w, h);
        QCOMPARE(QSize(m.cols, m.rows), matrix);
        QCOMPARE(QSize(w, h), matrix);
        QCOMPARE(m.type(), CV_8UC3);
        // Lossy coding keeps the picture recognisable: the average colour stays close.
        cv::Mat small;
        cv::resize(picture, small, m.size(), 0, 0, cv::INTER_AREA);
        const cv::Scalar diff = cv::mean(small) - cv::mean(m);
        QVERIFY(std::abs(diff[0]) + std::abs(diff[1]) + std::abs(diff[2]) < 30);
    }
};

TESSARO_TEST_MAIN(TestImageRead)
#include "tst_TImageRead.moc"
