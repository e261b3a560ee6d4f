#include "ImageCacheManager.h"
#include "ImageData.h"
#include "ImageFeatures.h"
#include "ImagingLog.h"
#include "LogCapture.h"
#include "PoolTasks.h"
#include "TLogger.h"
#include "TempTree.h"
#include "TestImages.h"
#include "TestMain.h"

#include <opencv2/imgproc.hpp>

#include <numeric>
#include <vector>

Q_DECLARE_METATYPE(QSize)

using namespace ImageFeatures;

namespace {

// A 64-bit hash whose first `bits` bits are set.
cv::Mat hashWithBits(int bits)
{
    cv::Mat hash(1, 8, CV_8U, cv::Scalar(0));
    for (int b = 0; b < bits; ++b)
        hash.at<uchar>(0, b / 8) |= uchar(1u << (b % 8));
    return hash;
}

cv::Mat histogramOf(const cv::Mat& image)
{
    cv::Mat histogram;
    computeHistogram(image, histogram);
    return histogram;
}

cv::Mat descriptorsOf(const cv::Mat& image)
{
    return orbDescriptors(orbWorkingImage(image), QString());
}

} // namespace

class TestImageFeatures : public QObject
{
    Q_OBJECT
private:
    TempTree tree;

private slots:
    void initTestCase() { setImagingLogWriter(&splog_d); }

    void hashScores_data()
    {
        QTest::addColumn<int>("distance");
        QTest::addColumn<double>("score");
        QTest::newRow("identical") << 0 << 0.8176;
        QTest::newRow("13 bits") << 13 << 0.5699;
        QTest::newRow("14 bits") << 14 << 0.5467;
        QTest::newRow("16 bits") << 16 << 0.5;
        QTest::newRow("all bits") << 64 << 0.011;
    }

    void hashScores()
    {
        QFETCH(int, distance);
        QFETCH(double, score);
        const double got = compareFeatures(true, hashWithBits(0), hashWithBits(distance));
        QVERIFY2(std::abs(got - score) < 0.0005, qPrintable(QString::number(got)));
        QCOMPARE(hashScore(distance), got);
    }

    void unusableInputsScoreZero()
    {
        QCOMPARE(compareFeatures(true, hashWithBits(3), cv::Mat()), 0.0);
        QCOMPARE(compareFeatures(false, cv::Mat(), cv::Mat()), 0.0);
        QCOMPARE(compareFeatures(true, hashWithBits(0), cv::Mat(1, 4, CV_8U, cv::Scalar(0))), 0.0);
        LogCapture log;
        QCOMPARE(compareFeatures(false, hashWithBits(1), hashWithBits(1)), 0.0);
        QVERIFY(log.contains("[ImageCompareThread] img1 type invalid for compareHist: 0"));
    }

    void histogramScores()
    {
        const cv::Mat red(40, 40, CV_8UC3, cv::Scalar(0, 0, 255));
        const cv::Mat blue(40, 40, CV_8UC3, cv::Scalar(255, 0, 0));
        const cv::Mat photo = TestImages::photo(320, 240, 5);
        const cv::Mat h = histogramOf(photo);
        QCOMPARE(h.size(), cv::Size(60, 50));
        QCOMPARE(h.type(), CV_32FC1);
        double low = 0;
        double high = 0;
        cv::minMaxLoc(h, &low, &high);
        QCOMPARE(low, 0.0);
        QCOMPARE(high, 1.0);
        QVERIFY(std::abs(compareFeatures(false, h, h) - 1.0) < 1e-9);
        QVERIFY(compareFeatures(false, histogramOf(red), histogramOf(blue)) < 0.01);

        const cv::Mat grey(10, 10, CV_8UC1, cv::Scalar(7));
        QCOMPARE(histogramOf(grey).size(), cv::Size(1, 256));
        LogCapture log;
        QVERIFY(histogramOf(cv::Mat()).empty());
        QVERIFY(log.contains("[ImageData] computeHistogram(): Invalid image for histogram."));
    }

