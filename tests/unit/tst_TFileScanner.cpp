/*
 * Unit tests for TFileScanner: each test builds a temporary folder tree and runs the scanner on
 * its own thread through the scan helper, which gathers every signal into a ScanResult under one
 * mutex. The tests then compare sorted relative paths, sizes, progress counts, unavailable roots
 * and captured log lines. They cover config parsing, the size, suffix, path and hidden filters,
 * links and special files, root deduplication, counting across roots, logged trouble, trash
 * folders, very deep paths, an exception inside a folder, batching and stop requests. Tests that
 * change shared state (folder permissions, XDG_DATA_HOME, a tmpfs mount) undo the change before
 * they end.
 */
#include "DriveProbe.h"
#include "LogCapture.h"
#include "MountGuard.h"
#include "NoPermissionOverride.h"
#include "TFileScanner.h"
#include "TempTree.h"
#include "TestMain.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QScopeGuard>

#include <functional>
#include <numeric>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Everything one scan reported. The handlers in scan fill it from the walking thread, and it is
// read only after that thread has ended; finished counts scanFinished emissions, so a test can
// check the signal came exactly once.
struct ScanResult
{
    // Roots reported through rootUnavailable, made relative to the tree root, in the order they
    // were reported.
    QStringList unavailable;
    QStringList files; // relative to the tree root, sorted
    // Keyed by relative path, so a path reported twice keeps its last size.
    QHash<QString, qint64> sizes;
    // Every count from progressUpdated, in the order it was emitted.
    QList<int> progress;
    // The distinct driveType values seen across all found files.
    QSet<int> driveTypes;
    int finished = 0;
};

// Strips the root and its slash, so root /tmp/x and /tmp/x/sub/d.jpg give sub/d.jpg. The root
// itself, or /tmp/xy/f, lacks the "/tmp/x/" prefix and comes back unchanged.
QString relative(const TempTree& tree, const QString& path)
{
    return path.startsWith(tree.root() + '/') ? path.mid(tree.root().size() + 1) : path;
}

// Runs one scan to its end. onProgress runs on the walking thread for every progress report
// (the first one comes with the first file found).
ScanResult scan(const TempTree& tree, const QStringList& roots, const QJsonObject& config,
                bool stopFirst = false,
                const std::function<void(TFileScanner&, int)>& onProgress = {})
{
    ScanResult result;
    QMutex mutex;
    // The scanner lives on this stack frame, so the wait below must end before it and the captured
    // locals go out of scope.
    TFileScanner scanner;
    scanner.setConfig(config);
    scanner.roots = roots;
    // Direct connections make every handler run on the walking thread; the handlers capture locals
    // by reference, which is why each one takes the mutex.
    QObject::connect(
        &scanner, &TFileScanner::filesFound, &scanner,
        [&](const QList<TFileScanner::FileMeta>& files) {
            QMutexLocker locker(&mutex);
            for (const TFileScanner::FileMeta& file : files) {
                // A file reported twice appears twice here, which lets twoRoots detect duplicates.
                result.files.append(relative(tree, file.filePath));
                result.sizes.insert(relative(tree, file.filePath), file.size);
                result.driveTypes.insert(file.driveType);
            }
        },
        Qt::DirectConnection);
    QObject::connect(
        &scanner, &TFileScanner::progressUpdated, &scanner,
        [&](int count) {
            {
                QMutexLocker locker(&mutex);
                result.progress.append(count);
            }
            // The callback runs after the lock is released. In exceptionInFolder it throws, and
            // that exception leaves through the signal emission into the scanner's own code.
            if (onProgress)
                onProgress(scanner, count);
        },
        Qt::DirectConnection);
    QObject::connect(
        &scanner, &TFileScanner::rootUnavailable, &scanner,
        [&](const QString& root) {
            QMutexLocker locker(&mutex);
            result.unavailable.append(relative(tree, root));
        },
        Qt::DirectConnection);
    QObject::connect(
        &scanner, &TFileScanner::scanFinished, &scanner,
        [&] {
            QMutexLocker locker(&mutex);
            ++result.finished;
        },
        Qt::DirectConnection);
    // Set before start, so stopFirst tests a request made before the thread runs at all.
    scanner.stop = stopFirst;
    scanner.start();
    // A hung walk aborts the test program, since returning would destroy the scanner and the
    // captured locals while its thread might still use them.
    if (!scanner.wait(20000))
        qFatal("the scan did not end");
    // The lock orders everything the walk did before its last signal before what follows.
    QMutexLocker locker(&mutex);
    // Sorting makes comparisons independent of walk order and thread timing.
    result.files.sort();
    return result;
}

