/*
 * Tests the image reading and file-icon helpers: scaled reads that fit a picture inside a target
 * box, a size cap that refuses large files after reading only their start, orientation tags,
 * row-by-row PNG reading checked against Qt's own reader, icon images for files and folders, and
 * use from many pool threads at once. Data-driven slots get their rows from the matching _data
 * slot through QFETCH. Inputs are written into the object's TempTree, which lasts for the whole
 * run, so each row simply writes the same files again.
 */
#include "FileTypeIcons.h"
#include "ImageFile.h"
#include "ImageHelpers.h"
#include "ImagingLog.h"
#include "LogCapture.h"
#include "PoolTasks.h"
#include "ProcessReads.h"
#include "TLogger.h"
#include "TempTree.h"
#include "TestImages.h"
#include "TestMain.h"

#include <QImageWriter>

#include <atomic>
#include <numeric>
#include <vector>

class TestImageHelpers : public QObject
{
    Q_OBJECT
private:
    TempTree tree;

    // Writes a solid RGB32 PNG of the given size under the tree and returns its path; a failed
    // save stops the whole run, since every later check would rest on that file.
    QString png(const QString& relative, int width, int height)
    {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(Qt::darkYellow);
        const QString path = tree.path(relative);
        if (!picture.save(path, "PNG"))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    void initTestCase() { setImagingLogWriter(&splog_d); }

    void readScaled_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("target");
        QTest::addColumn<QSize>("expected"); // invalid: a null image
        // A 400x200 picture in a 100x100 box is limited by its width, so it keeps its 2:1 shape at
        // 100x50.
        QTest::newRow("fits the target") << "wide.png" << QSize(100, 100) << QSize(100, 50);
        // The 40-pixel width limits again: 400x200 scaled by 40/400 gives 40x20.
        QTest::newRow("upright target") << "wide.png" << QSize(40, 400) << QSize(40, 20);
        // No target: the picture at its own size, never a request for no pixels at all.
        QTest::newRow("empty target") << "wide.png" << QSize() << QSize(400, 200);
        QTest::newRow("zero target") << "wide.png" << QSize(0, 0) << QSize(400, 200);
        // PNG bytes under a .jpg name must still decode, which gives 10x5 for a 10x10 box.
        QTest::newRow("content decides, not the name")
            << "png.jpg" << QSize(10, 10) << QSize(10, 5);
        // Scaled to a row of pixels, never to none.
        QTest::newRow("a sliver") << "sliver.jpg" << QSize(256, 256) << QSize(256, 1);
        // An invalid expected size means the read must give a null image.
        QTest::newRow("garbage") << "garbage.png" << QSize(10, 10) << QSize();
        QTest::newRow("missing") << "missing.png" << QSize(10, 10) << QSize();
    }

    void readScaled()
    {
        QFETCH(QString, file);
        QFETCH(QSize, target);
        QFETCH(QSize, expected);
        // Every fixture is written again on every row, so each row sees the same files whatever
        // ran before it.
        png("wide.png", 400, 200);
        png("png.jpg", 400, 200);
        QImage sliver(4001, 3, QImage::Format_RGB32);
        sliver.fill(Qt::darkCyan);
        QVERIFY(sliver.save(tree.path("sliver.jpg"), "JPEG"));
        tree.file("garbage.png", QByteArray(500, 'g'));
        const QImage image = readImageScaled(tree.path(file), target);
        if (!expected.isValid())
            QVERIFY(image.isNull());
        else
            QCOMPARE(image.size(), expected);
    }

    // A picture file larger than what goes to Qt's decoders is refused after its first bytes:
    // it is never read whole into memory.
    void fileOverTheCapIsNotRead()
    {
        const QString path = png("huge.png", 40, 20);
        QFile file(path);
        // Padding a valid 40x20 PNG to one byte over the cap means only the file's size can be the
        // reason it is refused.
        QVERIFY(file.resize(ImageFile::qtDecodeBytes + 1));
        file.close();
        LogCapture log;
        const qint64 before = ProcessReads::bytesSoFar();
        QVERIFY(readImageWithin(path, QSize(64, 64)).isNull());
        // The process-wide read counter must grow by less than one read piece, which shows the
        // file was never read whole.
        QVERIFY(ProcessReads::bytesSoFar() - before < ImageFile::readPieceBytes);
        QVERIFY(log.contains(QStringLiteral("[ImageFile]: File larger than %1 bytes, not read: %2")
                                 .arg(ImageFile::qtDecodeBytes)
                                 .arg(path)));
    }

    void readScaledAppliesOrientation()
    {
        // A JPEG tagged "rotated 90°": the reader turns it upright.
        QImage picture(60, 20, QImage::Format_RGB32);
        picture.fill(Qt::green);
        const QString path = tree.path("turned.jpg");
        QImageWriter writer(path, "jpeg");
        // The pixels stay 60 wide and 20 high and only the tag says "turned", so a result taller
        // than it is wide shows the tag was applied.
        writer.setTransformation(QImageIOHandler::TransformationRotate90);
        QVERIFY(writer.write(picture));
        const QImage image = readImageScaled(path, QSize(200, 200));
        QVERIFY(!image.isNull());
        QVERIFY(image.height() > image.width());
    }

