/*
 * Tests for the preferences holder. They cover the one instance per process and its file in the
 * data folder, saving a file and loading it back, limiting or resetting values that cannot be
 * used, damaged, unreadable or pipe files, two copies saving the same file, the copy, reset and
 * priority helpers, and the export to JSON. Slots run in declaration order: defaultsWithoutFile
 * makes the instance and destroyedHolderIsNotRecreated destroys it, while the other slots build
 * their own LKPreferences on paths inside a TempTree. Two slots start this program again as a
 * child, with TST_PREFERENCES_CHILD choosing its work and XDG_CONFIG_HOME pointing it at a folder
 * of the test's choosing.
 */
#include "LKPreferences.h"
#include "LogCapture.h"
#include "TempTree.h"
#include "TestMain.h"

#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QSettings>
#include <QThread>
#include <algorithm>

namespace {

// Its value picks the child's work, either "start" or "move".
const char childVariable[] = "TST_PREFERENCES_CHILD";

// A child run: the holder made from the data folder of its environment, as at start-up.
// Exits 0 when it came up with the defaults.
// "move": a second copy that sets the removal method to a folder and saves.
int runChild(int argc, char** argv)
{
    const QByteArray work = qgetenv(childVariable);
    // Any other value, an unset variable among them, means this is no child run.
    if (work != "start" && work != "move")
        return -1;
    // The application object is made before the holder, as at program start.
    QCoreApplication app(argc, argv);
    LKPreferences* prefs = LKPreferences::instance();
    if (!prefs)
        return 2;
    if (work == "start")
        return prefs->general->similarityPercent() == 55 ? 0 : 2;
    // The "move" child changes only the removal method and the trash folder, so the parent can
    // tell which changes came from which copy.
    prefs->ignoreList->RemovealMethod = LKIgnoreListPreferences::moveToFolder;
    prefs->ignoreList->TrashFolder = QStringLiteral("/second/copy");
    return prefs->save() ? 0 : 3;
}

int runChildWith(const QByteArray& work, const QString& configHome)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(childVariable, work);
    // Points the child's data folder into the test tree, where the slot has put the preferences
    // file or the pipe.
    environment.insert("XDG_CONFIG_HOME", configHome);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {});
    // A child still running after 10 s is killed and waited for, so no process is left behind; -2
    // marks the timeout and -3 a crash.
    if (!child.waitForFinished(10000)) {
        child.kill();
        child.waitForFinished();
        return -2;
    }
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -3;
}

} // namespace

