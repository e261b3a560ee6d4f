#include "CopyLocks.h"
#include "DeletionCheck.h"
#include "DeletionRun.h"
#include "FileLock.h"
#include "FolderPair.h"
#include "KeeperPlaces.h"
#include "LateRelease.h"
#include "LogCapture.h"
#include "LongPath.h"
#include "MountGuard.h"
#include "NoPermissionOverride.h"
#include "OtherUser.h"
#include "QuirkyDisk.h"
#include "RemovalRights.h"
#include "StallingDisk.h"
#include "SystemErrorText.h"
#include "TFileData.h"
#include "TFileDeleter.h"
#include "TImageDeleteWorker.h"
#include "TOpenSaveThread.h"
#include "TempTree.h"
#include "TestImages.h"
#include "TestMain.h"
#include "TrashContents.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QThread>

#include <atomic>
#include <cstring>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using Tables = QHash<QString, QStringList>;

namespace {

using Outcome = DeletionRun;

// A "method" column with a row for each removal method.
void addMethodRows()
{
    QTest::addColumn<int>("method");
    QTest::newRow("trash") << int(TFileDeleter::RecycleBin);
    QTest::newRow("permanent") << int(TFileDeleter::Permanent);
    QTest::newRow("move") << int(TFileDeleter::MoveToFolder);
}

Outcome runInThread(TImageDeleteWorker* worker, int cancelAt = 0)
{
    return DeletionRun::run(worker, cancelAt);
}

QStringList existing(const QStringList& paths)
{
    QStringList result;
    for (const QString& path : paths) {
        if (QFileInfo::exists(path))
            result.append(path);
    }
    return result;
}

} // namespace

