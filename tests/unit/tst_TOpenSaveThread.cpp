/*
 * Tests TOpenSaveThread, which on a worker thread saves the shared TFileData store as an XML
 * project and opens one back into it, reporting progress and outcome by signals. init clears the
 * store before each test; tests build files in a TempTree, start a request through open() or
 * save(), which wait in finish() for the Recorder to get the completion signal, then compare the
 * store, LogCapture's lines and the disk. project() writes projects where %T stands for the tree's
 * root, as in the expected tables withRoot() resolves. Thread hooks, StallingDisk, QuirkyDisk and
 * OtherUser stage races, cancels and odd disks; runChild lets the program act as a second copy.
 */
#include "LogCapture.h"
#include "OtherUser.h"
#include "QuirkyDisk.h"
#include "SaveLeftovers.h"
#include "StallingDisk.h"
#include "TFileData.h"
#include "TOpenSaveThread.h"
#include "TUtils.h"
#include "TempTree.h"
#include "TestMain.h"

#include <QDir>
#include <QProcess>
#include <QScopeGuard>

#include <csignal>
#include <sys/resource.h>

using Tables = QHash<QString, QStringList>;

namespace {

// The store's folder groups as "path count size" lines, easy to compare.
Tables folderTable(TFileData* store)
{
    // One line per folder of each group, as "path count size": a folder /r/d1 recorded with 4
    // files of 7 bytes gives "/r/d1 4 7", so QCOMPARE shows differences readably.
    Tables table;
    for (auto it = store->dirGroups.cbegin(); it != store->dirGroups.cend(); ++it) {
        for (const DirGroupEntry& entry : it.value())
            table[it.key()].append(QStringLiteral("%1 %2 %3")
                                       .arg(entry.folderPath)
                                       .arg(entry.fileCount)
                                       .arg(entry.totalSize));
    }
    return table;
}

Tables withRoot(Tables table, const QString& root)
{
    // Replaces %T in every key and value: with root /r, "%T/a" becomes "/r/a".
    Tables result;
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        QStringList values = it.value();
        values.replaceInStrings(QStringLiteral("%T"), root);
        result.insert(QString(it.key()).replace(QStringLiteral("%T"), root), values);
    }
    return result;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // The open's result is not checked: a missing file reads as an empty array, which tests
    // compare against expected bytes.
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Receives the thread's signals on the test's thread, queued, as the scan controller does.
struct Recorder : QObject
{
    // One entry per signal received, each holding that signal's arguments in order.
    QList<QList<QVariant>> opened, saved, openSteps, saveSteps;

    // These signals reach the Recorder through the test thread's event loop, so the lists grow
    // only while finish() waits in qWaitFor.
    explicit Recorder(TOpenSaveThread& thread)
    {
        connect(&thread, &TOpenSaveThread::openProjectComplated, this,
                [this](int flag, int files, qlonglong size) {
                    opened.append({flag, files, size});
                });
        connect(&thread, &TOpenSaveThread::saveComplated, this,
                [this](int flag) { saved.append(QList<QVariant>{flag}); });
        connect(&thread, &TOpenSaveThread::openProjectProcess, this,
                [this](double cur, double total) {
                    openSteps.append({cur, total});
                });
        connect(&thread, &TOpenSaveThread::saveProjectProcess, this,
                [this](double cur, double total) {
                    saveSteps.append({cur, total});
                });
    }
};

// Starts a request and waits until its completion signal arrived; answers its arguments.
QList<QVariant> finish(TOpenSaveThread& thread, bool started, const QList<QList<QVariant>>& ends)
{
    // The size before the request, so an entry from an earlier request on the same Recorder is not
    // taken for this one.
    const qsizetype before = ends.size();
    // A request that did not start, or sent no completion within 10 seconds, yields an empty list,
    // which fails any comparison with an expected result.
    if (!started || !QTest::qWaitFor([&] { return ends.size() > before; }, 10000))
        return {};
    // The worker has sent its result but may still be running; waiting lets the test read the
    // store only after it has returned.
    thread.wait();
    // The newest entry is this request's arguments.
    return ends.last();
}

const char childVariable[] = "TST_OPENSAVE_CHILD";

// Another running copy of the program: saves a project into the folder in TST_OPENSAVE_CHILD,
// a share (the save's temporary file has a name there). Exits 0 once saved.
int runChild(int argc, char** argv)
{
    const QString folder = qEnvironmentVariable(childVariable);
    // Only OtherCopy sets the variable, for the copy it starts; unset, runChild returns -1.
    if (folder.isEmpty())
        return -1;
    QCoreApplication app(argc, argv);
    StallingDisk::stall(folder, StallingDisk::Mode::Answering);
    TFileData::instance()->addGroup("K", {folder + "/a", folder + "/b"});
    TOpenSaveThread thread;
    int saved = -1;
    // DirectConnection because this copy never runs an event loop: the slot runs on the worker and
    // sets saved before wait() returns.
    QObject::connect(
        &thread, &TOpenSaveThread::saveComplated, &thread, [&saved](int flag) { saved = flag; },
        Qt::DirectConnection);
    // 2 when the save did not start or end within 20 seconds, 3 when it reported anything but 1;
    // the test expects 0.
    if (!thread.saveProject(folder + "/second.tesproj", 0, "00:00:00") || !thread.wait(20000))
        return 2;
    return saved == 1 ? 0 : 3;
}

// While the test's save is being written, the other copy saves into the same folder.
struct OtherCopy
{
    // Path handed to the write hook; the test checks only that it was set.
    static inline QString temporary;
    // -1 until a copy has run, -2 when it did not end normally within 20 seconds, else its exit
    // code.
    static inline int exitCode = -1;

    // Installed as the write hook, it runs on the saving thread and holds it until the other copy
    // ends, so that copy saves while the first save's temporary file exists.
    static void saveMeanwhile(const QString& path)
    {
        temporary = path;
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(childVariable, QFileInfo(path).absolutePath());
        child.setProcessEnvironment(environment);
        // Starts this same program with no arguments; the environment variable makes it run
        // runChild.
        child.start(QCoreApplication::applicationFilePath(), {});
        exitCode = child.waitForFinished(20000) && child.exitStatus() == QProcess::NormalExit
                       ? child.exitCode()
                       : -2;
        // A copy still running after the wait is killed so it does not outlive the test.
        if (exitCode == -2)
            child.kill();
    }
};

} // namespace

class TestOpenSaveThread : public QObject
{
    Q_OBJECT
private:
    // The single store the thread reads when saving and fills when opening.
    TFileData* store = TFileData::instance();

    QList<QVariant> open(TOpenSaveThread& thread, Recorder& recorder, const QString& path)
    {
        // Gives the opened signal's {flag, files, size}, or an empty list when no completion came.
        return finish(thread, thread.openProject(path), recorder.opened);
    }

    int save(TOpenSaveThread& thread, Recorder& recorder, const QString& path, qlonglong count = 0,
             const QString& time = QStringLiteral("00:00:00"))
    {
        // -1 stands for a save that never reported.
        return finish(thread, thread.saveProject(path, count, time), recorder.saved)
            .value(0, -1)
            .toInt();
    }

    QString project(TempTree& tree, const QByteArray& body,
                    const QByteArray& root = "WexlorTessaro fileCount=\"7\" scanTime=\"00:00:09\"")
    {
        // The closing tag takes only the first word of root, leaving out attributes: root "X
        // a=\"1\"" gives "<X a=\"1\">body</X>".
        QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + ">" + body +
                          "</" + root.split(' ').first() + ">\n";
        // %T becomes the tree's root as file-name bytes, so paths in the body point into the tree.
        text.replace("%T", QFile::encodeName(tree.root()));
        // Always named p.tesproj, so a second call in one tree overwrites the first.
        return tree.file(QStringLiteral("p.tesproj"), text);
    }

private slots:
    // Makes sure a logger exists so the LogCapture checks have lines to see.
    void initTestCase() { TestEnvironment::ensureLogger(); }
    // Runs before every test function and every data row, so each starts with an empty store.
    void init() { store->clear(); }