// Replaces every <root> with the tree's root before parsing, so rows can name paths in a tree
// whose location is only known at run time; text that does not parse as JSON gives an empty
// object.
QJsonObject configFrom(const QString& json, const QString& root)
{
    QString text = json;
    text.replace("<root>", root);
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

} // namespace

// Each private slot is a Qt test function, and a slot ending in _data supplies the rows for the
// slot of the same name.
class TestFileScanner : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this once, before the first test function.
    void initTestCase() { TestEnvironment::ensureLogger(); }

    void setConfig_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<qint64>("minSize");
        QTest::addColumn<qint64>("maxSize");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<QStringList>("only");
        QTest::addColumn<QStringList>("ignore");

        // 100000 megabytes is 104857600000 bytes, too large for 32 bits, so the product is formed
        // in qint64. This is the expected maximum when MaxFileSize is missing.
        const qint64 defaultMax = qint64(100000) * 1048576;
        QTest::newRow("missing keys")
            << "{}" << qint64(0) << defaultMax << true << QStringList{} << QStringList{};
        // The minimum is read in kilobytes and the maximum in megabytes, with fractions dropped:
        // 1.9 becomes 1 × 1024 = 1024 and 2.7 becomes 2 × 1048576 = 2097152.
        QTest::newRow("whole units")
            << R"({"MinFileSize":1.9,"MaxFileSize":2.7})" << qint64(1024) << qint64(2 * 1048576)
            << true << QStringList{} << QStringList{};
        // ScanFileType 0 selects the keep list. The non-string entry 7 is expected as an empty
        // string, the ignore list stays empty in this mode, and IgnoreSystemHidden false is stored
        // as false.
        QTest::newRow("keep list applies")
            << R"({"ScanFileType":0,"OnlyFileType":["jpg",7],"IgnoreFileType":["png"],
                   "IgnoreSystemHidden":false})"
            << qint64(0) << defaultMax << false << QStringList{"jpg", ""} << QStringList{};
        // ScanFileType 1 selects the ignore list, and the keep list is then expected to be empty.
        QTest::newRow("ignore list applies")
            << R"({"ScanFileType":1,"OnlyFileType":["jpg"],"IgnoreFileType":["png"]})" << qint64(0)
            << defaultMax << true << QStringList{} << QStringList{"png"};
        // 1e300 megabytes is far beyond qint64, and the expected result is the largest qint64
        // rather than an overflowed value.
        QTest::newRow("huge maximum")
            << R"({"MaxFileSize":1e300})" << qint64(0) << std::numeric_limits<qint64>::max() << true
            << QStringList{} << QStringList{};
    }

    // Only the fields set by setConfig are checked; no scan runs.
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

        // Every non-hidden file that filters creates, in the order QStringList::sort gives.
        const QStringList visible{"a.jpg",     "b.JPG",      "c.png",    "empty.txt",
                                  "k1023.dat", "k1024.dat",  "m1.bin",   "m2.bin",
                                  "noext",     "skip/e.jpg", "sub/d.jpg"};
        QTest::newRow("defaults") << "{}" << visible;
        // 1.9 gives a minimum of 1024 bytes, so empty.txt (0 bytes), the 10-byte files and
        // k1023.dat drop out, while k1024.dat stays because the bound is inclusive.
        QTest::newRow("minimum in whole kilobytes")
            << R"({"MinFileSize":1.9})" << QStringList{"k1024.dat", "m1.bin", "m2.bin"};
        QStringList upToOneMegabyte = visible;
        upToOneMegabyte.removeOne("m2.bin");
        // A maximum of 1 MB is 1048576 bytes: m1.bin, exactly that size, stays, and m2.bin, one
        // byte more, is left out.
        QTest::newRow("maximum is inclusive") << R"({"MaxFileSize":1})" << upToOneMegabyte;
        // The file's suffix is lowered before the comparison, so b.JPG matches "jpg".
        QTest::newRow("keep list, suffix in lower case")
            << R"({"OnlyFileType":["jpg"]})"
            << QStringList{"a.jpg", "b.JPG", "skip/e.jpg", "sub/d.jpg"};
        // List entries are not lowered, so "JPG" never equals a lowered suffix.
        QTest::newRow("upper-case entry never matches")
            << R"({"OnlyFileType":["JPG"]})" << QStringList{};
        // A file without a dot has an empty suffix; empty.txt has "txt" and is not kept.
        QTest::newRow("empty entry keeps files without suffix")
            << R"({"OnlyFileType":[""]})" << QStringList{"noext"};
        QTest::newRow("ignore list unused in keep mode")
            << R"({"ScanFileType":0,"IgnoreFileType":["jpg"]})" << visible;
        // jpg and dat files go, and the keep list naming png has no effect in ignore mode.
        QTest::newRow("ignore list")
            << R"({"ScanFileType":1,"IgnoreFileType":["jpg","dat"],"OnlyFileType":["png"]})"
            << QStringList{"c.png", "empty.txt", "m1.bin", "m2.bin", "noext"};
        // The skip folder is matched whole, A.JPG matches a.jpg regardless of case, and "sub/"
        // with a trailing slash still matches the folder sub.
        QTest::newRow("ignored folders and files, any case")
            << R"({"IgnorePathFile":["<root>/skip","<root>/A.JPG","<root>/sub/"]})"
            << QStringList{"b.JPG",     "c.png",  "empty.txt", "k1023.dat",
                           "k1024.dat", "m1.bin", "m2.bin",    "noext"};
        // Ignoring the root itself leaves nothing to report.
        QTest::newRow("ignored root") << R"({"IgnorePathFile":["<root>"]})" << QStringList{};
        // With hidden entries kept, both the dot file and the file inside the dot folder appear,
        // sorted before the letters.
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
        // All 10 bytes, including the hidden file and the file in the hidden folder.
        for (const char* name : {"a.jpg", "b.JPG", "c.png", "noext", "sub/d.jpg", "skip/e.jpg",
                                 ".hidden.jpg", ".hdir/f.jpg"})
            tree.fileOfSize(name, 10);
        tree.fileOfSize("m1.bin", 1048576);
        tree.fileOfSize("m2.bin", 1048577);

        const ScanResult result = scan(tree, {tree.root()}, configFrom(json, tree.root()));
        QCOMPARE(result.files, expected);
        QCOMPARE(result.finished, 1);
        // The reported size is the file's byte count, checked whenever m1.bin is expected.
        if (expected.contains("m1.bin"))
            QCOMPARE(result.sizes.value("m1.bin"), qint64(1048576));
    }

    // Links are never followed, loops end, FIFOs and other special files are skipped without
    // blocking; hard links are two paths here (the matcher takes such a file once).
    void linksAndSpecialFiles()
    {
        TempTree tree;
        tree.file("real/a.txt", "a");
        // A second name for the same file, expected as its own path.
        tree.hardlink("real/b.txt", tree.path("real/a.txt"));
        // Following this link would walk the tree again without end.
        tree.symlink("real/loop", tree.root());
        tree.symlink("real/up", "..");
        // A link to a regular file is not reported, nor are the dangling link and the FIFO, whose
        // opening could block.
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
        // "a/" names the same folder as "a" and is dropped; the first spelling is the one kept.
        QTest::newRow("same twice") << QStringList{"a", "b", "a/"} << QStringList{"a", "b"};
        // A root inside another root is dropped whether it comes before or after it.
        QTest::newRow("inner first") << QStringList{"a/in", "a"} << QStringList{"a"};
        QTest::newRow("inner last") << QStringList{"a", "a/in"} << QStringList{"a"};
        // ab only shares the text "a" with a and is not inside it, so both stay.
        QTest::newRow("shared prefix only") << QStringList{"a", "ab"} << QStringList{"a", "ab"};
        QTest::newRow("link to a root") << QStringList{"a", "link-a"} << QStringList{"a"};
        // link-in resolves into a, so only a is kept and the link name does not appear.
        QTest::newRow("link into a root") << QStringList{"link-in", "a"} << QStringList{"a"};
    }

    // Calls the static distinctRoots on absolute paths directly; no scan runs.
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

    // The count runs on from root to root and ends with the run's total; overlapping roots
    // report every file once.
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
        // A set as large as the list means no path was reported twice.
        QCOMPARE(QSet<QString>(result.files.begin(), result.files.end()).size(), 153);
        QCOMPARE(result.progress.last(), 153);
        const qsizetype firstTotal = result.progress.indexOf(150);
        QVERIFY(firstTotal >= 0);
        // The count carries over between roots: the second root's three files take 150 to 153,
        // rather than starting again at 3.
        QCOMPARE(result.progress.mid(firstTotal + 1), (QList<int>{153}));
        // A report at 100 came while the first root was still being walked.
        QVERIFY(result.progress.mid(0, firstTotal).contains(100));
        QVERIFY(log.contains(QString("[TFileScanner]: scanIncrementalParallel: %1. driveType:[")
                                 .arg(tree.path("two"))));
        // The dropped root two/sub gets no log line of its own.
        QVERIFY(!log.contains(QString("scanIncrementalParallel: %1.").arg(tree.path("two/sub"))));
        // Every file carries the drive kind of the filesystem that holds the tree.
        QCOMPARE(result.driveTypes, QSet<int>{DriveProbe::kindOfPath(tree.root())});
    }

    void troubleIsLogged_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("json");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("unavailable");
        QTest::addColumn<QString>("logLine"); // <root> is the tree's root

        // A missing root is named to the caller, and its log line includes the system's error
        // text.
        QTest::newRow("root missing")
            << "missing"
            << "{}" << QStringList{} << QStringList{"missing"}
            << "[TFileScanner]: The folder to scan cannot be reached: [<root>/missing]. No such";
        QTest::newRow("root is a file")
            << "s1/top.bin"
            << "{}" << QStringList{} << QStringList{"s1/top.bin"}
            << "[TFileScanner]: The path to scan is not a folder: [<root>/s1/top.bin].";
        // The ignore entry differs in case (S1) and still covers the root; the root is logged and
        // left out but not reported as unavailable.
        QTest::newRow("root inside an ignored folder")
            << "s1/a/sub"
            << R"({"IgnorePathFile":["<root>/S1/a"]})" << QStringList{} << QStringList{}
            << "[TFileScanner]: The folder to scan lies in an ignored folder: "
               "[<root>/s1/a/sub].";
        // good.bin beside the bad name is still found, and the log gives a count of skipped
        // entries.
        QTest::newRow("name not UTF-8")
            << "raw"
            << "{}" << QStringList{"raw/good.bin"} << QStringList{}
            << "[TFileScanner]: 1 entries left out: their names are not valid UTF-8.";
        // The locked root itself is readable; only its shut subfolder is refused, and open is
        // still walked.
        QTest::newRow("unreadable folder")
            << "locked"
            << "{}" << QStringList{"locked/open/f.bin"} << QStringList{}
            << "[TFileScanner]: Cannot read the folder: [<root>/locked/shut]. Permission denied";
    }

    // Folders and files that cannot be walked are left out with a log line, roots that cannot
    // be walked are also named to the caller, and the rest of the scan goes on.
    void troubleIsLogged()
    {
        QFETCH(QString, root);
        QFETCH(QString, json);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, unavailable);
        QFETCH(QString, logLine);

        TempTree tree;
        tree.fileOfSize("s1/top.bin", 3);
        tree.fileOfSize("s1/a/sub/f.bin", 3);
        tree.fileOfSize("raw/good.bin", 3);
        // Creates a file whose name bytes are not valid UTF-8.
        tree.rawFile("raw", "bad\xff\xfe.bin", "xyz");
        tree.fileOfSize("locked/open/f.bin", 3);
        tree.fileOfSize("locked/shut/f.bin", 3);
        ::chmod(QFile::encodeName(tree.path("locked/shut")).constData(), 0);

        LogCapture log;
        ScanResult result;
        {
            NoPermissionOverride asUser;
            // The scan runs only while asUser exists.
            result = scan(tree, {tree.path(root)}, configFrom(json, tree.root()));
        }
        ::chmod(QFile::encodeName(tree.path("locked/shut")).constData(), 0700);
        QCOMPARE(result.files, expected);
        QCOMPARE(result.unavailable, unavailable);
        QCOMPARE(result.finished, 1);
        logLine.replace("<root>", tree.root());
        // On failure, the message shows every captured log line.
        QVERIFY2(log.contains(logLine), qPrintable(log.messages().join('\n')));
        // The per-entry line is matched only up to raw/bad, the part of the name that is valid
        // UTF-8.
        if (QTest::currentDataTag() == QLatin1String("name not UTF-8"))
            QVERIFY(log.contains("[TFileScanner]: Left out, the name is not valid UTF-8: [" +
                                 tree.path("raw/bad")));
    }

    // What lies in a trash is left out, with a log line: the home trash, and the trashes at
    // the top of a mount (a tmpfs here, where one can be mounted), also as the folder to scan.
    // A folder only named like one is scanned.
    void trashFoldersAreLeftOut()
    {
        TempTree tree;
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        // The guard puts the old value back when the test leaves, even on a failed check.
        const auto restore = qScopeGuard([&dataHome] { qputenv("XDG_DATA_HOME", dataHome); });
        // Moves the home trash into the tree, at home/.local/share/Trash.
        qputenv("XDG_DATA_HOME", QFile::encodeName(tree.path("home/.local/share")));
        // .Trash-0 under old is not at the top of a mount, so its file is expected.
        QStringList expected{"home/Documents/budget.ods", "home/old/.Trash-0/files/kept.ods"};
        for (const QString& file :
             expected + QStringList{"home/.local/share/Trash/files/budget.ods",
                                    "home/.local/share/Trash/info/budget.ods.trashinfo"})
            tree.fileOfSize(file, 3);
        // The mount may fail; the test then covers only the home trash.
        const MountGuard usb = MountGuard::tmpfs(tree.folder("usb"));
        if (usb.isMounted()) {
            for (const char* file : {"usb/.Trash-1000/files/a.ods", "usb/.Trash/1000/files/b.ods",
                                     "usb/.Trash/readme.txt", "usb/photo.jpg"})
                tree.fileOfSize(file, 3);
            expected << "usb/.Trash/readme.txt"
                     << "usb/photo.jpg";
        } else {
            qWarning() << "no mount:" << usb.error();
        }
        expected.sort();
        // Hidden entries are kept, so the trashes are left out only by the trash rule and not
        // because their names begin with a dot.
        const QJsonObject config = configFrom(R"({"IgnoreSystemHidden":false})", tree.root());

        LogCapture log;
        QCOMPARE(scan(tree, {tree.root()}, config).files, expected);
        QVERIFY2(log.contains("[TFileScanner]: Left out, a Trash folder: [" +
                              tree.path("home/.local/share/Trash") + "]."),
                 qPrintable(log.messages().join('\n')));
        // A root inside the trash yields no files, yet the scan still ends once.
        const ScanResult inTrash = scan(tree, {tree.path("home/.local/share/Trash/files")}, config);
        QCOMPARE(inTrash.files, QStringList{});
        QCOMPARE(inTrash.finished, 1);
        if (usb.isMounted())
            QCOMPARE(scan(tree, {tree.path("usb/.Trash/1000")}, config).files, QStringList{});
    }

    // A file nested deeper than the kernel's path limit is found, with its whole path.
    void pathOverTheLimit()
    {
        TempTree tree;
        const QString deep = tree.deepFile("deep", "x.bin", "content");
        // Longer than 4096 characters, a common path limit.
        QVERIFY(deep.size() > 4096);
        tree.fileOfSize("near.bin", 2);
        const ScanResult result = scan(tree, {tree.root()}, {});
        QCOMPARE(result.files, (QStringList{relative(tree, deep), "near.bin"}));
        // 7 is the byte length of "content".
        QCOMPARE(result.sizes.value(relative(tree, deep)), qint64(7));
    }

    // A folder that throws while being listed loses its remaining entries, and only those: the
    // walk goes on and still ends.
    void exceptionInFolder()
    {
        TempTree tree;
        for (int d = 0; d < 4; ++d)
            for (int f = 0; f < 2; ++f)
                tree.fileOfSize(QString("d%1/f%2").arg(d).arg(f), 1);

        // The first report comes with the first file found, from inside its folder's listing.
        std::atomic<bool> thrown{false};
        // QtTest fails the test if this warning is never emitted.
        QTest::ignoreMessage(QtWarningMsg, "[TFileScanner] Exception in processDir: boom");
        const ScanResult result = scan(tree, {tree.root()}, {}, false, [&](TFileScanner&, int) {
            // The exchange lets only the first report throw.
            if (!thrown.exchange(true))
                throw std::runtime_error("boom");
        });
        QCOMPARE(result.finished, 1);
        QVERIFY(thrown);
        // Every folder but one is complete; that one kept exactly its first file as listed.
        QCOMPARE(result.files.size(), 7);
        QStringList cut;
        for (int d = 0; d < 4; ++d) {
            const QString folder = QString("d%1").arg(d);
            // filter matches substrings, so "d1/" selects that folder's files.
            const QStringList found = result.files.filter(folder + '/');
            if (found.size() == 2)
                continue;
            cut << folder;
            // Unsorted listing is taken as the order in which the scanner met the files.
            const QStringList listed =
                QDir(tree.path(folder)).entryList(QDir::Files, QDir::Unsorted);
            QCOMPARE(found, QStringList{folder + '/' + listed.first()});
        }
        // Exactly one folder was cut short.
        QCOMPARE(cut.size(), 1);
    }

    // Found files travel in batches of at most batchFiles, every one of them before the end.
    void batches()
    {
        TempTree tree;
        // 2500 files spread over five folders of 500.
        for (int i = 0; i < 2500; ++i)
            tree.fileOfSize(QString("d%1/f%2").arg(i % 5).arg(i), 1);
        TFileScanner scanner;
        scanner.roots = {tree.root()};
        QMutex mutex;
        QList<qsizetype> sizes;
        bool ended = false;
        bool lateBatch = false;
        connect(
            &scanner, &TFileScanner::filesFound, this,
            [&](const QList<TFileScanner::FileMeta>& files) {
                QMutexLocker locker(&mutex);
                sizes << files.size();
                // Records any batch that arrives after scanFinished.
                lateBatch |= ended;
            },
            Qt::DirectConnection);
        connect(
            &scanner, &TFileScanner::scanFinished, this,
            [&] {
                QMutexLocker locker(&mutex);
                ended = true;
            },
            Qt::DirectConnection);
        scanner.start();
        QVERIFY(scanner.wait(20000));
        QMutexLocker locker(&mutex);
        QVERIFY(ended);
        QVERIFY(!lateBatch);
        // At least three batches came, and none was empty.
        QVERIFY(sizes.size() >= 3);
        QCOMPARE(std::accumulate(sizes.cbegin(), sizes.cend(), qsizetype(0)), 2500);
        QVERIFY(*std::max_element(sizes.cbegin(), sizes.cend()) <= TFileScanner::batchFiles);
        QVERIFY(*std::min_element(sizes.cbegin(), sizes.cend()) > 0);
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
        // 60 folders of 3 files, 180 in all.
        for (int d = 0; d < 60; ++d)
            for (int f = 0; f < 3; ++f)
                tree.fileOfSize(QString("d%1/f%2").arg(d).arg(f), 1);

        const ScanResult result = scan(tree, {tree.root()}, {}, beforeStart,
                                       [](TFileScanner& scanner, int) { scanner.stop = true; });
        QCOMPARE(result.finished, 1);
        if (beforeStart)
            QVERIFY(result.files.isEmpty());
        else
            QVERIFY2(result.files.size() < 180, qPrintable(QString::number(result.files.size())));
    }
};

TESSARO_TEST_MAIN(TestFileScanner)
#include "tst_TFileScanner.moc"