class TestPreferences : public QObject
{
    Q_OBJECT
private:
    static QByteArray readAll(const QString& path)
    {
        QFile file(path);
        // Empty bytes when the file cannot be opened.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    // Runs first: the holder of this process is made here, from an empty data folder.
    void defaultsWithoutFile()
    {
        const QString expected = TestEnvironment::dataFolder() + "/preferences.cfg";
        // The data folder holds no file yet, so the instance made below must start from defaults.
        QVERIFY(!QFile::exists(expected));

        LKPreferences* prefs = LKPreferences::instance();
        QVERIFY(prefs);
        // A second call returns the same holder.
        QCOMPARE(LKPreferences::instance(), prefs);
        QCOMPARE(prefs->path, expected);
        QVERIFY(QFile::exists(expected));
        // The file is created on first use but stays empty, since nothing has been saved yet.
        QCOMPARE(QFileInfo(expected).size(), 0);

        const LKGenernalPreferences* g = prefs->general;
        QCOMPARE(g->hasSimilar, true);
        // Read through the property system, the float similarity gives the whole number 55.
        QCOMPARE(g->property("SimilarityValue").toInt(), 55);
        QCOMPARE(g->property("FeaturesValue").toInt(), 50);
        QCOMPARE(g->selectedSimilar, false);
        QCOMPARE(g->scanPriority, LKGenernalPreferences::scanResult);
        QCOMPARE(g->selectionHint, LKSelectionPreferences::autoSelect);
        QCOMPARE(g->algorithmHint, LKSelectionPreferences::rbSmart);
        QVERIFY(g->isAddFeatures && g->isImageType && g->isImageSize);
        QCOMPARE(g->imageMinSize, 4);

        const LKIgnoreListPreferences* c = prefs->ignoreList;
        // The default thread count is the machine's ideal count but at least 2, e.g. 2 on a
        // machine with one core.
        QCOMPARE(c->ThreadCount, std::max(2, QThread::idealThreadCount()));
        QCOMPARE(c->RemovealMethod, LKIgnoreListPreferences::moveToTrash);
        QCOMPARE(c->MaxFileSize, 100000ull);
        QCOMPARE(c->MinFileSize, 0ull);
        QVERIFY(c->TrashFolder.isEmpty() && c->OpenFolder.isEmpty() && c->SaveFolder.isEmpty());
        QVERIFY(c->IgnorePathFile.isEmpty() && c->IgnoreFileType.isEmpty());
        QVERIFY(c->OnlyFileType.isEmpty());
        QCOMPARE(c->HideSystemFile, true);
        QCOMPARE(c->ScanFileType, 0);
        QCOMPARE(c->deleteException, 0);
        QCOMPARE(c->IgnoreBundle, false);

        const LKSelectionPreferences* s = prefs->selection;
        QCOMPARE(s->scanMethod, LKSelectionPreferences::scanContent);
        QCOMPARE(s->selectDuplicate, LKSelectionPreferences::autoSelect);
        QVERIFY(s->mapPriority.isEmpty());
        QCOMPARE(s->scanDupDirectory, false);
        QCOMPARE(s->similarSelectHint, 2);
    }

    void roundTrip()
    {
        TempTree tree;
        const QString path = tree.path("prefs.cfg");
        {
            LKPreferences out(path);
            LKGenernalPreferences* g = out.general;
            g->hasSimilar = false;
            g->setProperty("SimilarityValue", 85);
            g->setProperty("FeaturesValue", 33);
            g->selectedSimilar = true;
            g->scanPriority = LKGenernalPreferences::scanCustom;
            g->selectionHint = LKSelectionPreferences::selectLowQuality;
            g->algorithmHint = LKSelectionPreferences::rbPhash;
            g->isAddFeatures = g->isImageType = g->isImageSize = false;
            g->imageMinSize = 9;
            LKIgnoreListPreferences* c = out.ignoreList;
            c->ThreadCount = 7;
            c->RemovealMethod = LKIgnoreListPreferences::moveToFolder;
            c->MaxFileSize = 99999;
            c->MinFileSize = 12;
            // A comma inside one value must come back as one string and not be split into a list.
            c->TrashFolder = "/bin, with comma";
            // A list item holding a comma and colons must come back as a single item.
            c->IgnorePathFile = {"/a", "OneDrive:ID1:/x, y"};
            c->IgnoreFileType = {"tmp"};
            c->OnlyFileType = {"jpg", "png"};
            c->HideSystemFile = false;
            c->ScanFileType = 1;
            c->OpenFolder = "/open";
            c->SaveFolder = "/save/p.tesproj";
            c->deleteException = 1;
            c->IgnoreBundle = true; // never stored
            LKSelectionPreferences* s = out.selection;
            s->scanMethod = LKSelectionPreferences::scanAllContent;
            s->selectDuplicate = LKSelectionPreferences::selectPriority;
            // A folder with a non-ASCII letter and a space, and a negative priority.
            s->mapPriority = {{"/d/Photos", 7}, {"/d/Ä b", -2}};
            s->scanDupDirectory = true;
            s->similarSelectHint = 5; // never stored
            QVERIFY(out.save());
        }

        const QByteArray text = readAll(path);
        for (const char* line : {"[Common]", "[Duplicate_files]", "[Similar_images]", "[map]",
                                 "objectName=", "7=/d/Photos"})
            QVERIFY2(text.contains(line), line);
        QVERIFY(!text.contains("IgnoreBundle"));
        QVERIFY(!text.contains("similarSelectHint"));
        // The map is stored only as the [map] group, never under its own name.
        QVERIFY(!text.contains("mapPriority"));

        LKPreferences in(path);
        const LKGenernalPreferences* g = in.general;
        QCOMPARE(g->hasSimilar, false);
        QCOMPARE(g->SimilarityValue, 85.0f);
        QCOMPARE(g->FeaturesValue, 33.0f);
        QCOMPARE(g->selectedSimilar, true);
        QCOMPARE(g->scanPriority, LKGenernalPreferences::scanCustom);
        QCOMPARE(g->selectionHint, LKSelectionPreferences::selectLowQuality);
        QCOMPARE(g->algorithmHint, LKSelectionPreferences::rbPhash);
        QVERIFY(!g->isAddFeatures && !g->isImageType && !g->isImageSize);
        QCOMPARE(g->imageMinSize, 9);
        const LKIgnoreListPreferences* c = in.ignoreList;
        QCOMPARE(c->ThreadCount, 7);
        QCOMPARE(c->RemovealMethod, LKIgnoreListPreferences::moveToFolder);
        QCOMPARE(c->MaxFileSize, 99999ull);
        QCOMPARE(c->MinFileSize, 12ull);
        QCOMPARE(c->TrashFolder, "/bin, with comma");
        QCOMPARE(c->IgnorePathFile, QStringList({"/a", "OneDrive:ID1:/x, y"}));
        QCOMPARE(c->IgnoreFileType, QStringList{"tmp"});
        QCOMPARE(c->OnlyFileType, QStringList({"jpg", "png"}));
        QCOMPARE(c->HideSystemFile, false);
        QCOMPARE(c->ScanFileType, 1);
        QCOMPARE(c->OpenFolder, "/open");
        QCOMPARE(c->SaveFolder, "/save/p.tesproj");
        QCOMPARE(c->deleteException, 1);
        QCOMPARE(c->IgnoreBundle, false);
        const LKSelectionPreferences* s = in.selection;
        QCOMPARE(s->scanMethod, LKSelectionPreferences::scanAllContent);
        QCOMPARE(s->selectDuplicate, LKSelectionPreferences::selectPriority);
        QCOMPARE(s->mapPriority, LKPriorityMap({{"/d/Photos", 7}, {"/d/Ä b", -2}}));
        QCOMPARE(s->scanDupDirectory, true);
        // similarSelectHint and IgnoreBundle were never stored, so they come back at their
        // defaults, 2 and false.
        QCOMPARE(s->similarSelectHint, 2);
    }

    void handWrittenFile()
    {
        TempTree tree;
        const QString path = tree.file("prefs.cfg", "[Similar_images]\n"
                                                    "SimilarityValue=abc\n"
                                                    "imageMinSize=7\n"
                                                    "hasSimilar=false\n"
                                                    "[Common]\n"
                                                    "IgnorePathFile=/x\n"
                                                    "OnlyFileType=jpg, png\n"
                                                    "MaxFileSize=lots\n"
                                                    "ThreadCount=many\n"
                                                    "ScanFileType=1\n"
                                                    "[Duplicate_files]\n"
                                                    "scanDupDirectory=true\n"
                                                    "selectDuplicate=3\n"
                                                    "scanMethod=selectAll\n"
                                                    "[map]\n"
                                                    "7=/d/Photos\n"
                                                    "x=/d/Other\n");
        {
            LKPreferences prefs(path);
            QCOMPARE(prefs.general->similarityPercent(), 55); // not a number: the default
            QCOMPARE(prefs.general->featuresPercent(), 50);   // missing
            QCOMPARE(prefs.general->imageMinSize, 7);
            QCOMPARE(prefs.general->hasSimilar, false);
            QCOMPARE(prefs.ignoreList->IgnorePathFile, QStringList{"/x"});
            // "jpg, png" is read as a list of two items.
            QCOMPARE(prefs.ignoreList->OnlyFileType, QStringList({"jpg", "png"}));
            QCOMPARE(prefs.ignoreList->MaxFileSize, 100000ull); // does not convert: kept
            // Not a number gives 0, which no thread count can be: the default stays.
            QCOMPARE(prefs.ignoreList->ThreadCount, std::max(2, QThread::idealThreadCount()));
            QCOMPARE(prefs.ignoreList->ScanFileType, 1);
            QCOMPARE(prefs.selection->scanDupDirectory, true);
            // A plain number names the enumerator; an unknown name keeps the default.
            QCOMPARE(prefs.selection->selectDuplicate, LKSelectionPreferences::selectPriority);
            QCOMPARE(prefs.selection->scanMethod, LKSelectionPreferences::scanContent);
            QCOMPARE(prefs.selection->mapPriority,
                     LKPriorityMap({{"/d/Photos", 7}, {"/d/Other", 0}}));

            // Saving with an empty map drops the [map] group from the file entirely.
            prefs.selection->mapPriority.clear();
            QVERIFY(prefs.save());
        }
        QVERIFY(!readAll(path).contains("[map]"));
    }

    void brokenFileKeepsDefaults()
    {
        TempTree tree;
        static const char broken[] = "\x00\xff\xfe[[[=\n=\n";
        const QString path =
            tree.file("prefs.cfg", QByteArray::fromRawData(broken, sizeof broken - 1));
        LKPreferences prefs(path);
        QCOMPARE(prefs.general->similarityPercent(), 55);
        QCOMPARE(prefs.ignoreList->MaxFileSize, 100000ull);
        // Nothing in the file can be read, so each group keeps its defaults.
        QCOMPARE(prefs.selection->selectDuplicate, LKSelectionPreferences::autoSelect);
    }

    void outOfRangeValues_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<qlonglong>("loaded");
        QTest::addColumn<bool>("logged");

        // A thread count that cannot be used falls back to this default rather than to a limit.
        const qlonglong threads = std::max(2, QThread::idealThreadCount());
        const auto row = [](const char* tag, const char* group, const char* key, const char* stored,
                            qlonglong loaded, bool logged) {
            QTest::newRow(tag) << group << key << stored << loaded << logged;
        };
        // Too big for an int, and 0 threads cannot run anything, so both rows fall back to the
        // default.
        row("thread count beyond int", "Common", "ThreadCount", "99999999999", threads, true);
        row("no threads", "Common", "ThreadCount", "0", threads, true);
        row("thread count kept", "Common", "ThreadCount", "12", 12, false);
        row("removal method 5", "Common", "RemovealMethod", "5", 0, true);
        row("removal method -1", "Common", "RemovealMethod", "-1", 0, true);
        // An enumerator name is accepted as well as its number: moveToFolder loads as 2.
        row("removal by name", "Common", "RemovealMethod", "moveToFolder", 2, false);
        row("largest size beyond 64 bits", "Common", "MaxFileSize", "18446744073709551616", 100000,
            true);
        // Sizes are held to a range: a negative largest size becomes 1, and a smallest size of
        // 99999999999 becomes 10000000; a largest size beyond 64 bits falls back to the default
        // 100000.
        row("largest size negative", "Common", "MaxFileSize", "-5", 1, true);
        row("smallest size too large", "Common", "MinFileSize", "99999999999", 10000000, true);
        row("scan file type 7", "Common", "ScanFileType", "7", 0, true);
        row("deletion marker 5", "Common", "deleteException", "5", 0, true);
        row("scan method 9", "Duplicate_files", "scanMethod", "9", 0, true);
        // 42 names no rule and falls back to 2, while 8 is a valid value and is kept.
        row("duplicate rule 42", "Duplicate_files", "selectDuplicate", "42", 2, true);
        row("no pre-selection kept", "Duplicate_files", "selectDuplicate", "8", 8, false);
        // The similarity is held to 0 to 100: 1e308 becomes 100 and -3 becomes 0.
        row("similarity 1e308", "Similar_images", "SimilarityValue", "1e308", 100, true);
        row("similarity negative", "Similar_images", "SimilarityValue", "-3", 0, true);
        row("similarity kept", "Similar_images", "SimilarityValue", "70", 70, false);
        row("features 250", "Similar_images", "FeaturesValue", "250", 100, true);
        // Tolerances 0 and 11 both fall back to the default 4 rather than being held to a limit.
        row("size tolerance 0", "Similar_images", "imageMinSize", "0", 4, true);
        row("size tolerance 11", "Similar_images", "imageMinSize", "11", 4, true);
        row("algorithm 3", "Similar_images", "algorithmHint", "3", 0, true);
        row("similar rule -7", "Similar_images", "selectionHint", "-7", 2, true);
        row("scan preset 99", "Similar_images", "scanPriority", "99", 1, true);
        // Text is no threshold: read as 0 it would make any two pictures similar.
        row("similarity text", "Similar_images", "SimilarityValue", "abc", 55, true);
        // An empty features value falls back to 50, and smallest size "ten" to 0, each with a log
        // line.
        row("features empty", "Similar_images", "FeaturesValue", "", 50, true);
        row("smallest size text", "Common", "MinFileSize", "ten", 0, true);
    }

