#include "DriveProbe.h"
#include "LogCapture.h"
#include "TFileScanner.h"
#include "TempTree.h"
#include "TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>

#include <functional>

namespace {

struct ScanResult
{
    QStringList files; // relative to the tree root, sorted
    QHash<QString, qint64> sizes;
    QList<int> progress;
    QSet<int> driveTypes;
    int finished = 0;
};

QString relative(const TempTree& tree, const QString& path)
{
    return path.startsWith(tree.root() + '/') ? path.mid(tree.root().size() + 1) : path;
}

// Runs one scan to its end. onFile runs on the walking thread for every file found.
ScanResult scan(const TempTree& tree, const QStringList& roots, const QJsonObject& config,
                bool stopFirst = false, const std::function<void(TFileScanner&)>& onFile = {})
{
    ScanResult result;
    QMutex mutex;
    TFileScanner scanner;
    scanner.setConfig(config);
    scanner.roots = roots;
    QObject::connect(
        &scanner, &TFileScanner::fileFound, &scanner,
        [&](qlonglong size, const QString& path, int driveType) {
            {
                QMutexLocker locker(&mutex);
                result.files.append(relative(tree, path));
                result.sizes.insert(relative(tree, path), size);
                result.driveTypes.insert(driveType);
            }
            if (onFile)
                onFile(scanner);
        },
        Qt::DirectConnection);
    QObject::connect(
        &scanner, &TFileScanner::progressUpdated, &scanner,
        [&](int count) {
            QMutexLocker locker(&mutex);
            result.progress.append(count);
        },
        Qt::DirectConnection);
    QObject::connect(
        &scanner, &TFileScanner::scanFinished, &scanner,
        [&] {
            QMutexLocker locker(&mutex);
            ++result.finished;
        },
        Qt::DirectConnection);
    scanner.stop = stopFirst;
    scanner.start();
    if (!scanner.wait(20000))
        qFatal("the scan did not end");
    // The lock orders everything the walk did before its last signal before what follows.
    QMutexLocker locker(&mutex);
    result.files.sort();
    return result;
}

QJsonObject configFrom(const QString& json, const QString& root)
{
    QString text = json;
    text.replace("<root>", root);
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

} // namespace

class TestFileScanner : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::ensureLogger(); }

    void setConfig_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<qint64>("minSize");
        QTest::addColumn<qint64>("maxSize");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<QStringList>("only");
        QTest::addColumn<QStringList>("ignore");

        const qint64 defaultMax = qint64(100000) * 1048576;
        QTest::newRow("missing keys")
            << "{}" << qint64(0) << defaultMax << true << QStringList{} << QStringList{};
        QTest::newRow("whole units")
            << R"({"MinFileSize":1.9,"MaxFileSize":2.7})" << qint64(1024) << qint64(2 * 1048576)
            << true << QStringList{} << QStringList{};
        QTest::newRow("keep list applies")
            << R"({"ScanFileType":0,"OnlyFileType":["jpg",7],"IgnoreFileType":["png"],
                   "IgnoreSystemHidden":false})"
            << qint64(0) << defaultMax << false << QStringList{"jpg", ""} << QStringList{};
        QTest::newRow("ignore list applies")
            << R"({"ScanFileType":1,"OnlyFileType":["jpg"],"IgnoreFileType":["png"]})" << qint64(0)
            << defaultMax << true << QStringList{} << QStringList{"png"};
        QTest::newRow("huge maximum")
            << R"({"MaxFileSize":1e300})" << qint64(0) << std::numeric_limits<qint64>::max() << true
            << QStringList{} << QStringList{};
    }

    void setConfig()
    {
        QFETCH(QString, json);
        TFileScanner scanner;
        scanner.setConfig(QJsonDocument::fromJson(json.toUtf8()).object());
        QTEST(scanner.minSize, "minSize");
        QTEST(scanner.maxSize, "maxSize");
        QTEST(scanner.ignoreSystemHidden, "hidden");
        QTEST(scanner.onlyFileTypes, "only");
        QTEST(scanner.ignoreFileTypes, "ignore");
    }

    void filters_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QStringList>("expected");

        const QStringList visible{"a.jpg",     "b.JPG",      "c.png",    "empty.txt",
                                  "k1023.dat", "k1024.dat",  "m1.bin",   "m2.bin",
                                  "noext",     "skip/e.jpg", "sub/d.jpg"};
        QTest::newRow("defaults") << "{}" << visible;
        QTest::newRow("minimum in whole kilobytes")
            << R"({"MinFileSize":1.9})" << QStringList{"k1024.dat", "m1.bin", "m2.bin"};
        QStringList upToOneMegabyte = visible;
        upToOneMegabyte.removeOne("m2.bin");
        QTest::newRow("maximum is inclusive") << R"({"MaxFileSize":1})" << upToOneMegabyte;
        QTest::newRow("keep list, suffix in lower case")
            << R"({"OnlyFileType":["jpg"]})"
            << QStringList{"a.jpg", "b.JPG", "skip/e.jpg", "sub/d.jpg"};
        QTest::newRow("upper-case entry never matches")
            << R"({"OnlyFileType":["JPG"]})" << QStringList{};
        QTest::newRow("empty entry keeps files without suffix")
            << R"({"OnlyFileType":[""]})" << QStringList{"noext"};
        QTest::newRow("ignore list unused in keep mode")
            << R"({"ScanFileType":0,"IgnoreFileType":["jpg"]})" << visible;
        QTest::newRow("ignore list")
            << R"({"ScanFileType":1,"IgnoreFileType":["jpg","dat"],"OnlyFileType":["png"]})"
            << QStringList{"c.png", "empty.txt", "m1.bin", "m2.bin", "noext"};
        QTest::newRow("ignored folders and files, any case")
            << R"({"IgnorePathFile":["<root>/skip","<root>/A.JPG","<root>/sub/"]})"
            << QStringList{"b.JPG",     "c.png",  "empty.txt", "k1023.dat",
                           "k1024.dat", "m1.bin", "m2.bin",    "noext"};
        QTest::newRow("ignored root") << R"({"IgnorePathFile":["<root>"]})" << QStringList{};
        QTest::newRow("hidden entries reported")
            << R"({"IgnoreSystemHidden":false})"
            << QStringList{".hdir/f.jpg", ".hidden.jpg", "a.jpg",     "b.JPG",  "c.png",
                           "empty.txt",   "k1023.dat",   "k1024.dat", "m1.bin", "m2.bin",
                           "noext",       "skip/e.jpg",  "sub/d.jpg"};
    }

    void filters()
    {
        QFETCH(QString, json);
        QFETCH(QStringList, expected);

        TempTree tree;
        tree.fileOfSize("k1023.dat", 1023);
        tree.fileOfSize("k1024.dat", 1024);
        tree.file("empty.txt");
        for (const char* name : {"a.jpg", "b.JPG", "c.png", "noext", "sub/d.jpg", "skip/e.jpg",
                                 ".hidden.jpg", ".hdir/f.jpg"})
            tree.fileOfSize(name, 10);
        tree.fileOfSize("m1.bin", 1048576);
        tree.fileOfSize("m2.bin", 1048577);

        const ScanResult result = scan(tree, {tree.root()}, configFrom(json, tree.root()));
        QCOMPARE(result.files, expected);
        QCOMPARE(result.finished, 1);
        if (expected.contains("m1.bin"))
            QCOMPARE(result.sizes.value("m1.bin"), qint64(1048576));
    }

    // Links are never followed, loops end, FIFOs and other special files are skipped without
    // blocking; hard links are two paths here (the matcher takes such a file once).
    void linksAndSpecialFiles()
    {
        TempTree tree;
        tree.file("real/a.txt", "a");
        tree.hardlink("real/b.txt", tree.path("real/a.txt"));
        tree.symlink("real/loop", tree.root());
        tree.symlink("real/up", "..");
        tree.symlink("file-link.txt", tree.path("real/a.txt"));
        tree.symlink("dangling", tree.path("missing"));
        tree.fifo("pipe");

        const ScanResult result = scan(tree, {tree.root()}, {});
        QCOMPARE(result.files, (QStringList{"real/a.txt", "real/b.txt"}));
        QCOMPARE(result.finished, 1);
    }

    void distinctRoots_data()
    {
        QTest::addColumn<QStringList>("roots");
        QTest::addColumn<QStringList>("kept");

        QTest::newRow("separate") << QStringList{"a", "b"} << QStringList{"a", "b"};
        QTest::newRow("same twice") << QStringList{"a", "b", "a/"} << QStringList{"a", "b"};
        QTest::newRow("inner first") << QStringList{"a/in", "a"} << QStringList{"a"};
        QTest::newRow("inner last") << QStringList{"a", "a/in"} << QStringList{"a"};
        QTest::newRow("shared prefix only") << QStringList{"a", "ab"} << QStringList{"a", "ab"};
        QTest::newRow("link to a root") << QStringList{"a", "link-a"} << QStringList{"a"};
        QTest::newRow("link into a root") << QStringList{"link-in", "a"} << QStringList{"a"};
    }

    void distinctRoots()
    {
        QFETCH(QStringList, roots);
        QFETCH(QStringList, kept);
        TempTree tree;
        tree.folder("a/in");
        tree.folder("b");
        tree.folder("ab");
        tree.symlink("link-a", tree.path("a"));
        tree.symlink("link-in", tree.path("a/in"));
        QStringList absolute;
        for (const QString& root : roots)
            absolute.append(tree.path(root));
        QStringList result;
        for (const QString& root : TFileScanner::distinctRoots(absolute))
            result.append(relative(tree, root));
        QCOMPARE(result, kept);
    }

    // Each root counts from 0 and ends with its own total; overlapping roots report every file
    // once.
    void twoRoots()
    {
        TempTree tree;
        for (int i = 0; i < 150; ++i)
            tree.fileOfSize(QString("one/f%1").arg(i), 1);
        for (int i = 0; i < 3; ++i)
            tree.fileOfSize(QString("two/sub/g%1").arg(i), 1);

        LogCapture log;
        const ScanResult result =
            scan(tree, {tree.path("one"), tree.path("two"), tree.path("two/sub")}, {});
        QCOMPARE(result.files.size(), 153);
        QCOMPARE(QSet<QString>(result.files.begin(), result.files.end()).size(), 153);
        QCOMPARE(result.progress.last(), 3);
        const qsizetype firstTotal = result.progress.indexOf(150);
        QVERIFY(firstTotal >= 0);
        QCOMPARE(result.progress.mid(firstTotal + 1), (QList<int>{0, 3}));
        QVERIFY(result.progress.mid(0, firstTotal).contains(100));
        QVERIFY(log.contains(QString("[TFileScanner]: scanIncrementalParallel: %1. driveType:[")
                                 .arg(tree.path("two"))));
        QVERIFY(!log.contains(QString("scanIncrementalParallel: %1.").arg(tree.path("two/sub"))));
        QCOMPARE(result.driveTypes, QSet<int>{DriveProbe::kindOfPath(tree.root())});
    }

    // A folder that throws while being listed loses its remaining entries; the walk goes on and
    // still ends.
    void exceptionInFolder()
    {
        TempTree tree;
        for (int d = 0; d < 4; ++d)
            for (int f = 0; f < 2; ++f)
                tree.fileOfSize(QString("d%1/f%2").arg(d).arg(f), 1);

        std::atomic<bool> thrown{false};
        QTest::ignoreMessage(QtWarningMsg, "[TFileScanner] Exception in processDir: boom");
        const ScanResult result = scan(tree, {tree.root()}, {}, false, [&](TFileScanner&) {
            if (!thrown.exchange(true))
                throw std::runtime_error("boom");
        });
        QCOMPARE(result.finished, 1);
        QVERIFY(result.files.size() >= 7);
    }

    void stop_data()
    {
        QTest::addColumn<bool>("beforeStart");
        QTest::newRow("set before start") << true;
        QTest::newRow("set at the first file") << false;
    }

    // A stop request, even one made before the thread runs, drops the queued folders and the
    // scan still ends with scanFinished.
    void stop()
    {
        QFETCH(bool, beforeStart);
        TempTree tree;
        for (int d = 0; d < 60; ++d)
            for (int f = 0; f < 3; ++f)
                tree.fileOfSize(QString("d%1/f%2").arg(d).arg(f), 1);

        const ScanResult result = scan(tree, {tree.root()}, {}, beforeStart,
                                       [](TFileScanner& scanner) { scanner.stop = true; });
        QCOMPARE(result.finished, 1);
        if (beforeStart)
            QVERIFY(result.files.isEmpty());
        else
            QVERIFY2(result.files.size() < 180, qPrintable(QString::number(result.files.size())));
    }
};

TESSARO_TEST_MAIN(TestFileScanner)
#include "tst_TFileScanner.moc"
