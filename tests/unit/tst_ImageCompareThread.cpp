#include "ImageCompareThread.h"
#include "ImageFeatures.h"
#include "ImageFile.h"
#include "ProcessReads.h"
#include "StallingDisk.h"
#include "TFileData.h"
#include "TUtils.h"
#include "TempTree.h"
#include "TestImages.h"
#include "TestMain.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSignalSpy>

#include <opencv2/imgproc.hpp>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

using Pairs = QList<QPair<int, int>>;
using Groups = QList<QList<int>>;

namespace {

QJsonObject similarConfig(double similarity, int algorithm)
{
    return QJsonObject{{"SimilarityValue", similarity},
                       {"FeaturesValue", 20},
                       {"selectedSimilar", false},
                       {"selectionHint", 0},
                       {"algorithmHint", algorithm},
                       {"isAddFeatures", false},
                       {"isImageType", false},
                       {"isImageSize", true},
                       {"imageMinSize", 4}};
}

cv::Mat resized(const cv::Mat& image, double factor)
{
    cv::Mat out;
    cv::resize(image, out, cv::Size(), factor, factor, cv::INTER_AREA);
    return out;
}

} // namespace

class TestImageCompareThread : public QObject
{
    Q_OBJECT
private:
    TFileData* store = TFileData::instance();
    TempTree tree;

    // Runs one comparison to its end; returns the finished(count, size) arguments. The end is
    // awaited through the thread's last signal, taken on the thread itself: QThread::wait
    // orders it only inside Qt, where the thread sanitizer cannot see. `meanwhile` runs once
    // the thread started; `waited`, when given, receives how long the end was waited for after.
    QList<QVariant> runCompare(ImageCompareThread& thread,
                               const std::function<void()>& meanwhile = {},
                               qint64* waited = nullptr)
    {
        struct End
        {
            std::mutex mutex;
            std::condition_variable reached;
            bool done = false;
        };
        const auto end = std::make_shared<End>();
        QSignalSpy done(&thread, qOverload<int, qlonglong>(&ImageCompareThread::finished));
        const QMetaObject::Connection ending = connect(
            &thread, &QThread::finished, &thread,
            [end] {
                const std::lock_guard lock(end->mutex);
                end->done = true;
                end->reached.notify_all();
            },
            Qt::DirectConnection);
        thread.start();
        if (meanwhile)
            meanwhile();
        QElapsedTimer clock;
        clock.start();
        bool ended = false;
        {
            std::unique_lock lock(end->mutex);
            ended =
                end->reached.wait_for(lock, std::chrono::seconds(60), [&] { return end->done; });
        }
        if (waited)
            *waited = clock.elapsed();
        disconnect(ending);
        if (!ended || !thread.wait(60000))
            return {};
        return done.size() == 1 ? done.first() : QList<QVariant>{};
    }

    QString jpeg(const QString& name, const cv::Mat& image)
    {
        return tree.file(name, TestImages::encode(image, ".jpg", 85));
    }

private slots:
    void init() { store->clear(); }

    void grouping_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<Pairs>("pairs");
        QTest::addColumn<Groups>("groups");

