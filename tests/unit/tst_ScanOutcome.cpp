#include "ImageCacheManager.h"
#include "LKPreferences.h"
#include "ScanOutcome.h"
#include "TControlUI.h"
#include "TempTree.h"
#include "TestMain.h"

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
        cache.setLimits(0, 0);
        cache.writeToDisk(QStringLiteral("/images/a.jpg"), cv::Mat(4, 4, CV_8UC1, cv::Scalar(1)));
        QVERIFY(cache.isDiskCacheFull());
    }

private slots:
    void initTestCase() { control = TControlUI::instance(); }

    void init()
    {
        control->isCloud = false;
        ScanOutcome::takeIncompleteNote();
    }

    void noteIsShownOnceForTheScanThatRanOutOfSpace()
    {
        exhaustCache();
        control->similarComplaged(0, 0);
        QVERIFY(ScanOutcome::takeIncompleteNote());
        QVERIFY(!ScanOutcome::takeIncompleteNote());
    }

    void cloudResultsShowNoNote()
    {
        exhaustCache();
        control->similarComplaged(0, 0);
        control->isCloud = true;
        QVERIFY(!ScanOutcome::takeIncompleteNote());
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
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 20000);
        // The cache still says full: nothing has reset it since.
        QVERIFY(ImageCacheManager::instance().isDiskCacheFull());
        QVERIFY(!ScanOutcome::takeIncompleteNote());
    }
};

TESSARO_TEST_MAIN(TestScanOutcome)
#include "tst_ScanOutcome.moc"