    // Markers, selections of plain paths and of whole entries, folder groups and the counts
    // survive a save and an open.
    void roundTrip()
    {
        TempTree tree;
        const QString a = tree.file("a.txt", "aaaa"), b = tree.file("b.txt", "aaaa");
        // A name holding the control characters \x01 and \r.
        const QString c = tree.file("c\x01\r.txt", "aaaa");
        const QString x = tree.file("x.jpg", "xx"), y = tree.file("y.jpg", "yyy");
        const QString z = tree.file("z.jpg", "zzzzz");
        tree.file("d1/1.txt", "11");
        tree.file("d1/2.txt", "222");
        tree.file("d2/1.txt", "11");
        tree.file("d2/2.txt", "222");
        // A link, and names from other systems that XML cannot carry as they are.
        tree.symlink("d1/l", "1.txt");
        tree.file("d1/empty", "");
        tree.file("d2/Icon\r", "i");
        tree.file("d2/\x01", "i");
        const QString d1 = tree.path("d1"), d2 = tree.path("d2");
        store->addGroup("K1", {a, b, c});
        store->setSelected("K1", {b, c});
        // The third list names the members that are entries; entryPath maps an entry back to its
        // file, z + "_simlar_80" to z, which is why K2's selection reads back below as {y, z}.
        store->addGroup("K2", {x, y + "_simlar_87", z + "_simlar_80"},
                        {y + "_simlar_87", z + "_simlar_80"});
        store->setSelected("K2", {y, z + "_simlar_80"});
        store->addDirGroup("K3", {{d1, 4, 7}, {d2, 4, 7}});
        store->setSelected("K3", {d2});
        // 0.8 with true is written as similarity="80" algorithm="hash", as checked below.
        store->setSimilarBasis("K2", {0.8, true});
        const QString odd = tree.folder("odd\r");
        // Recorded as OwnScan here; after opening, the source is Project.
        store->setScanFolders({tree.root(), odd}, TFileData::FolderSource::OwnScan);
        const Tables groups = store->groups;
        const Tables folders = folderTable(store);

        TOpenSaveThread thread;
        Recorder recorder(thread);
        const QString path = tree.path("result.tesproj");
        QCOMPARE(save(thread, recorder, path, 1234, "01:02:03"), 1);
        // Reported as 0, 1 and 2, each out of 3.
        QCOMPARE(recorder.saveSteps.size(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(recorder.saveSteps.at(i), (QList<QVariant>{double(i), 3.0}));
        const QByteArray text = readAll(path);
        QVERIFY(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<WexlorTessaro fileCount=\"1234\" scanTime=\"01:02:03\" "
                                "version=\"4.5.0\">\n    <folders>"));
        // The root folder is written as plain text; the folder named odd\r needs encoding.
        QVERIFY(text.contains("<folders>\n        <Folder>" + tree.root().toUtf8() +
                              "</Folder>\n        <Folder encoded=\"percent\">"));
        // \r is written as %0D.
        QVERIFY(text.contains("odd%0D</Folder>\n    </folders>\n    <groups>"));
        // y is selected, so its entry carries selected="1" as well as similar="1"; x is neither
        // selected nor an entry.
        QVERIFY(text.contains("            <Item selected=\"1\" similar=\"1\">" + y.toUtf8() +
                              "_simlar_87</Item>\n"));
        QVERIFY(text.contains("<Item selected=\"0\" similar=\"0\">" + x.toUtf8() + "</Item>"));
        QVERIFY(text.contains(" key=\"K2\" similarity=\"80\" algorithm=\"hash\">"));
        // Each folder of a folder group is recorded with what the scan found: files with their
        // sizes, links by name alone.
        QVERIFY(text.contains("<scanContents>\n        <FolderContents>\n            <Path>" +
                              d1.toUtf8() +
                              "</Path>\n            <File size=\"2\">1.txt</File>\n"
                              "            <File size=\"3\">2.txt</File>\n"
                              "            <File size=\"0\">empty</File>\n"
                              "            <Link>l</Link>\n"));
        QVERIFY(text.contains("<File size=\"1\" encoded=\"percent\">Icon%0D</File>"));

        store->clear();
        // Written after the save: not what the scan found.
        tree.file("d1/.later", "later");
        tree.file("d1/sub/later.txt", "later");
        // The user lets the scan choose the method, at a lower threshold than the project's.
        thread.methodByScan = true;
        const QList<QVariant> done = open(thread, recorder, path);
        // 3 + 3 + 8 counts K1's three files, K2's three members and two folders of 4 files; 12 +
        // 10 + 14 sums a, b, c at 4 bytes each, x, y, z at 2, 3 and 5, and two folders of 7 bytes.
        QCOMPARE(done, (QList<QVariant>{1, 3 + 3 + 8, qlonglong(12 + 10 + 14)}));
        QCOMPARE(recorder.openSteps.size(), 3);
        // Opening also reports three steps, ending at 2 of 3.
        QCOMPARE(recorder.openSteps.last(), (QList<QVariant>{2.0, 3.0}));
        QCOMPARE(store->groups, groups);
        QCOMPARE(folderTable(store), folders);
        // What the scan found in a folder is what the project says, not what is there now.
        TFileData::FolderContents contents;
        QVERIFY(store->scannedContents(d1, &contents));
        QCOMPARE(contents,
                 (TFileData::FolderContents{{"1.txt", 2}, {"2.txt", 3}, {"empty", 0}, {"l", -1}}));
        QVERIFY(store->scannedContents(d2, &contents));
        QCOMPARE(contents, (TFileData::FolderContents{
                               {"1.txt", 2}, {"2.txt", 3}, {"Icon\r", 1}, {"\x01", 1}}));
        const Tables selected = {{"K1", {b, c}}, {"K2", {y, z}}, {"K3", {d2}}};
        QCOMPARE(store->selected, selected);
        // What the window shows of each file is what opening found, a similar entry's file too.
        QCOMPARE(store->fileFacts(z), FileFacts::ofPath(z));
        QCOMPARE(store->fileFacts(a).size, qint64(4));
        QVERIFY(store->isSimilarEntry("K2", y + "_simlar_87"));
        QCOMPARE(store->entryPath("K2", z + "_simlar_80"), z);
        QCOMPARE(store->similarBasis("K2"), (SimilarBasis{0.8, true}));
        QVERIFY(!store->hasSimilarBasis("K1"));
        // Both scanned folders come back, the encoded one decoded to its \r.
        QCOMPARE(store->scanFolders(), (QStringList{tree.root(), odd}));
        QCOMPARE(store->scanFolderSource(), TFileData::FolderSource::Project);
        // Count, time and path of the project just opened, as the save wrote them.
        const TOpenSaveThread::Opened opened = thread.opened();
        QCOMPARE(opened.count, qlonglong(1234));
        QCOMPARE(opened.time, QStringLiteral("01:02:03"));
        QCOMPARE(opened.path, path);
    }

    void emptyStore()
    {
        TempTree tree;
        TOpenSaveThread thread;
        Recorder recorder(thread);
        const QString path = tree.path("empty.tesproj");
        QCOMPARE(save(thread, recorder, path), 1);
        // With no results the project holds only the root element and an empty groups element;
        // folders and scanContents are left out.
        QCOMPARE(readAll(path),
                 QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<WexlorTessaro fileCount=\"0\" scanTime=\"00:00:00\" "
                            "version=\"4.5.0\">\n    <groups/>\n</WexlorTessaro>\n"));
        // Opening it succeeds with no files and no size.
        QCOMPARE(open(thread, recorder, path), (QList<QVariant>{1, 0, qlonglong(0)}));
        QVERIFY(!store->hasResults());
    }

    void reading_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<Tables>("groups");
        QTest::addColumn<Tables>("selected");
        QTest::addColumn<Tables>("folders");
        QTest::addColumn<int>("files"); // -1: not checked

