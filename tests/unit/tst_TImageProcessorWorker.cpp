/*
 * Tests for TImageProcessorWorker that go through its public calls only. Each test writes
 * thumbnails into a temporary tree and records their stated sizes and types in a table, which the
 * worker reads through a property reader. The test then starts the worker, adds paths, stops it,
 * and waits on a QSignalSpy for the finished signal, which outcomeOf turns into groups of ids and
 * scores. The order is fixed: configure, startProcessing, addPath calls, then stopProcessing. Some
 * tests also watch progressUpdated to check percentages and how many features the worker holds at
 * each step.
 */
#include "TImageProcessorWorker.h"
#include "TempTree.h"
#include "TestImages.h"
#include "TestMain.h"

#include <QFile>
#include <QSignalSpy>
#include <QThread>

#include <opencv2/imgproc.hpp>

#include <fcntl.h>
#include <unistd.h>

namespace {

using Properties = QHash<QString, QVariantMap>;

// The fields the worker asks for by name; the type defaults to "jpg" to match the .jpg files that
// picture writes.
QVariantMap shape(int width, int height, const QString& type = "jpg")
{
    return {{"width", width}, {"height", height}, {"mimeType", type}};
}

cv::Mat resized(const cv::Mat& image, int width, int height)
{
    cv::Mat out;
    // INTER_AREA shrinking gives a near-duplicate whose pixels differ, so its score lands between
    // 40 and 100 rather than at 100.
    cv::resize(image, out, cv::Size(width, height), 0, 0, cv::INTER_AREA);
    return out;
}

// id -> member ids of every group, leaders first, plus each member's value.
struct Outcome
{
    QList<QStringList> groups;
    QHash<QString, int> values;
    bool aborted = false;
    bool ended = false;
};

// On a 10 s timeout the default Outcome comes back with ended false, so a test fails on its checks
// instead of hanging. Argument 0 of the signal is the list of SimilarGroup and argument 1 the
// aborted flag.
Outcome outcomeOf(QSignalSpy& finished)
{
    Outcome outcome;
    // The answer may come before any wait could start: wait for it, not for a next one.
    if (!QTest::qWaitFor([&] { return !finished.isEmpty(); }, 10000))
        return outcome;
    outcome.ended = true;
    outcome.aborted = finished.at(0).at(1).toBool();
    for (const SimilarGroup& group : finished.at(0).at(0).value<QList<SimilarGroup>>()) {
        QStringList ids;
        for (const WebImageData& item : group.items) {
            // completeBaseName cuts only the last suffix, so "p0-small.jpg" gives "p0-small".
            const QString id = QFileInfo(item.path).completeBaseName();
            ids << id;
            // When the same path is added more than once (stopModes), its value is overwritten
            // here, while groups keeps one entry per member.
            outcome.values.insert(id, item.value);
        }
        outcome.groups << ids;
    }
    return outcome;
}

} // namespace

class TestTImageProcessorWorker : public QObject
{
    Q_OBJECT
    TempTree tree;
    // Maps id to the fields stated for it; init clears it so one row's entries do not reach the
    // next.
    Properties properties;

    QString picture(const QString& id, const cv::Mat& image, const QVariantMap& fields = {})
    {
        // Empty fields make the stated size equal to the encoded image's own, so only rows that
        // pass their own fields state anything else.
        properties.insert(id, fields.isEmpty() ? shape(image.cols, image.rows) : fields);
        return tree.file("downloads/" + id + ".jpg", TestImages::encode(image, ".jpg"));
    }

    void configure(TImageProcessorWorker& worker, bool hash, int total)
    {
        worker.useHash = hash;
        worker.threshold = hash ? 0.6 : 0.4;
        worker.expectedTotal = total;
        // The lambda holds a pointer to the member table, not a copy, so it also sees entries
        // inserted after configure; the table outlives every worker, each of which is local to one
        // test.
        const Properties* table = &properties;
        worker.setPropertyReader([table](const QString& id, const QString& name) {
            return table->value(id).value(name);
        });
    }

    Outcome runOn(const QStringList& paths, bool hash, bool checkType = false,
                  bool checkAspect = true)
    {
        TImageProcessorWorker worker;
        // expectedTotal sets the base of the progress percentage: with 2 expected, one folded path
        // reports 50.
        configure(worker, hash, int(paths.size()));
        worker.checkType = checkType;
        worker.checkAspect = checkAspect;
        QSignalSpy finished(&worker, &TImageProcessorWorker::finished);
        worker.startProcessing();
        for (const QString& path : paths)
            worker.addPath(path);
        // Finish works off everything queued before finished is emitted, so each path reaches the
        // outcome.
        worker.stopProcessing(TImageProcessorWorker::Finish);
        return outcomeOf(finished);
    }

private slots:
    void init() { properties.clear(); }