    void pngsAreShownAsQtShowsThem_data()
    {
        QTest::addColumn<int>("colourType");
        QTest::addColumn<int>("bitDepth");
        QTest::addColumn<bool>("transparency");
        QTest::addColumn<bool>("alpha"); // shown with its transparency
        // The colourType values are the PNG header colour types: 2 is RGB, 6 is RGB with alpha, 3
        // is palette and 4 is grey with alpha.
        QTest::newRow("RGB") << 2 << 8 << false << false;
        QTest::newRow("RGB and alpha") << 6 << 8 << false << true;
        QTest::newRow("RGB, a transparent colour") << 2 << 8 << true << true;
        QTest::newRow("palette with transparency") << 3 << 8 << true << true;
        QTest::newRow("grey and alpha, 16 bits") << 4 << 16 << false << true;
    }

    // A PNG is read row by row on the grid and the preview, not by Qt's reader: what is shown
    // is what Qt's reader brought down to that size showed, its transparency kept, within the
    // rounding of two ways of averaging.
    void pngsAreShownAsQtShowsThem()
    {
        QFETCH(int, colourType);
        QFETCH(int, bitDepth);
        QFETCH(bool, transparency);
        QFETCH(bool, alpha);
        TestImages::PngLayout layout;
        layout.colourType = colourType;
        layout.bitDepth = bitDepth;
        layout.transparency = transparency;
        // The data tag names the file, so each row keeps its own PNG.
        const QString path = tree.file(QStringLiteral("shown/%1.png").arg(QTest::currentDataTag()),
                                       TestImages::png(TestImages::photo(1600, 1200, 5), layout));
        QSize full;
        const QImage shown = readImageWithin(path, QSize(400, 400), &full);
        QCOMPARE(full, QSize(1600, 1200));
        // A 1600x1200 picture inside a 400x400 box is limited by its width, which gives 400x300.
        QCOMPARE(shown.size(), QSize(400, 300));
        QCOMPARE(shown.hasAlphaChannel(), alpha);
        // The reference is Qt's full decode, premultiplied and then smoothly scaled to the same
        // size; both sides are compared as premultiplied ARGB32, so transparent pixels weigh the
        // same on both sides.
        const QImage expected =
            QImage(path)
                .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                .scaled(400, 300, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QImage got = shown.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        qint64 difference = 0;
        for (int y = 0; y < got.height(); ++y) {
            const auto* a = reinterpret_cast<const uchar*>(got.constScanLine(y));
            const auto* b = reinterpret_cast<const uchar*>(expected.constScanLine(y));
            for (int x = 0; x < 4 * got.width(); ++x)
                difference += std::abs(int(a[x]) - int(b[x]));
        }
        // This is the mean absolute difference per byte over all four channels; staying under 2 of
        // 255 allows for two ways of averaging.
        const double mean = double(difference) / (4.0 * got.width() * got.height());
        QVERIFY2(mean < 2, qPrintable(QString::number(mean)));
    }

    void iconsOfFiles_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<bool>("create");
        QTest::addColumn<int>("edge");
        // Paths that do not exist must still get an icon, here a 64-pixel one; existing files and
        // the folder get a 256-pixel one.
        QTest::newRow("missing pdf") << "gone/x.pdf" << false << 64;
        QTest::newRow("missing, no suffix") << "gone/noSuffix" << false << 64;
        QTest::newRow("missing, unknown suffix") << "gone/x.zzqq" << false << 64;
        QTest::newRow("existing text") << "here/notes.txt" << true << 256;
        QTest::newRow("existing, unknown type") << "here/blob.zzqq" << true << 256;
        QTest::newRow("existing folder") << "here" << true << 256;
    }

    void iconsOfFiles()
    {
        QFETCH(QString, relative);
        QFETCH(bool, create);
        QFETCH(int, edge);
        // Writing these files also creates the folder "here", which the folder row needs.
        tree.file("here/notes.txt", "hello\n");
        tree.file("here/blob.zzqq", QByteArray("\x01\x02\x03", 3));
        const QString path = tree.path(relative);
        // This checks that the fixture matches the row's create flag before the icon itself is
        // checked.
        QCOMPARE(QFileInfo::exists(path), create);
        const QImage icon = fileIconImage(path);
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.size(), QSize(edge, edge));
        QCOMPARE(icon.format(), QImage::Format_ARGB32);
    }

    void fallbackIsAPicture()
    {
        const QImage page = FileTypeIcons::drawnFallback(64);
        QCOMPARE(page.size(), QSize(64, 64));
        // The 64-pixel fallback is opaque at its centre (32,32) and fully transparent at the
        // corner (0,0).
        QVERIFY(page.pixelColor(32, 32).alpha() > 0); // the page
        QCOMPARE(page.pixelColor(0, 0).alpha(), 0);   // around it
    }

    // Thumbnail tasks ask from many pool threads at once.
    void helpersFromManyThreads()
    {
        const QString picture = png("many.png", 300, 300);
        tree.file("many/a.txt", "x");
        const QStringList paths{picture, tree.path("many/a.txt"), tree.path("many"),
                                tree.path("many/none.doc")};
        // The 64 jobs are spread over the pool; the counter is atomic because any of them may add
        // to it.
        std::vector<int> jobs(64);
        std::iota(jobs.begin(), jobs.end(), 0);
        std::atomic<int> nulls{0};
        PoolTasks::blockingMap(jobs, [&](int job) {
            const QString& path = paths.at(job % paths.size());
            // Odd jobs ask for icons, and since job % 4 is then 1 or 3, they only reach the text
            // file and the missing document; even jobs all read the picture scaled to 64x64.
            const QImage image =
                job % 2 ? fileIconImage(path) : readImageScaled(picture, QSize(64, 64));
            if (image.isNull())
                ++nulls;
        });
        QCOMPARE(nulls.load(), 0);
    }
};

TESSARO_TEST_MAIN(TestImageHelpers)
#include "tst_ImageHelpers.moc"