    // A value the program cannot use is limited (a measure) or left at its default (a choice, or
    // text that is no number) when the file is loaded, with a log line; values in range load as
    // they are.
    void outOfRangeValues()
    {
        QFETCH(QString, group);
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(qlonglong, loaded);
        QFETCH(bool, logged);
        TempTree tree;
        const QString path = tree.file(
            "prefs.cfg", QStringLiteral("[%1]\n%2=%3\n").arg(group, key, stored).toUtf8());
        LogCapture log;
        LKPreferences prefs(path);
        // Common values live in ignoreList, Duplicate_files values in selection, and all others in
        // general.
        const QObject* object = group == "Common" ? static_cast<QObject*>(prefs.ignoreList)
                                : group == "Duplicate_files"
                                    ? static_cast<QObject*>(prefs.selection)
                                    : static_cast<QObject*>(prefs.general);
        // The value is read back through the property with the key's name, so every key listed in
        // the rows must also be a property of that name.
        QCOMPARE(object->property(key.toLatin1().constData()).toLongLong(), loaded);
        // The log line names group, key and raw text, e.g. "key=Common/ThreadCount, value=0", and
        // appears only when the value was changed on loading.
        QCOMPARE(log.contains(QStringLiteral("key=%1/%2, value=%3").arg(group, key, stored)),
                 logged);
    }

