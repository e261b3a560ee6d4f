/*
 * Tests TPieChart's per-category file statistics against a temporary tree of known file sizes and
 * two cloud records that are set up once for every test. groupStats is checked row by row through
 * describe's compact text, statisticsInput is checked to merge plain and folder groups, and start
 * is checked to emit statsReady once with summed totals and then release itself. The TFileData
 * singleton is shared state, so each test clears it before and after use. A share that stops
 * answering is checked to yield a partial answer flagged incomplete, then a complete one once it
 * answers again.
 */
#include "TPieChart.h"
#include "TestMain.h"

#include "DeadShareReads.h"
#include "Nubilo.h"
#include "RwLocker.h"
#include "StallingDisk.h"
#include "TFileData.h"
#include "TempTree.h"

#include <QPointer>
#include <QSignalSpy>

namespace {
// "1:4/4000 6:15/30" — category:count/size, by category id.
QString describe(const StatResult& result)
{
    // Keys are sorted because QHash iteration order is unspecified; without this the string
    // comparison could fail on a correct result.
    QList<int> ids = result.byCategory.keys();
    std::sort(ids.begin(), ids.end());
    QStringList parts;
    for (int id : ids)
        parts << QStringLiteral("%1:%2/%3")
                     .arg(id)
                     .arg(result.byCategory[id].count)
                     .arg(result.byCategory[id].size);
    return parts.join(' ');
}
} // namespace

