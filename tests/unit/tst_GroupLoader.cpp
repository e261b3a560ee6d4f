/*
 * Tests the loader that turns the shared group store into rows delivered in chunks: the static
 * chunk and progress arithmetic, the rows, counts, bytes and percentages it emits, the pool it
 * builds them on, and that stopping or deleting it ends delivery. Each test fills the TFileData
 * singleton, starts a GroupLoader and reads its chunkLoaded emissions through a QSignalSpy. In
 * them argument 0 is the row list, 1 the selected count, 2 the selected bytes and 3 the progress
 * percentage.
 */
#include "BusyQtPool.h"
#include "GroupLoader.h"
#include "TFileData.h"
#include "TUtils.h"
#include "TempTree.h"
#include "TestMain.h"

#include <QSignalSpy>

class TestGroupLoader : public QObject
{
    Q_OBJECT
private:
    TempTree tree;

    // Replaces the store's content with the given number of two-file groups whose paths are never
    // created, keyed by the hash of the first path so every key differs.
    static void fillStore(int groups)
    {
        TFileData* store = TFileData::instance();
        store->clear();
        for (int i = 0; i < groups; ++i) {
            const QStringList files{QStringLiteral("/gone/%1/a.jpg").arg(i),
                                    QStringLiteral("/gone/%1/b.jpg").arg(i)};
            store->addGroup(md5HexUpper(files.first()), files);
        }
    }

private slots:
    // The expected steps match done*100/chunks rounded down: with six chunks, 1*100/6 gives 16 and
    // 4*100/6 gives 66. No groups still yield a single 100, and the bar appears at six chunks but
    // not at five.
    void progress_data()
    {
        QTest::addColumn<int>("groups");
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<bool>("bar");
        QTest::newRow("no groups") << 0 << QList<int>{100} << false;
        QTest::newRow("one chunk") << 1 << QList<int>{100} << false;
        QTest::newRow("450 groups: five chunks, no bar")
            << 450 << QList<int>{20, 40, 60, 80, 100} << false;
        QTest::newRow("501 groups: six chunks and the bar")
            << 501 << QList<int>{16, 33, 50, 66, 83, 100} << true;
    }
    void progress()
    {
        QFETCH(int, groups);
        QFETCH(QList<int>, values);
        QFETCH(bool, bar);
        const int chunks = GroupLoader::chunkCount(groups);
        QList<int> shown;
        // The expected steps come from the static helpers alone; zero chunks need the extra call
        // because the loop does not run.
        for (int done = 1; done <= chunks; ++done)
            shown << GroupLoader::progressAfter(done, chunks);
        if (chunks == 0)
            shown << GroupLoader::progressAfter(0, 0);
        QCOMPARE(shown, values);
        QCOMPARE(GroupLoader::showsProgressBar(chunks), bar);

        // The loader delivers exactly those steps, every group once.
        fillStore(groups);
        GroupLoader loader;
        QSignalSpy spy(&loader, &GroupLoader::chunkLoaded);
        QCOMPARE(loader.start(false, nullptr), chunks);
        // The 100 step ends every run, even one with no groups; the short wait after it lets any
        // stray later chunk arrive so the comparison would catch it.
        QTRY_VERIFY(!spy.isEmpty() && spy.last().at(3).toInt() == 100);
        QTest::qWait(20);
        QList<int> delivered;
        QSet<QString> keys;
        for (const QList<QVariant>& args : std::as_const(spy)) {
            delivered << args.at(3).toInt();
            for (const GroupItem& item : args.at(0).value<QList<GroupItem>>())
                keys.insert(item.key);
        }
        QCOMPARE(delivered, values);
        // The set counts distinct keys only, and fillStore makes exactly that many, so equal size
        // means no group was left out.
        QCOMPARE(keys.size(), groups);
    }