class TestImageDeleteWorker : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestEnvironment::ensureLogger(); }
    void init() { TFileData::instance()->clear(); }

    void bulkDeletion_data()
    {
        QTest::addColumn<int>("method");
        QTest::newRow("permanent") << 1;
        QTest::newRow("move to folder") << 2;
    }

    // Similar entries, groups that shrink below two, failures that stay selected, folder groups,
    // and a selection whose group is gone, all in one pass.
    void bulkDeletion()
    {
        QFETCH(int, method);
        TempTree tree;
        const auto f = [&tree](const char* name) { return tree.file(QLatin1String(name), name); };
        const cv::Mat photo = TestImages::photo(320, 240, 11);
        const QString x = tree.file("x.jpg", TestImages::encode(photo, ".jpg", 90));
        const QString y = tree.file("y.jpg", TestImages::encode(photo, ".jpg", 60));
        const QString z = tree.file("z.jpg", TestImages::encode(photo, ".jpg", 40));
        const QString a = f("a.txt"), b = tree.file("b.txt", "a.txt");
        const QString c = f("c.txt"), d = tree.file("d.txt", "c.txt");
        const QString pipe = tree.fifo(QStringLiteral("pipe"));
        const QString e = f("e.txt"), pipe2 = tree.fifo(QStringLiteral("pipe2"));
        const QString d1 = tree.folder(QStringLiteral("d1")),
                      d2 = tree.folder(QStringLiteral("d2"));
        const QString d3 = tree.folder(QStringLiteral("d3"));
        for (const char* inside : {"d1/inside", "d2/inside", "d3/inside"})
            tree.file(QLatin1String(inside), "i");
        const QString lone = f("lone.txt");
        const QString target = tree.path(QStringLiteral("moved"));

        TImageDeleteWorker worker;
        worker.deleteMode = method;
        worker.targetFolder = target;
        worker.files = {
            {"similar", {x, y + "_simlar_87", z + "_simlar_80"}},
            {"pair", {a, b}},
            {"failing", {c, d, pipe}},
            {"failing pair", {e, pipe2}},
        };
        worker.dirs = {{"folders", {d1, d2, d3}}};
        TFileData::instance()->setGroup("similar", worker.files.value("similar"),
                                        {y + "_simlar_87", z + "_simlar_80"});
        for (const char* key : {"pair", "failing", "failing pair"})
            TFileData::instance()->setGroup(key, worker.files.value(key));
        worker.selected = {
            {"similar", {y}},          {"pair", {b}},     {"failing", {d, pipe}},
            {"failing pair", {pipe2}}, {"folders", {d2}}, {"no group", {lone}},
        };
        QSignalSpy progress(&worker, &TImageDeleteWorker::progressChanged);
        QSignalSpy skipped(&worker, &TImageDeleteWorker::deletionSkipped);
        QSignalSpy failed(&worker, &TImageDeleteWorker::deletionFailed);

        const Outcome out = runInThread(&worker);
        QVERIFY(out.done);
        // Every selected member of a group that stays is reported, with why, for the user.
        QStringList reported;
        for (const QList<QVariant>& call : std::as_const(skipped))
            reported << call.at(0).toString();
        for (const QList<QVariant>& call : std::as_const(failed)) {
            reported << call.at(0).toString();
            QVERIFY(call.at(1).toInt() != 0);
        }
        reported.sort();
        QCOMPARE(reported, (QStringList{pipe, pipe2}));
        const Tables expectedFiles = {
            {"similar", {x, z + "_simlar_80"}},
            {"failing", {c, pipe}},
            {"failing pair", {e, pipe2}},
        };
        QCOMPARE(out.files, expectedFiles);
        QCOMPARE(out.dirs, (Tables{{"folders", {d1, d3}}}));
        const Tables expectedSelected = {
            {"failing", {pipe}}, {"failing pair", {pipe2}}, {"no group", {lone}}};
        QCOMPARE(out.selected, expectedSelected);

        QCOMPARE(existing({y, b, d, d2}), QStringList());
        QCOMPARE(existing({x, z, a, c, pipe, e, pipe2, d1, d3, lone}),
                 QStringList({x, z, a, c, pipe, e, pipe2, d1, d3, lone}));
        if (method == 2) {
            QCOMPARE(existing({target + "/y.jpg", target + "/b.txt", target + "/d.txt",
                               target + "/d2/inside"})
                         .size(),
                     4);
        }
        QCOMPARE(progress.size(), 6); // one step per selected member that has a group
        for (int i = 0; i < progress.size(); ++i)
            QCOMPARE(progress.at(i).at(0).toInt(), i + 1);
    }

    // A copy that passed every check but could not be removed is reported with the remover's
    // code, so that the user is told which file stayed and why.
    void removalFailureIsReported()
    {
        TempTree tree;
        const QString a = tree.file("a.txt", "same"), b = tree.file("b.txt", "same");
        TImageDeleteWorker worker;
        worker.deleteMode = 2;
        worker.targetFolder = tree.file("not a folder", "x");
        worker.files = {{"pair", {a, b}}};
        worker.selected = {{"pair", {b}}};
        TFileData::instance()->setGroup("pair", {a, b});
        QSignalSpy failed(&worker, &TImageDeleteWorker::deletionFailed);
        QVERIFY(runInThread(&worker).done);
        QVERIFY(QFile::exists(b));
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().at(0).toString(), b);
        QVERIFY(failed.first().at(1).toInt() != 0);
    }

    // Only a selected copy that still matches a copy that stays is removed. Names are relative
    // to the tree; "~" marks a member the store records as a similar-image entry.
    void onlyMatchingCopiesGo_data()
    {
        QTest::addColumn<QStringList>("members");
        QTest::addColumn<QStringList>("selection");
        QTest::addColumn<QStringList>("gone"); // files removed from disk
        QTest::addColumn<QStringList>("selectionAfter");
        // What became of a member after the scan: "name/" a folder holding thesis.txt, "name+"
        // a file rewritten with other bytes.
        QTest::addColumn<QString>("changed");

        const auto row = [](const char* name, const char* members, const char* selection,
                            const char* gone, const char* after, const char* changed = "") {
            const auto split = [](const char* text) {
                return QString::fromLatin1(text).split(' ', Qt::SkipEmptyParts);
            };
            QTest::newRow(name) << split(members) << split(selection) << split(gone) << split(after)
                                << QString::fromLatin1(changed);
        };
        row("identical copy goes", "a1 a2", "a2", "a2", "");
        row("copy that stays was edited", "edited a2", "a2", "", "a2");
        row("copy that stays is gone", "vanished a2", "a2", "", "a2");
        row("one file under two names", "a1 hard", "hard", "", "hard");
        row("link to the copy that stays", "a1 soft", "soft", "", "soft");
        // The user chose every copy of the group (and was asked about it).
        row("every copy chosen in the group", "a1 a2", "a1 a2", "a1 a2", "");
        row("another copy still matches", "edited a1 a2", "a2", "a2", "");
        row("file named like an entry", "t/a/r_simlar_1 t/b/r_simlar_1", "t/b/r_simlar_1",
            "t/b/r_simlar_1", "");
        row("a name guess deletes nothing", "t/a/r_simlar_1 t/b/r_simlar_1", "t/b/r", "", "t/b/r");
        row("entry selected by its text", "a1 y_simlar_87~ z_simlar_80~", "y_simlar_87", "y", "");
        row("entry selected by its file", "a1 y_simlar_87~ z_simlar_80~", "y", "y", "");
        row("vanished entry is not done", "a1 vanished_simlar_50~ z_simlar_80~", "vanished", "",
            "vanished");
        // What stays must be like the picture that goes, whatever the group says.
        row("entry no longer similar", "a1 y_simlar_87~ other_simlar_80~", "other", "", "other");
        row("file among unlike pictures", "a1 y_simlar_87~ z_simlar_80~", "a1", "", "a1");
        row("every picture chosen in the group", "y_simlar_87~ other_simlar_80~", "y other",
            "y other", "");
        // Two copies of a picture and a smaller re-encode of it: a similar picture is no copy.
        row("one copy chosen, re-encode stays", "p1 p2 z_simlar_80~", "p1", "p1", "");
        row("every copy chosen, re-encode stays", "p1 p2 z_simlar_80~", "p1 p2", "p1 p2", "");
        row("every copy chosen, unlike picture stays", "p1 p2 other_simlar_80~", "p1 p2", "",
            "p1 p2");
        // Chosen, and agreed to lose, as they were found: not what they became since.
        row("every copy chosen, one now a folder", "a1 a2", "a1 a2", "a1", "a2", "a2/");
        row("every copy chosen, one rewritten", "a1 a2", "a1 a2", "a1", "a2", "a2+");
        row("copy now a folder", "a1 a2", "a2", "", "a2", "a2/");
        row("entry now a folder", "a1 y_simlar_87~ z_simlar_80~", "y", "", "y", "y/");
    }

    void onlyMatchingCopiesGo()
    {
        QFETCH(QStringList, members);
        QFETCH(QStringList, selection);
        QFETCH(QStringList, gone);
        QFETCH(QStringList, selectionAfter);
        QFETCH(QString, changed);
        TempTree tree;
        for (const char* name : {"a1", "a2", "t/a/r_simlar_1", "t/b/r_simlar_1"})
            tree.file(QLatin1String(name), "same bytes");
        // y and z one picture in two qualities, other another picture.
        const cv::Mat photo = TestImages::photo(320, 240, 11);
        tree.file("y", TestImages::encode(photo, ".jpg", 90));
        tree.file("z", TestImages::encode(photo, ".jpg", 50));
        tree.file("other", TestImages::encode(TestImages::photo(320, 240, 12), ".jpg", 90));
        tree.file("p1", TestImages::encode(photo, ".jpg", 95));
        tree.file("p2", TestImages::encode(photo, ".jpg", 95));
        tree.file("edited", "same bytez");
        tree.file("t/b/r", "a file of its own");
        tree.hardlink("hard", tree.path("a1"));
        tree.symlink("soft", tree.path("a1"));
        const QStringList all = {
            "a1",     "a2",    "y",    "z",    "t/a/r_simlar_1", "t/b/r_simlar_1",
            "edited", "t/b/r", "hard", "soft", "other",          "p1",
            "p2"};

        QStringList group;
        QStringList similar;
        for (const QString& member : members) {
            const bool entry = member.endsWith('~');
            group.append(tree.path(entry ? member.chopped(1) : member));
            if (entry)
                similar.append(group.last());
        }
        const auto rooted = [&tree](const QStringList& names) {
            QStringList paths;
            for (const QString& name : names)
                paths.append(tree.path(name));
            return paths;
        };
        TFileData::instance()->setGroup("K", group, similar);
        if (changed.endsWith('/')) {
            QVERIFY(QFile::remove(tree.path(changed.chopped(1))));
            tree.file(changed + "thesis.txt", "years of work");
        } else if (changed.endsWith('+')) {
            tree.file(changed.chopped(1), "new work, written after the scan");
        }
        TImageDeleteWorker worker;
        worker.deleteMode = 1;
        worker.files = {{"K", group}};
        worker.selected = {{"K", rooted(selection)}};
        QSignalSpy skipped(&worker, &TImageDeleteWorker::deletionSkipped);

        const Outcome out = runInThread(&worker);
        QVERIFY(out.done);
        QStringList removed;
        for (const QString& name : all)
            if (!QFileInfo::exists(tree.path(name)) && !QFileInfo(tree.path(name)).isSymLink())
                removed.append(name);
        QCOMPARE(removed, gone);
        if (changed.endsWith('/'))
            QVERIFY(QFile::exists(tree.path(changed + "thesis.txt")));
        QCOMPARE(out.selected.value("K"), rooted(selectionAfter));
        QCOMPARE(out.selected.contains("K"), !selectionAfter.isEmpty());
        QCOMPARE(skipped.size(), selectionAfter.size());
    }

    // A folder goes only while the folder that stays holds all of it, however old the group.
    // Names are relative to the tree: "gone/..." and "kept/..." are files made in the folder
    // that is chosen and in the one that stays.
    void folderGoesOnlyWhenHeld_data()
    {
        QTest::addColumn<QStringList>("gone");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<bool>("removed");
        QTest::newRow("same files") << QStringList{"x", "y"} << QStringList{"x", "y"} << true;
        QTest::newRow("new work since the scan")
            << QStringList{"x", "new"} << QStringList{"x"} << false;
        QTest::newRow("only subfolders, stays empty")
            << QStringList{"sub/work"} << QStringList{} << false;
        QTest::newRow("subfolders held under other names")
            << QStringList{"sub/work"} << QStringList{"other/copy-of-work"} << true;
        QTest::newRow("same name, other bytes") << QStringList{"x"} << QStringList{"x*"} << false;
        QTest::newRow("same name and size, other bytes")
            << QStringList{"x"} << QStringList{"x#"} << false;
        QTest::newRow("empty folder") << QStringList{} << QStringList{"x"} << true;
    }

    void folderGoesOnlyWhenHeld()
    {
        QFETCH(QStringList, gone);
        QFETCH(QStringList, kept);
        QFETCH(bool, removed);
        TempTree tree;
        const QString chosen = tree.folder("chosen"), stays = tree.folder("stays");
        const auto content = [](QString name) {
            return name.endsWith('*')   ? QByteArray("other bytes")
                   : name.endsWith('#') ? QByteArray("y") // as long as "x"
                   : QFileInfo(name).fileName().startsWith("copy-of-")
                       ? QByteArray("work")
                       : QFileInfo(name).fileName().toUtf8();
        };
        for (const QString& name : gone)
            tree.file("chosen/" + name, content(name));
        for (const QString& name : kept)
            tree.file("stays/" + QString(name).remove('*').remove('#'), content(name));
        TFileData::instance()->addDirGroup("D", {{chosen, 0, 0}, {stays, 0, 0}});
        TImageDeleteWorker worker;
        worker.deleteMode = 1;
        worker.dirs = {{"D", {chosen, stays}}};
        worker.selected = {{"D", {chosen}}};
        QSignalSpy skipped(&worker, &TImageDeleteWorker::deletionSkipped);
        const Outcome out = runInThread(&worker);
        QVERIFY(out.done);
        QCOMPARE(!QFileInfo::exists(chosen), removed);
        QVERIFY(QFileInfo::exists(stays));
        QCOMPARE(skipped.size(), removed ? 0 : 1);
        QCOMPARE(out.selected.contains("D"), !removed);
    }

    // Folder group {X, Y}: X (or both) chosen, and X changed before the check, between the
    // check and the removal, or after the scan with both chosen (the changes FolderPair::change
    // names). Only the files the check compared go (to the Trash, for good, or moved), each only
    // while it is still what was compared and where it was; what changed stays, with its
    // folder, and the worker says why.
    void folderGoesAsChecked_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<bool>("everyChosen");
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("betweenCheckAndRemoval");
        QTest::addColumn<QStringList>("gone");
        const QStringList checkedX{"X/a.txt", "X/sub/c.txt"}, wholeY{"Y/a.txt", "Y/sub/c.txt"};
        for (const auto& [method, name] : {std::pair{0, "trash"}, {1, "permanent"}, {2, "move"}}) {
            QTest::addRow("%s, before the check", name)
                << method << false << "X/notes.txt" << false << QStringList{};
            QTest::addRow("%s, link added before the check", name)
                << method << false << "X/notes.lnk>" << false << QStringList{};
            QTest::addRow("%s, empty folder made before the check", name)
                << method << false << "X/new/" << false << checkedX;
            QTest::addRow("%s, between check and removal", name)
                << method << false << "X/sub/notes.txt" << true << checkedX;
            QTest::addRow("%s, checked file rewritten between check and removal", name)
                << method << false << "X/a.txt+" << true << QStringList{"X/sub/c.txt"};
            QTest::addRow("%s, rewritten in place at its size and time in between", name)
                << method << false << "X/a.txt=" << true << QStringList{"X/sub/c.txt"};
            QTest::addRow("%s, replaced at its size and time in between", name)
                << method << false << "X/a.txt~" << true << QStringList{"X/sub/c.txt"};
            QTest::addRow("%s, folder swapped for a link to it in between", name)
                << method << false << "X/sub@" << true << QStringList{"X/a.txt"};
            QTest::addRow("%s, every folder chosen, added after the scan", name)
                << method << true << "X/thesis.txt" << false << wholeY;
            QTest::addRow("%s, every folder chosen, grown after the scan", name)
                << method << true << "X/a.txt+" << false << wholeY;
            QTest::addRow("%s, every folder chosen, link added after the scan", name)
                << method << true << "X/notes.lnk>" << false << wholeY;
            QTest::addRow("%s, every folder chosen, empty folder made after the scan", name)
                << method << true << "X/new/" << false << checkedX + wholeY;
            QTest::addRow("%s, every folder chosen, between check and removal", name)
                << method << true << "X/notes.txt" << true << checkedX + wholeY;
        }
    }

    void folderGoesAsChecked()
    {
        QFETCH(int, method);
        QFETCH(bool, everyChosen);
        QFETCH(QString, written);
        QFETCH(bool, betweenCheckAndRemoval);
        QFETCH(QStringList, gone);
        TempTree tree;
        TrashContents::empty();
        const FolderPair pair(tree);
        TFileData::instance()->addDirGroup("D", {{pair.x, 2, 14}, {pair.y, 2, 14}});

        const QString writtenPath = pair.changed(written);
        pair.change(written, betweenCheckAndRemoval);

        TImageDeleteWorker worker;
        worker.deleteMode = method;
        worker.targetFolder = tree.path("moved");
        worker.dirs = {{"D", {pair.x, pair.y}}};
        worker.selected = {{"D", everyChosen ? QStringList{pair.x, pair.y} : QStringList{pair.x}}};
        QSignalSpy skipped(&worker, &TImageDeleteWorker::deletionSkipped);
        QSignalSpy inPart(&worker, &TImageDeleteWorker::keptInPart);
        const Outcome out = runInThread(&worker);
        QVERIFY(out.done);

        struct stat st;
        QVERIFY(::lstat(QFile::encodeName(writtenPath).constData(), &st) == 0);
        const QString fault =
            pair.faultOnDisk(gone, method, tree.path("moved"),
                             QString(written).remove(QRegularExpression("[+=~]$")));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(QFileInfo::exists(pair.y), !gone.contains("Y/a.txt"));
        // Kept in part once something of it went, else kept whole.
        const bool somethingWent = gone.contains("X/a.txt") || gone.contains("X/sub/c.txt");
        QCOMPARE(inPart.size(), somethingWent ? 1 : 0);
        QCOMPARE(skipped.size(), somethingWent ? 0 : 1);
        const QList<QVariant> said = somethingWent ? inPart.first() : skipped.first();
        QCOMPARE(said.at(0).toString(), pair.x);
        QVERIFY2(said.at(1).toString().contains(QFileInfo(writtenPath).fileName()),
                 qPrintable(said.at(1).toString()));
        QCOMPARE(out.selected.value("D"), QStringList{pair.x});
    }

    // Folders two levels deep below the chosen one go with it, by every method; a move keeps
    // their places.
    void nestedFoldersGo_data() { addMethodRows(); }

    void nestedFoldersGo()
    {
        QFETCH(int, method);
        TempTree tree;
        TrashContents::empty();
        for (const char* file :
             {"X/one/two/deep.txt", "Y/one/two/deep.txt", "X/top.txt", "Y/top.txt"})
            tree.file(file, QFileInfo(file).fileName().toUtf8());
        const QString x = tree.path("X"), y = tree.path("Y");
        TFileData::instance()->addDirGroup("D", {{x, 2, 12}, {y, 2, 12}});
        TImageDeleteWorker worker;
        worker.deleteMode = method;
        worker.targetFolder = tree.path("moved");
        worker.dirs = {{"D", {x, y}}};
        worker.selected = {{"D", {x}}};
        QSignalSpy skipped(&worker, &TImageDeleteWorker::deletionSkipped);
        QSignalSpy inPart(&worker, &TImageDeleteWorker::keptInPart);
        QVERIFY(runInThread(&worker).done);
        QCOMPARE(skipped.size() + inPart.size(), 0);
        QVERIFY(!QFileInfo::exists(x));
        QVERIFY(QFileInfo::exists(y + "/one/two/deep.txt"));
        if (method == 2)
            QVERIFY(QFileInfo::exists(tree.path("moved/X/one/two/deep.txt")));
        if (method == 0)
            QCOMPARE(TrashContents::originals(),
                     (QStringList{x + "/one/two/deep.txt", x + "/top.txt"}));
    }

    // Two folder groups, one folder of each chosen, the second inside the first: whichever goes
    // first, both go, and neither is reported as kept.
    void nestedChosenFoldersBothGo_data()
    {
        QTest::addColumn<bool>("outerFirst");
        QTest::newRow("outer first") << true;
        QTest::newRow("inner first") << false;
    }

    void nestedChosenFoldersBothGo()
    {
        QFETCH(bool, outerFirst);
        TempTree tree;
        for (const char* file : {"P/outer/a.txt", "P/outer/inner/b.txt", "Q/outer/a.txt",
                                 "Q/outer/inner/b.txt", "R/inner/b.txt"})
            tree.file(file, QFileInfo(file).fileName().toUtf8());
        const QString outer = tree.path("P/outer"), inner = tree.path("P/outer/inner");
        // The worker takes the groups in the order of its selection's keys: the keys are
        // handed out so that the wanted group comes first.
        Tables selected{{"K1", {}}, {"K2", {}}};
        const QString first = selected.keys().first(), second = selected.keys().last();
        const QString outerKey = outerFirst ? first : second;
        const QString innerKey = outerFirst ? second : first;
        selected[outerKey] = {outer};
        selected[innerKey] = {inner};
        TFileData* store = TFileData::instance();
        store->addDirGroup(outerKey, {{outer, 2, 10}, {tree.path("Q/outer"), 2, 10}});
        store->addDirGroup(innerKey, {{inner, 1, 5}, {tree.path("R/inner"), 1, 5}});
        TImageDeleteWorker worker;
        worker.deleteMode = TFileDeleter::Permanent;
        worker.dirs = {{outerKey, {outer, tree.path("Q/outer")}},
                       {innerKey, {inner, tree.path("R/inner")}}};
        worker.selected = selected;
        QCOMPARE(worker.selected.keys().first(), outerFirst ? outerKey : innerKey);
        QSignalSpy skipped(&worker, &TImageDeleteWorker::deletionSkipped);
        QSignalSpy failed(&worker, &TImageDeleteWorker::deletionFailed);
        const Outcome out = runInThread(&worker);
        QVERIFY(out.done);
        QVERIFY(!QFileInfo::exists(outer));
        QVERIFY(QFileInfo::exists(tree.path("Q/outer/inner/b.txt")));
        QVERIFY(QFileInfo::exists(tree.path("R/inner/b.txt")));
        QVERIFY2(skipped.isEmpty(), qPrintable(skipped.value(0).value(1).toString()));
        QVERIFY(failed.isEmpty());
        QVERIFY(out.selected.isEmpty());
        QVERIFY(out.dirs.isEmpty());
    }

    // Cancel lands inside a large folder: the run stops there, part-way, and the folder stays
    // chosen with what was not yet removed.
    void cancelInsideALargeFolder()
    {
        TempTree tree;
        const int count = 40;
        for (const char* folder : {"X", "Y"})
            for (int i = 0; i < count; ++i)
                tree.file(QStringLiteral("%1/%2.txt").arg(folder).arg(i), QByteArray::number(i));
        const QString x = tree.path("X"), y = tree.path("Y");
        TFileData::instance()->addDirGroup("D", {{x, count, 80}, {y, count, 80}});
        TImageDeleteWorker worker;
        worker.deleteMode = TFileDeleter::Permanent;
        worker.dirs = {{"D", {x, y}}};
        worker.selected = {{"D", {x}}};
        // The window sets the flag itself; here Cancel is pressed as the tenth file's removal
        // begins, and that file stays too.
        std::atomic<int> entries{0};
        TFileDeleter::setBeforeDeleteHook([&](const QString& path) {
            if (path.startsWith(x + "/") && ++entries == 10)
                worker.cancelled = true;
        });
        const auto unhook = qScopeGuard([] { TFileDeleter::setBeforeDeleteHook({}); });
        const Outcome out = runInThread(&worker);
        QVERIFY(out.done);
        QCOMPARE(QDir(x).entryList(QDir::Files).size(), count - 9);
        QCOMPARE(QDir(y).entryList(QDir::Files).size(), count);
        QCOMPARE(out.selected.value("D"), QStringList{x});
        QCOMPARE(out.dirs.value("D"), (QStringList{x, y}));
    }

    // A selected copy changed between its check and its removal stays, whatever the method:
    // rewritten in place at its size and time, or replaced by another file of that size.
    void fileGoesAsChecked_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<bool>("inPlace");
        for (const auto& [method, name] : {std::pair{0, "trash"}, {1, "permanent"}, {2, "move"}}) {
            QTest::addRow("%s, rewritten in place", name) << method << true;
            QTest::addRow("%s, replaced", name) << method << false;
        }
    }

    void fileGoesAsChecked()
    {
        QFETCH(int, method);
        QFETCH(bool, inPlace);
        TempTree tree;
        TrashContents::empty();
        const QString a = tree.file("a.txt", "same bytes"), b = tree.file("b.txt", "same bytes");
        TFileData::instance()->setGroup("K", {a, b});
        TFileDeleter::setBeforeDeleteHook([&](const QString& path) {
            if (path == b)
                inPlace ? TempTree::rewriteInPlace(b) : TempTree::replaceSameSize(b);
        });
        const auto unhook = qScopeGuard([] { TFileDeleter::setBeforeDeleteHook({}); });
        TImageDeleteWorker worker;
        worker.deleteMode = method;
        worker.targetFolder = tree.path("moved");
        worker.files = {{"K", {a, b}}};
        worker.selected = {{"K", {b}}};
        QSignalSpy skipped(&worker, &TImageDeleteWorker::deletionSkipped);
        const Outcome out = runInThread(&worker);
        QVERIFY(out.done);
        QFile kept(b);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("ZZZZZZZZZZ"));
        QVERIFY(!QFileInfo::exists(tree.path("moved")) || QDir(tree.path("moved")).isEmpty());
        QCOMPARE(TrashContents::originals(), QStringList());
        QCOMPARE(skipped.size(), 1);
        QCOMPARE(out.selected.value("K"), QStringList{b});
    }

    // Folder group {X, Y} saved to a project; work written into X afterwards (a hidden file, a
    // file in a new sub-folder), the project opened again, every folder chosen. X goes only as
    // the files the project records the scan found in it, so it stays with its new work; Y,
    // unchanged, goes. A project from before the record was kept keeps both, with the reason.
    void reopenedProjectTakesOnlyWhatTheScanFound_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("recorded");
        for (const auto& [method, name] : {std::pair{0, "trash"}, {1, "permanent"}})
            for (const char* written : {"X/.thesis.txt", "X/drafts/thesis.txt"}) {
                QTest::addRow("%s, %s", name, written) << method << written << true;
                QTest::addRow("%s, %s, project without the record", name, written)
                    << method << written << false;
            }
    }

    void reopenedProjectTakesOnlyWhatTheScanFound()
    {
        QFETCH(int, method);
        QFETCH(QString, written);
        QFETCH(bool, recorded);
        TempTree tree;
        TrashContents::empty();
        const FolderPair pair(tree);
        TFileData* store = TFileData::instance();
        store->addDirGroup("D", {{pair.x, 2, 14}, {pair.y, 2, 14}});
        const QString project = tree.path("p.tesproj");
        {
            // Received here, queued: a spy would be filled from the thread while this reads it.
            TOpenSaveThread thread;
            QList<int> saved;
            connect(&thread, &TOpenSaveThread::saveComplated, this,
                    [&saved](int flag) { saved << flag; });
            QVERIFY(thread.saveProject(project, 2, QStringLiteral("00:00:01")));
            QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 1, 10000);
            QCOMPARE(saved.first(), 1);
            thread.wait();
        }
        if (!recorded) {
            QFile file(project);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QByteArray text = file.readAll();
            const qsizetype from = text.indexOf("<scanContents>");
            QVERIFY(from > 0);
            text.remove(from, text.indexOf("</scanContents>") + 15 - from);
            QVERIFY(file.resize(0) && file.write(text) == text.size());
        }
        store->clear();
        tree.file(written, "new work");
        {
            TOpenSaveThread thread;
            QList<int> opened;
            connect(&thread, &TOpenSaveThread::openProjectComplated, this,
                    [&opened](int flag) { opened << flag; });
            QVERIFY(thread.openProject(project));
            QTRY_COMPARE_WITH_TIMEOUT(opened.size(), 1, 10000);
            QCOMPARE(opened.first(), 1);
            thread.wait();
        }
        QCOMPARE(store->groupFiles("D"), (QStringList{pair.x, pair.y}));

        TImageDeleteWorker worker;
        worker.deleteMode = method;
        worker.dirs = {{"D", {pair.x, pair.y}}};
        worker.selected = {{"D", {pair.x, pair.y}}};
        QSignalSpy skipped(&worker, &TImageDeleteWorker::deletionSkipped);
        QVERIFY(runInThread(&worker).done);

        QVERIFY(QFile::exists(tree.path(written)));
        const QStringList gone = recorded ? QStringList{"Y/a.txt", "Y/sub/c.txt"} : QStringList{};
        const QString fault = pair.faultOnDisk(gone, method, QString());
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(QFileInfo::exists(pair.y), !recorded);
        QCOMPARE(skipped.size(), recorded ? 1 : 2);
        QCOMPARE(skipped.first().at(0).toString(), pair.x);
        const QString why = skipped.first().at(1).toString();
        QVERIFY2(recorded ? why.contains(QFileInfo(written).fileName())
                          : why.contains("what the scan found in it is not known"),
                 qPrintable(why));
    }

    // Another user's file in a chosen folder never goes to this user's Trash, where its owner
    // could not reach it: it stays, with the folder; the user's own files of it go.
    void anotherUsersFileOfAChosenFolderStaysOutOfTheTrash()
    {
        TempTree tree;
        TrashContents::empty();
        const FolderPair pair(tree);
        OtherUser others;
        if (!others.give({tree.path("X/a.txt")}))
            QSKIP(qPrintable(others.error()));
        TFileData::instance()->addDirGroup("D", {{pair.x, 2, 14}, {pair.y, 2, 14}});
        TImageDeleteWorker worker;
        worker.deleteMode = TFileDeleter::RecycleBin;
        worker.dirs = {{"D", {pair.x, pair.y}}};
        worker.selected = {{"D", {pair.x}}};
        QSignalSpy failed(&worker, &TImageDeleteWorker::deletionFailed);
        const Outcome out = runInThread(&worker);
        QVERIFY(out.done);
        const QString fault =
            pair.faultOnDisk({"X/sub/c.txt"}, TFileDeleter::RecycleBin, QString());
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().at(1).toInt(), int(TFileDeleter::NotOwned));
        QCOMPARE(out.selected.value("D"), QStringList{pair.x});
    }

    // Paths longer than the kernel takes in one call are checked and removed relative to their
    // folder, by every method; only the chosen copy goes.
    void longPaths_data() { addMethodRows(); }

    void longPaths()
    {
        QFETCH(int, method);
        TempTree tree;
        const QString a = tree.deepFile("one", "a.bin", "same bytes");
        const QString b = tree.deepFile("two", "b.bin", "same bytes");
        QVERIFY(a.size() > 4096 && b.size() > 4096);
        TFileData::instance()->setGroup("K", {a, b});
        TImageDeleteWorker worker;
        worker.deleteMode = method;
        worker.targetFolder = tree.path("moved");
        worker.files = {{"K", {a, b}}};
        worker.selected = {{"K", {b}}};
        QSignalSpy skipped(&worker, &TImageDeleteWorker::deletionSkipped);
        const Outcome out = runInThread(&worker);
        QVERIFY(out.done);
        QCOMPARE(skipped.size(), 0);
        QVERIFY(out.selected.isEmpty());
        QCOMPARE(out.files.value("K"), QStringList{});
        struct stat st;
        QCOMPARE(LongPath::lstat(QFile::encodeName(b), &st), -1);
        QCOMPARE(LongPath::lstat(QFile::encodeName(a), &st), 0);
        if (method == 2)
            QVERIFY(QFileInfo::exists(tree.path("moved/b.bin")));
    }

    // The same file chosen in one group is no copy that stays for another.
    void fileChosenElsewhereIsNoKeeper()
    {
        TempTree tree;
        const QString dx = tree.file("D/x.jpg", "pixels"), ex = tree.file("E/x.jpg", "pixels");
        const QString f = tree.file("F.jpg", "half");
        TFileData::instance()->setGroup("B", {dx + "_simlar_100", f + "_simlar_94"},
                                        {dx + "_simlar_100", f + "_simlar_94"});
        TImageDeleteWorker worker;
        worker.deleteMode = 1;
        worker.files = {{"A", {dx, ex}}, {"B", {dx + "_simlar_100", f + "_simlar_94"}}};
        worker.selected = {{"A", {ex}}, {"B", {dx}}};
        QVERIFY(runInThread(&worker).done);
        QVERIFY(QFileInfo::exists(ex));
        QVERIFY(QFileInfo::exists(f));
    }

    // Where a file really lies decides whether it is inside the folders the results were
    // found in, and another user's file goes only from a scan of the user's own, never to this
    // user's Trash. "scan/docs" leads out of the recorded folder to "home".
    void scopeAndOwnerDecide_data()
    {
        QTest::addColumn<bool>("ownScan");
        QTest::addColumn<bool>("throughLink");
        QTest::addColumn<bool>("foreign");
        QTest::addColumn<int>("method");
        QTest::addColumn<bool>("gone");
        const int trash = TFileDeleter::RecycleBin, permanent = TFileDeleter::Permanent;
        QTest::newRow("own file, project") << false << false << false << permanent << true;
        QTest::newRow("own file, project, trash") << false << false << false << trash << true;
        QTest::newRow("through a link, project") << false << true << false << permanent << false;
        QTest::newRow("through a link, own scan") << true << true << false << permanent << false;
        QTest::newRow("another user's, project") << false << false << true << permanent << false;
        QTest::newRow("another user's, own scan") << true << false << true << permanent << true;
        QTest::newRow("another user's, own scan, trash") << true << false << true << trash << false;
    }

    void scopeAndOwnerDecide()
    {
        QFETCH(bool, ownScan);
        QFETCH(bool, throughLink);
        QFETCH(bool, foreign);
        QFETCH(int, method);
        QFETCH(bool, gone);
        TempTree tree;
        const QString keeper = tree.file("scan/keep.txt", "years of work");
        const QString real =
            tree.file(throughLink ? "home/mine.txt" : "scan/mine.txt", "years of work");
        tree.symlink("scan/docs", tree.path("home"));
        const QString member = throughLink ? tree.path("scan/docs/mine.txt") : real;
        OtherUser others;
        if (foreign && !others.give({real}))
            QSKIP(qPrintable(others.error()));
        TFileData* store = TFileData::instance();
        store->setScanFolders({tree.path("scan")}, ownScan ? TFileData::FolderSource::OwnScan
                                                           : TFileData::FolderSource::Project);
        store->setGroup("K", {keeper, member});
        TImageDeleteWorker worker;
        worker.deleteMode = method;
        worker.files = {{"K", {keeper, member}}};
        worker.selected = {{"K", {member}}};
        QVERIFY(runInThread(&worker).done);
        QCOMPARE(!QFileInfo::exists(real), gone);
        QVERIFY(QFileInfo::exists(keeper));
    }

    void ownerReason_data()
    {
        QTest::addColumn<uint>("owner");
        QTest::addColumn<uint>("user");
        QTest::addColumn<bool>("ownScan");
        QTest::addColumn<bool>("kept");
        QTest::newRow("own file, project") << 1000u << 1000u << false << false;
        QTest::newRow("another user's, project") << 1001u << 1000u << false << true;
        QTest::newRow("root's, project") << 0u << 1000u << false << true;
        QTest::newRow("another user's, root's project") << 1000u << 0u << false << true;
        QTest::newRow("another user's, own scan") << 1001u << 1000u << true << false;
    }

    void ownerReason()
    {
        QFETCH(uint, owner);
        QFETCH(uint, user);
        QFETCH(bool, ownScan);
        QFETCH(bool, kept);
        QCOMPARE(!DeletionCheck::ownerReason(owner, user, ownScan).isEmpty(), kept);
    }

    // Whether a copy can be relied on to stay, from where it really is and whose it is. The
    // home trash is /home/u/.local/share/Trash; a trash of another mount lies at its top.
    void copyCanStay_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("mountTop");
        QTest::addColumn<uint>("owner");
        QTest::addColumn<uint>("user");
        QTest::addColumn<bool>("onlyUser");
        QTest::addColumn<bool>("stays");
        const auto row = [](const char* name, const char* path, const char* top, uint owner = 1000,
                            uint user = 1000, bool onlyUser = true) {
            const bool stays = QByteArray(name).startsWith("stays");
            QTest::newRow(name) << QString(path) << QString(top) << owner << user << onlyUser
                                << stays;
        };
        row("stays: own document", "/home/u/Documents/budget.ods", "/");
        row("home trash", "/home/u/.local/share/Trash/files/budget.ods", "/");
        row("home trash, information", "/home/u/.local/share/Trash/info/b.ods.trashinfo", "/");
        row("home trash, in a trashed folder", "/home/u/.local/share/Trash/files/d/e/f.txt", "/");
        row("stays: named like the home trash", "/home/u/.local/share/Trashed/budget.ods", "/");
        row("trash of a mount", "/media/usb/.Trash-1000/files/budget.ods", "/media/usb");
        row("trash of a mount, another user's", "/media/usb/.Trash-1001/files/b.ods", "/media/usb");
        row("shared trash of a mount", "/media/usb/.Trash/1000/files/budget.ods", "/media/usb");
        row("trash of the root file system", "/.Trash-0/files/budget.ods", "/", 0, 0);
        row("stays: beside the trashes in the shared trash folder", "/media/usb/.Trash/notes",
            "/media/usb");
        row("stays: named like a trash, not at the top", "/media/usb/old/.Trash-1000/files/b.ods",
            "/media/usb");
        row("stays: named like a trash, not a user's", "/media/usb/.Trash-old/b.ods", "/media/usb");
        row("another user's", "/srv/shared/minutes.txt", "/", 1001, 1000);
        row("root's, for a user", "/srv/shared/minutes.txt", "/", 0, 1000);
        row("a user's, for root", "/srv/shared/minutes.txt", "/", 1000, 0);
        row("stays: root's own", "/srv/shared/minutes.txt", "/", 0, 0);
        row("own, where another user may remove it", "/srv/inbox/minutes.txt", "/", 1000, 1000,
            false);
    }

    void copyCanStay()
    {
        QFETCH(QString, path);
        QFETCH(QString, mountTop);
        QFETCH(uint, owner);
        QFETCH(uint, user);
        QFETCH(bool, onlyUser);
        QFETCH(bool, stays);
        const Trash::Place place{path, "/home/u/.local/share/Trash", mountTop};
        QCOMPARE(DeletionCheck::canStay(place, owner, onlyUser, user), stays);
    }

    // Whether anyone but the user (or root) may take an entry away, from the folders above it,
    // innermost first: "owner:group:mode", "+acl" when an access list names others. The user is
    // 1000, whose own group is 1000 unless said.
    void onlyTheUserRemoves_data()
    {
        QTest::addColumn<QString>("folders");
        QTest::addColumn<bool>("ownGroup");
        QTest::addColumn<uint>("user");
        QTest::addColumn<bool>("only");
        const auto row = [](const char* name, const char* folders, bool only, bool ownGroup = true,
                            uint user = 1000) {
            QTest::newRow(name) << QString(folders) << ownGroup << user << only;
        };
        row("own folders under root's", "1000:1000:755 0:0:755 0:0:755", true);
        row("own private folder", "1000:1000:700 0:0:755", true);
        row("own group may write", "1000:1000:775 0:0:755", true);
        row("own group, with an access list", "1000:1000:775+acl 0:0:755", false);
        row("own group, without a group of the user's own", "1000:1000:775 0:0:755", false, false);
        row("another group may write", "1000:100:775 0:0:755", false);
        row("anyone may write", "1000:1000:777 0:0:755", false);
        row("anyone may write, sticky", "1000:1000:1777 0:0:755", true);
        // The system clears it, as it does /tmp.
        row("own folder in root's sticky folder anyone may write", "1000:1000:700 0:0:1777 0:0:755",
            false);
        row("own folder in root's sticky folder", "1000:1000:700 0:0:1755 0:0:755", true);
        row("another user's folder", "1001:1001:755 0:0:755", false);
        row("another user's sticky folder", "1001:1001:1777 0:0:755", false);
        row("own folder in another user's", "1000:1000:755 1001:1001:755 0:0:755", false);
        row("own folder in one anyone may write", "1000:1000:755 0:0:777 0:0:755", false);
        row("root's folder", "0:0:755 0:0:755", true);
        row("root's folder its group may write", "0:50:775 0:0:755", false);
        row("no folder", "", false);
        row("root, in another user's folder", "1000:1000:755 0:0:755", false, true, 0);
    }

    void onlyTheUserRemoves()
    {
        QFETCH(QString, folders);
        QFETCH(bool, ownGroup);
        QFETCH(uint, user);
        QFETCH(bool, only);
        QList<RemovalRights::Folder> chain;
        for (const QString& folder : folders.split(' ', Qt::SkipEmptyParts)) {
            const QStringList parts = QString(folder).remove("+acl").split(':');
            chain << RemovalRights::Folder{uid_t(parts.at(0).toUInt()), gid_t(parts.at(1).toUInt()),
                                           mode_t(parts.at(2).toUInt(nullptr, 8)),
                                           folder.endsWith("+acl")};
        }
        const RemovalRights::User who{uid_t(user), ownGroup, gid_t(user)};
        QCOMPARE(RemovalRights::onlyUser(chain, who), only);
    }

    // The user's group is the user's alone only while no other account has it as its primary
    // group and no one else is its member; a table read in part gives no group of the user's own.
    // %U and %G stand for the user's id and primary group.
    void ownGroupFromTheAccountTables_data()
    {
        QTest::addColumn<QByteArray>("passwd");
        QTest::addColumn<QByteArray>("group");
        QTest::addColumn<bool>("own");
        const QByteArray me = "me:x:%U:%G::/home/me:/bin/sh\n";
        const QByteArray others = "daemon:x:4240:4240::/:/bin/false\n";
        const QByteArray lodger = "lodger:x:4243:%G::/home/lodger:/bin/sh\n";
        const QByteArray ownGroup = "daemon:x:4240:\nme:x:%G:\n";
        QByteArray many = "crowd:x:4244:";
        for (int i = 0; i < 20000; ++i)
            many += "member" + QByteArray::number(i) + ',';
        many += "last\n";
        // Past the longest entry the reader takes.
        const QByteArray tooLong =
            "huge:x:4246:4246:" + QByteArray(17 * 1024 * 1024, 'g') + ":/:/bin/sh\n";
        const QByteArray tooLongGroup = "huge:x:4246:" + QByteArray(17 * 1024 * 1024, 'g') + "\n";
        QTest::newRow("private group") << others + me << ownGroup << true;
        QTest::newRow("the user its only member") << me << QByteArray("me:x:%G:me\n") << true;
        QTest::newRow("a second name of the user's id") << me + "me2:x:%U:%G::/:/bin/sh\n"
                                                        << ownGroup << true;
        QTest::newRow("a long group before it") << me << many + ownGroup << true;
        QTest::newRow("another account of the user's name") << me + "me:x:4245:4245::/:/bin/sh\n"
                                                            << QByteArray("me:x:%G:me\n") << false;
        QTest::newRow("another account of the user's name, listed first")
            << "me:x:4245:4245::/:/bin/sh\n" + me << QByteArray("me:x:%G:\n") << false;
        // A table read in part may hide the account that shares the group.
        QTest::newRow("an account too long to read before a lodger")
            << me + tooLong + lodger << ownGroup << false;
        QTest::newRow("a group too long to read before another member")
            << me << ownGroup + tooLongGroup + "me:x:%G:lodger\n"
            << false;
        QTest::newRow("another account's primary group") << me + lodger << ownGroup << false;
        QTest::newRow("another account's, listed first") << lodger + me << ownGroup << false;
        QTest::newRow("another member") << me << QByteArray("me:x:%G:lodger\n") << false;
        QTest::newRow("another member besides the user")
            << me << QByteArray("me:x:%G:me,lodger\n") << false;
        QTest::newRow("named otherwise") << me << QByteArray("users:x:%G:\n") << false;
        QTest::newRow("listed twice, once with a member") << me << ownGroup + "me:x:%G:lodger\n"
                                                          << false;
        QTest::newRow("no entry for the group") << me << QByteArray("daemon:x:4240:\n") << false;
        QTest::newRow("the user not in the table") << others << ownGroup << false;
        QTest::newRow("no account table") << QByteArray() << ownGroup << false;
        QTest::newRow("no group table") << me << QByteArray() << false;
    }

    void ownGroupFromTheAccountTables()
    {
        QFETCH(QByteArray, passwd);
        QFETCH(QByteArray, group);
        QFETCH(bool, own);
        TempTree tree;
        const auto table = [&tree](const char* name, QByteArray text) {
            if (text.isEmpty())
                return tree.path(name);
            text.replace("%U", QByteArray::number(::geteuid()))
                .replace("%G", QByteArray::number(::getegid()));
            return tree.file(name, text);
        };
        const auto user = RemovalRights::User::lookUp(::geteuid(), table("passwd", passwd),
                                                      table("group", group));
        QCOMPARE(user.uid, ::geteuid());
        QCOMPARE(user.hasOwnGroup, own);
        if (own)
            QCOMPARE(user.ownGroup, ::getegid());
    }

    // A copy that cannot stay keeps nothing: in the Trash (also reached through a link, or with
    // the data folder reached through one), another user's, the user's own where another user
    // may take it away, or where the system clears it, also when a mount shows it under another
    // name, or in a folder bound in from a file system whose folders above it no mount shows.
    // Here the own copy that stays was edited since the scan, so only that other copy still holds
    // the chosen one's bytes. Every own copy chosen is what the user was asked about losing.
    void copyThatCannotStayKeepsNothing_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QStringList>("gone");
        for (const char* place : {"in the Trash", "another user's"}) {
            QTest::addRow("%s, the own copy edited", place)
                << place << QStringList{"mine"} << QStringList{};
            QTest::addRow("%s, every own copy chosen", place)
                << place << QStringList{"mine", "edited"} << QStringList{"mine", "edited"};
        }
        QTest::newRow("the one in the Trash chosen, the own copy stays")
            << "in the Trash" << QStringList{"other"} << QStringList{"other"};
        for (const char* place :
             {"in the Trash, reached through a link",
              "in the Trash, the data folder reached through a link", "in another user's folder",
              "below another user's folder", "in a folder anyone may write",
              "in a group folder another account has as its primary group",
              "in a group folder whose access list names another user",
              "in root's sticky folder anyone may write", "on a tmpfs",
              "in a folder the system's rules clear", "in a folder of /tmp bound into the home",
              "on an overlay whose upper layer is a tmpfs",
              "in a folder bound in from a file system no mount shows whole"})
            QTest::addRow("%s, the own copy edited", place)
                << place << QStringList{"mine"} << QStringList{};
        for (const char* place :
             {"in the user's own shared folder", "in the user's own group folder",
              "in a folder bound in from a file system mounted whole"})
            QTest::addRow("%s, it stays", place)
                << place << QStringList{"mine"} << QStringList{"mine"};
    }

    void copyThatCannotStayKeepsNothing()
    {
        QFETCH(QString, place);
        QFETCH(QStringList, chosen);
        QFETCH(QStringList, gone);
        TempTree tree;
        KeeperPlaces places(tree);
        QHash<QString, QString> paths{
            {"mine", tree.file("home/Documents/budget.ods", "the year's figures")},
            {"edited", tree.file("home/old/budget.ods", "the year's figurez")},
            {"other", places.file(place, "budget.ods", "the year's figures")}};
        if (paths["other"].isEmpty())
            QSKIP(qPrintable(places.skip()));
        const QStringList group{paths["mine"], paths["edited"], paths["other"]};
        QStringList selected;
        for (const QString& name : std::as_const(chosen))
            selected << paths[name];
        TFileData::instance()->setGroup("K", group);
        TImageDeleteWorker worker;
        worker.deleteMode = TFileDeleter::Permanent;
        worker.files = {{"K", group}};
        worker.selected = {{"K", selected}};
        QSignalSpy skipped(&worker, &TImageDeleteWorker::deletionSkipped);
        QVERIFY(runInThread(&worker).done);
        QStringList removed;
        for (const char* name : {"mine", "edited", "other"})
            if (!QFileInfo::exists(paths[name]))
                removed << name;
        QCOMPARE(removed, gone);
        // Each chosen copy that stays is kept with a word why.
        QCOMPARE(skipped.size(), chosen.size() - gone.size());
        for (const QList<QVariant>& kept : std::as_const(skipped))
            QVERIFY(!kept.at(1).toString().isEmpty());
    }

    // The same for folders: a folder that cannot stay holds nothing for the one chosen, whose
    // own twin was changed since the scan; nor does a folder that can stay through a file of it
    // that cannot (in its Trash, another user's).
    void folderThatCannotStayKeepsNothing_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<bool>("gone");
        for (const char* place :
             {"in the Trash", "another user's", "a link to another user's folder",
              "its Trash holds the file",
              "its Trash holds the file, the data folder reached through a link",
              "the Trash of its mount holds the file",
              "another user's file in the user's own shared folder",
              "a folder of /tmp bound into the home", "on an overlay whose upper layer is a tmpfs"})
            QTest::newRow(place) << place << false;
        QTest::newRow("the user's own shared folder, the chosen one goes")
            << "the user's own shared folder" << true;
    }

    void folderThatCannotStayKeepsNothing()
    {
        QFETCH(QString, place);
        QFETCH(bool, gone);
        TempTree tree;
        KeeperPlaces places(tree);
        const QString mine = tree.path("usbcopy");
        const QString edited = tree.path("old/accounts");
        tree.file("usbcopy/budget.ods", "the year's figures");
        tree.file("old/accounts/budget.ods", "the year's figurez");
        const QString other = places.folder(place, "budget.ods", "the year's figures");
        if (other.isEmpty())
            QSKIP(qPrintable(places.skip()));
        TFileData::instance()->addDirGroup("D", {{mine, 1, 18}, {edited, 1, 18}, {other, 1, 18}});
        TImageDeleteWorker worker;
        worker.deleteMode = TFileDeleter::Permanent;
        worker.dirs = {{"D", {mine, edited, other}}};
        worker.selected = {{"D", {mine}}};
        QSignalSpy skipped(&worker, &TImageDeleteWorker::deletionSkipped);
        QVERIFY(runInThread(&worker).done);
        QCOMPARE(!QFileInfo::exists(mine + "/budget.ods"), gone);
        QCOMPARE(skipped.size(), gone ? 0 : 1);
    }

    // A link of a chosen folder is held only by a link like it that can stay: not by one in a
    // folder of the keeper that anyone may write.
    void linkThatCannotStayHoldsNothing_data()
    {
        QTest::addColumn<uint>("mode");
        QTest::addColumn<bool>("gone");
        QTest::newRow("its twin where anyone may remove it") << 0777u << false;
        QTest::newRow("its twin in a sticky folder") << 01777u << true;
    }

    void linkThatCannotStayHoldsNothing()
    {
        QFETCH(uint, mode);
        QFETCH(bool, gone);
        if ((mode & S_ISVTX) && ::geteuid() == 0)
            QSKIP("as root, a sticky folder of one's own that anyone may write is one the system "
                  "clears");
        TempTree tree;
        for (const char* folder : {"usbcopy", "backup"}) {
            tree.file(QString(folder) + "/budget.ods", "the year's figures");
            tree.symlink(QString(folder) + "/links/latest", "../budget.ods");
        }
        QCOMPARE(::chmod(QFile::encodeName(tree.path("backup/links")).constData(), mode), 0);
        const QString mine = tree.path("usbcopy");
        const QString keeper = tree.path("backup");
        TFileData::instance()->addDirGroup("D", {{mine, 2, 18}, {keeper, 2, 18}});
        TImageDeleteWorker worker;
        worker.deleteMode = TFileDeleter::Permanent;
        worker.dirs = {{"D", {mine, keeper}}};
        worker.selected = {{"D", {mine}}};
        QSignalSpy skipped(&worker, &TImageDeleteWorker::deletionSkipped);
        QVERIFY(runInThread(&worker).done);
        struct stat st;
        QCOMPARE(::lstat(QFile::encodeName(mine + "/links/latest").constData(), &st) != 0, gone);
        QCOMPARE(QFileInfo::exists(mine + "/budget.ods"), !gone);
        QCOMPARE(skipped.size(), gone ? 0 : 1);
        QVERIFY(QFileInfo(keeper + "/links/latest").isSymLink());
    }

    // A similar picture goes only while one that stays is a picture of its own: not a link to
    // it, not a second name of it, not a cut-off copy that decodes half grey.
    void similarKeeperIsAPictureOfItsOwn_data()
    {
        QTest::addColumn<QString>("keeper");
        QTest::addColumn<bool>("gone");
        QTest::newRow("picture of its own") << "own" << true;
        QTest::newRow("link to the chosen picture") << "link" << false;
        QTest::newRow("second name of the chosen picture") << "hard link" << false;
        QTest::newRow("cut-off copy") << "cut off" << false;
    }

    void similarKeeperIsAPictureOfItsOwn()
    {
        QFETCH(QString, keeper);
        QFETCH(bool, gone);
        TempTree tree;
        const cv::Mat photo = TestImages::photo(320, 240, 11);
        const QString chosen = tree.file("chosen.jpg", TestImages::encode(photo, ".jpg", 60));
        const QString stays = tree.path("stays.jpg");
        if (keeper == "link")
            tree.symlink("stays.jpg", chosen);
        else if (keeper == "hard link")
            tree.hardlink("stays.jpg", chosen);
        else if (keeper == "cut off")
            tree.file("stays.jpg", TestImages::encode(photo, ".jpg", 90).chopped(2000));
        else
            tree.file("stays.jpg", TestImages::encode(photo, ".jpg", 90));
        const QString entry = chosen + "_simlar_87";
        TFileData::instance()->setGroup("K", {stays, entry}, {entry});
        TImageDeleteWorker worker;
        worker.deleteMode = TFileDeleter::Permanent;
        worker.files = {{"K", {stays, entry}}};
        worker.selected = {{"K", {chosen}}};
        QSignalSpy skipped(&worker, &TImageDeleteWorker::deletionSkipped);
        QVERIFY(runInThread(&worker).done);
        QCOMPARE(!QFileInfo::exists(chosen), gone);
        QCOMPARE(skipped.size(), gone ? 0 : 1);
    }

    // A deletion is left while it holds a member (a file, or a folder with what it holds),
    // as the window leaves one that waits on a disk. Until it has ended, no other deletion
    // counts on that member staying, even under another name (the share mounted twice, here a
    // link to it): a copy it would keep stays, and says why. The left deletion itself removes
    // nothing more; once it has ended the copy may go.
    void leftDeletionsMemberIsNoKeeper_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("otherName");
        const char* names[] = {"trash", "permanent", "move"};
        for (int method : {0, 1, 2})
            for (bool folder : {false, true})
                for (bool otherName : {false, true})
                    QTest::addRow("%s, %s held%s", names[method], folder ? "folder" : "file",
                                  otherName ? ", kept under another name" : "")
                        << method << folder << otherName;
    }
    void leftDeletionsMemberIsNoKeeper()
    {
        QFETCH(int, method);
        QFETCH(bool, folder);
        QFETCH(bool, otherName);
        TempTree tree;
        TrashContents::empty();
        // The left deletion holds `held`; the other one would keep `keeper` (or `kept`, the
        // same file through a link) for `copy`.
        const QString keeper = tree.file("share/a/x.txt", "same");
        const QString kept =
            otherName ? tree.symlink("mount2", tree.path("share")) + "/a/x.txt" : keeper;
        const QString copy = tree.file("local/x.txt", "same");
        const QString otherFolder = tree.folder("other/a");
        tree.file("other/a/x.txt", "same");
        const QString held = folder ? tree.path("share/a") : keeper;
        TFileData* store = TFileData::instance();
        store->setGroup("copies", {keeper, copy});

        std::atomic<bool> holding{true};
        std::atomic<bool> reached{false};
        TFileDeleter::setBeforeDeleteHook([&](const QString& path) {
            if (path != held)
                return;
            reached = true;
            const QDeadlineTimer deadline(20000);
            while (holding && !deadline.hasExpired())
                QThread::msleep(1);
        });
        const auto unhook = qScopeGuard([&] {
            holding = false;
            TFileDeleter::setBeforeDeleteHook({});
        });

        auto* left = new TImageDeleteWorker;
        left->deleteMode = method;
        left->targetFolder = tree.path("moved");
        if (folder) {
            left->dirs = {{"folders", {held, otherFolder}}};
            left->selected = {{"folders", {held}}};
        } else {
            left->files = {{"copies", {keeper, copy}}};
            left->selected = {{"copies", {keeper}}};
        }
        QThread thread;
        left->moveToThread(&thread);
        connect(&thread, &QThread::started, left, &TImageDeleteWorker::doDelete);
        connect(left, &TImageDeleteWorker::finished, &thread, &QThread::quit, Qt::DirectConnection);
        const auto end = qScopeGuard([&] {
            holding = false;
            thread.wait(20000);
            delete left;
        });
        thread.start();
        QTRY_VERIFY_WITH_TIMEOUT(reached, 10000);
        TImageDeleteWorker::leave(*left->ledger, {});

        TImageDeleteWorker other;
        other.deleteMode = method;
        other.targetFolder = tree.path("moved");
        other.files = {{"copies", {kept, copy}}};
        other.selected = {{"copies", {copy}}};
        QSignalSpy skipped(&other, &TImageDeleteWorker::deletionSkipped);
        store->setGroup("copies", {kept, copy});
        QVERIFY(runInThread(&other).done);
        QVERIFY(QFileInfo::exists(copy));
        QCOMPARE(skipped.size(), 1);
        QVERIFY2(skipped.first().at(1).toString().contains(held),
                 qPrintable(skipped.first().at(1).toString()));

        holding = false;
        QVERIFY(thread.wait(10000));
        QVERIFY(QFileInfo::exists(keeper));
        QVERIFY(QFileInfo::exists(held));
        QCOMPARE(TrashContents::originals(), QStringList());

        TImageDeleteWorker after;
        after.deleteMode = method;
        after.targetFolder = tree.path("moved");
        after.files = {{"copies", {kept, copy}}};
        after.selected = {{"copies", {copy}}};
        QVERIFY(runInThread(&after).done);
        QVERIFY(!QFileInfo::exists(copy));
        QVERIFY(QFileInfo::exists(keeper));
    }

    // Two running copies of the program hold one group {x, y}: one keeps x and removes y, the
    // other keeps y and removes x, both at the same moment. Each reaches its removal only after
    // its check, and there waits for the other (or for the other to keep its file): the locks
    // its check took keep one of the two, so never are both gone. So for two folders, and for
    // files their user may only read (a camera card's, a CD's), which cannot be opened for
    // writing; these are also held at the first lock each check takes, until the other has
    // taken its own. So on an exFAT stick whose files show read-only (fmask=0222), and for two
    // similar pictures, each kept by the other.
    void twoRunningCopiesNeverTakeBoth_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("members");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("meetAtFirstLock");
        QTest::addColumn<bool>("stick");
        const char* names[] = {"trash", "permanent", "move"};
        for (int kind : {0, 1, 2})
            for (const char* members : {"files", "folders", "similar pictures"})
                for (int method : {0, 1, 2})
                    QTest::addRow("%s, %s%s", names[method], members,
                                  kind == 0   ? ""
                                  : kind == 1 ? ", read-only"
                                              : ", read-only, meeting at the first lock")
                        << method << QString(members) << (kind > 0) << (kind == 2) << false;
        for (int method : {0, 1, 2})
            QTest::addRow("%s, files on a read-only exFAT stick, meeting at the first lock",
                          names[method])
                << method << QStringLiteral("files") << true << true << true;
    }
    void twoRunningCopiesNeverTakeBoth()
    {
        QFETCH(int, method);
        QFETCH(QString, members);
        QFETCH(bool, readOnly);
        QFETCH(bool, meetAtFirstLock);
        QFETCH(bool, stick);
        const bool folders = members == "folders";
        const bool similar = members == "similar pictures";
        TempTree tree;
        TrashContents::empty();
        std::optional<MountGuard> mounted;
        QString place = tree.root();
        if (stick) {
            place = tree.folder("stick");
            mounted.emplace(
                MountGuard::exfat(tree.path("stick.img"), place, 16, "fmask=0222,dmask=0022"));
            if (!mounted->isMounted())
                QSKIP(qPrintable(mounted->error()));
        }
        // Two encodings of one photo: similar, never the same bytes.
        const cv::Mat photo = TestImages::photo(320, 240, 11);
        const QByteArray pictures[] = {TestImages::encode(photo, ".jpg", 90),
                                       TestImages::encode(photo, ".jpg", 60)};
        const auto bytesOf = [&](const QString& file) {
            return similar ? pictures[file.endsWith("y.jpg") ? 1 : 0]
                           : QByteArray("the only bytes");
        };
        const auto made = [&](const QString& name) {
            QFile file(place + '/' + name);
            const QByteArray bytes = bytesOf(name);
            return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()
                       ? file.fileName()
                       : QString();
        };
        const QString x = folders ? tree.folder("x") : made(similar ? "x.jpg" : "x.bin");
        const QString y = folders ? tree.folder("y") : made(similar ? "y.jpg" : "y.bin");
        QStringList files = {x, y};
        // Each keeps the other: both are similar entries of the group.
        QStringList group = {x, y};
        if (folders) {
            files = {tree.file("x/f.bin", "the only bytes"),
                     tree.file("y/f.bin", "the only bytes")};
            TFileData::instance()->addDirGroup("K", {{x, 0, 0}, {y, 0, 0}});
        } else if (similar) {
            group = {x + "_simlar_87", y + "_simlar_87"};
            TFileData::instance()->setGroup("K", group, group);
        } else {
            TFileData::instance()->setGroup("K", {x, y});
        }
        for (const QString& file : std::as_const(files)) {
            if (readOnly && !stick)
                QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0444), 0);
            QCOMPARE(bool(QFileInfo(file).permissions() & QFile::WriteOwner), !readOnly);
        }

        std::atomic<int> arrived{0};
        std::atomic<int> ended{0};
        TFileDeleter::setBeforeDeleteHook([&](const QString& path) {
            if (!files.contains(path))
                return;
            ++arrived;
            const QDeadlineTimer deadline(10000);
            while (arrived + ended < 2 && !deadline.hasExpired())
                QThread::msleep(1);
        });
        std::atomic<int> locked{0};
        if (meetAtFirstLock)
            CopyLocks::setTakenHook([&](const QString&) {
                thread_local bool first = true;
                if (!std::exchange(first, false))
                    return;
                ++locked;
                const QDeadlineTimer deadline(10000);
                while (locked + ended < 2 && !deadline.hasExpired())
                    QThread::msleep(1);
            });
        const auto unhook = qScopeGuard([] {
            TFileDeleter::setBeforeDeleteHook({});
            CopyLocks::setTakenHook({});
        });

        std::atomic<bool> rightsKept{true};
        QThread threads[2];
        TImageDeleteWorker workers[2];
        for (int i = 0; i < 2; ++i) {
            TImageDeleteWorker& worker = workers[i];
            worker.deleteMode = method;
            worker.targetFolder = tree.path(i == 0 ? "moved-by-one" : "moved-by-other");
            (folders ? worker.dirs : worker.files) = {{"K", group}};
            worker.selected = {{"K", {i == 0 ? y : x}}};
            worker.moveToThread(&threads[i]);
            connect(&threads[i], &QThread::started, &worker, [&worker, &rightsKept] {
                // As any user: root may open a read-only file for writing.
                const NoPermissionOverride asAnyUser;
                if (::geteuid() == 0 && !asAnyUser.isActive())
                    rightsKept = false;
                worker.doDelete();
            });
            connect(
                &worker, &TImageDeleteWorker::finished, &threads[i],
                [&ended, &thread = threads[i]] {
                    ++ended;
                    thread.quit();
                },
                Qt::DirectConnection);
        }
        for (QThread& thread : threads)
            thread.start();
        for (QThread& thread : threads)
            QVERIFY(thread.wait(20000));
        // Both ended: this also orders their work before the workers go, for the race checker,
        // which cannot see the system Qt's wait.
        QCOMPARE(ended.load(), 2);
        QVERIFY(rightsKept);

        QVERIFY2(!existing(files).isEmpty(), "both copies are gone");
        for (const QString& file : existing(files)) {
            QFile kept(file);
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), bytesOf(file));
        }
    }

    // Another running copy holds a lock on the file chosen here (it relies on it as its copy
    // that stays) or on the copy that would keep it here (it is removing that copy): the file
    // stays, and the user is told why. So for a similar picture and the picture that stays.
    void aFileAnotherCopyWorksOnStays_data() { addMethodRows(); }
    void aFileAnotherCopyWorksOnStays()
    {
        QFETCH(int, method);
        for (bool similar : {false, true}) {
            for (bool onTheKeeper : {false, true}) {
                TempTree tree;
                TrashContents::empty();
                const cv::Mat photo = TestImages::photo(320, 240, 11);
                const QString keeper = tree.file(
                    "keeper.jpg", similar ? TestImages::encode(photo, ".jpg", 90) : "same");
                const QString chosen =
                    tree.file("x.jpg", similar ? TestImages::encode(photo, ".jpg", 60) : "same");
                const QString member = similar ? chosen + "_simlar_87" : chosen;
                if (similar)
                    TFileData::instance()->setGroup("K", {keeper, member}, {member});
                else
                    TFileData::instance()->setGroup("K", {keeper, member});
                const FileLock other = onTheKeeper
                                           ? FileLock::take(keeper, FileLock::Kind::Exclusive)
                                           : FileLock::take(chosen, FileLock::Kind::Shared);
                QCOMPARE(other.outcome(), FileLock::Outcome::Held);
                TImageDeleteWorker worker;
                worker.deleteMode = method;
                worker.targetFolder = tree.path("moved");
                worker.files = {{"K", {keeper, member}}};
                worker.selected = {{"K", {chosen}}};
                QSignalSpy skipped(&worker, &TImageDeleteWorker::deletionSkipped);
                QVERIFY(runInThread(&worker).done);
                QCOMPARE(existing({keeper, chosen}), QStringList({keeper, chosen}));
                QCOMPARE(skipped.size(), 1);
                QCOMPARE(skipped.first().at(1).toString(), CopyLocks::busyText());
                QCOMPARE(TrashContents::originals(), QStringList());
            }
        }
    }

    // A camera's or phone's storage through FUSE refuses every rename, or has none. A file goes
    // there by its name, once nothing of the program holds it open: the file system would keep
    // an open file under a hidden name, by a rename it refuses. Such file systems answer on
    // several threads, so the release of a file the program closed may come after its unlink
    // (the kernel sends it without waiting), and a slow camera's later still: each file goes all
    // the same, by files and by folders. The log says that its locks do not reach
    // another computer.
    void aCameraStorageRemovesAgain_data()
    {
        QTest::addColumn<bool>("withRename");
        QTest::addColumn<int>("method");
        QTest::addColumn<bool>("folders");
        QTest::addColumn<int>("releaseDelay");
        QTest::addColumn<int>("count");
        for (bool withRename : {true, false})
            for (int method : {int(TFileDeleter::Permanent), int(TFileDeleter::MoveToFolder)})
                for (bool folders : {false, true})
                    QTest::addRow("%s, %s, %s", withRename ? "renames refused" : "no rename call",
                                  method == TFileDeleter::Permanent ? "permanent" : "move",
                                  folders ? "folders" : "files")
                        << withRename << method << folders << 50 << 20;
        QTest::newRow("renames refused, permanent, files, released at once")
            << true << int(TFileDeleter::Permanent) << false << 0 << 20;
        QTest::newRow("renames refused, permanent, files, released 300 ms late")
            << true << int(TFileDeleter::Permanent) << false << 300 << 5;
    }
    void aCameraStorageRemovesAgain()
    {
        QFETCH(bool, withRename);
        QFETCH(int, method);
        QFETCH(bool, folders);
        QFETCH(int, releaseDelay);
        QFETCH(int, count);
        TempTree tree;
        const QString card = tree.folder("card");
        const QString kept = folders ? QStringLiteral("DCIM/a") : QStringLiteral("DCIM");
        const QString going = folders ? QStringLiteral("DCIM/b") : QStringLiteral("DCIM");
        const auto nameOf = [folders](const char* side, int i) {
            return folders ? QStringLiteral("%1.jpg").arg(i)
                           : QStringLiteral("%1%2.jpg").arg(QLatin1String(side)).arg(i);
        };
        for (int i = 0; i < count; ++i) {
            const QByteArray bytes = "the only bytes of " + QByteArray::number(i);
            tree.file(QStringLiteral("card/%1/%2").arg(kept, nameOf("a", i)), bytes);
            tree.file(QStringLiteral("card/%1/%2").arg(going, nameOf("b", i)), bytes);
        }
        const QString mounted = tree.folder("camera");
        const MountGuard camera = MountGuard::passThrough(
            card, mounted,
            {withRename ? MountGuard::Fuse::Renames::Refused : MountGuard::Fuse::Renames::None,
             true, releaseDelay});
        if (!camera.isMounted())
            QSKIP(qPrintable(camera.error()));
        TImageDeleteWorker worker;
        worker.deleteMode = method;
        worker.targetFolder = tree.path("moved");
        if (folders) {
            const QString x = mounted + "/DCIM/a";
            const QString y = mounted + "/DCIM/b";
            TFileData::instance()->addDirGroup("K", {{x, 0, 0}, {y, 0, 0}});
            worker.dirs = {{"K", {x, y}}};
            worker.selected = {{"K", {y}}};
        } else {
            for (int i = 0; i < count; ++i) {
                const QString key = QStringLiteral("K%1").arg(i);
                const QString keeper = mounted + "/DCIM/" + nameOf("a", i);
                const QString chosen = mounted + "/DCIM/" + nameOf("b", i);
                TFileData::instance()->setGroup(key, {keeper, chosen});
                worker.files.insert(key, {keeper, chosen});
                worker.selected.insert(key, {chosen});
            }
        }
        QSignalSpy failed(&worker, &TImageDeleteWorker::deletionFailed);
        QSignalSpy skipped(&worker, &TImageDeleteWorker::deletionSkipped);
        const LogCapture log;
        QVERIFY(runInThread(&worker).done);
        QVERIFY(log.contains("lies on a FUSE file system"));
        QVERIFY2(failed.isEmpty(),
                 failed.isEmpty() ? ""
                                  : qPrintable(QStringLiteral("%1 of %2 failed, the first %3: %4")
                                                   .arg(failed.size())
                                                   .arg(count)
                                                   .arg(failed[0][0].toString(),
                                                        QString::fromLocal8Bit(
                                                            std::strerror(failed[0][2].toInt())))));
        QCOMPARE(skipped.size(), 0);
        // On the card itself: each gone, under no other name; each copy kept.
        const auto onCard = [&card](const QString& folder) {
            return QDir(card + '/' + folder)
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDir::Name);
        };
        QStringList keptNames;
        QStringList movedNames;
        for (int i = 0; i < count; ++i) {
            keptNames << nameOf("a", i);
            movedNames << nameOf("b", i);
        }
        keptNames.sort();
        movedNames.sort();
        if (folders) {
            QCOMPARE(onCard("DCIM"), QStringList{"a"});
            QCOMPARE(onCard("DCIM/a"), keptNames);
        } else {
            QCOMPARE(onCard("DCIM"), keptNames);
        }
        if (method == TFileDeleter::MoveToFolder) {
            const QString movedTo = tree.path(folders ? "moved/b" : "moved");
            QCOMPARE(QDir(movedTo).entryList(QDir::Files, QDir::Name), movedNames);
            QFile moved(movedTo + '/' + nameOf("b", 7));
            QVERIFY(moved.open(QIODevice::ReadOnly));
            QCOMPARE(moved.readAll(), QByteArray("the only bytes of 7"));
        }
    }

    // While a removal from a camera's storage waits for the release of its file, the file at the
    // name may change: another file put there on the storage's own side (the camera writing, as
    // a rename in the folder behind the mount does), or the file written through the mount. The
    // kernel answers a plain look at it from its cache for a second, in which it seems unchanged;
    // each try looks through to the file system, and what changed is never unlinked.
    void aFileChangedWhileTheRemovalWaitsStays_data()
    {
        QTest::addColumn<bool>("behind");
        QTest::addColumn<int>("method");
        for (bool behind : {true, false})
            for (int method : {int(TFileDeleter::Permanent), int(TFileDeleter::MoveToFolder)})
                QTest::addRow("%s, %s",
                              behind ? "another file put under the name on the card"
                                     : "written through the mount",
                              method == TFileDeleter::Permanent ? "permanent" : "move")
                    << behind << method;
    }
    void aFileChangedWhileTheRemovalWaitsStays()
    {
        QFETCH(bool, behind);
        QFETCH(int, method);
        TempTree tree;
        const QString card = tree.folder("card");
        tree.file("card/DCIM/a.jpg", "the only bytes");
        tree.file("card/DCIM/b.jpg", "the only bytes");
        const QString mounted = tree.folder("camera");
        const MountGuard camera =
            MountGuard::passThrough(card, mounted, {MountGuard::Fuse::Renames::Refused, true, 300});
        if (!camera.isMounted())
            QSKIP(qPrintable(camera.error()));
        const QString chosen = mounted + "/DCIM/b.jpg";
        const QString other = tree.file("card/new.jpg", "a new photo");
        std::atomic<int> refusals = 0;
        std::atomic<bool> changed = false;
        LateRelease::setRefusedHook([&](int, const char*) {
            if (refusals++ > 0)
                return;
            if (behind) {
                changed = ::rename(QFile::encodeName(other).constData(),
                                   QFile::encodeName(card + "/DCIM/b.jpg").constData()) == 0;
            } else {
                QFile file(chosen);
                changed = file.open(QIODevice::Append) && file.write(" and more") == 9;
            }
        });
        const auto unhook = qScopeGuard([] { LateRelease::setRefusedHook({}); });
        TImageDeleteWorker worker;
        worker.deleteMode = method;
        worker.targetFolder = tree.path("moved");
        TFileData::instance()->setGroup("K", {mounted + "/DCIM/a.jpg", chosen});
        worker.files.insert("K", {mounted + "/DCIM/a.jpg", chosen});
        worker.selected.insert("K", {chosen});
        QSignalSpy skipped(&worker, &TImageDeleteWorker::deletionSkipped);
        QSignalSpy failed(&worker, &TImageDeleteWorker::deletionFailed);
        QVERIFY(runInThread(&worker).done);
        if (refusals == 0)
            QSKIP("the file's release came before its unlink");
        QVERIFY(changed);
        QFile stayed(card + "/DCIM/b.jpg");
        QVERIFY(stayed.open(QIODevice::ReadOnly));
        QCOMPARE(stayed.readAll(),
                 behind ? QByteArray("a new photo") : QByteArray("the only bytes and more"));
        QCOMPARE(failed.size(), 0);
        if (method == TFileDeleter::MoveToFolder) {
            // It arrived as it was compared; what took its place stays on the card.
            QFile moved(tree.path("moved/b.jpg"));
            QVERIFY(moved.open(QIODevice::ReadOnly));
            QCOMPARE(moved.readAll(), QByteArray("the only bytes"));
        } else {
            QCOMPARE(skipped.size(), 1);
            QCOMPARE(skipped[0][1].toString(),
                     QCoreApplication::translate("TFileDeleter",
                                                 "The file changed after it was compared, and "
                                                 "stays."));
        }
    }

    // A camera's storage whose refusals were taken as its own (a locked card, three files held
    // open by another program, a camera unplugged) is judged afresh by the next deletion: each
    // file of it that can go goes. A file held open by another program all along keeps its
    // deletion from ending only for a while. Nothing of the program's own is left on the
    // card once a removal went through there.
    void aCameraIsJudgedAfreshByTheNextDeletion_data()
    {
        QTest::addColumn<QString>("first");
        QTest::newRow("a locked card, then unlocked") << QStringLiteral("locked");
        QTest::newRow("three files held open by another program, then others")
            << QStringLiteral("held");
        QTest::newRow("a locked card unplugged, then another camera at its place")
            << QStringLiteral("replaced");
    }
    void aCameraIsJudgedAfreshByTheNextDeletion()
    {
        QFETCH(QString, first);
        TempTree tree;
        const QString lock = tree.path("lock");
        const auto makeCard = [&tree](const QString& card, int count) {
            for (int i = 0; i < count; ++i) {
                const QByteArray bytes = "the only bytes of " + QByteArray::number(i);
                tree.file(QStringLiteral("%1/DCIM/a%2.jpg").arg(card).arg(i), bytes);
                tree.file(QStringLiteral("%1/DCIM/b%2.jpg").arg(card).arg(i), bytes);
            }
        };
        const auto onCard = [&tree](const QString& card) {
            return QDir(tree.path(card + "/DCIM"))
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDir::Name);
        };
        // Deletes b<from>…b<to - 1>, each with its a copy kept; answers how many failed.
        const QString mounted = tree.folder("camera");
        const auto deleteChosen = [&mounted, &tree](int from, int to) {
            TImageDeleteWorker worker;
            worker.deleteMode = TFileDeleter::Permanent;
            TFileData::instance()->clear();
            for (int i = from; i < to; ++i) {
                const QString key = QStringLiteral("K%1").arg(i);
                const QString keeper = mounted + QStringLiteral("/DCIM/a%1.jpg").arg(i);
                const QString chosen = mounted + QStringLiteral("/DCIM/b%1.jpg").arg(i);
                TFileData::instance()->setGroup(key, {keeper, chosen});
                worker.files.insert(key, {keeper, chosen});
                worker.selected.insert(key, {chosen});
            }
            QSignalSpy failed(&worker, &TImageDeleteWorker::deletionFailed);
            const bool done = runInThread(&worker).done;
            return done ? int(failed.size()) : -1;
        };
        makeCard("card", 23);
        MountGuard::Fuse fuse{MountGuard::Fuse::Renames::Refused, true, 50};
        fuse.lockedWhile = lock;
        std::optional<MountGuard> camera;
        camera.emplace(MountGuard::passThrough(tree.path("card"), mounted, fuse));
        if (!camera->isMounted())
            QSKIP(qPrintable(camera->error()));

        QStringList kept = onCard("card");
        if (first == QLatin1String("held")) {
            std::vector<std::unique_ptr<QFile>> held;
            for (int i = 0; i < 3; ++i) {
                held.push_back(
                    std::make_unique<QFile>(mounted + QStringLiteral("/DCIM/b%1.jpg").arg(i)));
                QVERIFY(held.back()->open(QIODevice::ReadOnly));
            }
            QCOMPARE(deleteChosen(0, 3), 3);
        } else {
            tree.file("lock", "");
            QCOMPARE(deleteChosen(0, 3), 3);
            QVERIFY(QFile::remove(lock));
        }
        const QStringList now = onCard("card");
        for (const QString& name : std::as_const(kept))
            QVERIFY2(now.contains(name), qPrintable(name));

        const QString card = first == QLatin1String("replaced") ? QStringLiteral("other card")
                                                                : QStringLiteral("card");
        if (first == QLatin1String("replaced")) {
            camera.reset();
            makeCard(card, 23);
            camera.emplace(MountGuard::passThrough(tree.path(card), mounted, fuse));
            QVERIFY(camera->isMounted());
        }
        QCOMPARE(deleteChosen(3, 23), 0);
        kept = onCard(card);
        QStringList left;
        for (int i = 0; i < 23; ++i)
            left << QStringLiteral("a%1.jpg").arg(i);
        for (int i = 0; i < 3; ++i)
            left << QStringLiteral("b%1.jpg").arg(i);
        left.sort();
        QCOMPARE(kept, left);
    }

    // A file of a folder that goes relies on the file of the folder that stays found to hold its
    // bytes. One rewritten after the folder's check (its times put back) keeps nothing, nor one
    // that another running copy removes, holding it locked as it does (an open-file-description
    // lock): the folder's file stays, and is told.
    void aFolderKeeperChangedOrHeldKeepsNothing_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<bool>("held");
        const char* names[] = {"trash", "permanent", "move"};
        for (bool held : {false, true})
            for (int method : {0, 1, 2})
                QTest::addRow("%s, %s", names[method],
                              held ? "held by another running copy" : "rewritten after the check")
                    << method << held;
    }
    void aFolderKeeperChangedOrHeldKeepsNothing()
    {
        QFETCH(int, method);
        QFETCH(bool, held);
        TempTree tree;
        TrashContents::empty();
        const QString x = tree.folder("x");
        const QString y = tree.folder("y");
        const QString kept = tree.file("x/f.bin", "the only bytes");
        const QString going = tree.file("y/f.bin", "the only bytes");
        TFileData::instance()->addDirGroup("K", {{x, 0, 0}, {y, 0, 0}});
        std::optional<FileLock> other;
        if (held) {
            other.emplace(FileLock::take(kept, FileLock::Kind::Exclusive));
            QCOMPARE(other->outcome(), FileLock::Outcome::Held);
        } else {
            TFileDeleter::setBeforeDeleteHook([&](const QString& path) {
                if (path == y)
                    TempTree::rewriteInPlace(kept);
            });
        }
        const auto unhook = qScopeGuard([] { TFileDeleter::setBeforeDeleteHook({}); });
        TImageDeleteWorker worker;
        worker.deleteMode = method;
        worker.targetFolder = tree.path("moved");
        worker.dirs = {{"K", {x, y}}};
        worker.selected = {{"K", {y}}};
        QSignalSpy inPart(&worker, &TImageDeleteWorker::keptInPart);
        QVERIFY(runInThread(&worker).done);
        QFile stayed(going);
        QVERIFY(stayed.open(QIODevice::ReadOnly));
        QCOMPARE(stayed.readAll(), QByteArray("the only bytes"));
        QCOMPARE(TrashContents::originals(), QStringList());
        QVERIFY(!QFileInfo::exists(tree.path("moved/f.bin")));
        QCOMPARE(inPart.size(), 1);
        QVERIFY2(inPart.first().at(1).toString().contains(going),
                 qPrintable(inPart.first().at(1).toString()));
    }

    // The chosen file was made unreadable after the scan (an access list or mode that denies
    // its user): it stays, and the user is told that it could not be opened, never that the
    // copy that stays is no longer one. So for a file of a chosen folder.
    void anUnreadableChosenFileStaysAndSaysSo_data()
    {
        QTest::addColumn<bool>("folders");
        QTest::newRow("copy") << false;
        QTest::newRow("file of a folder") << true;
    }
    void anUnreadableChosenFileStaysAndSaysSo()
    {
        QFETCH(bool, folders);
        TempTree tree;
        const QString keeper = folders ? tree.folder("x") : tree.file("x.bin", "the only bytes");
        const QString chosen = folders ? tree.folder("y") : tree.file("y.bin", "the only bytes");
        const QString unreadable = folders ? tree.file("y/f.bin", "the only bytes") : chosen;
        if (folders) {
            tree.file("x/f.bin", "the only bytes");
            TFileData::instance()->addDirGroup("K", {{keeper, 0, 0}, {chosen, 0, 0}});
        } else {
            TFileData::instance()->setGroup("K", {keeper, chosen});
        }
        QCOMPARE(::chmod(QFile::encodeName(unreadable).constData(), 0), 0);
        TImageDeleteWorker worker;
        worker.deleteMode = TFileDeleter::Permanent;
        (folders ? worker.dirs : worker.files) = {{"K", {keeper, chosen}}};
        worker.selected = {{"K", {chosen}}};
        QSignalSpy skipped(&worker, &TImageDeleteWorker::deletionSkipped);
        {
            // As any user: root reads whatever the mode says. The worker's thread starts here.
            const NoPermissionOverride asAnyUser;
            QVERIFY(::geteuid() != 0 || asAnyUser.isActive());
            QVERIFY(runInThread(&worker).done);
        }
        QCOMPARE(::chmod(QFile::encodeName(unreadable).constData(), 0644), 0);
        QFile stayed(unreadable);
        QVERIFY(stayed.open(QIODevice::ReadOnly));
        QCOMPARE(stayed.readAll(), QByteArray("the only bytes"));
        QCOMPARE(skipped.size(), 1);
        const QString why = skipped.first().at(1).toString();
        QVERIFY2(
            why.contains(QCoreApplication::translate("DeletionCheck", "%1 could not be opened (%2)")
                             .arg(unreadable, SystemErrorText::reason(EACCES))),
            qPrintable(why));
    }

    // The copy relied on is taken away by another program while it is compared: it keeps
    // nothing then, and the chosen file stays. So for a similar picture.
    void aKeeperTakenAwayDuringTheCompareKeepsNothing_data()
    {
        QTest::addColumn<bool>("similar");
        QTest::newRow("copy") << false;
        QTest::newRow("similar picture") << true;
    }
    void aKeeperTakenAwayDuringTheCompareKeepsNothing()
    {
        QFETCH(bool, similar);
        TempTree tree;
        const cv::Mat photo = TestImages::photo(320, 240, 11);
        const QByteArray bytes = TestImages::encode(photo, ".jpg", 90);
        const QString share = tree.folder("share");
        const QString keeper = tree.file("share/keeper.jpg", bytes);
        const QString chosen =
            tree.file("local/x.jpg", similar ? TestImages::encode(photo, ".jpg", 60) : bytes);
        const QString member = similar ? chosen + "_simlar_87" : chosen;
        if (similar)
            TFileData::instance()->setGroup("K", {keeper, member}, {member});
        else
            TFileData::instance()->setGroup("K", {keeper, member});
        TImageDeleteWorker worker;
        worker.deleteMode = TFileDeleter::Permanent;
        worker.files = {{"K", {keeper, member}}};
        worker.selected = {{"K", {chosen}}};

        StallingDisk::stall(share, StallingDisk::Mode::ReadsDead);
        const auto answer = qScopeGuard([] {
            StallingDisk::revive();
            StallingDisk::stall(QString(), StallingDisk::Mode::Answering);
        });
        QThread thread;
        worker.moveToThread(&thread);
        connect(&thread, &QThread::started, &worker, &TImageDeleteWorker::doDelete);
        connect(&worker, &TImageDeleteWorker::finished, &thread, &QThread::quit,
                Qt::DirectConnection);
        thread.start();
        const auto end = qScopeGuard([&thread] {
            StallingDisk::revive();
            thread.wait(20000);
        });
        QVERIFY(StallingDisk::waitForWaitingCalls(1, 10000));
        QCOMPARE(::unlink(QFile::encodeName(keeper).constData()), 0);
        StallingDisk::revive();
        QVERIFY(thread.wait(20000));
        QVERIFY2(QFileInfo::exists(chosen), "both copies are gone");
    }

    // From its check until its removal has ended, a file that goes is held against another
    // running copy relying on it, and the copy it relies on against one removing it: at the end
    // of the check, and as the file is unlinked by its name where the file system renames
    // nothing (the program lets go of that file itself just before). So for a folder's file.
    void locksHeldUntilTheRemovalEnds_data()
    {
        QTest::addColumn<bool>("folders");
        QTest::newRow("files") << false;
        QTest::newRow("folders") << true;
    }
    void locksHeldUntilTheRemovalEnds()
    {
        QFETCH(bool, folders);
        TempTree tree;
        const QString root = QFileInfo(tree.root()).canonicalFilePath();
        const QString x = folders ? root + "/x" : root + "/x.bin";
        const QString y = folders ? root + "/y" : root + "/y.bin";
        const QString kept = folders ? x + "/f.bin" : x;
        const QString going = folders ? y + "/f.bin" : y;
        tree.file(kept.mid(root.size() + 1), "the only bytes");
        tree.file(going.mid(root.size() + 1), "the only bytes");
        if (folders)
            TFileData::instance()->addDirGroup("K", {{x, 0, 0}, {y, 0, 0}});
        else
            TFileData::instance()->setGroup("K", {x, y});

        const auto held = [&] {
            return FileLock::take(going, FileLock::Kind::Shared).outcome() ==
                       FileLock::Outcome::Busy &&
                   FileLock::take(kept, FileLock::Kind::Exclusive).outcome() ==
                       FileLock::Outcome::Busy;
        };
        std::atomic<int> checked{0};
        std::atomic<int> unlinked{0};
        TFileDeleter::setBeforeDeleteHook([&](const QString& path) {
            if (path == going)
                checked = held() ? 1 : -1;
        });
        QuirkyDisk::actAs(root + (folders ? "/y" : ""), QuirkyDisk::Kind::RenamesRefused);
        QuirkyDisk::whileHeld(going, [&] {
            unlinked =
                FileLock::take(kept, FileLock::Kind::Exclusive).outcome() == FileLock::Outcome::Busy
                    ? 1
                    : -1;
        });
        const auto unhook = qScopeGuard([] {
            TFileDeleter::setBeforeDeleteHook({});
            QuirkyDisk::clear();
        });
        TImageDeleteWorker worker;
        worker.deleteMode = TFileDeleter::Permanent;
        (folders ? worker.dirs : worker.files) = {{"K", {x, y}}};
        worker.selected = {{"K", {y}}};
        QVERIFY(runInThread(&worker).done);
        QCOMPARE(checked.load(), 1);
        QCOMPARE(unlinked.load(), 1);
        QVERIFY(!QFileInfo::exists(going));
        QVERIFY(QFileInfo::exists(kept));
    }

    void cancelBeforeStart()
    {
        TempTree tree;
        TImageDeleteWorker worker;
        worker.deleteMode = 1;
        worker.files = {{"k", {tree.file("a", "a"), tree.file("b", "b")}}};
        worker.selected = {{"k", {tree.path("b")}}};
        const Tables files = worker.files;
        const Tables selected = worker.selected;
        worker.setCancelled();
        const Outcome out = runInThread(&worker);
        QVERIFY(out.done);
        QCOMPARE(out.files, files);
        QCOMPARE(out.selected, selected);
        QVERIFY(QFileInfo::exists(tree.path("b")));
    }

    // A cancel reaches the worker at its next pause (every tenth path): the group being worked
    // on keeps what was not yet deleted, and every other group stays as it was.
    void cancelDuringFirstGroup()
    {
        TempTree tree;
        TImageDeleteWorker worker;
        worker.deleteMode = 1;
        for (int g = 0; g < 3; ++g) {
            const QString key = QStringLiteral("group%1").arg(g);
            QStringList members;
            for (int i = 0; i < 13; ++i)
                members.append(tree.file(QStringLiteral("%1/%2").arg(key).arg(i), "x"));
            worker.files.insert(key, members);
            TFileData::instance()->setGroup(key, members);
            worker.selected.insert(key, members.mid(1)); // the first copy is kept
        }
        const Tables files = worker.files;
        const Tables selected = worker.selected;

        const Outcome out = runInThread(&worker, 10);
        QVERIFY(out.done);
        int deleted = 0;
        QString touched;
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            const int gone = int(it->size() - existing(*it).size());
            deleted += gone;
            if (gone == 0) {
                QCOMPARE(out.files.value(it.key()), it.value());
                QCOMPARE(out.selected.value(it.key()), selected.value(it.key()));
                continue;
            }
            touched = it.key();
            QCOMPARE(out.files.value(it.key()), existing(*it));
            QCOMPARE(out.selected.value(it.key()), existing(selected.value(it.key())));
        }
        QCOMPARE(deleted, 10);
        QCOMPARE(out.files.value(touched).size(), 3);
    }
};

TESSARO_TEST_MAIN(TestImageDeleteWorker)
#include "tst_TImageDeleteWorker.moc"