    // Prepared histograms are scored over their filled bins only: the score must be the
    // matrices' score within rounding, and exactly 1 for identical ones; the bound from the
    // block sums rules out pairs that cannot pass, and only those.
    void preparedHistogramsScoreTheSame()
    {
        QList<cv::Mat> histograms;
        for (int seed = 1; seed <= 6; ++seed)
            histograms << histogramOf(TestImages::photo(64 + seed * 40, 64, seed));
        histograms << histogramOf(cv::Mat(8, 8, CV_8UC3, cv::Scalar(0, 0, 255)));
        for (const cv::Mat& a : std::as_const(histograms)) {
            const PreparedFeature pa = prepareFeature(false, a);
            for (const cv::Mat& b : std::as_const(histograms)) {
                const double prepared = compareFeatures(false, pa, prepareFeature(false, b));
                QVERIFY(std::abs(prepared - compareFeatures(false, a, b)) < 1e-12);
                // The quick bound may let a pair through, never hold one back.
                int heldBack = 0;
                for (const double threshold : {0.0, 0.2, 0.5, 0.8, 0.99, 1.0}) {
                    const bool may = mayScoreAbove(false, pa, prepareFeature(false, b), threshold);
                    QVERIFY(may || prepared <= threshold);
                    heldBack += may ? 0 : 1;
                }
                QVERIFY(a.data == b.data || heldBack > 1);
                if (a.data == b.data)
                    QVERIFY(prepared == 1.0);
            }
        }
        const cv::Mat hash = hashWithBits(5);
        QCOMPARE(compareFeatures(true, prepareFeature(true, hash), prepareFeature(true, hash)),
                 maxHashScore());
        QCOMPARE(compareFeatures(false, prepareFeature(false, hash), prepareFeature(false, hash)),
                 0.0);
    }

    void workingSizes_data()
    {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QSize>("histogram");
        QTest::addColumn<QSize>("orb"); // empty = the image cannot take part
        QTest::newRow("photo") << QSize(4000, 3000) << QSize(1024, 768) << QSize(512, 384);
        QTest::newRow("capped photo") << QSize(1024, 768) << QSize(1024, 768) << QSize(512, 384);
        QTest::newRow("small") << QSize(400, 300) << QSize(400, 300) << QSize(400, 300);
        QTest::newRow("thin, enlarged") << QSize(3, 200) << QSize(3, 200) << QSize(15, 1000);
        QTest::newRow("thin, too flat") << QSize(2000, 10) << QSize(1024, 5) << QSize();
    }

    void workingSizes()
    {
        QFETCH(QSize, image);
        QFETCH(QSize, histogram);
        QFETCH(QSize, orb);
        const cv::Size size(image.width(), image.height());
        QCOMPARE(fitWithin(size, 1024), cv::Size(histogram.width(), histogram.height()));
        QCOMPARE(orbWorkingSize(size),
                 orb.isValid() ? cv::Size(orb.width(), orb.height()) : cv::Size());
    }

    // The resized copy keeps most of the feature points; a mirrored copy and another picture
    // keep few. One descriptor row is too few to judge by.
    void orbMatching()
    {
        const cv::Mat photo = TestImages::photo(640, 480, 6);
        cv::Mat smaller;
        cv::resize(photo, smaller, cv::Size(480, 360), 0, 0, cv::INTER_AREA);
        cv::Mat mirrored;
        cv::flip(photo, mirrored, 1);
        const cv::Mat d0 = descriptorsOf(photo);
        QVERIFY(d0.rows > 50);
        QCOMPARE(d0.cols, 32);
        const double same = orbMatchRatio(d0, descriptorsOf(smaller));
        const double other = orbMatchRatio(d0, descriptorsOf(TestImages::photo(640, 480, 7)));
        QVERIFY2(same > 0.3, qPrintable(QString::number(same)));
        // Another picture scores 0.16-0.21 over the index's possible hash functions.
        QVERIFY2(other < 0.25, qPrintable(QString::number(other)));
        QVERIFY(orbMatchRatio(d0, descriptorsOf(mirrored)) < same);

        LogCapture log;
        QCOMPARE(orbMatchRatio(d0.row(0), d0), 0.0);
        QVERIFY(log.contains("img1 descriptor count less than 2, skipping knnSearch."));
        QCOMPARE(orbMatchRatio(d0, cv::Mat()), 0.0);
        // A flat picture has no feature points at all.
        QVERIFY(descriptorsOf(cv::Mat(300, 300, CV_8UC3, cv::Scalar(90, 90, 90))).empty());
    }