    void groupsAPictureWithItsResizedCopy_data()
    {
        QTest::addColumn<bool>("hash");
        QTest::newRow("histogram") << false;
        QTest::newRow("perceptual hash") << true;
    }
    void groupsAPictureWithItsResizedCopy()
    {
        QFETCH(bool, hash);
        const cv::Mat original = TestImages::photo(64, 64, 1);
        const QString a = picture("a", original);
        const QString b = picture("b", TestImages::photo(64, 64, 2));
        const QString copy = picture("copy", resized(original, 48, 48));
        const Outcome outcome = runOn({a, b, copy}, hash);
        QVERIFY(outcome.ended);
        QVERIFY(!outcome.aborted);
        // Each group lists its leader first; b matches nothing and forms a group of its own.
        QCOMPARE(outcome.groups, (QList<QStringList>{{"a", "copy"}, {"b"}}));
        // Leaders are scored 100.
        QCOMPARE(outcome.values.value("a"), 100);
        QCOMPARE(outcome.values.value("b"), 100);
        QVERIFY(outcome.values.value("copy") > 40 && outcome.values.value("copy") < 100);
    }

    // A later batch's picture is compared with the group's leader only, and keeps the score.
    void laterBatchJoinsAnExistingGroup()
    {
        const cv::Mat original = TestImages::photo(64, 64, 3);
        const QString a = picture("a", original);
        const QString twin = picture("twin", original);
        TImageProcessorWorker worker;
        configure(worker, false, 2);
        QSignalSpy progress(&worker, &TImageProcessorWorker::progressUpdated);
        QSignalSpy finished(&worker, &TImageProcessorWorker::finished);
        worker.startProcessing();
        worker.addPath(a);
        // Waiting for the first progress makes sure "a" is folded into a group before "twin"
        // arrives, so twin comes in a later batch.
        QTRY_VERIFY_WITH_TIMEOUT(!progress.isEmpty(), 10000);
        QCOMPARE(progress.at(0).at(0).toDouble(), 50.0);
        worker.addPath(twin);
        worker.stopProcessing(TImageProcessorWorker::Finish);
        const Outcome outcome = outcomeOf(finished);
        QCOMPARE(outcome.groups, (QList<QStringList>{{"a", "twin"}}));
        QCOMPARE(outcome.values.value("twin"), 100); // a score of exactly 1
        QCOMPARE(progress.last().at(0).toDouble(), 100.0);
    }

    void typeAndAspectTests_data()
    {
        QTest::addColumn<QVariantMap>("copyFields");
        QTest::addColumn<bool>("checkType");
        QTest::addColumn<bool>("grouped");
        // Against the 64 x 64 thumbnail's ratio of 1, a stated 256 / 64 = 4 is still grouped and
        // 260 / 64 = 4.0625 is not.
        QTest::newRow("aspect quotient 4 passes") << shape(256, 64) << false << true;
        QTest::newRow("aspect quotient 4.06 fails") << shape(260, 64) << false << false;
        QTest::newRow("aspect quotient 1/4 passes") << shape(64, 256) << false << true;
        QTest::newRow("other type refused") << shape(64, 64, "png") << true << false;
        QTest::newRow("other type allowed unchecked") << shape(64, 64, "png") << false << true;
        QTest::newRow("type ignores case") << shape(64, 64, "JPG") << true << true;
        // Listings that state no dimensions: the thumbnail's own shape stands in.
        QTest::newRow("no stated width") << shape(0, 0) << false << true;
        // A stated height of 0 with a width of 64 still groups, as the zero size does.
        QTest::newRow("no stated height") << shape(64, 0) << false << true;
    }
    void typeAndAspectTests()
    {
        QFETCH(QVariantMap, copyFields);
        QFETCH(bool, checkType);
        QFETCH(bool, grouped);
        const cv::Mat original = TestImages::photo(64, 64, 4);
        const QString a = picture("a", original);
        const QString copy = picture("copy", original, copyFields);
        const Outcome outcome = runOn({a, copy}, false, checkType);
        QCOMPARE(outcome.groups.size(), grouped ? 1 : 2);
    }

    void undecodablePicturesCountButNeverGroup()
    {
        const QString a = picture("a", TestImages::photo(64, 64, 5));
        // The junk file and the never-created missing path both count toward the total of 3, so
        // progress still ends at 100.
        const QString junk = tree.file("downloads/junk.jpg", "not a picture");
        TImageProcessorWorker worker;
        configure(worker, false, 3);
        QSignalSpy progress(&worker, &TImageProcessorWorker::progressUpdated);
        QSignalSpy finished(&worker, &TImageProcessorWorker::finished);
        worker.startProcessing();
        worker.addPath(a);
        worker.addPath(junk);
        worker.addPath(tree.path("downloads/missing.jpg"));
        worker.stopProcessing(TImageProcessorWorker::Finish);
        const Outcome outcome = outcomeOf(finished);
        QCOMPARE(outcome.groups, (QList<QStringList>{{"a"}}));
        QCOMPARE(progress.last().at(0).toDouble(), 100.0);
    }