    // The rows are built on the program's own pool, not on Qt's, which the window needs to
    // paint.
    void loadsBesideABusyQtPool()
    {
        const BusyQtPool busy;
        fillStore(3);
        GroupLoader loader;
        QSignalSpy spy(&loader, &GroupLoader::chunkLoaded);
        // Three groups fit one chunk, so one signal must carry all three rows at 100 within QTRY's
        // timeout while the Qt pool is occupied.
        QCOMPARE(loader.start(false, nullptr), 1);
        QTRY_COMPARE(spy.size(), 1);
        QCOMPARE(spy.last().at(0).value<QList<GroupItem>>().size(), 3);
        QCOMPARE(spy.last().at(3).toInt(), 100);
    }

    // Counts come from the selections; bytes are the first file's size per selected file.
    void selectedFiguresAndGroupRows()
    {
        TFileData* store = TFileData::instance();
        store->clear();
        const QString a = tree.fileOfSize("a/p.jpg", 1000);
        const QString b = tree.fileOfSize("b/p.jpg", 1000);
        const QString c = tree.fileOfSize("c/p.jpg", 1000);
        const QString f1 = tree.folder("f1");
        const QString f2 = tree.folder("f2");
        store->addGroup(md5HexUpper(a), {a, b, c});
        // Only b and c are selected, adding 2 to the count and 2 times a's 1000 bytes; f2 adds 1
        // and its 300, giving 3 and 2300.
        store->setSelected(md5HexUpper(a), {b, c});
        store->addDirGroup(md5HexUpper(f1), {{f1, 2, 300}, {f2, 2, 300}});
        store->setSelected(md5HexUpper(f1), {f2});
        store->addGroup(md5HexUpper("/gone/x.png"), {"/gone/x.png", "/gone/y.png"});

        GroupLoader loader;
        QSignalSpy spy(&loader, &GroupLoader::chunkLoaded);
        loader.start(false, nullptr);
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy[0][1].toInt(), 3);
        QCOMPARE(spy[0][2].toLongLong(), 2000ll + 300ll);
        QHash<QString, GroupItem> items;
        for (const GroupItem& item : spy[0][0].value<QList<GroupItem>>())
            items.insert(item.key, item);
        QCOMPARE(items.size(), 3);
        // The file group's size is its three files times the first file's 1000 bytes; the folder
        // group's 600 matches its two entries of 300.
        QCOMPARE(items[md5HexUpper(a)].size, 3000);
        QCOMPARE(items[md5HexUpper(a)].selectedCount, 2);
        QCOMPARE(items[md5HexUpper(f1)].type, 6);
        QCOMPARE(items[md5HexUpper(f1)].size, 600);
        QCOMPARE(items[md5HexUpper("/gone/x.png")].type, 7);
        store->clear();
    }

    void stoppedOrDestroyedLoaderDeliversNothingMore()
    {
        fillStore(3000);
        auto* loader = new GroupLoader;
        // The spy connects before the stopping lambda, so it records the first chunk before stop
        // runs, and the single-shot connection calls stop only once.
        QSignalSpy spy(loader, &GroupLoader::chunkLoaded);
        // Stopped as the first chunk lands: polling for it could find every chunk in already.
        connect(
            loader, &GroupLoader::chunkLoaded, loader, [loader] { loader->stop(); },
            Qt::SingleShotConnection);
        loader->start(false, nullptr);
        QTRY_VERIFY(!spy.isEmpty());
        const int delivered = int(spy.count());
        QTest::qWait(100);
        QCOMPARE(spy.count(), delivered);
        // With 3000 groups the run needs many chunks; stopping in the first chunk's handler must
        // leave fewer than 30 delivered and none added during the wait.
        QVERIFY(delivered < 30);

        auto* second = new GroupLoader;
        second->start(false, nullptr);
        delete second; // a chunk may still be on its way
        // Spinning the event loop after the delete gives a chunk already on its way its chance to
        // arrive; the destroyed loader must not receive it.
        QTest::qWait(100);
        delete loader;
        TFileData::instance()->clear();
    }
};

TESSARO_TEST_MAIN(TestGroupLoader)
#include "tst_GroupLoader.moc"