    // A choice saved out of range by the program itself (as a typed value) is caught too.
    void outOfRangeSavedChoice()
    {
        TempTree tree;
        const QString path = tree.path("prefs.cfg");
        {
            LKPreferences out(path);
            // Enum values with no enumerator, which the save writes as they are.
            out.ignoreList->RemovealMethod = LKIgnoreListPreferences::LKRemovalMethod(5);
            out.general->algorithmHint = LKSelectionPreferences::LKAlgorithmsHint(7);
            QVERIFY(out.save());
        }
        LKPreferences in(path);
        // Loading resets both values to their defaults, moveToTrash and rbSmart.
        QCOMPARE(in.ignoreList->RemovealMethod, LKIgnoreListPreferences::moveToTrash);
        QCOMPARE(in.general->algorithmHint, LKSelectionPreferences::rbSmart);
    }

    void damagedFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("line");

        static const char binary[] = "\x00\xff\xfe[[[=\n=\n";
        // An empty text means no log line is checked; binary content and damage in an unread group
        // expect none.
        QTest::newRow("binary") << QByteArray(binary, sizeof binary - 1) << QString();
        QTest::newRow("unclosed section")
            << QByteArray("[Common\nThreadCount=3\n") << "The preferences file is damaged";
        QTest::newRow("damage where nothing is read")
            << QByteArray("[Other]\nnonsense\n[Common]\nThreadCount=3\n") << QString();
        QTest::newRow("line without a value") << QByteArray("[Common]\nThreadCount=3\nnonsense\n")
                                              << "The preferences file is damaged";
    }

    // A pipe in the file's place would hold start-up for ever: defaults are used, said so in
    // the log, and nothing is written into it.
    void pipeIsNoPreferencesFile()
    {
        TempTree tree;
        // Opening a named pipe for reading waits for a writer, so the holder must see that this is
        // no ordinary file before it reads.
        const QString pipe = tree.fifo("preferences.cfg");
        LogCapture log;
        LKPreferences prefs(pipe);
        QCOMPARE(prefs.general->similarityPercent(), 55);
        QVERIFY(log.contains("Cannot read the preferences file; defaults are used. file=" + pipe));
        // Saving into the pipe fails, and the path is still a pipe afterwards.
        QVERIFY(!prefs.save());
        QVERIFY(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile());
    }

    // The same on the road start-up takes, where the path is found, not given: a child process
    // starts on a data folder holding the pipe and must come up within the deadline.
    void pipeInTheDataFolderHoldsNoStartUp()
    {
        TempTree tree;
        // The data folder the child derives from XDG_CONFIG_HOME, with a pipe in the file's place.
        const QString pipe = tree.fifo("config/Wexlor/Tessaro/preferences.cfg");
        // -2: still held when the deadline passed.
        QCOMPARE(runChildWith("start", tree.path("config")), 0);
        QVERIFY(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile());
    }

    // Two copies of the program run at once and each saves at exit: a copy writes only what it
    // changed, so neither undoes the other's change.
    void twoCopiesKeepEachOthersChanges()
    {
        TempTree tree;
        tree.folder("config/Wexlor/Tessaro");
        const QString path = tree.path("config/Wexlor/Tessaro/preferences.cfg");
        {
            LKPreferences first(path);
            first.general->setProperty("SimilarityValue", 70);
            QVERIFY(first.save());
            // The child saves its removal method and trash folder while first is still open and
            // still holds the old values.
            QCOMPARE(runChildWith("move", tree.path("config")), 0);
            first.ignoreList->ThreadCount = 3;
        } // saved at exit, as every copy does
        const LKPreferences after(path);
        QCOMPARE(after.ignoreList->RemovealMethod, LKIgnoreListPreferences::moveToFolder);
        QCOMPARE(after.ignoreList->TrashFolder, QStringLiteral("/second/copy"));
        QCOMPARE(after.general->similarityPercent(), 70);
        // All three changes survive: first's save at exit wrote only the thread count it changed
        // and did not put its old removal method back over the child's.
        QCOMPARE(after.ignoreList->ThreadCount, 3);
    }

    // A damaged file is named in the log, keeps defaults for what cannot be read, and the
    // first save over it reports how the write went.
    void damagedFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, line);
        TempTree tree;
        const QString path = tree.file("prefs.cfg", content);
        LogCapture log;
        LKPreferences prefs(path);
        if (!line.isEmpty())
            QVERIFY(log.contains(line + "; what cannot be read keeps its default. file=" + path));
        QCOMPARE(prefs.general->similarityPercent(), 55);
        prefs.ignoreList->deleteException = 1;
        // A save over a damaged file must succeed and leave a file that QSettings reads without
        // error.
        QVERIFY(prefs.save());
        QVERIFY(!log.contains("Failed to save preferences"));
        QSettings saved(path, QSettings::IniFormat);
        QCOMPARE(saved.value("Common/deleteException").toInt(), 1);
        QCOMPARE(saved.status(), QSettings::NoError);
    }

    // A preferences file that cannot be read is named in the log; the defaults are used.
    void unreadableFileLogged()
    {
        TempTree tree;
        // A folder stands in the file's place, so it cannot be read as a file.
        const QString folder = tree.folder("prefs.cfg");
        LogCapture log;
        LKPreferences prefs(folder);
        QVERIFY(log.contains("[LKPreferences]: Cannot read the preferences file; defaults are "
                             "used. file=" +
                             folder));
        QCOMPARE(prefs.ignoreList->MaxFileSize, 100000ull);
    }

    void saveFailureIsReported()
    {
        TempTree tree;
        const QString folder = tree.folder("not-a-file.cfg");
        LogCapture log;
        {
            LKPreferences prefs(folder);
            prefs.ignoreList->deleteException = 1;
            // Saving to a folder path fails, and the failure is logged together with the path.
            QVERIFY(!prefs.save());
        }
        QVERIFY(log.contains("Failed to save preferences"));
        QVERIFY(log.contains(folder));
    }

    void copies()
    {
        LKIgnoreListPreferences live;
        live.OpenFolder = "/live/open";
        live.SaveFolder = "/live/save";
        live.deleteException = 1;
        LKIgnoreListPreferences page;
        page.MaxFileSize = 10;
        page.TrashFolder = "/trash";
        page.IgnorePathFile = {"/i"};
        page.OpenFolder = "/page/open";
        page.SaveFolder = "/page/save";
        page.deleteException = 0;
        // copyFrom returns its own object and copies the settings, but not the open folder, save
        // folder or deletion marker, which keep live's values.
        QCOMPARE(live.copyFrom(&page), &live);
        QCOMPARE(live.MaxFileSize, 10ull);
        QCOMPARE(live.TrashFolder, "/trash");
        QCOMPARE(live.IgnorePathFile, QStringList{"/i"});
        QCOMPARE(live.OpenFolder, "/live/open");
        QCOMPARE(live.SaveFolder, "/live/save");
        QCOMPARE(live.deleteException, 1);

        live.addIgnorePaths({"/i", "/j"});
        // Paths are appended without removing duplicates, so "/i" appears twice.
        QCOMPARE(live.IgnorePathFile, QStringList({"/i", "/i", "/j"}));
        live.MaxFileSize = 1;
        live.HideSystemFile = false;
        live.reset();
        QCOMPARE(live.MaxFileSize, 100000ull);
        QCOMPARE(live.HideSystemFile, true);
        // reset restores the single values to their defaults but leaves the lists as they are.
        QCOMPARE(live.IgnorePathFile.size(), 3); // lists survive a reset

        LKSelectionPreferences selection;
        selection.mapPriority = {{"/a", 3}, {"/b", 0}};
        selection.similarSelectHint = 4;
        LKSelectionPreferences copy;
        copy.copyFrom(&selection);
        QCOMPARE(copy.mapPriority, selection.mapPriority);
        QCOMPARE(copy.similarSelectHint, 4);

        LKGenernalPreferences general;
        general.SimilarityValue = 70;
        general.selectionHint = LKSelectionPreferences::selectHighResolution;
        LKGenernalPreferences cloned(general);
        // A copy made with the copy constructor has no parent.
        QVERIFY(!cloned.parent());
        QCOMPARE(cloned.SimilarityValue, 70.0f);
        QCOMPARE(cloned.selectionHint, LKSelectionPreferences::selectHighResolution);
        LKPreferences holder(TempTree().path("p.cfg"));
        holder.setGeneral(&cloned);
        QCOMPARE(holder.general->SimilarityValue, 70.0f);
        // Passing the holder's own general object changes nothing.
        holder.setGeneral(holder.general); // no-op on itself
        QCOMPARE(holder.general->SimilarityValue, 70.0f);
    }

    void priorityHelpers_data()
    {
        QTest::addColumn<LKPriorityMap>("map");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("priorityOf");
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("hasPriority");
        QTest::addColumn<int>("next");

        // priorityOf matches the folder text exactly or gives 0, hasPriority asks whether any
        // folder has the number, and nextPriority is the largest number plus one, or 1 for an
        // empty map: {3, 1} gives 4, {-4} gives -3 and {0} gives 1.
        QTest::newRow("empty") << LKPriorityMap{} << "/a" << 0 << 0 << false << 1;
        QTest::newRow("known folder")
            << LKPriorityMap{{"/a", 3}, {"/b", 1}} << "/a" << 3 << 1 << true << 4;
        QTest::newRow("exact text only")
            << LKPriorityMap{{"/a", 3}} << "/a/" << 0 << 2 << false << 4;
        QTest::newRow("zero is a number")
            << LKPriorityMap{{"/z", 0}} << "/z" << 0 << 0 << true << 1;
        QTest::newRow("negatives") << LKPriorityMap{{"/n", -4}} << "/n" << -4 << -4 << true << -3;
    }

    void priorityHelpers()
    {
        QFETCH(LKPriorityMap, map);
        LKSelectionPreferences prefs;
        prefs.mapPriority = map;
        QFETCH(QString, folder);
        QFETCH(int, number);
        QTEST(prefs.priorityOf(folder), "priorityOf");
        QTEST(prefs.hasPriority(number), "hasPriority");
        QTEST(prefs.nextPriority(), "next");
    }

    void configurationObjects_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("type"); // QJsonValue::Type
        QTest::addColumn<QVariant>("value");

        const auto row = [](const char* object, const char* key, QJsonValue::Type type,
                            const QVariant& value) {
            QTest::addRow("%s %s", object, key) << object << key << int(type) << value;
        };
        using J = QJsonValue;
        // Numbers are exported as JSON doubles even when they are whole, and some names differ
        // from the file: IgnoreSystemHidden is HideSystemFile and duplicateSelectHint is
        // selectDuplicate.
        row("common", "MaxFileSize", J::Double, 100000.0);
        row("common", "MinFileSize", J::Double, 0.0);
        row("common", "IgnoreSystemHidden", J::Bool, true);
        row("common", "IgnoreBundle", J::Bool, false);
        row("common", "ScanFileType", J::Double, 0);
        row("common", "ThreadCount", J::Double, std::max(2, QThread::idealThreadCount()));
        row("common", "TrashFolder", J::String, "");
        row("common", "OpenFolder", J::String, "");
        row("common", "SaveFolder", J::String, "");
        row("common", "IgnorePathFile", J::Array, QStringList{"/b", "/a"});
        row("common", "IgnoreFileType", J::Array, QStringList{});
        row("common", "OnlyFileType", J::Array, QStringList{});
        row("duplication", "scanMethod", J::Double, 0);
        row("duplication", "duplicateSelectHint", J::Double, 2);
        row("duplication", "similarSelectHint", J::Double, 2);
        row("duplication", "scanDupDirectory", J::Bool, false);
        // The JSON map goes from folder to number, the reverse of the number=folder lines in the
        // file.
        row("duplication", "mapPriority", J::Object, QVariantMap{{"/d/A", 1}, {"/d/A/B", 5}});
        row("similar", "hasSimilar", J::Bool, true);
        row("similar", "SimilarityValue", J::Double, 55.0);
        row("similar", "FeaturesValue", J::Double, 50.0);
        row("similar", "selectedSimilar", J::Bool, false);
        row("similar", "scanPriority", J::Double, 1);
        row("similar", "selectionHint", J::Double, 2);
        row("similar", "algorithmHint", J::Double, 0);
        row("similar", "isAddFeatures", J::Bool, true);
        row("similar", "isImageType", J::Bool, true);
        row("similar", "isImageSize", J::Bool, true);
        row("similar", "imageMinSize", J::Double, 4);
    }

    void configurationObjects()
    {
        QFETCH(QString, object);
        QFETCH(QString, key);
        QFETCH(int, type);
        QFETCH(QVariant, value);

        LKIgnoreListPreferences common;
        common.IgnorePathFile = {"/b", "/a"};
        LKSelectionPreferences duplication;
        duplication.mapPriority = {{"/d/A", 1}, {"/d/A/B", 5}};
        LKGenernalPreferences similar;
        const QJsonObject json = object == "common"        ? common.toJson()
                                 : object == "duplication" ? duplication.toJson()
                                                           : similar.toJson();
        QVERIFY(json.contains(key));
        QCOMPARE(int(json.value(key).type()), type);
        // A JSON array comes back as a list of variants, so it is compared as a string list.
        if (value.typeId() == QMetaType::QStringList)
            QCOMPARE(json.value(key).toVariant().toStringList(), value.toStringList());
        else
            QCOMPARE(json.value(key).toVariant(), value);
        // Whole numbers must also read back as ints, e.g. 2.0 gives 2.
        if (type == QJsonValue::Double && value.typeId() == QMetaType::Int)
            QVERIFY(json.value(key).isDouble() && json.value(key).toInt(-1) == value.toInt());
    }

    void configurationObjectKeySets()
    {
        // 12, 5 and 11 are the row counts for each object above, so every exported key is checked
        // and none is left unchecked.
        QCOMPARE(LKIgnoreListPreferences().toJson().size(), 12);
        QCOMPARE(LKSelectionPreferences().toJson().size(), 5);
        QCOMPARE(LKGenernalPreferences().toJson().size(), 11);
    }

    // Runs last: nothing may use the holder once it is gone.
    void destroyedHolderIsNotRecreated()
    {
        LKPreferences* prefs = LKPreferences::instance();
        prefs->ignoreList->deleteException = 1;
        const QString path = prefs->path;
        // Destroying the holder saves it, as the value read back from the file shows, and
        // instance() afterwards returns null instead of making a new holder.
        LKPreferences::destroyInstance();
        QVERIFY(!LKPreferences::instance());
        QSettings saved(path, QSettings::IniFormat);
        QCOMPARE(saved.value("Common/deleteException").toInt(), 1);
    }
};

TESSARO_TEST_MAIN_WITH_CHILD(TestPreferences, runChild)
#include "tst_LKPreferences.moc"
