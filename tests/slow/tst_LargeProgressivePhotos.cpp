#include "ImagingLog.h"
#include "LogCapture.h"
#include "PictureRoads.h"
#include "TLogger.h"
#include "TempTree.h"
#include "TestImages.h"
#include "TestMain.h"

// Progressive photos of 24 to 120 megapixels as the standard tools write them: a smooth sky, a
// better coder or a lossless optimiser's copy holds many coefficients for little data. Their
// decoders hold hundreds of megabytes, which only pictures of this size show; writing and
// reading them takes a minute or two, which would put tst_TImageRead near its bound on two
// busy cores.
class TestLargeProgressivePhotos : public QObject
{
    Q_OBJECT
private:
    TempTree tree;

private slots:
    void initTestCase() { setImagingLogWriter(&splog_d); }

    void readOnEveryRoad_data()
    {
        using Layout = TestImages::JpegLayout;
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("matrix");
        QTest::newRow("24 megapixels of sky, 4:4:4 progressive")
            << TestImages::skyJpeg(6000, 4000, Layout{.sampling = 444, .progressive = true})
            << QSize(6000, 4000) << QSize(1024, 682);
        QTest::newRow("a soft export at quality 80, 4:4:4 progressive, restart markers")
            << TestImages::skyJpeg(
                   6000, 4000,
                   Layout{.sampling = 444, .quality = 80, .progressive = true, .restartRows = 1})
            << QSize(6000, 4000) << QSize(1024, 682);
        QTest::newRow("a script of 20 scans of its own, 4:4:4")
            << TestImages::skyJpeg(6000, 4000,
                                   Layout{.sampling = 444, .progressive = true, .scans = 20})
            << QSize(6000, 4000) << QSize(1024, 682);
        QTest::newRow("50 megapixels made progressive losslessly")
            << TestImages::progressiveCopy(TestImages::skyJpeg(8660, 5774, Layout{.sampling = 444}))
            << QSize(8660, 5774) << QSize(1024, 682);
        QTest::newRow("50 megapixels, arithmetic-coded 4:2:0 progressive")
            << TestImages::skyJpeg(8660, 5774, Layout{.progressive = true, .arithmetic = true})
            << QSize(8660, 5774) << QSize(1024, 682);
        QTest::newRow("50 megapixels, 4:2:2 progressive")
            << TestImages::skyJpeg(8660, 5774, Layout{.sampling = 422, .progressive = true})
            << QSize(8660, 5774) << QSize(1024, 682);
        QTest::newRow("100 megapixels, 4:2:0 progressive")
            << TestImages::skyJpeg(10000, 10000, Layout{.progressive = true}) << QSize(10000, 10000)
            << QSize(1024, 1024);
        // Over the pixel cap: read reduced, their coefficients still held whole.
        QTest::newRow("a panorama of 14000 x 8000, progressive")
            << TestImages::skyJpeg(14000, 8000, Layout{.progressive = true}) << QSize(14000, 8000)
            << QSize(1024, 585);
        QTest::newRow("a panorama of 30000 x 4000, progressive")
            << TestImages::skyJpeg(30000, 4000, Layout{.progressive = true}) << QSize(30000, 4000)
            << QSize(1024, 136);
        // At 4:4:4 their decoders hold more than may run beside other decodes: each runs alone.
        QTest::newRow("a panorama of 14000 x 8000, 4:4:4 progressive")
            << TestImages::skyJpeg(14000, 8000, Layout{.sampling = 444, .progressive = true})
            << QSize(14000, 8000) << QSize(1024, 585);
        QTest::newRow("a panorama of 30000 x 4000, 4:4:4 progressive")
            << TestImages::skyJpeg(30000, 4000, Layout{.sampling = 444, .progressive = true})
            << QSize(30000, 4000) << QSize(1024, 136);
        // Many scans over many blocks, each with little data: a few times an ordinary script.
        QTest::newRow("a flat 50 megapixels in a valid script of 66 scans")
            << TestImages::progressiveJpeg(cv::Mat(5774, 8660, CV_8UC3, cv::Scalar(90, 130, 170)),
                                           66, true)
            << QSize(8660, 5774) << QSize(1024, 682);
    }

    // What their decoders hold is bounded by the picture's pixels, not its data: each is read on
    // the scan's road and its fallback, in the grid and in the preview.
    void readOnEveryRoad()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, size);
        QFETCH(QSize, matrix);
        const QString path =
            tree.file(QStringLiteral("large/%1.jpg").arg(QTest::currentDataTag()), bytes);
        LogCapture log;
        const QString wrong = PictureRoads::read(path).mismatches(size, matrix);
        QVERIFY2(wrong.isEmpty() && !log.contains("Not decoded"),
                 qPrintable(wrong + '\n' + log.messages().join('\n')));
    }
};

TESSARO_TEST_MAIN(TestLargeProgressivePhotos)
#include "tst_LargeProgressivePhotos.moc"
