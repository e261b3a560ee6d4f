#include "Nubilo.h"
#include "SelectedTotals.h"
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
        Nubilo::instance()->putFileRecord({{"id", "C1"}, {"size", Q_INT64_C(5000000000)}});
        // Files count what the scan recorded.
        TFileData::instance()->clear();
        TFileData::instance()->addGroup("K1", {p("a/one.jpg"), p("b/one.jpg")});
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
        for (int i = 0; i < 2000; ++i)
            many.insert(QString::number(i), {p("a/one.jpg")});
        totals.start(many, false, nullptr);
        totals.start({{"K1", {p("b/one.jpg")}}}, false, nullptr);
        QTRY_COMPARE(ready.count(), 1);
        QTest::qWait(50);
        QCOMPARE(ready.count(), 1);
        QCOMPARE(ready[0][0].toInt(), 1);
        QCOMPARE(ready[0][1].toLongLong(), 1000ll);
    }

    void destroyedWhileCountingAnswersNothing()
    {
        auto* totals = new SelectedTotals;
        QSignalSpy ready(totals, &SelectedTotals::ready);
        QHash<QString, QStringList> many;
        for (int i = 0; i < 2000; ++i)
            many.insert(QString::number(i), {p("a/one.jpg")});
        totals->start(many, false, nullptr);
        delete totals;
        QTest::qWait(20);
    }
};

TESSARO_TEST_MAIN(TestSelectedTotals)
#include "tst_SelectedTotals.moc"
