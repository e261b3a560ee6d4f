/*
 * Tests TSimilarGroupORBFilter, which takes groups of similar pictures, works asynchronously and
 * reports through finished (the groups kept and whether it was stopped) and progressChanged.
 * Pictures are written as JPEG files into a temporary downloads folder; groupOf builds a group
 * whose leader scores 100 and whose members score 80, and check runs the filter and waits for
 * finished. The tests cover which members survive matching against the leader, that single-member
 * groups are dropped without progress, the progress steps, and that a cancel made before the run
 * yields an empty, stopped result.
 */
#include "BusyQtPool.h"
#include "TSimilarGroupORBFilter.h"
#include "TempTree.h"
#include "TestImages.h"
#include "TestMain.h"

#include <QSignalSpy>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <optional>

namespace {

QStringList idsOf(const SimilarGroup& group)
{
    QStringList ids;
    for (const WebImageData& item : group.items)
        ids << QFileInfo(item.path).completeBaseName();
    return ids;
}

} // namespace

class TestTSimilarGroupORBFilter : public QObject
{
    Q_OBJECT
    TempTree tree;

    QString picture(const QString& id, const cv::Mat& image)
    {
        // Encodes the image as JPEG and writes it; returns the file's full path.
        return tree.file("downloads/" + id + ".jpg", TestImages::encode(image, ".jpg"));
    }

    SimilarGroup groupOf(const QStringList& paths)
    {
        SimilarGroup group;
        for (const QString& path : paths) {
            WebImageData item;
            item.path = path;
            item.value = group.items.isEmpty() ? 100 : 80;
            group.items << item;
        }
        // Copies the leader's fields into the group's own WebImageData part, so group.path is the
        // leader's path; an empty group keeps default fields.
        if (!group.items.isEmpty())
            static_cast<WebImageData&>(group) = group.items.first();
        return group;
    }

    // Runs the check; the groups it delivered and whether it was stopped.
    QList<SimilarGroup> check(TSimilarGroupORBFilter& filter, const QList<SimilarGroup>& groups,
                              bool* aborted = nullptr)
    {
        // The spy exists before runAsync, so an emission that arrives at once is still recorded.
        QSignalSpy finished(&filter, &TSimilarGroupORBFilter::finished);
        filter.runAsync(groups);
        // The answer may come before any wait could start: wait for it, not for a next one.
        if (!QTest::qWaitFor([&] { return !finished.isEmpty(); }, 20000))
            return {groupOf({"timeout"})};
        if (aborted)
            *aborted = finished.at(0).at(1).toBool();
        return finished.at(0).at(0).value<QList<SimilarGroup>>();
    }

private slots:
    void keepsMembersWhosePointsMatchTheLeader_data()
    {
        QTest::addColumn<bool>("qtPoolBusy");
        QTest::newRow("Qt's pool free") << false;
        // The check runs on a pool of its own, never on the one the window paints with.
        QTest::newRow("Qt's pool busy") << true;
    }
    void keepsMembersWhosePointsMatchTheLeader()
    {
        QFETCH(bool, qtPoolBusy);
        // The busy pool lives in an optional so it exists only for the busy row and lasts until
        // the test ends.
        std::optional<BusyQtPool> busy;
        if (qtPoolBusy)
            busy.emplace();
        const cv::Mat original = TestImages::photo(320, 240, 1);
        cv::Mat smaller;
        // A 90% downscale of the original gives a copy whose points should still match; the other
        // photos use different seeds.
        cv::resize(original, smaller, cv::Size(288, 216), 0, 0, cv::INTER_AREA);
        const QString a = picture("a", original);
        const QString copy = picture("copy", smaller);
        const QString other = picture("other", TestImages::photo(320, 240, 2));
        const QString third = picture("third", TestImages::photo(320, 240, 3));
        // The junk file holds text, not a decodable picture.
        const QString junk = tree.file("downloads/junk.jpg", "no picture");

        TSimilarGroupORBFilter filter;
        filter.minMatchScore = 0.4;
        // Expected: the first group keeps only a and copy; other and third do not match; the group
        // led by junk keeps nothing; the single-member group is dropped. So one group remains.
        const QList<SimilarGroup> groups =
            check(filter, {groupOf({a, other, copy, junk}), groupOf({other, third}),
                           groupOf({junk, a, copy}), groupOf({third})});
        QCOMPARE(groups.size(), 1);
        QCOMPARE(idsOf(groups.at(0)), (QStringList{"a", "copy"}));
        QCOMPARE(groups.at(0).path, a); // the leader's fields stay
    }

    void singleGroupsFinishAtOnce()
    {
        TSimilarGroupORBFilter filter;
        QSignalSpy progress(&filter, &TSimilarGroupORBFilter::progressChanged);
        // aborted starts true so the check shows that it is set to false.
        bool aborted = true;
        // The second group is empty; neither group has anything to compare, so the result is
        // empty.
        QVERIFY(check(filter, {groupOf({picture("x", TestImages::photo(64, 64, 5))}), {}}, &aborted)
                    .isEmpty());
        QVERIFY(!aborted);
        QVERIFY(progress.isEmpty());
    }

    // Progress comes every fifth picture and at the last, then once more at the end.
    void progressEveryFifthPicture()
    {
        QStringList paths;
        for (int i = 0; i < 4; ++i)
            paths << picture(QString("p%1").arg(i), TestImages::photo(96, 96, 10 + i));
        TSimilarGroupORBFilter filter;
        QList<double> seen;
        connect(&filter, &TSimilarGroupORBFilter::progressChanged, this,
                [&](double percent) { seen << percent; });
        // Three groups of four pictures make 12 pictures: progress at the fifth and tenth gives
        // 5/12 = 41.67 and 10/12 = 83.33, the last picture gives 100 and the end gives 100 again.
        check(filter, {groupOf(paths), groupOf(paths), groupOf(paths)});
        // Waits until all four values have arrived, since some may come after finished; they are
        // sorted so arrival order is not relied on.
        QTRY_COMPARE(seen.size(), 4);
        std::sort(seen.begin(), seen.end());
        QCOMPARE(seen, (QList<double>{41.67, 83.33, 100, 100}));
    }

    void stoppedCheckDeliversWhatItConfirmed()
    {
        const QString a = picture("a", TestImages::photo(320, 240, 6));
        TSimilarGroupORBFilter filter;
        // Cancelling before runAsync still leads to finished, with no groups and the stop flag
        // set, so starting the run does not clear the cancel.
        filter.cancel();
        bool aborted = false;
        QVERIFY(check(filter, {groupOf({a, a})}, &aborted).isEmpty());
        QVERIFY(aborted);
    }
};

TESSARO_TEST_MAIN(TestTSimilarGroupORBFilter)
#include "tst_TSimilarGroupORBFilter.moc"
