#include "DuplicateFileFinder.h"
#include "LogCapture.h"
#include "TFileData.h"
#include "TUtils.h"
#include "TempTree.h"
#include "TestMain.h"

#include <QJsonDocument>
#include <QMutex>

#include <functional>
#include <unistd.h>

namespace {

using FileMeta = DuplicateFileFinder::FileMeta;
using Progress = std::pair<int, double>;

struct MatchResult
{
    QList<Progress> progress;
    std::pair<int, qlonglong> lastFound{-1, -1};
    int finished = 0;
};

// Size groups in the order given, each file with the size it has now (or `sizes` when given,
// for files that change after the walk).
QHash<qint64, QList<FileMeta>> sizeGroupsOf(const QStringList& paths,
                                            const QHash<QString, qint64>& sizes = {})
{
    QHash<qint64, QList<FileMeta>> groups;
    for (const QString& path : paths) {
        const qint64 size = sizes.value(path, QFileInfo(path).size());
        groups[size].append({size, path, 0});
    }
    return groups;
}

// Runs one match to its end. onProgress runs on the emitting thread.
MatchResult match(DuplicateFileFinder& finder, const QHash<qint64, QList<FileMeta>>& groups,
                  const std::function<void(int, double)>& onProgress = {})
{
    MatchResult result;
    QMutex mutex;
    finder.setData(groups, {});
    QObject::connect(
        &finder, &DuplicateFileFinder::progressUpdated, &finder,
        [&](int type, double percent) {
            {
                QMutexLocker locker(&mutex);
                result.progress.append({type, percent});
            }
            if (onProgress)
                onProgress(type, percent);
        },
        Qt::DirectConnection);
    QObject::connect(
        &finder, &DuplicateFileFinder::onFindItem, &finder,
        [&](int number, qlonglong size) {
            QMutexLocker locker(&mutex);
            result.lastFound = {number, size};
        },
        Qt::DirectConnection);
    QObject::connect(
        &finder, &DuplicateFileFinder::scanFinished, &finder,
        [&] {
            QMutexLocker locker(&mutex);
            ++result.finished;
        },
        Qt::DirectConnection);
    finder.start();
    if (!finder.wait(20000))
        qFatal("the match did not end");
    finder.disconnect(&finder);
    // The lock orders everything the run did before its last signal before what follows.
    QMutexLocker locker(&mutex);
    return result;
}

QStringList relativeAll(const TempTree& tree, QStringList paths)
{
    for (QString& path : paths)
        path.remove(0, tree.root().size() + 1);
    return paths;
}

// Every file group of the store as "a,b,c" of paths relative to the tree, sorted. A group's key
// is that of its first file unless files were dropped from it later.
QStringList storedGroups(const TempTree& tree, bool checkKeys = true)
{
    TFileData* store = TFileData::instance();
    QStringList result;
    for (auto it = store->groups.cbegin(); it != store->groups.cend(); ++it) {
        if (checkKeys && it.key() != md5HexUpper(it->first()))
            return {"wrong key for " + it->first()};
        result.append(relativeAll(tree, *it).join(','));
    }
    result.sort();
    return result;
}

QByteArray bytes(int size, int seed)
{
    QByteArray data(size, Qt::Uninitialized);
    quint32 state = quint32(seed) * 2654435761u + 1;
    for (char& c : data) {
        state = state * 1103515245u + 12345u;
        c = char(state >> 24);
    }
    return data;
}

// Builds "folder/name=content" entries; "folder/" alone makes an empty folder.
QStringList makeTree(TempTree& tree, const QStringList& layout)
{
    QStringList files;
    for (const QString& entry : layout) {
        if (entry.endsWith('/')) {
            tree.folder(entry);
            continue;
        }
        const qsizetype eq = entry.indexOf('=');
        files.append(tree.file(entry.left(eq), entry.mid(eq + 1).toUtf8()));
    }
    return files;
}

} // namespace

class TestDuplicateFileFinder : public QObject
{
    Q_OBJECT
private:
    TFileData* store = TFileData::instance();

private slots:
    void initTestCase() { TestEnvironment::ensureLogger(); }
    void init() { store->clear(); }

