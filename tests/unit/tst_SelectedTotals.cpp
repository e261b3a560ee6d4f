/*
 * Tests the SelectedTotals class, which counts selected duplicate-group entries and sums their
 * bytes. The static entryBytes sizes one entry: a file at the size the scan recorded in TFileData,
 * a folder by its own non-hidden plain files, a vanished path as 0, and a cloud file by its id
 * through the Nubilo facade. start() works asynchronously. It reports the count first through
 * counted, then the bytes through ready, or through bytesUnknown when a share stops answering. A
 * newer start replaces any count still running.
 */
#include "DeadShareReads.h"
#include "Nubilo.h"
#include "SelectedTotals.h"
#include "StallingDisk.h"
#include "TFileData.h"
#include "TempTree.h"
#include "TestMain.h"

#include <QSignalSpy>

class TestSelectedTotals : public QObject
{
    Q_OBJECT
private:
    TempTree tree;
    QString p(const char* relative) const { return tree.path(QString::fromLatin1(relative)); }

private slots:
    void initTestCase()
    {
        QVERIFY(tree.isValid());
        tree.fileOfSize("a/one.jpg", 1000);
        tree.fileOfSize("b/one.jpg", 1000);
        tree.fileOfSize("f/x.txt", 30);
        tree.fileOfSize("f/y.txt", 12);
        tree.fileOfSize("f/.hidden", 500);
        tree.fileOfSize("f/sub/deep.txt", 700);
        // 5000000000 does not fit in 32 bits, so this row checks that cloud sizes keep their full
        // 64-bit value.
        Nubilo::instance()->putFileRecord({{"id", "C1"}, {"size", Q_INT64_C(5000000000)}});
        // Files count what the scan recorded.
        TFileData::instance()->clear();
        TFileData::instance()->addGroup("K1", {p("a/one.jpg"), p("b/one.jpg")});
        // The group is recorded at 1000 bytes before this file grows to 1234, so entryBytes must
        // keep the recorded size.
        tree.fileOfSize("b/one.jpg", 1234);
    }

    void entryBytes_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("isCloud");
        QTest::addColumn<qlonglong>("bytes");
        QTest::newRow("file") << p("a/one.jpg") << false << 1000ll;
        QTest::newRow("file grown since the scan: as recorded")
            << p("b/one.jpg") << false << 1000ll;
        // 30 + 12 = 42: the 500-byte hidden file and the 700-byte file in sub are left out.
        QTest::newRow("folder: its own plain files only") << p("f") << false << 42ll;
        QTest::newRow("vanished file") << p("gone.jpg") << false << 0ll;
        QTest::newRow("cloud file by its id") << "/dl/C1.jpg" << true << 5000000000ll;
        QTest::newRow("cloud file the facade does not know") << "/dl/C9.jpg" << true << 0ll;
    }
    void entryBytes()
    {
        QFETCH(QString, entry);
        QFETCH(bool, isCloud);
        QFETCH(qlonglong, bytes);
        QCOMPARE(SelectedTotals::entryBytes(entry, isCloud, Nubilo::instance()), bytes);
    }

    void countsEverySelectedEntry()
    {
        SelectedTotals totals;
        QSignalSpy ready(&totals, &SelectedTotals::ready);
        // Four entries across two groups: 1000 + 1000 (recorded, not the grown 1234) + 42 for the
        // folder + 0 for the missing path = 2042.
        totals.start({{"K1", {p("a/one.jpg"), p("b/one.jpg")}}, {"K2", {p("f"), p("gone")}}}, false,
                     nullptr);
        QTRY_COMPARE(ready.count(), 1);
        QCOMPARE(ready[0][0].toInt(), 4);
        QCOMPARE(ready[0][1].toLongLong(), 2042ll);
    }

    void onlyTheNewestRecountIsAnswered()
    {
        SelectedTotals totals;
        QSignalSpy ready(&totals, &SelectedTotals::ready);
        QHash<QString, QStringList> many;
        // 2000 groups make the first count slow enough that the second start replaces it while it
        // is still running.
        for (int i = 0; i < 2000; ++i)
            many.insert(QString::number(i), {p("a/one.jpg")});
        totals.start(many, false, nullptr);
        totals.start({{"K1", {p("b/one.jpg")}}}, false, nullptr);
        QTRY_COMPARE(ready.count(), 1);
        // The wait gives a late answer from the replaced count time to arrive, and none must.
        QTest::qWait(50);
        QCOMPARE(ready.count(), 1);
        QCOMPARE(ready[0][0].toInt(), 1);
        QCOMPARE(ready[0][1].toLongLong(), 1000ll);
    }

    // The count comes from the store at once. The bytes of a folder on a share that stopped
    // answering are unknown once the bound has passed; counting again and again holds no more
    // readers on it; they come in when the share answers again.
    void folderOnAShareThatStoppedAnswering()
    {
        TempTree share;
        share.fileOfSize("d/z.dat", 70);
        const DeadShareReads dead(share.root(), 300);

        SelectedTotals totals;
        QSignalSpy counted(&totals, &SelectedTotals::counted);
        QSignalSpy unknown(&totals, &SelectedTotals::bytesUnknown);
        QSignalSpy ready(&totals, &SelectedTotals::ready);
        const QHash<QString, QStringList> selected{{"K1", {p("a/one.jpg")}},
                                                   {"D", {share.path("d")}}};
        totals.start(selected, false, nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(counted.count(), 1, 10000);
        // Both entries are counted at once, even though the share's folder has not yet been sized.
        QCOMPARE(counted[0][0].toInt(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(unknown.count(), 1, 10000);
        QCOMPARE(ready.count(), 0);
        // Exactly one reader is held on the stalled share.
        QCOMPARE(StallingDisk::waitingCalls(), 1);

        // Each repeated start replaces the previous one. Only one more bytesUnknown and one more
        // counted follow, and no new reader joins the one already waiting.
        for (int i = 0; i < 3; ++i)
            totals.start(selected, false, nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(unknown.count(), 2, 10000);
        QCOMPARE(counted.count(), 2);
        QCOMPARE(StallingDisk::waitingCalls(), 1);

        StallingDisk::revive();
        QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 1, 10000);
        QCOMPARE(ready[0][0].toInt(), 2);
        // 1000 for a/one.jpg plus the folder's 70-byte file.
        QCOMPARE(ready[0][1].toLongLong(), 1070ll);
    }

    void destroyedWhileCountingAnswersNothing()
    {
        auto* totals = new SelectedTotals;
        QSignalSpy ready(totals, &SelectedTotals::ready);
        QHash<QString, QStringList> many;
        for (int i = 0; i < 2000; ++i)
            many.insert(QString::number(i), {p("a/one.jpg")});
        totals->start(many, false, nullptr);
        // The object is deleted while its 2000-group count is still running. The wait lets the
        // worker finish, so any use of the deleted object would show.
        delete totals;
        QTest::qWait(20);
    }
};

TESSARO_TEST_MAIN(TestSelectedTotals)
#include "tst_SelectedTotals.moc"