    // One pair has one score: on every call and every thread, whatever the thread's random
    // generator went through before. A re-check that scored a pair differently from call to
    // call gave one drive different groups from scan to scan.
    void orbScoreIsTheSameOnEveryCall()
    {
        const cv::Mat photo = TestImages::photo(640, 480, 6);
        cv::Mat changed;
        cv::resize(photo, changed, cv::Size(400, 300), 0, 0, cv::INTER_AREA);
        cv::GaussianBlur(changed, changed, cv::Size(5, 5), 0);
        const cv::Mat d0 = descriptorsOf(photo);
        const cv::Mat d1 = descriptorsOf(changed);
        const double first = orbMatchRatio(d0, d1);
        QVERIFY(first > 0);
        std::vector<int> runs(48);
        std::iota(runs.begin(), runs.end(), 0);
        // Each run writes its own slot, and the pool's tasks end in plain synchronisation that
        // the thread sanitizer follows (Qt's result store it cannot).
        std::vector<double> scores(runs.size());
        PoolTasks::blockingMap(runs, [&](int run) {
            for (int i = 0; i < run; ++i)
                cv::theRNG().next();
            scores[size_t(run)] = orbMatchRatio(d0, d1);
        });
        for (const double score : scores)
            QVERIFY2(score == first, qPrintable(QString("%1 != %2").arg(score).arg(first)));
        // The caller's own random numbers go on as if nothing had drawn from them.
        cv::theRNG() = cv::RNG(12345);
        QVERIFY(orbMatchRatio(d0, d1) == first);
        QCOMPARE(cv::theRNG().state, cv::RNG(12345).state);
    }

    void load_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("usePHash");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QSize>("feature");

        QTest::newRow("gif excluded") << "a.gif" << true << false << QSize(0, 0);
        QTest::newRow("psd excluded, any case") << "b.PSD" << true << false << QSize(0, 0);
        QTest::newRow("raw excluded") << "c.raw" << false << false << QSize(0, 0);
        QTest::newRow("garbage") << "junk.jpg" << true << false << QSize(0, 0);
        QTest::newRow("photo, hash") << "big.jpg" << true << true << QSize(8, 1);
        QTest::newRow("photo, histogram") << "big2.jpg" << false << true << QSize(60, 50);
    }

    // Excluded suffixes are never read; unreadable files are invalid; a photo yields its
    // feature in the cache and reports the file's own size.
    void load()
    {
        QFETCH(QString, name);
        QFETCH(bool, usePHash);
        QFETCH(bool, valid);
        QFETCH(QSize, feature);
        ImageCacheManager::instance().setMaxCache();
        QString path;
        if (name.startsWith("big"))
            path = tree.file(name, TestImages::encode(TestImages::photo(4000, 3000, 8), ".jpg"));
        else if (name.startsWith("junk"))
            path = tree.file(name, "definitely not a jpeg");
        else
            path = tree.file(name, TestImages::encode(TestImages::photo(40, 30, 8), ".png"));

        LogCapture log;
        ImageData image(path, false);
        image.load(usePHash);
        QVERIFY(image.loaded);
        QCOMPARE(image.invalid, !valid);
        QCOMPARE(image.cached, valid);
        QCOMPARE(image.key.size(), 32);
        const cv::Mat m = image.features();
        QCOMPARE(QSize(m.cols, m.rows), feature);
        if (valid)
            QCOMPARE(QSize(image.width, image.height), QSize(4000, 3000));
        if (!valid && !name.startsWith("junk"))
            QVERIFY(!log.contains(path));
        ImageCacheManager::instance().clear();
    }

    void orbDescriptorsOfRecords()
    {
        const QString photo =
            tree.file("orb.png", TestImages::encode(TestImages::photo(800, 600, 9), ".png"));
        const QString flat =
            tree.file("flat.png", TestImages::encode(TestImages::photo(2000, 10, 9), ".png"));
        ImageData good(photo, false);
        QVERIFY(good.orbDescriptors().rows > 50);
        QVERIFY(!good.invalid);
        LogCapture log;
        ImageData bad(flat, false);
        QVERIFY(bad.orbDescriptors().empty());
        QVERIFY(bad.invalid);
        QVERIFY(log.contains("Invalid resize dimensions calculated: width or height <= 5"));
    }
};

TESSARO_TEST_MAIN(TestImageFeatures)
#include "tst_ImageFeatures.moc"