        // Two plain items, used by the missing-key row.
        const QByteArray pair = "<Item>%T/a</Item><Item>%T/b</Item>";
        // The group keeps the entry under its own name while the selection names its file, p.jpg;
        // two files in all.
        QTest::newRow("similar entry selected by its path")
            << QByteArray("<groups><GroupItem key=\"K\"><Item selected=\"1\" similar=\"1\">"
                          "%T/p.jpg_simlar_87</Item><Item selected=\"0\">%T/b</Item></GroupItem>"
                          "</groups>")
            << Tables{{"K", {"%T/p.jpg_simlar_87", "%T/b"}}} << Tables{{"K", {"%T/p.jpg"}}}
            << Tables{} << 2;
        // The missing item leaves one member, so the group is dropped and its selection with it.
        QTest::newRow("group left with one item")
            << QByteArray("<groups><GroupItem key=\"K\"><Item selected=\"1\">%T/a</Item>"
                          "<Item selected=\"1\">%T/gone</Item></GroupItem></groups>")
            << Tables{} << Tables{} << Tables{} << 0;
        // Only "1" selects: "true", "yes" and no attribute all read as unselected.
        QTest::newRow("selected other than 1")
            << QByteArray(
                   "<groups><GroupItem key=\"K\"><Item selected=\"true\">%T/a</Item>"
                   "<Item selected=\"yes\">%T/b</Item><Item>%T/c</Item></GroupItem></groups>")
            << Tables{{"K", {"%T/a", "%T/b", "%T/c"}}} << Tables{} << Tables{} << 3;
        // %2F decodes to "/", so %T%2Fa gives %T/a; the base64 item and the one ending in %FF,
        // which decodes to no valid text, are left out.
        QTest::newRow("encoded items; one in a form that stands for no path dropped")
            << QByteArray("<groups><GroupItem key=\"K\"><Item encoded=\"percent\">%T%2Fa</Item>"
                          "<Item encoded=\"base64\">%T/b</Item><Item encoded=\"percent\">"
                          "%T/%FF</Item><Item>%T/c</Item></GroupItem></groups>")
            << Tables{{"K", {"%T/a", "%T/c"}}} << Tables{} << Tables{} << 2;
        // A relative path, a path through "..", and a doubled slash are dropped; as only dropped
        // items were selected, no selection remains.
        QTest::newRow("relative and unclean paths dropped")
            << QByteArray("<groups><GroupItem key=\"K\"><Item selected=\"1\">a</Item>"
                          "<Item selected=\"1\">%T/sub/../a</Item><Item>%T//b</Item>"
                          "<Item>%T/b</Item><Item>%T/c</Item></GroupItem></groups>")
            << Tables{{"K", {"%T/b", "%T/c"}}} << Tables{} << Tables{} << 2;
        // A group without a key is keyed by md5HexUpper of its first item's path.
        QTest::newRow("missing key")
            << QByteArray("<groups><GroupItem>" + pair + "</GroupItem></groups>")
            << Tables{{"md5:%T/a", {"%T/a", "%T/b"}}} << Tables{} << Tables{} << 2;
        // The second K gets a key made from its first item, c, so both groups stay and a sits in
        // both; 4 files counted.
        QTest::newRow("repeated key keeps groups apart")
            << QByteArray("<groups><GroupItem key=\"K\"><Item selected=\"1\">%T/a</Item>"
                          "<Item>%T/b</Item></GroupItem><GroupItem key=\"K\">"
                          "<Item selected=\"1\">%T/c</Item><Item>%T/a</Item></GroupItem></groups>")
            << Tables{{"K", {"%T/a", "%T/b"}}, {"md5:%T/c", {"%T/c", "%T/a"}}}
            << Tables{{"K", {"%T/a"}}, {"md5:%T/c", {"%T/c"}}} << Tables{} << 4;
        // f1 and f2 hold the same two files, 1 and 3 bytes, so each comes back as "2 4"; the
        // selected f2 stays selected.
        QTest::newRow("equal folders come back")
            << QByteArray("<groups><GroupItem key=\"D\"><Item>%T/f1</Item>"
                          "<Item selected=\"1\">%T/f2</Item></GroupItem></groups>")
            << Tables{} << Tables{{"D", {"%T/f2"}}} << Tables{{"D", {"%T/f1 2 4", "%T/f2 2 4"}}}
            << 4;
        // f3's 2.txt is 2 bytes against f1's 3, so the group is dropped; the file count is not
        // checked.
        QTest::newRow("folders that now differ")
            << QByteArray("<groups><GroupItem key=\"D\"><Item selected=\"1\">%T/f1</Item>"
                          "<Item>%T/f3</Item></GroupItem></groups>")
            << Tables{} << Tables{} << Tables{} << -1;
        // A project with no groups element opens with nothing.
        QTest::newRow("no groups element") << QByteArray() << Tables{} << Tables{} << Tables{} << 0;
    }

    void reading()
    {
        QFETCH(QByteArray, body);
        QFETCH(Tables, groups);
        QFETCH(Tables, selected);
        QFETCH(Tables, folders);
        QFETCH(int, files);
        TempTree tree;
        // a, b, c and p.jpg all hold "abc"; f1 and f2 are alike, f3 differs in one size.
        for (const char* name : {"a", "b", "c", "p.jpg"})
            tree.file(QLatin1String(name), "abc");
        for (const char* folder : {"f1", "f2"}) {
            tree.file(QStringLiteral("%1/1.txt").arg(QLatin1String(folder)), "1");
            tree.file(QStringLiteral("%1/2.txt").arg(QLatin1String(folder)), "222");
        }
        tree.file("f3/1.txt", "1");
        tree.file("f3/2.txt", "22");
        // "md5:<path>" stands for the key made from that path.
        const auto resolveKeys = [&tree](const Tables& table) {
            Tables result;
            const Tables rooted = withRoot(table, tree.root());
            for (auto it = rooted.cbegin(); it != rooted.cend(); ++it) {
                // "md5:%T/a" turns into md5HexUpper of the rooted path, matching the key opening
                // makes.
                const QString key = it.key().startsWith(QLatin1String("md5:"))
                                        ? md5HexUpper(it.key().mid(4))
                                        : it.key();
                result.insert(key, it.value());
            }
            return result;
        };

        TOpenSaveThread thread;
        Recorder recorder(thread);
        const QList<QVariant> done = open(thread, recorder, project(tree, body));
        QCOMPARE(done.value(0).toInt(), 1);
        if (files >= 0)
            QCOMPARE(done.value(1).toInt(), files);
        QCOMPARE(store->groups, resolveKeys(groups));
        QCOMPARE(store->selected, resolveKeys(selected));
        QCOMPARE(folderTable(store), resolveKeys(folders));
        // From project()'s default root attributes.
        QCOMPARE(thread.opened().count, qlonglong(7));
        QCOMPARE(thread.opened().time, QStringLiteral("00:00:09"));
    }

    // What a project records the scan found in the folders of a folder group is what a
    // deletion of every folder of the group may take; a record that names anything outside its
    // folder, or cannot be read whole, is no record: that folder then stays.
    void folderRecords_data()
    {
        QTest::addColumn<QByteArray>("records");
        QTest::addColumn<QStringList>("f1");
        QTest::addColumn<QStringList>("f2");
        // One FolderContents element for a folder of the tree.
        const auto record = [](const QByteArray& folder, const QByteArray& entries) {
            return "<FolderContents><Path>%T/" + folder + "</Path>" + entries + "</FolderContents>";
        };
        const QByteArray whole = "<File size=\"1\">1.txt</File><File size=\"3\">2.txt</File>"
                                 "<Link>sub/l</Link>";
        // Read back as "name=size", a link with -1, sorted as recordOf gives them.
        const QStringList recorded{"1.txt=1", "2.txt=3", "sub/l=-1"};
        // Stands for a folder that has no record after opening.
        const QStringList none{"(none)"};
        // Only f1's entries vary; f2 always gets the whole record, so the rows show one bad record
        // does not void another.
        const auto with = [&](const QByteArray& f1Entries) {
            return "<scanContents>" + record("f1", f1Entries) + record("f2", whole) +
                   "</scanContents>";
        };
        QTest::newRow("recorded") << with(whole) << recorded << recorded;
        QTest::newRow("a project without the record") << QByteArray() << none << none;
        // Entries leading out of the folder, absolute, holding "." or doubled or trailing slashes,
        // or empty: each voids f1's whole record while f2 keeps its own.
        for (const char* entry : {"../f2/1.txt", "..", "sub/../../f2/1.txt", "/etc/passwd",
                                  "./1.txt", "sub//l", "sub/", ""})
            QTest::addRow("entry \"%s\"", entry)
                << with(whole + "<File size=\"4\">" + entry + "</File>") << none << recorded;
        // A link whose target leads out of the folder voids the record too.
        QTest::newRow("link leading out") << with(whole + "<Link>../f2</Link>") << none << recorded;
        // Names XML cannot carry as text are written encoded and read back exactly.
        QStringList encoded = recorded;
        // %0D decodes to \r and sub%2F%07bell to "sub/\abell", \a being the bell character.
        encoded << "Icon\r=2"
                << "sub/\abell=-1";
        // Sorted to match the order recordOf returns.
        encoded.sort();
        QTest::newRow("encoded names")
            << with(whole + "<File size=\"2\" encoded=\"percent\">Icon%0D</File>"
                            "<Link encoded=\"percent\">sub%2F%07bell</Link>")
            << encoded << recorded;
        // Each string also closes the encoded attribute: "percent\">%FF" gives
        // encoded="percent">%FF. Decoding out of the folder, to invalid UTF-8, from a broken
        // escape, to a NUL, or under an unknown encoding voids f1's record.
        for (const char* entry : {"percent\">..%2Ff2%2F1.txt", "percent\">%FF", "percent\">%0 D",
                                  "percent\">a%00", "base64\">MS50eHQ="})
            QTest::addRow("encoded entry \"%s\"", entry)
                << with(whole + "<File size=\"1\" encoded=\"" + entry + "</File>") << none
                << recorded;
        // Sizes that are not a count of bytes; in these rows f1's record holds only 1.txt.
        for (const char* size : {"many", "-3", ""})
            QTest::addRow("size \"%s\"", size)
                << with("<File size=\"" + QByteArray(size) + "\">1.txt</File>") << none << recorded;
        QTest::newRow("size missing") << with("<File>1.txt</File>") << none << recorded;
        // An entry twice maxItemBytes long voids the record.
        QTest::newRow("entry longer than an item may be")
            << with(whole + "<File size=\"1\">" +
                    QByteArray(2 * TOpenSaveThread::maxItemBytes, 'x') + "</File>")
            << none << recorded;
        // A folder recorded twice keeps neither record, though the first is whole.
        QTest::newRow("recorded twice")
            << "<scanContents>" + record("f1", whole) + record("f1", "") + record("f2", whole) +
                   "</scanContents>"
            << none << recorded;
        // A second Path inside one record voids it.
        QTest::newRow("two paths")
            << "<scanContents>" + record("f1", whole + "<Path>%T/f2</Path>") + record("f2", whole) +
                   "</scanContents>"
            << none << recorded;
        // A record whose Path is relative is not kept.
        QTest::newRow("relative folder")
            << QByteArray("<scanContents><FolderContents><Path>f1</Path>" + whole +
                          "</FolderContents>" + record("f2", whole) + "</scanContents>")
            << none << recorded;
        // scanContents is read only directly under the root element; nested one level deeper,
        // neither folder gets a record.
        QTest::newRow("nested where no record is read")
            << QByteArray("<x><scanContents>" + record("f1", whole) + record("f2", whole) +
                          "</scanContents></x>")
            << none << none;
    }

    void folderRecords()
    {
        QFETCH(QByteArray, records);
        QFETCH(QStringList, f1);
        QFETCH(QStringList, f2);
        TempTree tree;
        // f1 and f2 are alike, so the folder group itself survives in every row.
        for (const char* folder : {"f1", "f2"}) {
            tree.file(QStringLiteral("%1/1.txt").arg(QLatin1String(folder)), "1");
            tree.file(QStringLiteral("%1/2.txt").arg(QLatin1String(folder)), "222");
        }
        // Sorted "name=size" strings, or "(none)" when the store has no record of the folder.
        const auto recordOf = [this](const QString& folder) {
            TFileData::FolderContents contents;
            if (!store->scannedContents(folder, &contents))
                return QStringList{"(none)"};
            QStringList entries;
            for (auto it = contents.cbegin(); it != contents.cend(); ++it)
                entries << it.key() + "=" + QString::number(it.value());
            entries.sort();
            return entries;
        };
        LogCapture log;
        TOpenSaveThread thread;
        Recorder recorder(thread);
        const QString path =
            project(tree, "<groups><GroupItem key=\"D\"><Item>%T/f1</Item><Item>%T/f2</Item>"
                          "</GroupItem></groups>" +
                              records);
        QCOMPARE(open(thread, recorder, path).value(0).toInt(), 1);
        // Both folders open in every row; only the records differ.
        QCOMPARE(folderTable(store).value("D").size(), 2);
        QCOMPARE(recordOf(tree.path("f1")), f1);
        QCOMPARE(recordOf(tree.path("f2")), f2);
        // Rows where f1 kept its record end here; otherwise the log must say the group's folders
        // lack a record.
        if (f1 != QStringList{"(none)"})
            return;
        QVERIFY(log.contains("have no record of what the scan found in them"));
    }

    // Names no path holds once decoded: a NUL byte (as is, or in an overlong form), bytes that
    // are no UTF-8, half a surrogate pair.
    void encodedNamesOfNoPathAreLeftOut_data()
    {
        QTest::addColumn<QByteArray>("bad");
        for (const char* bad : {"%00", "%C0%80", "%FF", "%ED%A0%80"})
            QTest::newRow(bad) << QByteArray(bad);
    }

    // Such a scanned folder or item is left out with a log line; a scanned folder left out
    // still limits what the project's items may be.
    void encodedNamesOfNoPathAreLeftOut()
    {
        QFETCH(QByteArray, bad);
        TempTree tree;
        for (const char* name : {"a", "b", "c", "out/a", "out/c"})
            tree.file(QLatin1String(name), "abc");
        // A scanned folder whose name is out followed by the bad bytes.
        const QByteArray folder = "<Folder encoded=\"percent\">%T/out" + bad + "</Folder>";
        const QByteArray group = "<groups><GroupItem key=\"K\"><Item>%T/a</Item><Item "
                                 "encoded=\"percent\">%T/b" +
                                 bad + "</Item><Item>%T/c</Item></GroupItem></groups>";
        LogCapture log;
        TOpenSaveThread thread;
        Recorder recorder(thread);
        QCOMPARE(open(thread, recorder,
                      project(tree, "<folders><Folder>%T</Folder>" + folder + "</folders>" + group))
                     .value(0)
                     .toInt(),
                 1);
        // b's name cannot be decoded; a and c lie in the usable scanned folder, the root, and
        // stay.
        QCOMPARE(store->groups, withRoot({{"K", {"%T/a", "%T/c"}}}, tree.root()));
        // The bad folder is left out of the scanned folders.
        QCOMPARE(store->scanFolders(), QStringList{tree.root()});
        QVERIFY(log.contains("/b" + bad + "\": an encoded name that stands for no path"));
        QVERIFY(log.contains("/out" + bad +
                             "\" of the project: an encoded name that stands for "
                             "no path"));

        store->clear();
        // With only the bad folder listed, items are still held to it: a and c lie outside, the
        // group empties and nothing loads.
        const QString onlyBad = project(tree, "<folders>" + folder + "</folders>" + group);
        QCOMPARE(open(thread, recorder, onlyBad).value(0).toInt(), 1);
        QVERIFY(!store->hasResults());
    }

    // Names XML cannot carry as they are reopen as they were saved: as items, scanned folders
    // and entries of what the scan found in a folder.
    void oddNamesSaveAndReopen_data()
    {
        QTest::addColumn<QString>("name");
        // Noncharacters XML cannot carry as text.
        QTest::newRow("U+FFFE") << QStringLiteral("x\uFFFE");
        QTest::newRow("U+FFFF") << QStringLiteral("\uFFFFx");
    }

    void oddNamesSaveAndReopen()
    {
        QFETCH(QString, name);
        TempTree tree;
        // Each folder holds one 1-byte file of the odd name, matching the {1, 1} given to the
        // folder group.
        const QString d1 = tree.folder("d1"), d2 = tree.folder("d2");
        const QStringList files{tree.file("d1/" + name, "1"), tree.file("d2/" + name, "1")};
        store->addGroup("K", files);
        store->setSelected("K", {files.last()});
        store->addDirGroup("D", {{d1, 1, 1}, {d2, 1, 1}});
        // A scanned folder whose name carries the odd character too.
        const QStringList scanned{tree.root(), tree.folder("s" + name)};
        store->setScanFolders(scanned, TFileData::FolderSource::OwnScan);
        const Tables groups = store->groups;
        const Tables folders = folderTable(store);

        TOpenSaveThread thread;
        Recorder recorder(thread);
        const QString path = tree.path("odd.tesproj");
        QCOMPARE(save(thread, recorder, path), 1);
        store->clear();
        QCOMPARE(open(thread, recorder, path).value(0).toInt(), 1);
        QCOMPARE(store->groups, groups);
        QCOMPARE(store->selected, (Tables{{"K", {files.last()}}}));
        QCOMPARE(folderTable(store), folders);
        TFileData::FolderContents contents;
        QVERIFY(store->scannedContents(d1, &contents));
        // d1's record holds the odd name exactly, with size 1.
        QCOMPARE(contents, (TFileData::FolderContents{{name, 1}}));
        QCOMPARE(store->scanFolders(), scanned);
    }

    // What no longer holds on disk is left out with a log line naming the item; a selection
    // never outlives its group, and never takes every member.
    void checksOnOpening_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<Tables>("groups");
        QTest::addColumn<Tables>("selected");
        QTest::addColumn<QStringList>("entries"); // members the store records as entries
        QTest::addColumn<QStringList>("rejected");

        // Both paths are files of the tree, so neither is an entry and the selected one keeps its
        // own name.
        QTest::newRow("file named like an entry stays itself")
            << QByteArray("<groups><GroupItem key=\"K\"><Item>%T/r_simlar_1</Item>"
                          "<Item selected=\"1\">%T/s/r_simlar_1</Item></GroupItem></groups>")
            << Tables{{"K", {"%T/r_simlar_1", "%T/s/r_simlar_1"}}}
            << Tables{{"K", {"%T/s/r_simlar_1"}}} << QStringList{} << QStringList{};
        // b.jpg exists, so its entry stays and the selection names b.jpg; gone.jpg does not, so
        // that entry is rejected.
        QTest::newRow("entry of an existing picture")
            << QByteArray("<groups><GroupItem key=\"K\"><Item>%T/a</Item>"
                          "<Item selected=\"1\">%T/b.jpg_simlar_90</Item>"
                          "<Item>%T/gone.jpg_simlar_80</Item></GroupItem></groups>")
            << Tables{{"K", {"%T/a", "%T/b.jpg_simlar_90"}}} << Tables{{"K", {"%T/b.jpg"}}}
            << QStringList{"%T/b.jpg_simlar_90"} << QStringList{"%T/gone.jpg_simlar_80"};
        // An older project names no entries: a file that is no picture never becomes one.
        QTest::newRow("unmarked entry of a file that is no picture")
            << QByteArray("<groups><GroupItem key=\"K\"><Item>%T/a</Item><Item>%T/b</Item>"
                          "<Item selected=\"1\">%T/notes.txt_simlar_5</Item>"
                          "<Item selected=\"1\">%T/raw.psd_simlar_5</Item></GroupItem></groups>")
            << Tables{{"K", {"%T/a", "%T/b"}}} << Tables{} << QStringList{}
            << QStringList{"%T/notes.txt_simlar_5", "%T/raw.psd_simlar_5"};
        // What the project records decides, whatever lies on disk now.
        QTest::newRow("marked items")
            << QByteArray("<groups><GroupItem key=\"K\"><Item similar=\"0\">%T/a</Item>"
                          "<Item selected=\"1\" similar=\"0\">%T/b.jpg_simlar_90</Item>"
                          "<Item similar=\"1\">%T/b.jpg_simlar_3</Item>"
                          "<Item similar=\"1\">%T/s/r_simlar_1</Item>"
                          "<Item similar=\"1\">%T/b</Item></GroupItem></groups>")
            << Tables{{"K", {"%T/a", "%T/b.jpg_simlar_3"}}} << Tables{}
            << QStringList{"%T/b.jpg_simlar_3"}
            << QStringList{"%T/b.jpg_simlar_90", "%T/s/r_simlar_1", "%T/b"};
        // a lies outside the scanned folder s, and listing "/" does not admit /etc/passwd; L, left
        // with s/r alone, is dropped.
        QTest::newRow("outside the scanned folders or in a system folder")
            << QByteArray("<folders><Folder>%T/s</Folder><Folder>/</Folder></folders>"
                          "<groups><GroupItem key=\"K\"><Item selected=\"1\">%T/a</Item>"
                          "<Item>%T/s/r</Item><Item>%T/s/r_simlar_1</Item></GroupItem>"
                          "<GroupItem key=\"L\"><Item selected=\"1\">/etc/passwd</Item>"
                          "<Item>%T/s/r</Item></GroupItem></groups>")
            << Tables{{"K", {"%T/s/r", "%T/s/r_simlar_1"}}} << Tables{} << QStringList{}
            << QStringList{"%T/a", "/etc/passwd"};
        // The system folders are refused whatever the project says of the folders it scanned.
        QTest::newRow("system file, no folders named")
            << QByteArray("<groups><GroupItem key=\"K\"><Item>%T/a</Item><Item>%T/b</Item>"
                          "<Item selected=\"1\">/etc/passwd</Item></GroupItem></groups>")
            << Tables{{"K", {"%T/a", "%T/b"}}} << Tables{} << QStringList{}
            << QStringList{"/etc/passwd"};
        // s/out leads to the tree's root: its a is the tree's, outside s.
        QTest::newRow("link in a scanned folder leads out of it")
            << QByteArray("<folders><Folder>%T/s</Folder></folders><groups><GroupItem key=\"K\">"
                          "<Item>%T/s/r</Item><Item selected=\"1\">%T/s/out/a</Item>"
                          "<Item>%T/s/r_simlar_1</Item></GroupItem></groups>")
            << Tables{{"K", {"%T/s/r", "%T/s/r_simlar_1"}}} << Tables{} << QStringList{}
            << QStringList{"%T/s/out/a"};
        // top leads to the root of the file system: every path would lie inside it.
        QTest::newRow("scanned folder that leads to the root")
            << QByteArray("<folders><Folder>%T/top</Folder></folders><groups><GroupItem key=\"K\">"
                          "<Item selected=\"1\">%T/top%T/a</Item><Item>%T/top%T/b</Item>"
                          "</GroupItem></groups>")
            << Tables{} << Tables{} << QStringList{} << QStringList{};
        // hard and soft name the same file as a and are rejected; the repeated a is left out too,
        // so only a and b stay.
        QTest::newRow("one file under several names")
            << QByteArray("<groups><GroupItem key=\"K\"><Item>%T/a</Item><Item>%T/hard</Item>"
                          "<Item>%T/soft</Item><Item>%T/a</Item><Item>%T/b</Item>"
                          "</GroupItem></groups>")
            << Tables{{"K", {"%T/a", "%T/b"}}} << Tables{} << QStringList{}
            << QStringList{"%T/hard", "%T/soft"};
        // A folder and a FIFO are not accepted as members.
        QTest::newRow("folder among files, pipe")
            << QByteArray("<groups><GroupItem key=\"K\"><Item>%T/a</Item><Item>%T/f1</Item>"
                          "<Item>%T/pipe</Item><Item>%T/b</Item></GroupItem></groups>")
            << Tables{{"K", {"%T/a", "%T/b"}}} << Tables{} << QStringList{}
            << QStringList{"%T/f1", "%T/pipe"};
        // A selection of every member is dropped whole while the group stays.
        QTest::newRow("every member selected")
            << QByteArray("<groups><GroupItem key=\"K\"><Item selected=\"1\">%T/a</Item>"
                          "<Item selected=\"1\">%T/b.jpg_simlar_90</Item></GroupItem></groups>")
            << Tables{{"K", {"%T/a", "%T/b.jpg_simlar_90"}}} << Tables{}
            << QStringList{"%T/b.jpg_simlar_90"} << QStringList{};
        // K loses the missing gone, L the relative x/rel; each is left with one member, so both
        // groups go and their selections with them.
        QTest::newRow("dropped groups leave no selection")
            << QByteArray("<groups><GroupItem key=\"K\"><Item selected=\"1\">%T/a</Item>"
                          "<Item>%T/gone</Item></GroupItem><GroupItem key=\"L\">"
                          "<Item selected=\"1\">x/rel</Item><Item>%T/a</Item></GroupItem>"
                          "</groups>")
            << Tables{} << Tables{} << QStringList{} << QStringList{"%T/gone", "x/rel"};
    }

    void checksOnOpening()
    {
        QFETCH(QByteArray, body);
        QFETCH(Tables, groups);
        QFETCH(Tables, selected);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, rejected);
        TempTree tree;
        // Every file holds the same text.
        for (const char* name :
             {"a", "b", "b.jpg", "notes.txt", "raw.psd", "r_simlar_1", "s/r_simlar_1", "s/r"})
            tree.file(QLatin1String(name), "same");
        tree.hardlink("hard", tree.path("a"));
        tree.symlink("soft", tree.path("a"));
        tree.fifo("pipe");
        tree.file("f1/1.txt", "1");
        // s/out points at the tree's root, top at the root of the file system.
        tree.symlink("s/out", tree.root());
        tree.symlink("top", "/");
        // The lists get %T replaced here; the tables go through withRoot below.
        entries.replaceInStrings("%T", tree.root());
        rejected.replaceInStrings("%T", tree.root());

        LogCapture log;
        TOpenSaveThread thread;
        Recorder recorder(thread);
        QCOMPARE(open(thread, recorder, project(tree, body)).value(0).toInt(), 1);
        QCOMPARE(store->groups, withRoot(groups, tree.root()));
        QCOMPARE(store->selected, withRoot(selected, tree.root()));
        // Each member kept must be an entry exactly when the row lists it.
        for (auto it = store->groups.cbegin(); it != store->groups.cend(); ++it) {
            for (const QString& member : it.value())
                QCOMPARE(store->isSimilarEntry(it.key(), member), entries.contains(member));
        }
        for (const QString& item : rejected)
            QVERIFY2(log.contains("Skipped project item \"" + item + "\""), qPrintable(item));
    }

    // A project may say its similar groups were found at any threshold, by either method: the
    // comparison at deletion is never looser than the user's own setting.
    void basisIsNoLooserThanTheUsers_data()
    {
        QTest::addColumn<QString>("similarity");
        QTest::addColumn<QString>("algorithm");
        QTest::addColumn<SimilarBasis>("user");
        QTest::addColumn<bool>("methodByScan");
        QTest::addColumn<SimilarBasis>("basis");
        // Threshold 0.55 by histogram; true stands for the hash method, as the save writes it.
        const SimilarBasis histogram55{0.55, false};
        // The project's looser 1 % is ignored and, with methodByScan false, so is its method: the
        // user's basis stands.
        QTest::newRow("1 % by hash, user compares histograms")
            << "1"
            << "hash" << histogram55 << false << histogram55;
        QTest::newRow("1 % by histogram, user compares hashes")
            << "1"
            << "histogram" << SimilarBasis{0.9, true} << false << SimilarBasis{0.9, true};
        // The project's 80 is stricter than the user's 55, so 0.8 is used with the user's method.
        QTest::newRow("stricter threshold of the project")
            << "80"
            << "histogram" << histogram55 << false << SimilarBasis{0.8, false};
        // Where the scan chooses, the project's method is taken, and 0.7 is stricter than 0.55.
        QTest::newRow("hash where the scan chooses")
            << "70"
            << "hash" << histogram55 << true << SimilarBasis{0.7, true};
        // The method comes from the project, but its 1 % is looser, so the user's 0.6 stays: 0.6
        // by hash.
        QTest::newRow("hash where the scan chooses, at 1 %")
            << "1"
            << "hash" << SimilarBasis{0.6, false} << true << SimilarBasis{0.6, true};
        // Without a stored basis the user's stands.
        QTest::newRow("no basis") << ""
                                  << "" << SimilarBasis{0.7, true} << true
                                  << SimilarBasis{0.7, true};
        // Zero, negative, above 100 or not a number, with an unknown method: the user's basis
        // stands.
        for (const char* junk : {"0", "-5", "150", "nan", "inf", "x"})
            QTest::newRow(junk) << junk << "other" << histogram55 << true << histogram55;
    }

    void basisIsNoLooserThanTheUsers()
    {
        QFETCH(QString, similarity);
        QFETCH(QString, algorithm);
        QFETCH(SimilarBasis, user);
        QFETCH(bool, methodByScan);
        QFETCH(SimilarBasis, basis);
        // basisFor is static and runs without starting the thread.
        QCOMPARE(TOpenSaveThread::basisFor(similarity, algorithm, user, methodByScan), basis);
    }

    // Hostile files end quickly with a failure and add nothing.
    void limits_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        const QByteArray head = "<?xml version=\"1.0\"?>\n";
        // 200000 nested elements must stop at a depth limit, not exhaust the reader.
        QTest::newRow("deep nesting")
            << head + "<WexlorTessaro><groups>" + QByteArray("<x>").repeated(200000) +
                   QByteArray("</x>").repeated(200000) + "</groups></WexlorTessaro>"
            << "elements nested deeper than";
        QByteArray attributes;
        // 100000 attributes on the root element make one tag too long.
        for (int i = 0; i < 100000; ++i)
            attributes += " a" + QByteArray::number(i) + "=\"1\"";
        QTest::newRow("many attributes")
            << head + "<WexlorTessaro" + attributes + "><groups/></WexlorTessaro>"
            << "a tag longer than";
        // Any document type declaration is refused, even one with only an internal entity.
        QTest::newRow("document type")
            << head + "<!DOCTYPE WexlorTessaro [<!ENTITY e \"x\">]><WexlorTessaro/>"
            << "a document type declaration";
        // Never read: the entity would put another file's text into the project.
        QTest::newRow("external entity")
            << head + "<!DOCTYPE WexlorTessaro [<!ENTITY e SYSTEM \"file:///etc/hostname\">]>"
                      "<WexlorTessaro>&e;</WexlorTessaro>"
            << "a document type declaration";
    }

    void limits()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        TempTree tree;
        const QString path = tree.file("hostile.tesproj", content);
        LogCapture log;
        TOpenSaveThread thread;
        Recorder recorder(thread);
        // Failure is reported as {0, 0, 0}.
        QCOMPARE(open(thread, recorder, path), (QList<QVariant>{0, 0, qlonglong(0)}));
        QVERIFY(log.contains("Failed to parse XML content! file=" + path));
        QVERIFY(log.contains(reason));
        QVERIFY(!store->hasResults());
    }

    // A project of many missing files, or of one huge item, costs a few short log lines: the
    // first items are named, the rest counted, and a huge item is only begun. The rest of the
    // project still opens.
    void rejectionsAreSummarised()
    {
        TempTree tree;
        tree.file("a", "x");
        tree.file("b", "x");
        // An item four times maxItemBytes long; H, left with a alone, is dropped.
        QByteArray body = "<groups><GroupItem key=\"H\"><Item>%T/" +
                          QByteArray(4 * TOpenSaveThread::maxItemBytes, 'h') +
                          "</Item><Item>%T/a</Item></GroupItem>";
        // Forty groups of a missing file and a, each dropped in turn.
        for (int i = 0; i < 40; ++i)
            body += "<GroupItem key=\"G" + QByteArray::number(i) + "\"><Item>%T/gone-" +
                    QByteArray::number(i) + "</Item><Item>%T/a</Item></GroupItem>";
        body += "<GroupItem key=\"K\"><Item>%T/a</Item><Item>%T/b</Item></GroupItem></groups>";
        LogCapture log;
        TOpenSaveThread thread;
        Recorder recorder(thread);
        const QString path = project(tree, body);
        QCOMPARE(open(thread, recorder, path).value(0).toInt(), 1);
        QCOMPARE(store->groups.keys(), QStringList{"K"});
        const QStringList lines = log.messages();
        // Fewer than 20 lines, each under 1024 characters.
        QVERIFY(lines.size() < 20);
        for (const QString& line : lines)
            QVERIFY2(line.size() < 1024, qPrintable(line.left(200)));
        // The huge item is named by its beginning only.
        QVERIFY(log.contains("Skipped project item \"" + tree.root() + "/hhhh"));
        QVERIFY(log.contains(
            QStringLiteral("longer than %1 bytes").arg(TOpenSaveThread::maxItemBytes)));
        // 1 huge item and 40 missing files make 41; the first 5 named are the huge one and gone-0
        // to gone-3, so gone-4 is only counted.
        QVERIFY(log.contains("Skipped project item \"" + tree.root() + "/gone-3\""));
        QVERIFY(!log.contains("gone-4\""));
        QVERIFY(log.contains("Skipped 41 project item(s) in all, the first 5 named above. file=" +
                             path));
    }

    // A pipe named like a project, or a file that is not there, ends the open with a failure
    // instead of holding the thread.
    void unreadableProject_data()
    {
        QTest::addColumn<bool>("pipe");
        QTest::newRow("pipe") << true;
        QTest::newRow("missing") << false;
    }

    void unreadableProject()
    {
        QFETCH(bool, pipe);
        TempTree tree;
        // A FIFO with no writer: the open must give up rather than wait.
        const QString path = pipe ? tree.fifo("waiting.tesproj") : tree.path("missing.tesproj");
        LogCapture log;
        TOpenSaveThread thread;
        Recorder recorder(thread);
        QCOMPARE(open(thread, recorder, path), (QList<QVariant>{0, 0, qlonglong(0)}));
        QVERIFY(log.contains("Failed to open project file! file=" + path));
        QVERIFY(!store->hasResults());
    }

    // A project larger than one read of the streaming reader comes back whole.
    void largeProjectReadsInPieces()
    {
        TempTree tree;
        QStringList many;
        // 600 files under a folder named with 120 characters, so the project spans several reads.
        for (int i = 0; i < 600; ++i)
            many.append(tree.file(QStringLiteral("%1/copy-%2.bin").arg(QString(120, 'f')).arg(i),
                                  QByteArray::number(i)));
        store->addGroup("K", many);
        // All but the first are selected, since a selection of every member would be dropped.
        store->setSelected("K", many.mid(1));
        TOpenSaveThread thread;
        Recorder recorder(thread);
        const QString path = tree.path("large.tesproj");
        QCOMPARE(save(thread, recorder, path), 1);
        // Checked so the test still spans several reads if the paths are ever shortened.
        QVERIFY(QFileInfo(path).size() > 2 * 64 * 1024);
        store->clear();
        QCOMPARE(open(thread, recorder, path).value(1).toInt(), 600);
        // Members and selection come back in their saved order.
        QCOMPARE(store->groupFiles("K"), many);
        QCOMPARE(store->selectedFiles("K"), many.mid(1));
    }

    void onlyOurLeftoversGoWithTheNextSave_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("stick");         // FAT: no RENAME_NOREPLACE, no links
        QTest::addColumn<QByteArray>("staying"); // what the name holds afterwards; null: nothing
        // The start of a project with one attribute: what a temporary file of ours holds.
        const QByteArray start = SaveLeftovers::projectStart() + " fileCount=\"2\"";
        const QByteArray notes("notes");
        // A cut-off file of ours is removed by the next save.
        QTest::newRow("our file, cut off") << "ours" << false << QByteArray();
        QTest::newRow("our file, nothing written yet") << "empty" << false << QByteArray();
        // Removed as well on a disk acting as FAT.
        QTest::newRow("our file, on a stick") << "ours" << true << QByteArray();
        // A file of other text keeps its text.
        QTest::newRow("a file of the user's under that name") << "user" << false << notes;
        // The same text, owned by another user, stays.
        QTest::newRow("another user's file under that name") << "theirs" << false << start;
        // notes is renamed onto the leftover's name while it is held, so that name then holds the
        // user's notes, which must stay.
        QTest::newRow("the user's file renamed onto ours as it goes")
            << "swapped" << false << notes;
        QTest::newRow("the same, on a stick") << "swapped" << true << notes;
        // A link and a folder under the name stay as they are.
        QTest::newRow("a link under that name") << "link" << false << QByteArray("link");
        QTest::newRow("a folder under that name") << "folder" << false << QByteArray("folder");
    }

    // What the list of unfinished saves names in the target's folder goes with the next save
    // there only while it is still a temporary file of ours; either way the list forgets it.
    void onlyOurLeftoversGoWithTheNextSave()
    {
        QFETCH(QString, kind);
        QFETCH(bool, stick);
        QFETCH(QByteArray, staying);
        TempTree tree;
        const QByteArray start = SaveLeftovers::projectStart() + " fileCount=\"2\"";
        // The link row points here; this file must outlive the save.
        const QString target = tree.file("elsewhere/ours.bin", start);
        const QString name = "share/p.tesproj.Ab3dE9";
        const QString leftover = kind == "user"     ? tree.file(name, "notes")
                                 : kind == "empty"  ? tree.file(name)
                                 : kind == "link"   ? tree.symlink(name, target)
                                 : kind == "folder" ? tree.folder(name)
                                                    : tree.file(name, start);
        OtherUser other;
        // Skipped when the file cannot be handed to another user.
        if (kind == "theirs" && !other.give({leftover}))
            QSKIP(qPrintable(other.error()));
        // From here on, QuirkyDisk is cleared on every exit, a failed check included.
        const auto unarm = qScopeGuard([] { QuirkyDisk::clear(); });
        if (stick)
            QuirkyDisk::actAs(tree.path("share"), QuirkyDisk::Kind::Fat);
        if (kind == "swapped") {
            const QString notes = tree.file("share/notes", "notes");
            // The rename runs while the leftover is held, putting notes under its name.
            QuirkyDisk::whileHeld(leftover, [notes, leftover] {
                ::rename(QFile::encodeName(notes), QFile::encodeName(leftover));
            });
        }
        QDir().mkpath(QFileInfo(SaveLeftovers::listPath()).absolutePath());
        QFile list(SaveLeftovers::listPath());
        QVERIFY(list.open(QIODevice::WriteOnly));
        // A line naming no path comes first; it must not stop the save, which has to succeed.
        list.write("not/a/path\n" + QFile::encodeName(leftover) + "\n");
        list.close();

        // Two members in other folders give the save a group to write.
        store->addGroup("K", {tree.file("a/x", "1"), tree.file("b/x", "1")});
        TOpenSaveThread thread;
        Recorder recorder(thread);
        QCOMPARE(save(thread, recorder, tree.path("share/next.tesproj")), 1);
        const QFileInfo left(leftover);
        // In the swapped rows notes was renamed onto the leftover's name, so only that name
        // remains beside the new project.
        const QStringList kept = staying.isNull() ? QStringList{"next.tesproj"}
                                                  : QStringList{"next.tesproj", left.fileName()};
        QCOMPARE(
            QDir(tree.path("share"))
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            kept);
        // Links and folders are recognised by kind, a file by its bytes.
        if (!staying.isNull())
            QCOMPARE(left.isSymLink() ? QByteArray("link")
                     : left.isDir()   ? QByteArray("folder")
                                      : readAll(leftover),
                     staying);
        QVERIFY(QFileInfo::exists(target));
        // Passes when the list is gone, cannot be read, or no longer names the leftover.
        QVERIFY(!QFileInfo::exists(SaveLeftovers::listPath()) || !list.open(QIODevice::ReadOnly) ||
                !list.readAll().contains(QFile::encodeName(leftover)));
    }

    // A second running copy of the program saving into the same folder leaves the first one's
    // save in progress alone: it completes, whole.
    void saveOfAnotherCopyInProgressStays()
    {
        TempTree tree;
        const QString share = tree.folder("share");
        // No unnamed files there: the save's temporary file is listed by its name.
        StallingDisk::stall(share, StallingDisk::Mode::Answering);
        // Resets the hook and the stall on every exit.
        const auto unstall = qScopeGuard([] {
            TOpenSaveThread::setWriteHook(nullptr);
            StallingDisk::stall(QString(), StallingDisk::Mode::Answering);
        });
        const QStringList files{tree.file("a", "1"), tree.file("b", "1")};
        store->addGroup("K", files);
        // Cleared so values from an earlier run cannot pass the checks.
        OtherCopy::temporary.clear();
        OtherCopy::exitCode = -1;
        // The hook starts the second copy while this save writes.
        TOpenSaveThread::setWriteHook(&OtherCopy::saveMeanwhile);
        TOpenSaveThread thread;
        Recorder recorder(thread);
        const QString path = share + "/first.tesproj";
        QCOMPARE(save(thread, recorder, path), 1);
        // The hook ran, and the other copy's save succeeded.
        QVERIFY(!OtherCopy::temporary.isEmpty());
        QCOMPARE(OtherCopy::exitCode, 0);
        // Hidden files are listed too, so a leftover temporary file of either save would show.
        QCOMPARE(QDir(share).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"first.tesproj", "second.tesproj"}));
        store->clear();
        TOpenSaveThread::setWriteHook(nullptr);
        // The first project reads back whole after the other copy's save.
        QCOMPARE(open(thread, recorder, path).value(0).toInt(), 1);
        QCOMPARE(store->groupFiles("K"), files);
    }

    void cancelledOpenAddsNothing()
    {
        TempTree tree;
        QByteArray body = "<groups>";
        for (int i = 0; i < 50; ++i)
            body += "<GroupItem key=\"K" + QByteArray::number(i) +
                    "\"><Item>%T/a</Item><Item selected=\"1\">%T/b</Item></GroupItem>";
        body += "</groups>";
        tree.file("a", "x");
        tree.file("b", "x");
        TOpenSaveThread thread;
        Recorder recorder(thread);
        // DirectConnection runs the slot on the worker as each step is sent, so the cancel lands
        // during the open; the slot takes only the first argument.
        connect(
            &thread, &TOpenSaveThread::openProjectProcess, &thread,
            [&thread](double cur) {
                if (cur == 3)
                    thread.cancelOpen();
            },
            Qt::DirectConnection);
        // A cancel yields {0, 0, 0} and leaves the store untouched, selections included.
        QCOMPARE(open(thread, recorder, project(tree, body)),
                 (QList<QVariant>{0, 0, qlonglong(0)}));
        QVERIFY(!store->hasResults());
        QVERIFY(store->selected.isEmpty());
    }

    // A Stop reaches an open inside a group of many files: nothing after the file at hand is
    // looked at.
    void cancelReachesInsideAGroup()
    {
        // Statics let the hook lambda reach them without capturing anything.
        static TOpenSaveThread* opening = nullptr;
        static std::atomic<int> looked{0};
        TempTree tree;
        QByteArray body = "<groups><GroupItem key=\"K\">";
        for (int i = 0; i < 50; ++i)
            body += "<Item>" + tree.file(QStringLiteral("f%1").arg(i), "x").toUtf8() + "</Item>";
        body += "</GroupItem></groups>";
        TOpenSaveThread thread;
        Recorder recorder(thread);
        opening = &thread;
        looked = 0;
        TOpenSaveThread::setReadHook([](const QString& path) {
            // Reading the project file itself does not count; the tenth member looked at cancels.
            if (!path.endsWith(QLatin1String(".tesproj")) && ++looked == 10)
                opening->cancelOpen();
        });
        // Removes the hook on every exit.
        const auto unhook = qScopeGuard([] { TOpenSaveThread::setReadHook(nullptr); });
        QCOMPARE(open(thread, recorder, project(tree, body)),
                 (QList<QVariant>{0, 0, qlonglong(0)}));
        // Exactly 10: no member after the cancel was looked at.
        QCOMPARE(looked.load(), 10);
        QVERIFY(!store->hasResults());
    }

    void rootAttributes_data()
    {
        QTest::addColumn<QByteArray>("root");
        QTest::addColumn<qlonglong>("count");
        QTest::addColumn<QString>("time");
        // Missing attributes read as 0 and "00:00:00".
        QTest::newRow("missing") << QByteArray("WexlorTessaro") << 0LL << "00:00:00";
        // A count that is not a number reads as 0.
        QTest::newRow("not a number")
            << QByteArray("WexlorTessaro fileCount=\"many\"") << 0LL << "00:00:00";
        // The time is kept as text: 27 hours passes unchanged.
        QTest::newRow("given") << QByteArray("WexlorTessaro fileCount=\"42\" scanTime=\"27:00:01\"")
                               << 42LL << "27:00:01";
    }

    void rootAttributes()
    {
        QFETCH(QByteArray, root);
        QFETCH(qlonglong, count);
        QFETCH(QString, time);
        TempTree tree;
        TOpenSaveThread thread;
        Recorder recorder(thread);
        QCOMPARE(open(thread, recorder, project(tree, "<groups/>", root)).value(0).toInt(), 1);
        QCOMPARE(thread.opened().count, count);
        QCOMPARE(thread.opened().time, time);
    }

    void badProjects_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("logLine");
        // The root name is matched by case: the document parses but is not taken as a project,
        // which logs a different line.
        QTest::newRow("root in other case")
            << QByteArray("<?xml version=\"1.0\"?><wexlortessaro><groups/></wexlortessaro>")
            << "Failed to open Project! file=";
        QTest::newRow("foreign root")
            << QByteArray("<Other><groups/></Other>") << "Failed to open Project! file=";
        // An unclosed groups element fails parsing.
        QTest::newRow("malformed") << QByteArray("<WexlorTessaro><groups></WexlorTessaro>")
                                   << "Failed to parse XML content! file=";
        // An empty file fails parsing.
        QTest::newRow("empty file") << QByteArray() << "Failed to parse XML content! file=";
    }

    void badProjects()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, logLine);
        TempTree tree;
        const QString path = tree.file("bad.tesproj", content);
        LogCapture log;
        TOpenSaveThread thread;
        Recorder recorder(thread);
        QCOMPARE(open(thread, recorder, path), (QList<QVariant>{0, 0, qlonglong(0)}));
        QVERIFY(log.contains(logLine + path));
        QVERIFY(!store->hasResults());
        QVERIFY(store->selected.isEmpty());
    }

    void saveIntoMissingFolder()
    {
        TempTree tree;
        LogCapture log;
        TOpenSaveThread thread;
        Recorder recorder(thread);
        const QString path = tree.path("no/such/folder/p.tesproj");
        // Missing folders are not created; the save reports 0.
        QCOMPARE(save(thread, recorder, path), 0);
        QVERIFY(log.contains("Failed to WriteOnly! file=" + path));
        QVERIFY(!QFileInfo::exists(path));
    }

    // A cancelled save writes nothing in place of the earlier project, and leaves nothing
    // beside it.
    void cancelledSaveLeavesTheOldFile()
    {
        TempTree tree;
        const QString path = tree.file("kept.tesproj", "previous project");
        // Twenty groups of paths that do not exist give the save enough to write.
        for (int i = 0; i < 20; ++i)
            store->addGroup(QStringLiteral("K%1").arg(i),
                            {QStringLiteral("/p/a%1").arg(i), QStringLiteral("/p/b%1").arg(i)});
        TOpenSaveThread thread;
        Recorder recorder(thread);
        connect(
            &thread, &TOpenSaveThread::saveProjectProcess, &thread,
            [&thread](double cur) {
                // Cancels at step 3, so four steps, 0 to 3, are recorded.
                if (cur == 3)
                    thread.cancelSave();
            },
            Qt::DirectConnection);
        QCOMPARE(save(thread, recorder, path), 0);
        QCOMPARE(recorder.saveSteps.size(), 4);
        QCOMPARE(readAll(path), QByteArray("previous project"));
        // No temporary file is left beside the project.
        QCOMPARE(QDir(tree.root()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"kept.tesproj"});
    }

    // A save told not to replace leaves a file of that name alone and says so; the caller asks
    // the user first.
    void existingTargetIsKeptUnlessReplaced_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<bool>("replace");
        QTest::addColumn<int>("outcome");
        // saveTargetExists is the outcome when an existing file is kept.
        QTest::newRow("kept") << true << false << TOpenSaveThread::saveTargetExists;
        QTest::newRow("replaced") << true << true << 1;
        QTest::newRow("new name") << false << false << 1;
    }

    void existingTargetIsKeptUnlessReplaced()
    {
        QFETCH(bool, existing);
        QFETCH(bool, replace);
        QFETCH(int, outcome);
        TempTree tree;
        const QString path = tree.path("p.tesproj");
        if (existing)
            tree.file("p.tesproj", "earlier");
        TOpenSaveThread thread;
        Recorder recorder(thread);
        // The fourth argument allows replacing an existing file.
        QCOMPARE(finish(thread, thread.saveProject(path, 0, QStringLiteral("00:00:00"), replace),
                        recorder.saved),
                 QList<QVariant>{outcome});
        // The file keeps "earlier" exactly when the save reports it kept.
        QCOMPARE(readAll(path) == "earlier", outcome == TOpenSaveThread::saveTargetExists);
        QVERIFY(QFileInfo::exists(path));
    }

    // A save that fails while writing reports the failure and leaves the earlier project whole.
    void failedSaveKeepsOldFile()
    {
        TempTree tree;
        const QString path = tree.file("kept.tesproj", "previous project");
        QStringList many;
        // 4000 long paths make the project far larger than 64 KiB.
        for (int i = 0; i < 4000; ++i)
            many.append(
                QStringLiteral("/photos/some/rather/long/folder/name/picture-%1.jpg").arg(i));
        store->addGroup("K", many);

        TOpenSaveThread thread;
        Recorder recorder(thread);
        // Writes past 64 KiB fail with EFBIG: the project is larger, the log stays below.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit previous;
        ::getrlimit(RLIMIT_FSIZE, &previous);
        struct rlimit limited = previous;
        // Only the soft limit drops; the hard one stays, so the old value can be set back.
        limited.rlim_cur = 64 * 1024;
        ::setrlimit(RLIMIT_FSIZE, &limited);
        const bool started = thread.saveProject(path, 0, QStringLiteral("00:00:00"));
        // Waits under the limit so the whole write happens there; the completion signal is still
        // queued, and finish picks it up below.
        thread.wait();
        ::setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);

        QCOMPARE(finish(thread, started, recorder.saved), QList<QVariant>{0});
        QCOMPARE(readAll(path), QByteArray("previous project"));
        // The failed save leaves no temporary file behind.
        QCOMPARE(QDir(tree.root()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"kept.tesproj"});
    }
};

// Runs the tests, or runChild when started as the other copy.
TESSARO_TEST_MAIN_WITH_CHILD(TestOpenSaveThread, runChild)
#include "tst_TOpenSaveThread.moc"