    // A pipe under a thumbnail's name would block a reader that opens it by path for good.
    void aPipeDoesNotBlockTheWorker()
    {
        const QString a = picture("a", TestImages::photo(64, 64, 6));
        // The pipe is added first, so a read that blocked on it would stall the worker before it
        // reached "a".
        const QString pipe = tree.fifo("downloads/pipe.jpg");
        TImageProcessorWorker worker;
        configure(worker, false, 2);
        QSignalSpy finished(&worker, &TImageProcessorWorker::finished);
        worker.startProcessing();
        worker.addPath(pipe);
        worker.addPath(a);
        worker.stopProcessing(TImageProcessorWorker::Finish);
        const bool ended = QTest::qWaitFor([&] { return !finished.isEmpty(); }, 5000);
        if (!ended) {
            // Release the blocked reader so the test can end.
            const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
        QVERIFY(ended);
        // The spy is already filled here, so outcomeOf returns at once.
        QCOMPARE(outcomeOf(finished).groups, (QList<QStringList>{{"a"}}));
    }

    // Only group leaders keep a feature once a batch is folded in.
    void membersReleaseTheirFeaturesAtOnce()
    {
        QStringList paths;
        for (int seed = 0; seed < 5; ++seed) {
            // Seeds 10 to 14, three files each (original, 56 x 56 copy, identical copy): 15 paths
            // that must form 5 groups.
            const cv::Mat original = TestImages::photo(64, 64, 10 + seed);
            paths << picture(QString("p%1").arg(seed), original);
            paths << picture(QString("p%1-small").arg(seed), resized(original, 56, 56));
            paths << picture(QString("p%1-same").arg(seed), original);
        }
        TImageProcessorWorker worker;
        configure(worker, false, int(paths.size()));
        QList<QPair<int, int>> heldAndGroups;
        connect(
            &worker, &TImageProcessorWorker::progressUpdated, this,
            [&](double) {
                // DirectConnection runs this in the emitting thread at the moment of each
                // progress, so heldFeatures is sampled at that point; the pair's second member
                // stays 0.
                heldAndGroups.append({worker.heldFeatures(), 0});
            },
            Qt::DirectConnection);
        QSignalSpy finished(&worker, &TImageProcessorWorker::finished);
        worker.startProcessing();
        for (const QString& path : std::as_const(paths)) {
            worker.addPath(path);
            // The short sleep between adds spreads the paths over several batches, which is the
            // case the bound on held features must survive.
            QThread::msleep(1); // spread over several batches
        }
        worker.stopProcessing(TImageProcessorWorker::Finish);
        const Outcome outcome = outcomeOf(finished);
        QCOMPARE(outcome.groups.size(), 5);
        QVERIFY(!heldAndGroups.isEmpty());
        // Never more features than the five leaders, whatever the batches were.
        for (const auto& [held, unused] : std::as_const(heldAndGroups))
            QVERIFY2(held <= 5, qPrintable(QString::number(held)));
        // Once finished has been emitted, the worker holds no features at all.
        QCOMPARE(worker.heldFeatures(), 0); // nothing but paths and numbers leaves the worker
    }

    void stopModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("queued");
        QTest::newRow("finish when idle") << int(TImageProcessorWorker::Finish) << 0;
        QTest::newRow("cancel when idle") << int(TImageProcessorWorker::Cancel) << 0;
        // 60 paths under Finish must all come out as members; 400 under Cancel leave some still
        // queued when the cancel lands.
        QTest::newRow("finish works the queue off") << int(TImageProcessorWorker::Finish) << 60;
        QTest::newRow("cancel drops the queue") << int(TImageProcessorWorker::Cancel) << 400;
    }
    void stopModes()
    {
        QFETCH(int, mode);
        QFETCH(int, queued);
        const QString a = picture("a", TestImages::photo(64, 64, 7));
        TImageProcessorWorker worker;
        // The total equals the queue length, which is 0 for the idle rows.
        configure(worker, false, queued);
        QSignalSpy finished(&worker, &TImageProcessorWorker::finished);
        QSignalSpy progress(&worker, &TImageProcessorWorker::progressUpdated);
        worker.startProcessing();
        for (int i = 0; i < queued; ++i)
            worker.addPath(a);
        worker.stopProcessing(TImageProcessorWorker::StopMode(mode));
        const Outcome outcome = outcomeOf(finished);
        QVERIFY(outcome.ended);
        QCOMPARE(finished.size(), 1);
        const bool cancel = mode == TImageProcessorWorker::Cancel;
        QCOMPARE(outcome.aborted, cancel);
        int members = 0;
        for (const QStringList& group : outcome.groups)
            members += int(group.size());
        if (cancel)
            QVERIFY(members < queued || queued == 0);
        else
            QCOMPARE(members, queued);
        // QTRY_COMPARE keeps processing events for a while, so a second finished emission would be
        // caught here.
        QTRY_COMPARE(finished.size(), 1); // once only
    }

    // Deleting a worker that is still waiting for thumbnails joins its thread.
    void destroyedWhileWaiting()
    {
        // Passes if delete returns without a hang or crash while the worker still has a path
        // queued.
        auto* worker = new TImageProcessorWorker;
        worker->startProcessing();
        worker->addPath(picture("a", TestImages::photo(64, 64, 8)));
        delete worker;
    }
};

TESSARO_TEST_MAIN(TestTImageProcessorWorker)
#include "tst_TImageProcessorWorker.moc"
