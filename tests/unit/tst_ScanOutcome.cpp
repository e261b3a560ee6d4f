/*
 * Qt tests for the incomplete-scan note that ScanOutcome gives after image matching. Each test
 * puts ImageCacheManager into a state, such as a full disk cache or a deleted feature file. It
 * then calls similarComplaged on the shared TControlUI singleton and reads the note through
 * takeIncompleteNote, which the tests expect to return a reason once and No after that. init
 * resets isCloud and drains any pending note so one test's state does not reach the next.
 */
#include "ImageCacheManager.h"
#include "LKPreferences.h"
#include "ScanOutcome.h"
#include "TControlUI.h"
#include "TempTree.h"
#include "TestMain.h"

#include <QFile>
#include <QSignalSpy>

class TestScanOutcome : public QObject
{
    Q_OBJECT
private:
    TControlUI* control = nullptr;

    // The feature cache runs out of disk space, as in a large image matching.
    static void exhaustCache()
    {
        ImageCacheManager& cache = ImageCacheManager::instance();
        // With both limits at zero, the single write below is expected to fill the disk cache, as
        // the QVERIFY checks.
        cache.setLimits(0, 0);
        cache.writeToDisk(QStringLiteral("/images/a.jpg"), cv::Mat(4, 4, CV_8UC1, cv::Scalar(1)));
        QVERIFY(cache.isDiskCacheFull());
    }

private slots:
    void initTestCase() { control = TControlUI::instance(); }

    void init()
    {
        control->isCloud = false;
        // The return value is dropped: the call only clears a note left by an earlier test.
        ScanOutcome::takeIncompleteNote();
    }

    void noteIsShownOnceForTheScanThatRanOutOfSpace()
    {
        exhaustCache();
        control->similarComplaged(0, 0);
        QCOMPARE(ScanOutcome::takeIncompleteNote(), ScanOutcome::Incomplete::OutOfSpace);
        QCOMPARE(ScanOutcome::takeIncompleteNote(), ScanOutcome::Incomplete::No);
    }

    // Features stored on disk that cannot be read back leave images out of the comparison:
    // the scan says it is incomplete, and why.
    void lostFeaturesMakeTheScanIncomplete()
    {
        ImageCacheManager& cache = ImageCacheManager::instance();
        cache.setMaxCache();
        cache.setLimits(0, 1 << 20);
        const QString image = QStringLiteral("/images/b.jpg");
        QVERIFY(cache.insert(image, cv::Mat(4, 4, CV_8UC1, cv::Scalar(2))));
        // Removing the on-disk feature file makes the following get fail, which is the
        // lost-features case.
        QVERIFY(QFile::remove(cache.cacheFilePath(image)));
        cv::Mat features;
        QVERIFY(!cache.get(image, features));
        control->similarComplaged(0, 0);
        QCOMPARE(ScanOutcome::takeIncompleteNote(), ScanOutcome::Incomplete::FeaturesLost);
        QCOMPARE(ScanOutcome::takeIncompleteNote(), ScanOutcome::Incomplete::No);
        // A new run starts with nothing lost.
        cache.setMaxCache();
        control->similarComplaged(0, 0);
        QCOMPARE(ScanOutcome::takeIncompleteNote(), ScanOutcome::Incomplete::No);
    }

    void cloudResultsShowNoNote()
    {
        exhaustCache();
        control->similarComplaged(0, 0);
        // isCloud is set only after completion, yet the note reads No, so the check of cloud mode
        // happens when the note is taken.
        control->isCloud = true;
        QCOMPARE(ScanOutcome::takeIncompleteNote(), ScanOutcome::Incomplete::No);
        QVERIFY(ScanOutcome::isCloud());
    }

    void laterScanWithoutImageMatchingShowsNoNote()
    {
        exhaustCache();
        control->similarComplaged(0, 0);
        LKPreferences::instance()->general->hasSimilar = false;
        TempTree tree;
        tree.file("only.txt", "x");
        QSignalSpy done(control, &TControlUI::onAllComplate);
        control->startScan({tree.root()});
        // startScan finishes asynchronously, so this waits up to 20 seconds for one onAllComplate
        // emission.
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 20000);
        // The cache still says full: nothing has reset it since.
        QVERIFY(ImageCacheManager::instance().isDiskCacheFull());
        // With hasSimilar off the later scan ran no image matching, so the stale full-cache state
        // must not produce a note.
        QCOMPARE(ScanOutcome::takeIncompleteNote(), ScanOutcome::Incomplete::No);
    }
};

TESSARO_TEST_MAIN(TestScanOutcome)
#include "tst_ScanOutcome.moc"