class TestTPieChart : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Every test reads files from this tree through p(), so a failed creation stops the run
        // here rather than in confusing row failures.
        QVERIFY(tree.isValid());
        // Four 1000-byte copies in different folders give the "four copies" row its 4 files and
        // 4000 bytes.
        for (const char* name : {"a/p.jpg", "b/p.jpg", "c/p.jpg", "d/p.jpg"})
            tree.fileOfSize(name, 1000);
        tree.fileOfSize("s/big.png", 3000);
        tree.fileOfSize("t/big.png", 3000);
        tree.fileOfSize("s/small.pdf", 1000);
        tree.fileOfSize("s/mid.mp3", 2000);
        // Five 2-byte files make f1 hold 5 files and 10 bytes, while f2 and f3 stay empty; the
        // folder row expects f1's figures once per folder, so 3 × 5 = 15 files and 3 × 10 = 30
        // bytes.
        for (int i = 0; i < 5; ++i)
            tree.fileOfSize(QStringLiteral("f1/x%1.txt").arg(i), 2);
        tree.folder("f2");
        tree.folder("f3");
        // The hidden file must not change f1's 5 files and 10 bytes.
        tree.file("f1/.hidden", "not counted");
        // These are real files whose names end like a similar entry; the row expects them counted
        // as two plain copies, 2 × 12 = 24 bytes.
        tree.fileOfSize("r/report.txt_simlar_1", 12);
        tree.fileOfSize("q/report.txt_simlar_1", 12);

        Nubilo* cloud = Nubilo::instance();
        // 5000000000 does not fit in a 32-bit int, so the size goes in as 64-bit; the cloud row
        // then expects 5000000000 + 20 = 5000000020, with the unknown id adding to the count but
        // no size.
        cloud->putFileRecord({{"id", "C1"}, {"mimeType", "mp4"}, {"size", Q_INT64_C(5000000000)}});
        cloud->putFileRecord({{"id", "C2"}, {"mimeType", "jpg"}, {"size", 20}});
    }

    void groupStats_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("similar"); // the entries the store records as similar
        QTest::addColumn<bool>("isCloud");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("totalCount");
        QTest::addColumn<qlonglong>("totalSize");

        // Builds a similar-entry string for a tree path and a score, as TFileData forms it.
        const auto entry = [this](const char* path, int score) {
            return TFileData::makeSimilarEntry(p(path), score);
        };
        QTest::newRow("four copies")
            << QStringList{p("a/p.jpg"), p("b/p.jpg"), p("c/p.jpg"), p("d/p.jpg")} << QStringList{}
            << false << "1:4/4000" << 4 << 4000ll;
        // The two big.png copies give 6000 bytes under the first file's category, while each
        // similar entry goes to its own file's category, so the row expects 4 files and 6000 +
        // 1000 + 2000 = 9000 bytes.
        QTest::newRow("copies and similar entries, each in its category")
            << QStringList{p("s/big.png"), p("t/big.png"), entry("s/small.pdf", 80),
                           entry("s/mid.mp3", 75)}
            << QStringList{entry("s/small.pdf", 80), entry("s/mid.mp3", 75)} << false
            << "1:2/6000 2:1/1000 3:1/2000" << 4 << 9000ll;
        QTest::newRow("real file named like an entry is a copy")
            << QStringList{p("r/report.txt_simlar_1"), p("q/report.txt_simlar_1")} << QStringList{}
            << false << "7:2/24" << 2 << 24ll;
        QTest::newRow("folder group counts the first folder's files per folder")
            << QStringList{p("f1"), p("f2"), p("f3")} << QStringList{} << false << "6:15/30" << 15
            << 30ll;
        QTest::newRow("vanished first copy counts nothing, keeps its category")
            << QStringList{p("gone/x.jpg"), p("gone2/x.jpg")} << QStringList{} << false << "1:0/0"
            << 0 << 0ll;
        // The missing entry is dropped from both count and size, leaving only s/big.png's 1 file
        // and 3000 bytes.
        QTest::newRow("vanished similar entry is skipped")
            << QStringList{entry("s/big.png", 90), entry("gone/y.png", 80)}
            << QStringList{entry("s/big.png", 90), entry("gone/y.png", 80)} << false << "1:1/3000"
            << 1 << 3000ll;
        QTest::newRow("empty group") << QStringList{} << QStringList{} << false << "" << 0 << 0ll;
        QTest::newRow("cloud: first file's type, every size")
            << QStringList{"/dl/C1.mp4", "/dl/C2.jpg", "/dl/unknown.jpg"} << QStringList{} << true
            << "5:3/5000000020" << 3 << 5000000020ll;
        // An id without a record still adds to the count, and the known C2 still adds its 20
        // bytes.
        QTest::newRow("cloud: unknown first id is others")
            << QStringList{"/dl/unknown.jpg", "/dl/C2.jpg"} << QStringList{} << true << "7:2/20"
            << 2 << 20ll;
    }

    void groupStats()
    {
        QFETCH(QStringList, entries);
        QFETCH(QStringList, similar);
        QFETCH(bool, isCloud);
        QFETCH(QString, expected);
        QFETCH(int, totalCount);
        QFETCH(qlonglong, totalSize);
        TFileData* store = TFileData::instance();
        // Clearing first keeps groups from earlier rows out of this one.
        store->clear();
        store->addGroup("K", entries, similar);
        // Cloud rows skip splitGroup and pass every entry as the first list; local rows let
        // splitGroup separate the entries using what the store records for "K".
        const TPieChart::GroupEntries group =
            isCloud ? TPieChart::GroupEntries{entries, {}} : TPieChart::splitGroup("K", entries);
        // Clearing before groupStats shows the result depends only on the split group, not on the
        // store.
        store->clear();
        const StatResult result = TPieChart::groupStats(group, Nubilo::instance(), isCloud);
        QCOMPARE(describe(result), expected);
        QCOMPARE(result.totalCount, totalCount);
        QCOMPARE(result.totalSize, totalSize);
    }

    void inputAppendsFolderGroups()
    {
        TFileData* store = TFileData::instance();
        store->clear();
        store->addGroup("K1", {p("a/p.jpg"), p("b/p.jpg")});
        store->addDirGroup("D1", {{p("f1"), 5, 10}, {p("f2"), 5, 10}});
        // Keys from addGroup and addDirGroup both appear, and a folder group lists only the folder
        // paths, without the count and size that were stored with them.
        const QHash<QString, QStringList> input = TPieChart::statisticsInput();
        QCOMPARE(input.value("K1"), (QStringList{p("a/p.jpg"), p("b/p.jpg")}));
        QCOMPARE(input.value("D1"), (QStringList{p("f1"), p("f2")}));
        store->clear();
    }

    // One answer per start, summed over every group, and the object lets itself go afterwards.
    void startDeliversOnceAndReleases()
    {
        // The expected totals: A is 2 copies of 2000 bytes, B is 2 folders each counted with f1's
        // 5 files and 10 bytes (10 files, 20 bytes), C is one 2000-byte entry; so 2 + 10 + 1 = 13
        // files and 2000 + 20 + 2000 = 4020 bytes.
        QHash<QString, QStringList> groups;
        groups["A"] = {p("a/p.jpg"), p("b/p.jpg")};
        groups["B"] = {p("f1"), p("f2")};
        groups["C"] = {TFileData::makeSimilarEntry(p("s/mid.mp3"), 70)};
        TFileData::instance()->clear();
        // Registering C as similar makes its entry count as a similar entry rather than as a path.
        TFileData::instance()->addGroup("C", groups["C"], groups["C"]);
        QObject owner;
        // The owner would delete the chart only when this test ends, so the QPointer turning null
        // earlier shows the chart released itself.
        QPointer<TPieChart> chart = new TPieChart(&owner);
        QSignalSpy spy(chart.data(), &TPieChart::statsReady);
        chart->start(groups, Nubilo::instance(), false);
        groups.clear(); // the computation works on its own copy
        QVERIFY(spy.wait(5000));
        QCOMPARE(spy.count(), 1);
        const auto map = spy.at(0).at(0).value<FileCategoryStatsMap>();
        QCOMPARE(map.value(1), (FileCategoryStat{2000, 2}));
        QCOMPARE(map.value(6), (FileCategoryStat{20, 10}));
        QCOMPARE(map.value(3), (FileCategoryStat{2000, 1}));
        // The second argument of statsReady is the total count and the third the total size.
        QCOMPARE(spy.at(0).at(1).toInt(), 13);
        QCOMPARE(spy.at(0).at(2).toLongLong(), 4020ll);
        QTRY_VERIFY(chart.isNull());
        TFileData::instance()->clear();
    }

    // A share that stopped answering holds part of a count: once the bound has passed the count
    // answers with what it has, the share's categories unknown, and the whole count follows
    // when the share answers again.
    void countHeldByAShareSaysWhatIsUnknown()
    {
        TempTree share;
        QHash<QString, QStringList> groups;
        groups["A"] = {p("a/p.jpg"), p("b/p.jpg")};
        // Two 50-byte files on the share: the complete answer expects 100 bytes and 2 + 2 = 4
        // files.
        groups["V"] = {share.fileOfSize("v/m.mp4", 50), share.fileOfSize("w/m.mp4", 50)};
        TFileData::instance()->clear();
        const DeadShareReads dead(share.root(), 1000);

        QPointer<TPieChart> chart = new TPieChart;
        QSignalSpy spy(chart.data(), &TPieChart::statsReady);
        chart->start(groups, nullptr, false);
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 10000);
        auto map = spy.at(0).at(0).value<FileCategoryStatsMap>();
        QCOMPARE(map.value(1), (FileCategoryStat{2000, 2}));
        // In the first answer the share's category is marked unknown, and the fourth argument is
        // false, so the answer says it is incomplete.
        QVERIFY(!map.value(5).known);
        QCOMPARE(spy.at(0).at(3).toBool(), false);

        // Once reads succeed again, the same chart must emit a second, complete answer before
        // releasing itself.
        StallingDisk::revive();
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, 10000);
        map = spy.at(1).at(0).value<FileCategoryStatsMap>();
        QCOMPARE(map.value(5), (FileCategoryStat{100, 2}));
        QCOMPARE(spy.at(1).at(1).toInt(), 4);
        QCOMPARE(spy.at(1).at(3).toBool(), true);
        QTRY_VERIFY(chart.isNull());
    }

    void emptyInputStillAnswers()
    {
        auto* chart = new TPieChart;
        QSignalSpy spy(chart, &TPieChart::statsReady);
        // start must emit even when there are no groups to count.
        chart->start({}, nullptr, false);
        QVERIFY(spy.wait(5000));
        QCOMPARE(spy.at(0).at(1).toInt(), 0);
    }

    void destroyedWhileCountingIsSafe()
    {
        QHash<QString, QStringList> groups;
        // Two thousand groups keep the count running long enough for the delete below to land
        // mid-computation.
        for (int i = 0; i < 2000; ++i)
            groups[QString::number(i)] = {p("a/p.jpg"), p("s/small.pdf")};
        auto* chart = new TPieChart;
        chart->start(groups, nullptr, false);
        delete chart;
        QTest::qWait(20); // nothing may arrive for the deleted object
    }

private:
    // Maps a path relative to the shared tree to its absolute path.
    QString p(const QString& relative) const { return tree.path(relative); }
    TempTree tree;
};

TESSARO_TEST_MAIN(TestTPieChart)
#include "tst_TPieChart.moc"