        QTest::newRow("no pairs") << 3 << Pairs{} << Groups{};
        QTest::newRow("one pair") << 3 << Pairs{{0, 2}} << Groups{{0, 2}};
        QTest::newRow("chain keeps the seed's pair")
            << 3 << Pairs{{0, 1}, {1, 2}} << Groups{{0, 1}};
        QTest::newRow("triangle") << 3 << Pairs{{1, 2}, {0, 2}, {0, 1}} << Groups{{0, 1, 2}};
        QTest::newRow("left out joins a later group")
            << 4 << Pairs{{0, 1}, {1, 2}, {2, 3}} << Groups{{0, 1}, {2, 3}};
        QTest::newRow("two clusters") << 5 << Pairs{{3, 4}, {0, 1}} << Groups{{0, 1}, {3, 4}};
        QTest::newRow("square with one diagonal")
            << 4 << Pairs{{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 2}} << Groups{{0, 1, 2}};
        QTest::newRow("bad indices ignored") << 2 << Pairs{{0, 5}, {1, 1}, {-1, 0}} << Groups{};
    }

    // Every two members of a group are paired, whatever order the pairs came in.
    void grouping()
    {
        QFETCH(int, count);
        QFETCH(Pairs, pairs);
        QFETCH(Groups, groups);
        QCOMPARE(ImageCompareThread::groupsFromPairs(count, pairs), groups);
        Pairs reversed(pairs.rbegin(), pairs.rend());
        for (auto& pair : reversed)
            std::swap(pair.first, pair.second);
        QCOMPARE(ImageCompareThread::groupsFromPairs(count, reversed), groups);
    }

    void setConfig_data()
    {
        QTest::addColumn<QJsonObject>("object");
        QTest::addColumn<float>("similarity");
        QTest::addColumn<bool>("flags");
        QTest::addColumn<int>("minSize");

        QTest::newRow("all keys") << similarConfig(55, 0) << 0.55f << true << 4;
        QTest::newRow("missing keys") << QJsonObject{} << 0.0f << false << 0;
        QTest::newRow("tolerance above 10")
            << QJsonObject{{"imageMinSize", 11}, {"SimilarityValue", 90}} << 0.9f << false << 4;
    }

    void setConfig()
    {
        QFETCH(QJsonObject, object);
        QFETCH(float, similarity);
        QFETCH(bool, flags);
        QFETCH(int, minSize);
        ImageCompareThread thread;
        thread.setConfig(object);
        QCOMPARE(thread.similarityThreshold, similarity);
        QCOMPARE(thread.isImageSize, flags);
        QCOMPARE(thread.isImageType, false);
        QCOMPARE(thread.isAddFeatures, false);
        QCOMPARE(thread.imageMinSize, minSize);
    }

    // Identical hashes score 0.8176 at best: a stricter threshold still lets them through.
    void hashThresholdCappedAtBestScore()
    {
        const double best = ImageFeatures::maxHashScore();
        QCOMPARE(ImageCompareThread::effectiveThreshold(0.95, true), best);
        QCOMPARE(ImageCompareThread::effectiveThreshold(0.55, true), 0.55);
        QCOMPARE(ImageCompareThread::effectiveThreshold(0.95, false), 0.95);
    }

    void endToEnd_data()
    {
        QTest::addColumn<int>("algorithm");
        QTest::addColumn<double>("similarity");
        QTest::addColumn<int>("hint");
        QTest::addColumn<bool>("selects");
        QTest::newRow("histogram, newest rule") << 1 << 60.0 << 0 << true;
        QTest::newRow("hash, very strict") << 2 << 95.0 << 0 << true;
        QTest::newRow("hash, no pre-selection (8)") << 2 << 70.0 << 8 << false;
    }

    // A picture groups with its resized copy and not with an unrelated one. The earlier image
    // keeps 100, the later carries its score; both count as found.
    void endToEnd()
    {
        QFETCH(int, algorithm);
        QFETCH(double, similarity);
        QFETCH(int, hint);
        QFETCH(bool, selects);
        const QString tag = QString::number(algorithm) + QString::number(hint);
        const cv::Mat photo = TestImages::photo(800, 600, 11);
        const QString a = jpeg("e2e" + tag + "/a.jpg", photo);
        // In hash mode a strict threshold needs the very same hash: an identical copy.
        const QString b =
            algorithm == 2 && similarity > 90
                ? tree.file("e2e" + tag + "/b.jpg", TestImages::encode(photo, ".jpg", 85))
                : jpeg("e2e" + tag + "/b.jpg", resized(photo, 0.5));
        const QString c = jpeg("e2e" + tag + "/c.jpg", TestImages::photo(800, 600, 12));
        tree.setModified("e2e" + tag + "/a.jpg", 1000);
        tree.setModified("e2e" + tag + "/b.jpg", 2000);

        ImageCompareThread thread;
        QJsonObject config = similarConfig(similarity, algorithm);
        config["selectedSimilar"] = true;
        config["selectionHint"] = hint;
        thread.setConfig(config);
        thread.singleImages = {a, b, c};
        // Progress comes from pool threads at once: record it under a lock.
        std::mutex progressMutex;
        QList<QPair<int, int>> progress;
        connect(
            &thread, &ImageCompareThread::progressChanged, this,
            [&](int type, int value) {
                const std::lock_guard locker(progressMutex);
                progress.append({type, value});
            },
            Qt::DirectConnection);
        const QList<QVariant> finished = runCompare(thread);
        QCOMPARE(finished.value(0).toInt(), 2);
        QCOMPARE(finished.value(1).toLongLong(), QFileInfo(a).size() + QFileInfo(b).size());

        const QString key = md5HexUpper(a);
        QCOMPARE(store->groups.keys(), QStringList{key});
        const QStringList entries = store->groupFiles(key);
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[0], a + "_simlar_100");
        QVERIFY(entries[1].startsWith(b + "_simlar_"));
        QVERIFY(entries[1].section('_', -1).toInt() <= 99);
        QCOMPARE(store->entryPath(key, entries[1]), b);
        QCOMPARE(store->entrySimilarity(key, entries[0]), 100);
        QCOMPARE(store->selectedFiles(key), selects ? QStringList{b} : QStringList{});
        QVERIFY(progress.contains(QPair<int, int>(2, 100)));
        QVERIFY(progress.contains(QPair<int, int>(3, 100)));
    }

    // Settings the GUI changes while a comparison runs are for the next run: this one keeps
    // what it started with.
    void settingsFixedWhenRunStarts()
    {
        const cv::Mat photo = TestImages::photo(800, 600, 15);
        const QString a = jpeg("fixed/a.jpg", photo);
        const QString b = jpeg("fixed/b.jpg", resized(photo, 0.5));
        tree.setModified("fixed/a.jpg", 1000);
        tree.setModified("fixed/b.jpg", 2000);

        ImageCompareThread thread;
        QJsonObject config = similarConfig(60, 1);
        config["selectedSimilar"] = true;
        config["selectionHint"] = 0; // keep the earliest
        thread.setConfig(config);
        thread.singleImages = {a, b};
        connect(
            &thread, &ImageCompareThread::progressChanged, this,
            [&](int type, int value) {
                if (type != 2 || value != 100)
                    return;
                thread.selectedSimilar = false;
                thread.selectionHint = 1;
                thread.mapPriority.insert(tree.path("fixed"), 3);
            },
            Qt::DirectConnection);
        QCOMPARE(runCompare(thread).value(0).toInt(), 2);
        QCOMPARE(store->selectedFiles(md5HexUpper(a)), QStringList{b});
    }

    // An image similar to the first file of a duplicate group joins that group; the copies
    // the matcher selected stay selected and one file is always kept.
    void mergeIntoDuplicateGroup()
    {
        const cv::Mat photo = TestImages::photo(800, 600, 13);
        const QByteArray bytes = TestImages::encode(photo, ".jpg", 90);
        const QString d1 = tree.file("merge/d1.jpg", bytes);
        const QString d2 = tree.file("merge/d2.jpg", bytes);
        const QString s = jpeg("merge/s.jpg", resized(photo, 0.6));
        const QString other = jpeg("merge/o.jpg", TestImages::photo(800, 600, 14));
        tree.setModified("merge/d1.jpg", 1000);
        tree.setModified("merge/d2.jpg", 3000);
        tree.setModified("merge/s.jpg", 2000);
        const QString key = md5HexUpper(d1);
        store->setGroup(key, {d1, d2});
        store->setSelected(key, {d2});

        ImageCompareThread thread;
        QJsonObject config = similarConfig(60, 1);
        config["selectedSimilar"] = true;
        config["selectionHint"] = 0; // keep the earliest
        thread.setConfig(config);
        thread.imageGroups = {{key, {d1, d2}}};
        thread.singleImages = {s, other};
        const QList<QVariant> finished = runCompare(thread);
        QCOMPARE(finished.value(0).toInt(), 1);

        QCOMPARE(store->groups.size(), 1);
        const QStringList files = store->groupFiles(key);
        QCOMPARE(files.size(), 3);
        QCOMPARE(files.mid(0, 2), (QStringList{d1, d2}));
        QVERIFY(files[2].startsWith(s + "_simlar_"));
        QStringList selection = store->selectedFiles(key);
        selection.sort();
        QCOMPARE(selection, (QStringList{d2, s}));
    }

    // The key of a duplicate group need not be made from its present first file (the folder
    // step may have removed that file): the image joins the group under the store's own key.
    void mergeKeepsTheStoreKey()
    {
        const cv::Mat photo = TestImages::photo(800, 600, 19);
        const QByteArray bytes = TestImages::encode(photo, ".jpg", 90);
        const QString d = tree.file("rekey/D/x.jpg", bytes);
        const QString e = tree.file("rekey/E/x.jpg", bytes);
        const QString f = jpeg("rekey/F.jpg", resized(photo, 0.5));
        const QString key = md5HexUpper(tree.path("rekey/C/x.jpg"));
        store->setGroup(key, {d, e});
        store->setSelected(key, {e});

        ImageCompareThread thread;
        QJsonObject config = similarConfig(60, 1);
        config["selectedSimilar"] = true;
        config["selectionHint"] = 4;
        thread.setConfig(config);
        thread.imageGroups = {{key, {d, e}}};
        thread.singleImages = {f};
        runCompare(thread);

        QCOMPARE(store->groups.keys(), QStringList{key});
        const QStringList files = store->groupFiles(key);
        QCOMPARE(files.size(), 3);
        QVERIFY(store->isSimilarEntry(key, files[2]));
        QCOMPARE(store->entryPath(key, files[2]), f);
    }

    void filters_data()
    {
        QTest::addColumn<QString>("secondSuffix");
        QTest::addColumn<QSize>("secondSize");
        QTest::addColumn<bool>("sameType");
        QTest::addColumn<int>("minSize");
        QTest::addColumn<bool>("grouped");

        QTest::newRow("jpg and png, any type") << "png" << QSize(400, 100) << false << 4 << true;
        QTest::newRow("jpg and png, same type only")
            << "png" << QSize(400, 100) << true << 4 << false;
        QTest::newRow("aspect 4:1 and 1:2") << "jpg" << QSize(100, 200) << false << 4 << false;
        QTest::newRow("aspect quotient 8 within 10")
            << "jpg" << QSize(100, 200) << false << 10 << true;
        QTest::newRow("tolerance 0 lets nothing through")
            << "jpg" << QSize(400, 100) << false << 0 << false;
    }

    // The type and aspect filters decide which pairs are compared at all. The pictures are
    // flat and of one colour, so their histograms are identical whatever their size.
    void filters()
    {
        QFETCH(QString, secondSuffix);
        QFETCH(QSize, secondSize);
        QFETCH(bool, sameType);
        QFETCH(int, minSize);
        QFETCH(bool, grouped);
        const QString dir = QStringLiteral("filters/%1/").arg(QTest::currentDataTag());
        const cv::Scalar colour(30, 140, 200);
        // Lossless bytes under either name: the reader goes by content, the filter by suffix.
        const QString first = tree.file(
            dir + "a.jpg", TestImages::encode(cv::Mat(100, 400, CV_8UC3, colour), ".png"));
        const QString second = tree.file(
            dir + "b." + secondSuffix,
            TestImages::encode(cv::Mat(secondSize.height(), secondSize.width(), CV_8UC3, colour),
                               ".png"));
        ImageCompareThread thread;
        QJsonObject config = similarConfig(90, 1);
        config["isImageType"] = sameType;
        config["imageMinSize"] = minSize;
        thread.setConfig(config);
        thread.singleImages = {first, second};
        runCompare(thread);
        QCOMPARE(store->groups.size(), grouped ? 1 : 0);
    }

    // Even at threshold 0 an image without features pairs with nothing.
    void unreadableImagesNeverPair()
    {
        const QString bad = tree.file("zero/bad.jpg", "no picture here");
        const QString alsoBad = tree.file("zero/bad2.jpg", "");
        const QString a = jpeg("zero/a.jpg", TestImages::photo(300, 200, 15));
        const QString b = jpeg("zero/b.jpg", TestImages::photo(300, 200, 16));
        ImageCompareThread thread;
        thread.setConfig(similarConfig(0, 1));
        thread.singleImages = {bad, a, alsoBad, b};
        runCompare(thread);
        QCOMPARE(store->groups.size(), 1);
        const QStringList files = store->groups.cbegin().value();
        QCOMPARE(files.size(), 2);
        QVERIFY(files[0].startsWith(a) && files[1].startsWith(b));
    }

    // A stop that comes once the groups are found, as they are being written, leaves the store
    // as it was: the store may already serve the next scan.
    void stopBeforeTheWritesWritesNothing()
    {
        const cv::Mat photo = TestImages::photo(320, 240, 21);
        const QString a = jpeg("stopped/a.jpg", photo);
        const QString b = jpeg("stopped/b.jpg", resized(photo, 0.9));
        ImageCompareThread thread;
        thread.setConfig(similarConfig(55, 1));
        thread.singleImages = {a, b};
        // On the comparing thread, as the comparison ends and before any group is written.
        connect(
            &thread, &ImageCompareThread::progressChanged, &thread,
            [&thread](int type, int value) {
                if (type == 3 && value == 100)
                    thread.closeWrites();
            },
            Qt::DirectConnection);
        QCOMPARE(runCompare(thread).value(0).toInt(), 0);
        QVERIFY(store->groups.isEmpty());
        QVERIFY(store->selected.isEmpty());

        // The same pair without the stop is a group.
        ImageCompareThread unstopped;
        unstopped.setConfig(similarConfig(55, 1));
        unstopped.singleImages = {a, b};
        runCompare(unstopped);
        QCOMPARE(store->groups.size(), 1);
    }

    // A cut-off copy decodes half grey and would pass for a similar picture, and a rule could
    // then keep it over the intact original: it joins no group.
    void cutOffPictureJoinsNoGroup()
    {
        const cv::Mat photo = TestImages::photo(320, 240, 17);
        const QByteArray whole = TestImages::encode(photo, ".jpg", 90);
        const QString original = tree.file("cut/original.jpg", whole);
        const QString cut = tree.file("cut/cut-off.jpg", whole.chopped(2000));
        const QString copy = jpeg("cut/copy.jpg", resized(photo, 0.9));
        ImageCompareThread thread;
        thread.setConfig(similarConfig(55, 1));
        thread.singleImages = {original, cut, copy};
        runCompare(thread);
        QCOMPARE(store->groups.size(), 1);
        QStringList files = store->groups.cbegin().value();
        stripSimilarSuffixes(files);
        files.sort();
        QCOMPARE(files, (QStringList{copy, original}));
    }

    // A photo over 100 megapixels is read reduced and still groups with its small copy.
    void largePhotoStillCompares()
    {
        const cv::Mat photo = TestImages::photo(1500, 1125, 21);
        cv::Mat large; // flat 8 x 8 blocks keep the 108-megapixel JPEG small
        cv::resize(photo, large, cv::Size(12000, 9000), 0, 0, cv::INTER_NEAREST);
        const QString big = tree.file("large/big.jpg", TestImages::encode(large, ".jpg"));
        large.release();
        const QString copy = jpeg("large/copy.jpg", resized(photo, 0.8));
        const QString other = jpeg("large/other.jpg", TestImages::photo(1200, 900, 22));
        ImageCompareThread thread;
        thread.setConfig(similarConfig(80, 1));
        thread.singleImages = {big, copy, other};
        runCompare(thread);
        QCOMPARE(store->groups.size(), 1);
        QStringList files = store->groupFiles(md5HexUpper(big));
        stripSimilarSuffixes(files);
        QCOMPARE(files, (QStringList{big, copy}));
    }

    // ORB keeps a resized copy, drops a mirrored one (same colours, other feature points), and
    // keeps unchanged a group whose reference has no feature points; a group left with one
    // image is not written.
    void orbRecheck()
    {
        const cv::Mat photo = TestImages::photo(640, 480, 17);
        cv::Mat mirrored;
        cv::flip(photo, mirrored, 1);
        const QString p = tree.file("orb/p.png", TestImages::encode(photo, ".png"));
        const QString small =
            tree.file("orb/q.png", TestImages::encode(resized(photo, 0.75), ".png"));
        const QString flipped = tree.file("orb/r.png", TestImages::encode(mirrored, ".png"));
        const cv::Mat flat1(300, 400, CV_8UC3, cv::Scalar(60, 60, 60));
        const cv::Mat flat2(300, 400, CV_8UC3, cv::Scalar(200, 200, 200));
        const QString f1 = tree.file("orb/f1.png", TestImages::encode(flat1, ".png"));
        const QString f2 = tree.file("orb/f2.png", TestImages::encode(flat2, ".png"));

        ImageCompareThread thread;
        QJsonObject config = similarConfig(85, 1);
        config["isAddFeatures"] = true;
        config["FeaturesValue"] = 70;
        thread.setConfig(config);
        thread.singleImages = {p, small, flipped, f1, f2};
        runCompare(thread);

        QCOMPARE(store->groups.size(), 2);
        QStringList photoGroup = store->groupFiles(md5HexUpper(p));
        stripSimilarSuffixes(photoGroup);
        QCOMPARE(photoGroup, (QStringList{p, small}));
        QStringList flatGroup = store->groupFiles(md5HexUpper(f1));
        stripSimilarSuffixes(flatGroup);
        QCOMPARE(flatGroup, (QStringList{f1, f2}));
    }

    // A stop while pictures are read from a slow share reaches the reads themselves, of every
    // kind: each file stops at the piece it was reading, and the run ends soon after.
    void stopReachesTheReads()
    {
        const QStringList files = TestImages::largeOfEachKind(tree.folder("share"));
        if (files.isEmpty())
            QSKIP("No HEVC encoder on this machine");
        ImageCompareThread thread;
        thread.setConfig(similarConfig(55, 1));
        thread.singleImages = files;
        StallingDisk::stall(tree.path("share"), StallingDisk::Mode::Slow, 100);
        const auto answer =
            qScopeGuard([] { StallingDisk::stall({}, StallingDisk::Mode::Answering); });
        const qint64 start = ProcessReads::bytesSoFar();
        qint64 atStop = 0;
        qint64 waited = 0;
        const QList<QVariant> finished = runCompare(
            thread,
            [&] {
                // Once a piece of some file has come, every file is being read.
                QElapsedTimer clock;
                clock.start();
                while (ProcessReads::bytesSoFar() - start < ImageFile::readPieceBytes &&
                       clock.elapsed() < 30000)
                    QThread::msleep(5);
                atStop = ProcessReads::bytesSoFar();
                thread.stopRequested = true;
            },
            &waited);
        QCOMPARE(finished, (QList<QVariant>{0, qlonglong(0)}));
        const qint64 after = ProcessReads::bytesSoFar() - atStop;
        // At most the piece each file was reading, and their small reads.
        QVERIFY2(
            after < 3 * ImageFile::readPieceBytes + (qint64(1) << 20),
            qPrintable(
                QStringLiteral("%1 bytes read after the stop, in %2 ms").arg(after).arg(waited)));
        QVERIFY2(waited < 10000, qPrintable(QString::number(waited)));
    }

    // A stop asked for before the thread runs is honoured: nothing is compared or written and
    // the thread still reports its end.
    void stopDuringLoading()
    {
        const QString a = jpeg("stop/a.jpg", TestImages::photo(300, 200, 18));
        const QString b =
            tree.file("stop/b.jpg", TestImages::encode(TestImages::photo(300, 200, 18), ".jpg"));
        ImageCompareThread thread;
        thread.setConfig(similarConfig(50, 1));
        thread.singleImages = {a, b};
        thread.stopRequested = true;
        const QList<QVariant> finished = runCompare(thread);
        QCOMPARE(finished, (QList<QVariant>{0, qlonglong(0)}));
        QVERIFY(store->groups.isEmpty());

        thread.stopRequested = false;
        runCompare(thread);
        QCOMPARE(store->groups.size(), 1);
    }
};

TESSARO_TEST_MAIN(TestImageCompareThread)
#include "tst_ImageCompareThread.moc"