    void setConfig()
    {
        DuplicateFileFinder finder;
        finder.setConfig(QJsonDocument::fromJson(R"({"scanMethod":2,"scanDupDirectory":true,
            "duplicateSelectHint":3,"mapPriority":{"/a":4,"/b":1}})")
                             .object());
        QCOMPARE(finder.scanMethod, 2);
        QVERIFY(finder.scanDupDirectory);
        QCOMPARE(finder.duplicateSelectHint, 3);
        QCOMPARE(finder.mapPriority, (QMap<QString, int>{{"/a", 4}, {"/b", 1}}));

        // Missing keys and keys of another type leave the members as they were.
        finder.setConfig(QJsonDocument::fromJson(R"({"scanMethod":"1","scanDupDirectory":0,
            "mapPriority":[1]})")
                             .object());
        QCOMPARE(finder.scanMethod, 2);
        QVERIFY(finder.scanDupDirectory);
        QCOMPARE(finder.duplicateSelectHint, 3);
        QCOMPARE(finder.mapPriority.size(), 2);
        finder.setConfig(QJsonDocument::fromJson(R"({"mapPriority":{"/c":2}})").object());
        QCOMPARE(finder.mapPriority, (QMap<QString, int>{{"/c", 2}}));
    }

    void unreadableGivesNoKey_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("missing") << "missing";
        QTest::newRow("empty") << "empty";
        QTest::newRow("folder") << "folder";
        QTest::newRow("fifo") << "fifo";
        QTest::newRow("link") << "link";
    }

    // Neither content key reads a file that is missing, empty or no longer a plain file; a FIFO
    // put in place after the walk must not block.
    void unreadableGivesNoKey()
    {
        QFETCH(QString, what);
        TempTree tree;
        tree.file("target", bytes(20000, 1));
        tree.file("empty");
        tree.folder("folder");
        tree.fifo("fifo");
        tree.symlink("link", tree.path("target"));
        const QString path = tree.path(what);
        QVERIFY(DuplicateFileFinder::calculateFileHash(path, 20000, 0).isEmpty());
        QVERIFY(DuplicateFileFinder::calculateFileHash(path, 20000, 2).isEmpty());
        QVERIFY(DuplicateFileFinder::fullFileHash(path, 0).isEmpty());
        QCOMPARE(DuplicateFileFinder::fullFileHash(tree.path("target"), 0).size(), 16);
    }

    void methods_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<QStringList>("groups");

        // Sampled blocks of a 12289-byte file: [0,4096), [4096,8192), [8193,12289); byte 8192
        // lies outside all three.
        QTest::newRow("sampled") << 0 << QStringList{"d/x.dat,e/x2.dat", "s/a.bin,s/b.bin"};
        QTest::newRow("file name") << 1 << QStringList{"n1/same.txt,n2/same.txt"};
        QTest::newRow("whole content") << 2 << QStringList{"d/x.dat,e/x2.dat"};
        QTest::newRow("unknown method samples")
            << 7 << QStringList{"d/x.dat,e/x2.dat", "s/a.bin,s/b.bin"};
    }

    void methods()
    {
        QFETCH(int, method);
        QFETCH(QStringList, groups);

        TempTree tree;
        QByteArray sampled = bytes(12289, 1);
        const QString a = tree.file("s/a.bin", sampled);
        sampled[8192] = char(sampled[8192] ^ 0x5a);
        const QString b = tree.file("s/b.bin", sampled);
        QByteArray whole = bytes(12288, 2);
        const QString w1 = tree.file("w/a.bin", whole);
        whole[8192] = char(whole[8192] ^ 0x5a);
        const QString w2 = tree.file("w/b.bin", whole);
        const QString n1 = tree.file("n1/same.txt", "aaaa");
        const QString n2 = tree.file("n2/same.txt", "bbbb");
        const QString n3 = tree.file("n3/same.txt", "ccccc");
        const QString x = tree.file("d/x.dat", bytes(20000, 3));
        const QString x2 = tree.file("e/x2.dat", bytes(20000, 3));
        // The same file again (a second root), a hard link, and files that vanished or became
        // a FIFO after the walk: none of them may form a group.
        const QString hard = tree.hardlink("h/hard.dat", x);
        const QString gone = tree.file("r/x.dat", bytes(20000, 3));
        const QString gone2 = tree.file("r/same.txt", "aaaa");
        ::unlink(QFile::encodeName(gone).constData());
        ::unlink(QFile::encodeName(gone2).constData());
        const QString pipe = tree.fifo("p/x.dat");
        const QString e1 = tree.file("z/e1");
        const QString e2 = tree.file("z/e2");
        // Single images of their size, and two different images of one size.
        const QString single = tree.file("i/one.jpg", bytes(777, 4));
        const QString p1 = tree.file("i/p1.png", bytes(600, 5));
        const QString p2 = tree.file("i/p2.png", bytes(600, 6));

        const QHash<QString, qint64> vanished{{gone, 20000}, {gone2, 4}, {pipe, 20000}};
        DuplicateFileFinder finder;
        finder.scanMethod = method;
        finder.duplicateSelectHint = 8;
        const MatchResult result =
            match(finder, sizeGroupsOf({a, b, w1, w2, n1, n2, n3, x, gone, gone2, pipe, x, x2, hard,
                                        e1, e2, single, p1, p2},
                                       vanished));

        QCOMPARE(storedGroups(tree), groups);
        QVERIFY(store->selected.isEmpty());
        QCOMPARE(result.finished, 1);
        QCOMPARE(result.progress.last(), (Progress{0, 100.0}));
        const qint64 bytesFound = method == 1 ? 8 : method == 2 ? 40000 : 40000 + 2 * 12289;
        QCOMPARE(result.lastFound, (std::pair<int, qlonglong>{groups.size() * 2, bytesFound}));
        QStringList images = relativeAll(tree, finder.uniqueImages);
        images.sort();
        QCOMPARE(images, (QStringList{"i/one.jpg", "i/p1.png", "i/p2.png"}));
    }

    void preSelection_data()
    {
        QTest::addColumn<int>("hint");
        QTest::addColumn<QString>("priorityFolder"); // relative; empty = no map
        QTest::addColumn<QStringList>("selected");   // "-" = no selection stored

        QTest::newRow("none wanted") << 8 << QString() << QStringList{"-"};
        QTest::newRow("by file name") << 2 << QString() << QStringList{"b/photo copy.dat"};
        QTest::newRow("by folder priority") << 3 << "a" << QStringList{"a/photo.dat"};
        // By the dates the scan saw, which the window shows: the newer copy goes.
        QTest::newRow("newest") << 0 << QString() << QStringList{"b/photo copy.dat"};
        QTest::newRow("oldest") << 1 << QString() << QStringList{"a/photo.dat"};
    }

    void preSelection()
    {
        QFETCH(int, hint);
        QFETCH(QString, priorityFolder);
        QFETCH(QStringList, selected);

        TempTree tree;
        const QString first = tree.file("a/photo.dat", "same");
        const QString second = tree.file("b/photo copy.dat", "same");
        tree.setModified("a/photo.dat", 946684800);
        tree.setModified("b/photo copy.dat", 1262304000);
        DuplicateFileFinder finder;
        finder.duplicateSelectHint = hint;
        finder.mapPriority.clear();
        if (!priorityFolder.isEmpty())
            finder.mapPriority.insert(tree.path(priorityFolder), 5);
        match(finder, sizeGroupsOf({first, second}));

        const QString key = md5HexUpper(first);
        QCOMPARE(store->groupFiles(key), (QStringList{first, second}));
        // Recorded from the look the match took anyway.
        QCOMPARE(store->fileFacts(first).modifiedMs, 946684800000);
        QCOMPARE(store->fileFacts(second).size, qint64(4));
        if (selected == QStringList{"-"})
            QVERIFY(!store->selected.contains(key));
        else
            QCOMPARE(relativeAll(tree, store->selectedFiles(key)), selected);
    }

    void folders_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<QStringList>("layout");
        QTest::addColumn<QStringList>("dirGroups"); // each "A|B", sorted
        QTest::addColumn<QStringList>("groups");    // file groups left
        // Files and bytes in groups as the store holds them at the end (folder groups count
        // their files), as the last onFindItem reports them.
        QTest::addColumn<int>("count");
        QTest::addColumn<qint64>("bytes");

        const QStringList pair{"A/x=xxxx", "A/y=yyyyyy", "B/x=xxxx", "B/y=yyyyyy"};
        QTest::newRow("two equal folders")
            << 0 << pair << QStringList{"A|B"} << QStringList{} << 4 << qint64(20);
        QTest::newRow("third folder with one more file")
            << 0 << pair + QStringList{"C/x=xxxx", "C/y=yyyyyy", "C/z=zz"} << QStringList{"A|B"}
            << QStringList{} << 4 << qint64(20);
        QTest::newRow("extra hidden file") << 0 << pair + QStringList{"B/.keep=k"} << QStringList{}
                                           << QStringList{"A/x,B/x", "A/y,B/y"} << 4 << qint64(20);
        QTest::newRow("extra sub-folder") << 0 << pair + QStringList{"B/sub/"} << QStringList{}
                                          << QStringList{"A/x,B/x", "A/y,B/y"} << 4 << qint64(20);
        QTest::newRow("different file sets")
            << 0 << QStringList{"A/x=xxxx", "A/y=yyyyyy", "B/x=xxxx",  "B/y=yyyyyy",
                                "C/x=xxxx", "C/w=yyyyyy", "C/v=yyyyyy"}
            << QStringList{"A|B"} << QStringList{"C/w,C/v"} << 6 << qint64(32);
        // Name keys of equal names: the folders hold files of other sizes under those names.
        QTest::newRow("same names, other sizes")
            << 1 << QStringList{"A/p=0123456789",           "A/q=01234567890123456789",
                                "B/p=01234567890123456789", "B/q=0123456789",
                                "C/p=0123456789",           "C/q=0123456789",
                                "E/p=01234567890123456789", "E/q=01234567890123456789"}
            << QStringList{} << QStringList{"A/p,C/p", "A/q,E/q", "B/p,E/p", "B/q,C/q"} << 8
            << qint64(120);
    }

    // A folder becomes a folder group only when it holds nothing but duplicates of another
    // folder's files; its files then leave the file groups.
    void folders()
    {
        QFETCH(int, method);
        QFETCH(QStringList, layout);
        QFETCH(QStringList, dirGroups);
        QFETCH(QStringList, groups);
        QFETCH(int, count);
        QFETCH(qint64, bytes);

        TempTree tree;
        const QStringList files = makeTree(tree, layout);
        DuplicateFileFinder finder;
        finder.scanMethod = method;
        finder.scanDupDirectory = true;
        finder.duplicateSelectHint = 2;
        const MatchResult result = match(finder, sizeGroupsOf(files));

        QStringList foundDirs;
        for (auto it = store->dirGroups.cbegin(); it != store->dirGroups.cend(); ++it) {
            QStringList folders;
            for (const DirGroupEntry& entry : *it) {
                folders.append(relativeAll(tree, {entry.folderPath}).first());
                QCOMPARE(entry.fileCount, 2);
                QCOMPARE(entry.totalSize, qint64(10));
                // What a deletion of every folder of the group may take.
                TFileData::FolderContents contents;
                QVERIFY(store->scannedContents(entry.folderPath, &contents));
                QCOMPARE(contents, (TFileData::FolderContents{{"x", 4}, {"y", 6}}));
            }
            QCOMPARE(it.key(), md5HexUpper(it->first().folderPath));
            foundDirs.append(folders.join('|'));
        }
        QCOMPARE(foundDirs, dirGroups);
        QCOMPARE(storedGroups(tree, false), groups);
        // Selections follow their groups out of the store.
        for (auto it = store->selected.cbegin(); it != store->selected.cend(); ++it)
            QVERIFY(store->groups.contains(it.key()));
        QCOMPARE(result.progress.last(), (Progress{1, 100.0}));
        QCOMPARE(result.lastFound, (std::pair<int, qlonglong>{count, bytes}));
    }

    // Files nested deeper than the kernel's path limit are read and grouped like any other.
    void pathOverTheLimit()
    {
        TempTree tree;
        const QByteArray content = bytes(20000, 9);
        const QString a = tree.deepFile("one", "a.bin", content);
        const QString b = tree.deepFile("two", "b.bin", content);
        QVERIFY(a.size() > 4096 && b.size() > 4096);
        for (const int method : {0, 2}) {
            store->clear();
            DuplicateFileFinder finder;
            finder.scanMethod = method;
            finder.duplicateSelectHint = 8;
            match(finder, sizeGroupsOf({a, b}, {{a, 20000}, {b, 20000}}));
            QCOMPARE(store->groupFiles(md5HexUpper(a)), (QStringList{a, b}));
        }
    }

    // A file that cannot be read takes no part, and the log says which.
    void unreadableFilesAreLogged()
    {
        TempTree tree;
        const QString a = tree.file("a.bin", "same");
        const QString b = tree.file("b.bin", "same");
        const QString gone = tree.file("gone.bin", "same");
        const QString pipe = tree.fifo("pipe.bin");
        ::unlink(QFile::encodeName(gone).constData());
        LogCapture log;
        DuplicateFileFinder finder;
        finder.duplicateSelectHint = 8;
        match(finder, sizeGroupsOf({a, gone, pipe, b}, {{gone, 4}, {pipe, 4}}));
        QCOMPARE(store->groupFiles(md5HexUpper(a)), (QStringList{a, b}));
        QVERIFY(log.contains("[TDuplicateFinleFinder]: Cannot read the file: [" + gone +
                             "]. No such file or directory"));
        QVERIFY(log.contains("[TDuplicateFinleFinder]: No longer a plain file: [" + pipe + "]."));
    }

    void stop_data()
    {
        QTest::addColumn<int>("when"); // 0 before start, 1 when matching ends, 2 in the folder step
        QTest::addColumn<bool>("groupsKept");
        QTest::addColumn<Progress>("lastProgress");

        QTest::newRow("before start") << 0 << false << Progress{0, 0.0};
        QTest::newRow("at the last group") << 1 << true << Progress{0, 0.0};
        QTest::newRow("in the folder step") << 2 << true << Progress{1, 0.0};
    }

    // A stop request is never lost, not even one made before the thread runs; the run still
    // ends with its totals and scanFinished, and no folder group is made after it.
    void stop()
    {
        QFETCH(int, when);
        QFETCH(bool, groupsKept);
        QFETCH(Progress, lastProgress);

        TempTree tree;
        QStringList layout;
        for (int i = 0; i < 12; ++i) {
            const QString content(i + 1, QChar('a' + i)); // one size group per pair
            layout << QString("A%1/x=%2").arg(i).arg(content)
                   << QString("B%1/x=%2").arg(i).arg(content);
        }
        const QStringList files = makeTree(tree, layout);

        LogCapture log;
        DuplicateFileFinder finder;
        finder.scanDupDirectory = true;
        finder.duplicateSelectHint = 8;
        finder.stop = when == 0;
        const MatchResult result = match(finder, sizeGroupsOf(files), [&](int type, double pc) {
            if ((when == 1 && type == 0 && pc == 100.0) || (when == 2 && type == 1))
                finder.stop = true;
        });

        QCOMPARE(result.finished, 1);
        QCOMPARE(result.progress.last(), lastProgress);
        QVERIFY(store->dirGroups.isEmpty());
        QCOMPARE(store->groups.size(), groupsKept ? 12 : 0);
        QCOMPARE(result.lastFound, (groupsKept ? std::pair<int, qlonglong>{24, 156}
                                               : std::pair<int, qlonglong>{0, 0}));
        QCOMPARE(log.contains("[TDuplicateFinleFinder]: Start matching duplicate directories."),
                 when == 2);
    }
};

TESSARO_TEST_MAIN(TestDuplicateFileFinder)
#include "tst_DuplicateFileFinder.moc"
