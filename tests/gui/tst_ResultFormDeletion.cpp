#include "AbnormalExitNotice.h"
#include "AppGlobals.h"
#include "CustomProgressDialog.h"
#include "DeleteFailures.h"
#include "DeletionWindowTest.h"
#include "DialogScript.h"
#include "EnterOnRealBoxes.h"
#include "FindWidget.h"
#include "FolderPair.h"
#include "KeeperPlaces.h"
#include "LKPreferences.h"
#include "LanguageTable.h"
#include "LeftAsides.h"
#include "LogCapture.h"
#include "MountGuard.h"
#include "OtherUser.h"
#include "ResultForm.h"
#include "ResultWindowProbe.h"
#include "RwLocker.h"
#include "StallingDisk.h"
#include "StrandedFile.h"
#include "TControlUI.h"
#include "TFileData.h"
#include "TFileDeleter.h"
#include "TImageDeleteWorker.h"
#include "TImageListView.h"
#include "TImageModel.h"
#include "TOpenSaveThread.h"
#include "TUtils.h"
#include "TempTree.h"
#include "TestImages.h"
#include "TestMain.h"
#include "TrashContents.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTextDocumentFragment>
#include <QThread>
#include <QUrl>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>

#include <opencv2/imgproc.hpp>

// Slows every deletion down by `pauseMs` and counts the paths it was handed, so that an event
// of the test lands in the middle of a run; `hold` keeps a deletion waiting until released.
class SlowDeletions
{
public:
    explicit SlowDeletions(int pauseMs)
    {
        TFileDeleter::setBeforeDeleteHook([this, pauseMs](const QString&) {
            ++started;
            while (hold)
                QThread::msleep(1);
            QThread::msleep(pauseMs);
        });
    }
    ~SlowDeletions()
    {
        hold = false;
        TFileDeleter::setBeforeDeleteHook({});
    }
    SlowDeletions(const SlowDeletions&) = delete;
    SlowDeletions& operator=(const SlowDeletions&) = delete;

    std::atomic<int> started{0};
    std::atomic<bool> hold{false};
};

// Revives the stalled share after `ms` unless the test got there first: a window that waits on
// the share then fails its test instead of holding it.
class ReviveLater
{
public:
    explicit ReviveLater(int ms)
        : watchdog([this, ms] {
              std::unique_lock lock(mutex);
              if (!woken.wait_for(lock, std::chrono::milliseconds(ms), [this] { return done; }))
                  StallingDisk::revive();
          })
    {
    }
    ~ReviveLater()
    {
        {
            const std::lock_guard lock(mutex);
            done = true;
        }
        woken.notify_all();
        watchdog.join();
    }
    ReviveLater(const ReviveLater&) = delete;
    ReviveLater& operator=(const ReviveLater&) = delete;

private:
    std::mutex mutex;
    std::condition_variable woken;
    bool done = false;
    std::thread watchdog;
};

class TestResultFormDeletion : public DeletionWindowTest
{
    Q_OBJECT
private slots:
    // A similar entry deletes its own file only, and a deletion does not ignore the path.
    void singleFileDeletion()
    {
        ResultForm form(QString(), 20);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        showGroup(form, s1);
        const QModelIndex similar = rowOf(form, s2);
        QVERIFY(similar.isValid());
        emit w<TImageListView>(form, "iconView")->deletedClicked(similar);
        QTRY_VERIFY_WITH_TIMEOUT(!form.deletionRunning(), 10000);
        QVERIFY(!QFile::exists(s2));
        QVERIFY(QFile::exists(bin + "/s2.png"));
        QVERIFY(QFile::exists(s1));
        QVERIFY(prefs->IgnorePathFile.isEmpty());
        // A group of one is no group.
        QVERIFY(TFileData::instance()->groupFiles(md5HexUpper(s1)).isEmpty());
        QCOMPARE(groups(form)->rowCount(), 2);
    }

    // Stale results: a copy whose twin changed, or a file already gone, is never taken as done.
    void staleCopiesStay_data()
    {
        QTest::addColumn<bool>("groupDeletion");
        QTest::addColumn<bool>("vanished"); // else the copy that stays was edited
        QTest::newRow("single, twin edited") << false << false;
        QTest::newRow("single, already gone") << false << true;
        QTest::newRow("group, twin edited") << true << false;
        QTest::newRow("group, already gone") << true << true;
    }
    void staleCopiesStay()
    {
        QFETCH(bool, groupDeletion);
        QFETCH(bool, vanished);
        ResultForm form(QString(), 20);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        showGroup(form, b1);
        const QModelIndex copy = rowOf(form, b2);
        QVERIFY(copy.isValid());
        if (vanished)
            QVERIFY(QFile::remove(b2));
        else
            tree->fileOfSize("x/b.pdf", 200, 'e');
        DialogScript script;
        if (groupDeletion)
            emit w<TImageListView>(form, "iconView")->groupDeleted(md5HexUpper(b1), 0, 2);
        else
            emit w<TImageListView>(form, "iconView")->deletedClicked(copy);
        QTRY_COMPARE(script.boxes().size(), 1);
        QCOMPARE(script.boxes().first().title, QString("Delete Failed"));
        QCOMPARE(QFile::exists(b2), !vanished);
        QVERIFY(QFile::exists(b1));
        QVERIFY(!QFile::exists(bin + "/b.pdf"));
        TFileData* store = TFileData::instance();
        QCOMPARE(store->groupFiles(md5HexUpper(b1)), (QStringList{b1, b2}));
        QCOMPARE(store->selectedFiles(md5HexUpper(b1)), QStringList{b2});
    }

    // Every deletion road by every removal method: the selected copy b2 leaves its place for
    // where the method sends it, its twin stays, and the group of one leaves store and list.
    void deletionKindsAndMethods_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("method");
        for (const char* kind : {"single", "group", "bulk"}) {
            QTest::addRow("%s, trash", kind) << kind << int(LKIgnoreListPreferences::moveToTrash);
            QTest::addRow("%s, permanent", kind)
                << kind << int(LKIgnoreListPreferences::removePermanently);
            QTest::addRow("%s, move", kind) << kind << int(LKIgnoreListPreferences::moveToFolder);
        }
    }
    void deletionKindsAndMethods()
    {
        QFETCH(QString, kind);
        QFETCH(int, method);
        prefs->RemovealMethod = LKIgnoreListPreferences::LKRemovalMethod(method);
        const QString trash = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + "/Trash";
        QDir(trash).removeRecursively();
        QVERIFY(QDir().mkpath(trash + "/files") && QDir().mkpath(trash + "/info"));
        ResultForm form(QString(), 20);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        showGroup(form, b1);
        DialogScript script;
        script.buttons << QMessageBox::Yes << QMessageBox::Yes << QMessageBox::Yes;
        if (kind == "single")
            emit w<TImageListView>(form, "iconView")->deletedClicked(rowOf(form, b2));
        else if (kind == "group")
            emit w<TImageListView>(form, "iconView")->groupDeleted(md5HexUpper(b1), 0, 2);
        else
            w<QPushButton>(form, "btn_delete")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(b2), 10000);
        QTRY_COMPARE(prefs->deleteException, 0);
        QVERIFY(QFile::exists(b1));
        QCOMPARE(QFile::exists(trash + "/files/b.pdf"),
                 method == LKIgnoreListPreferences::moveToTrash);
        QCOMPARE(QFile::exists(trash + "/info/b.pdf.trashinfo"),
                 method == LKIgnoreListPreferences::moveToTrash);
        QCOMPARE(QFile::exists(bin + "/b.pdf"), method == LKIgnoreListPreferences::moveToFolder);
        TFileData* store = TFileData::instance();
        QTRY_VERIFY(store->groupFiles(md5HexUpper(b1)).isEmpty());
        QVERIFY(store->selectedFiles(md5HexUpper(b1)).isEmpty());
        const auto listsB = [&form] {
            TImageModel* list = groups(form);
            for (int row = 0; row < list->rowCount(); ++row)
                if (list->index(row, 0).data(TImageModel::NameRole).toString() == "b.pdf")
                    return true;
            return false;
        };
        QTRY_VERIFY(!listsB());
        QVERIFY(script.boxes().size() <= 2); // a question at most, never a failure report
        for (const auto& box : script.boxes())
            QVERIFY2(box.title != "Delete Failed", qPrintable(box.text));
        // On this system a file the trash refuses stays put: the question promises no more.
        if (kind == "bulk" && method == LKIgnoreListPreferences::moveToTrash) {
            QVERIFY(!script.boxes().isEmpty());
            QVERIFY2(!script.boxes().first().text.contains("permanently"),
                     qPrintable(script.boxes().first().text));
            QVERIFY(script.boxes().first().text.contains("stays where it is"));
        }
    }

    // The failure box names the first few files left in place with their reason, then says
    // how many more; a file whose reason never came is counted, not named.
    void failureText_data()
    {
        QTest::addColumn<int>("recorded");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected");
        // A path, then its reason set in on the next line.
        const auto entry = [](int i) {
            return QStringLiteral("\n/d/%1.txt\n\u00a0\u00a0\u00a0\u00a0reason %1").arg(i);
        };
        QTest::newRow("one") << 1 << 1 << "1 file(s) could not be deleted.\n" + entry(0);
        QTest::newRow("first five of seven")
            << 7 << 7
            << "7 file(s) could not be deleted.\n" + entry(0) + entry(1) + entry(2) + entry(3) +
                   entry(4) + "\nand 2 more.";
        QTest::newRow("one named of three")
            << 1 << 3 << "3 file(s) could not be deleted.\n" + entry(0) + "\nand 2 more.";
        QTest::newRow("none named") << 0 << 2 << "2 file(s) could not be deleted.";
    }
    void failureText()
    {
        QFETCH(int, recorded);
        QFETCH(int, count);
        QFETCH(QString, expected);
        DeleteFailures failures;
        for (int i = 0; i < recorded; ++i)
            failures.add(QStringLiteral("/d/%1.txt").arg(i), QStringLiteral("reason %1").arg(i));
        QCOMPARE(failures.text(count), expected);
    }

    void permanentSingleDeletionAsksOnce()
    {
        prefs->RemovealMethod = LKIgnoreListPreferences::removePermanently;
        ResultForm form(QString(), 20);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        showGroup(form, b1);
        DialogScript script;
        script.buttons << QMessageBox::No;
        emit w<TImageListView>(form, "iconView")->deletedClicked(rowOf(form, b2));
        QCOMPARE(script.boxes().size(), 1);
        QVERIFY(QFile::exists(b2));
        script.buttons << QMessageBox::Yes;
        emit w<TImageListView>(form, "iconView")->deletedClicked(rowOf(form, b2));
        QTRY_VERIFY_WITH_TIMEOUT(!form.deletionRunning(), 10000);
        QCOMPARE(script.boxes().size(), 2);
        QVERIFY(!QFile::exists(b2));
    }

    void failedSingleDeletionIsReportedAsPlainText_data()
    {
        QTest::addColumn<bool>("trash");
        QTest::addColumn<QString>("reason");
        QTest::newRow("move to folder") << false << "Failed to move the file.";
        QTest::newRow("trash") << true
                               << "your Trash folder, or one of its folders, is a file or a link "
                                  "instead of a folder.";
    }

    // The box says why the file stayed.
    void failedSingleDeletionIsReportedAsPlainText()
    {
        QFETCH(bool, trash);
        QFETCH(QString, reason);
        const QString trashFolder = qEnvironmentVariable("XDG_DATA_HOME") + "/Trash";
        const auto unblock = qScopeGuard([&] { QFile::remove(trashFolder); });
        if (trash) {
            prefs->RemovealMethod = LKIgnoreListPreferences::moveToTrash;
            QDir(trashFolder).removeRecursively();
            QFile blocker(trashFolder);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        } else {
            prefs->TrashFolder = tree->file("not a folder");
        }
        ResultForm form(QString(), 20);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        showGroup(form, b1);
        DialogScript script;
        emit w<TImageListView>(form, "iconView")->deletedClicked(rowOf(form, b2));
        QTRY_COMPARE_WITH_TIMEOUT(script.boxes().size(), 1, 10000);
        QCOMPARE(script.boxes().first().title, QStringLiteral("Delete Failed"));
        QVERIFY(script.boxes().first().text.contains(b2.toHtmlEscaped()));
        QVERIFY2(script.boxes().first().text.contains(reason),
                 qPrintable(script.boxes().first().text));
        QVERIFY(QFile::exists(b2));
        QVERIFY(rowOf(form, b2).isValid());
    }

    void hideAndIgnore()
    {
        ResultForm form(QString(), 20);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        showGroup(form, a1);
        emit w<TImageListView>(form, "iconView")->hideClicked(rowOf(form, a3));
        QCOMPARE(prefs->IgnorePathFile, QStringList{a3});
        QVERIFY(QFile::exists(a3));
        QCOMPARE(TFileData::instance()->groupFiles(md5HexUpper(a1)), (QStringList{a1, a2}));
        QVERIFY(!rowOf(form, a3).isValid());
        QCOMPARE(images(form)->rowCount(), 2);

        showGroup(form, s1);
        QCOMPARE(images(form)->rowCount(), 2);
        emit w<TImageListView>(form, "iconView")->groupIgnore(md5HexUpper(s1), 0, 2);
        QCOMPARE(prefs->IgnorePathFile, (QStringList{a3, s1, s2}));
        TFileData* store = TFileData::instance();
        QVERIFY(store->groupFiles(md5HexUpper(s1)).isEmpty());
        QVERIFY(store->selectedFiles(md5HexUpper(s1)).isEmpty());
        QVERIFY(!rowOf(form, s1).isValid() && !rowOf(form, s2).isValid());
        QCOMPARE(groups(form)->rowCount(), 2);
        for (const QString& path : allFiles())
            QVERIFY2(QFile::exists(path), qPrintable(path));
    }

    // A folder group is ignored by its folders; nothing on disk changes.
    void ignoringAFolderGroup()
    {
        const QString f1 = tree->folder("d1");
        const QString f2 = tree->folder("d2");
        tree->fileOfSize("d1/x.txt", 10, 'x');
        tree->fileOfSize("d2/x.txt", 10, 'x');
        TFileData* store = TFileData::instance();
        const QString key = "FOLDERS";
        store->addDirGroup(key, {{f1, 1, 10}, {f2, 1, 10}});
        ResultForm form(QString(), 20);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        QCOMPARE(groups(form)->rowCount(), 4);
        emit w<TImageListView>(form, "iconView")->groupIgnore(key, 0, 2);
        QCOMPARE(prefs->IgnorePathFile, (QStringList{f1, f2}));
        QCOMPARE(groups(form)->rowCount(), 3);
        QVERIFY(store->groupFiles(key).isEmpty());
        RwLocker locker(store->lock, RwLocker::Read);
        QVERIFY(!store->dirGroups.contains(key));
        QVERIFY(QFile::exists(f1 + "/x.txt") && QFile::exists(f2 + "/x.txt"));
    }

    // Three groups shown; deleting one touches only its own selected files.
    void groupDeletionKeepsToItsGroup()
    {
        ResultForm form(QString(), 20);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        showGroups(form, {b1, a1, s1});
        QCOMPARE(images(form)->rowCount(), 7);
        const GroupLayout* group =
            w<TImageListView>(form, "iconView")->groupLayoutFor(md5HexUpper(a1));
        QVERIFY(group);
        QCOMPARE(group->firstRow, 2);
        emit w<TImageListView>(form, "iconView")
            ->groupDeleted(md5HexUpper(a1), group->firstRow, group->count);
        QTRY_VERIFY(!QFile::exists(a1));
        QTRY_VERIFY_WITH_TIMEOUT(!form.deletionRunning(), 10000);
        QVERIFY(!QFile::exists(a2));
        for (const QString& kept : {a3, b1, b2, s1, s2})
            QVERIFY2(QFile::exists(kept), qPrintable(kept));
        TFileData* store = TFileData::instance();
        QCOMPARE(store->groupFiles(md5HexUpper(a1)), QStringList{});
        QCOMPARE(store->selectedFiles(md5HexUpper(b1)), QStringList{b2});
        QCOMPARE(store->selectedFiles(md5HexUpper(s1)), QStringList{s2});
        QCOMPARE(images(form)->rowCount(), 4);
        QCOMPARE(prefs->deleteException, 0);
    }

    // A copy in the Trash, which may be emptied, another user's, who may remove it, the user's
    // own in a folder another user may write, or one the system clears though a mount shows it
    // in the home, is no copy that stays: a document whose only other copy is such a one goes
    // only after the user answered Yes to losing every copy, on every road, asked on the real
    // box.
    void copyThatCannotStayIsNoKeeper_data()
    {
        QTest::addColumn<QString>("keeper");
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("yes");
        for (const char* keeper : {"in the Trash", "another user's", "in another user's folder",
                                   "in a folder anyone may write"})
            for (const char* road : {"single", "group menu", "select menu", "bulk"})
                for (const bool yes : {false, true})
                    QTest::addRow("%s, %s, %s", keeper, road, yes ? "yes" : "no")
                        << keeper << road << yes;
        for (const char* keeper : {"in a folder of /tmp bound into the home",
                                   "on an overlay whose upper layer is a tmpfs"})
            for (const char* road : {"single", "bulk"})
                for (const bool yes : {false, true})
                    QTest::addRow("%s, %s, %s", keeper, road, yes ? "yes" : "no")
                        << keeper << road << yes;
    }
    void copyThatCannotStayIsNoKeeper()
    {
        QFETCH(QString, keeper);
        QFETCH(QString, road);
        QFETCH(bool, yes);
        KeeperPlaces places(*tree);
        const QString other = places.file(keeper, "budget.ods", "the year's figures");
        if (other.isEmpty())
            QSKIP(qPrintable(places.skip()));
        const QString mine = tree->file("home/Documents/budget.ods", "the year's figures");
        // The newest, for Select Newest.
        tree->setModified("home/Documents/budget.ods", QDateTime::currentSecsSinceEpoch() + 86400);
        const QString key = md5HexUpper(mine);
        TFileData* store = TFileData::instance();
        store->clear();
        store->addGroup(key, {other, mine});
        store->addGroup(md5HexUpper(b1), {b1, b2});
        if (road != "select menu")
            store->setSelected(key, {mine});
        if (road == "bulk") // a second group with a choice makes the Delete button's bulk road
            store->setSelected(md5HexUpper(b1), {b2});
        prefs->RemovealMethod = keeper == "in the Trash"
                                    ? LKIgnoreListPreferences::removePermanently
                                    : LKIgnoreListPreferences::moveToTrash;

        ResultForm form(QString(), 20);
        QVERIFY(showLoaded(form, mine));
        if (road == "select menu")
            applyRule(form, 0, key); // Select Newest
        QCOMPARE(checkedShown(form, key), QStringList{mine});

        EnterOnRealBoxes boxes;
        boxes.yesTo = {"permanently deleted", "moved to the Trash"};
        if (yes)
            boxes.yesTo << "every copy";
        deleteBy(form, key, road, {mine});
        QTRY_VERIFY(boxes.texts.filter("every copy").size() == 1);
        QCoreApplication::processEvents();
        QTRY_VERIFY_WITH_TIMEOUT(!form.deletionRunning(), 10000);
        QTRY_COMPARE(prefs->deleteException, 0);

        const qsizetype asked = boxes.texts.indexOf(boxes.texts.filter("every copy").first());
        QCOMPARE(boxes.defaults.at(asked), QString("&No"));
        QVERIFY(QFile::exists(other));
        QCOMPARE(QFile::exists(mine), !yes);
        QVERIFY(QFile::exists(b1));
    }

    // Folder group {usbcopy, another folder}, usbcopy chosen, by its row, the group menu and the
    // Delete button. When the other folder cannot stay (in the Trash, a link of the user's to
    // another user's folder, or one the system clears that a mount shows in the home) the user
    // is asked on the real box, whose default is No, and only Yes lets usbcopy go. When it can
    // stay but holds the file only in a copy that cannot (in its own Trash, another user's file
    // in the user's own shared folder), usbcopy stays whatever the user answers.
    void folderThatCannotStayIsNoKeeper_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("yes");
        for (const char* road : {"row", "group menu", "bulk"}) {
            for (const char* place : {"in the Trash", "a link to another user's folder",
                                      "a folder of /tmp bound into the home",
                                      "on an overlay whose upper layer is a tmpfs"})
                for (const bool yes : {false, true})
                    QTest::addRow("%s, %s, %s", place, road, yes ? "yes" : "no")
                        << place << road << yes;
            for (const char* place : {"its Trash holds the file",
                                      "another user's file in the user's own shared folder"})
                QTest::addRow("%s, %s, yes to all", place, road) << place << road << true;
        }
    }
    void folderThatCannotStayIsNoKeeper()
    {
        QFETCH(QString, place);
        QFETCH(QString, road);
        QFETCH(bool, yes);
        KeeperPlaces places(*tree);
        const QString mine =
            QFileInfo(tree->file("usbcopy/budget.ods", "the year's figures")).path();
        const QString other = places.folder(place, "budget.ods", "the year's figures");
        if (other.isEmpty())
            QSKIP(qPrintable(places.skip()));
        const QString key = md5HexUpper(mine);
        TFileData* store = TFileData::instance();
        store->clear();
        store->addDirGroup(key, {{mine, 1, 18}, {other, 1, 18}});
        store->setSelected(key, {mine});
        store->addGroup(md5HexUpper(b1), {b1, b2});
        if (road == "bulk") // a second group with a choice makes the Delete button's bulk road
            store->setSelected(md5HexUpper(b1), {b2});

        ResultForm form(QString(), 20);
        QVERIFY(showLoaded(form, mine));
        EnterOnRealBoxes boxes;
        if (yes)
            boxes.yesTo << "every copy";
        deleteBy(form, key, road == "row" ? "single" : road, {mine});
        // Each road shows a box, the question or why usbcopy stays, unless usbcopy went.
        QTRY_VERIFY(!boxes.texts.isEmpty() || !QFileInfo::exists(mine));
        QCoreApplication::processEvents();
        QTRY_VERIFY_WITH_TIMEOUT(!form.deletionRunning(), 10000);
        QTRY_COMPARE(prefs->deleteException, 0);

        const bool question = place == "in the Trash" || place.startsWith("a link") ||
                              place.startsWith("a folder of /tmp") || place.startsWith("on an");
        const QStringList asked = boxes.texts.filter("every copy");
        QCOMPARE(asked.size(), question ? 1 : 0);
        if (question)
            QCOMPARE(boxes.defaults.at(boxes.texts.indexOf(asked.first())), QString("&No"));
        QCOMPARE(QFile::exists(mine + "/budget.ods"), !(question && yes));
        QVERIFY(QFile::exists(b1));
    }

    // A real file whose name looks like a similar-image entry is checked and shown like any
    // other: the group road deletes it.
    void realNameLikeAnEntryGoesByTheGroupRoad()
    {
        const QString kept = tree->file("t/a/r_simlar_1", "same bytes");
        const QString chosen = tree->file("t/b/r_simlar_1", "same bytes");
        TFileData* store = TFileData::instance();
        store->clear();
        store->addGroup(md5HexUpper(kept), {kept, chosen});
        store->setSelected(md5HexUpper(kept), {chosen});
        ResultForm form(QString(), 20);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        showGroup(form, kept);
        DialogScript script;
        emit w<TImageListView>(form, "iconView")->groupDeleted(md5HexUpper(kept), 0, 2);
        QTRY_VERIFY(!QFile::exists(chosen));
        QVERIFY(QFile::exists(kept));
        QVERIFY(QFile::exists(bin + "/r_simlar_1"));
        QVERIFY(script.boxes().isEmpty());
    }

    // Checked files of the group that the show filter hides stay, by the group menu and by the
    // Delete button's group road; the shown checked one goes.
    void hiddenCheckedFilesStayOnTheGroupRoad_data()
    {
        QTest::addColumn<bool>("button");
        QTest::newRow("group menu") << false;
        QTest::newRow("delete button") << true;
    }
    void hiddenCheckedFilesStayOnTheGroupRoad()
    {
        QFETCH(bool, button);
        // Two copies of a picture and a re-encode of it, which could go while p1 stays: only the
        // filter keeps it from going with p2.
        const QStringList trio = copiesAndReencode();
        const QString &p1 = trio.at(0), &p2 = trio.at(1), &q = trio.at(2);
        const QString entry = TFileData::makeSimilarEntry(q, 90);
        TFileData* store = TFileData::instance();
        store->clear();
        const QString key = md5HexUpper(p1);
        store->addGroup(key, {p1, p2, entry}, {entry});
        store->setSelected(key, {p2, q});
        ResultForm form(QString(), 20);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        showGroup(form, p1);
        QCOMPARE(images(form)->rowCount(), 3);
        showOnlyDuplicates(form);
        QCOMPARE(images(form)->rowCount(), 2);
        DialogScript script;
        if (button) {
            QTRY_VERIFY(w<QPushButton>(form, "btn_delete")->isEnabled());
            w<QPushButton>(form, "btn_delete")->click();
        } else {
            emit w<TImageListView>(form, "iconView")->groupDeleted(key, 0, 2);
        }
        QTRY_VERIFY(!QFile::exists(p2));
        QTRY_COMPARE(prefs->deleteException, 0);
        QVERIFY(!form.deletionRunning());
        QVERIFY(QFile::exists(p1));
        QVERIFY(QFile::exists(q));
        QCOMPARE(store->selectedFiles(key), QStringList{q});
        QVERIFY(script.boxes().isEmpty());
    }

    // Enter on the real question boxes of a permanent deletion and of a bulk deletion answers
    // No: nothing goes.
    void enterOnTheRealQuestionAnswersNo_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<int>("method");
        QTest::newRow("single, permanent") << "single" << 1;
        QTest::newRow("group, permanent") << "group" << 1;
        QTest::newRow("bulk, trash") << "bulk" << 0;
        QTest::newRow("bulk, permanent") << "bulk" << 1;
    }
    void enterOnTheRealQuestionAnswersNo()
    {
        QFETCH(QString, road);
        QFETCH(int, method);
        prefs->RemovealMethod = LKIgnoreListPreferences::LKRemovalMethod(method);
        ResultForm form(QString(), 20);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        showGroup(form, b1);
        EnterOnRealBoxes enter;
        if (road == "single")
            emit w<TImageListView>(form, "iconView")->deletedClicked(rowOf(form, b2));
        else if (road == "group")
            emit w<TImageListView>(form, "iconView")->groupDeleted(md5HexUpper(b1), 0, 2);
        else
            w<QPushButton>(form, "btn_delete")->click();
        QTRY_VERIFY(!enter.defaults.isEmpty());
        QTest::qWait(100);
        QTRY_VERIFY_WITH_TIMEOUT(!form.deletionRunning(), 10000);
        for (const QString& path : allFiles())
            QVERIFY2(QFile::exists(path), qPrintable(path));
        QCOMPARE(enter.defaults, QStringList{"&No"});
        QCOMPARE(prefs->deleteException, 0);
    }

    void bulkDeletionInItsThread()
    {
        ResultForm form(QString(), 20);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        // A category and a search are active; the reload shows every group, and says so.
        w<QPushButton>(form, "btn_image")->click();
        QTest::keyClicks(w<QLineEdit>(form, "lineEdit"), "a.jpg");
        QCOMPARE(groups(form)->rowCount(), 1);
        w<QPushButton>(form, "btn_delete")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(s2), 10000);
        QTRY_COMPARE(prefs->deleteException, 0);
        for (const QString& gone : {a1, a2, b2, s2})
            QVERIFY2(!QFile::exists(gone), qPrintable(gone));
        for (const QString& kept : {a3, b1, s1})
            QVERIFY2(QFile::exists(kept), qPrintable(kept));
        TFileData* store = TFileData::instance();
        QTRY_COMPARE(groups(form)->rowCount(), 0 + int(store->groupList().size()));
        QCOMPARE(store->selectedFiles(md5HexUpper(a1)), QStringList{});
        QVERIFY(w<QPushButton>(form, "btn_all")->isChecked());
        QVERIFY(w<QLineEdit>(form, "lineEdit")->text().isEmpty());
        QTRY_VERIFY(!w<QPushButton>(form, "btn_delete")->isEnabled());
    }

    // A file an earlier removal left under a hidden name, kept there because another file took
    // its name, is told about, with where it lies, before the next deletion goes on; once its
    // name is free it is given back under it.
    void aFileLeftAsideIsToldBeforeTheNextDeletion()
    {
        const QString left = tree->file("w/left.txt", "left");
        const QString keptAs = StrandedFile::make(left);
        QVERIFY(!keptAs.isEmpty());
        const auto giveBack = qScopeGuard([&] {
            QFile::remove(left);
            LeftAsides::giveBack(LeftAsides::Occasion::Start);
        });
        ResultForm form(QString(), 20);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        DialogScript script;
        w<QPushButton>(form, "btn_delete")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(s2), 10000);
        QVERIFY(!script.boxes().isEmpty());
        QCOMPARE(script.boxes().first().title, LeftAsides::title());
        QVERIFY2(script.boxes().first().text.contains(keptAs),
                 qPrintable(script.boxes().first().text));
        QVERIFY(QFile::exists(keptAs));

        QVERIFY(QFile::remove(left));
        LeftAsides::giveBack(LeftAsides::Occasion::Start);
        QFile back(left);
        QVERIFY(back.open(QIODevice::ReadOnly));
        QCOMPARE(back.readAll(), QByteArray("left+"));
    }

    // A file this deletion could neither remove nor give its name back (it changed as it moved
    // aside, and another took its name meanwhile) stays under a hidden name: the box says that
    // it failed, and where it lies, by either road.
    void aFileLeftUnderAHiddenNameIsToldWhereItLies_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("bulk") << "bulk";
        QTest::newRow("single") << "single";
    }
    void aFileLeftUnderAHiddenNameIsToldWhereItLies()
    {
        QFETCH(QString, road);
        prefs->RemovealMethod = LKIgnoreListPreferences::removePermanently;
        StrandedFile::onRemoval(a1);
        const auto giveBack = qScopeGuard([&] {
            StrandedFile::unhook();
            QFile::remove(a1);
            LeftAsides::giveBack(LeftAsides::Occasion::Deletion);
        });
        ResultForm form(QString(), 20);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        showGroup(form, a1);
        DialogScript script;
        script.buttons << QMessageBox::Yes;
        deleteBy(form, md5HexUpper(a1), road, {a1});
        QTRY_VERIFY_WITH_TIMEOUT(!form.deletionRunning(), 10000);

        const QStringList aside =
            QDir(tree->path("x"))
                .entryList({".tessaro-removing-*"}, QDir::Files | QDir::Hidden | QDir::System);
        QCOMPARE(aside.size(), 1);
        const QString keptAs = tree->path("x/" + aside.first());
        QFile left(keptAs);
        QVERIFY(left.open(QIODevice::ReadOnly));
        QCOMPARE(left.readAll(), QByteArray(300, 'a') + '+');
        QFile blocker(a1);
        QVERIFY(blocker.open(QIODevice::ReadOnly));
        QCOMPARE(blocker.readAll(), QByteArray("blocker"));

        QTRY_VERIFY(!script.boxes().isEmpty());
        QCOMPARE(script.boxes().last().title, QStringLiteral("Delete Failed"));
        const QString shown =
            QTextDocumentFragment::fromHtml(script.boxes().last().text).toPlainText().simplified();
        QVERIFY2(shown.contains(a1) && shown.contains("It lies under a hidden name, " + keptAs +
                                                      ", until the program puts it back."),
                 qPrintable(shown));
    }

    // A name may hold a line break, control characters and a turn of the writing direction: in
    // a box that lists it, each shows escaped, and no line of the box is one the name forged.
    void aNameCannotForgeALineOfABox_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("files not put back") << "files not put back";
        QTest::newRow("delete failed, bulk") << "bulk";
        QTest::newRow("delete failed, single") << "single";
    }
    void aNameCannotForgeALineOfABox()
    {
        QFETCH(QString, box);
        // A folder "a.jpg⏎is at F" holding "a.jpg (back)", then ESC, BEL and a right-to-left
        // override.
        const QString forged =
            tree->path(QStringLiteral("w/a.jpg\nis at F/a.jpg (back)\x1b\x07\u202e"));
        const QString shownName =
            tree->path(QStringLiteral("w/a.jpg\\nis at F/a.jpg (back)\\x1b\\x07\\u202e"));
        TFileData* store = TFileData::instance();
        const auto giveBack = qScopeGuard([&] {
            QFile::remove(forged);
            LeftAsides::giveBack(LeftAsides::Occasion::Deletion);
        });
        if (box == "files not put back") {
            tree->file(forged.mid(tree->root().size() + 1), "left");
            QVERIFY(!StrandedFile::make(forged).isEmpty());
        } else {
            // Its copy no longer holds its bytes: it stays, and is listed.
            const QString keeper = tree->file("w/k.jpg", "1234");
            tree->file(forged.mid(tree->root().size() + 1), "abcd");
            store->addGroup(md5HexUpper(keeper), {keeper, forged});
            store->setSelected(md5HexUpper(keeper), {forged});
        }
        ResultForm form(QString(), 20);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        showGroup(form, tree->path("w/k.jpg"));
        EnterOnRealBoxes boxes;
        deleteBy(form, md5HexUpper(tree->path("w/k.jpg")), box, {forged});
        QTRY_VERIFY_WITH_TIMEOUT(!form.deletionRunning(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!boxes.texts.isEmpty(), 10000);

        const QString text = boxes.texts.first();
        const QString shown =
            Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
        for (const QString& line : shown.split(QRegularExpression("[\n\u2028\u2029]")))
            QVERIFY2(!line.startsWith("is at F/"), qPrintable(shown));
        for (const QChar raw : {QChar(0x1b), QChar(0x07), QChar(0x202e)})
            QVERIFY2(!shown.contains(raw), qPrintable(shown));
        QVERIFY2(shown.contains(shownName), qPrintable(shown));
        QVERIFY(QFile::exists(forged));
    }

    void failedBulkDeletionIsReportedOnce()
    {
        prefs->TrashFolder = tree->file("not a folder");
        ResultForm form(QString(), 20);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        DialogScript script;
        w<QPushButton>(form, "btn_delete")->click();
        QTRY_COMPARE_WITH_TIMEOUT(script.boxes().size(), 1, 10000);
        QCOMPARE(script.boxes().first().title, QStringLiteral("Delete Failed"));
        QVERIFY(script.boxes().first().text.contains("4"));
        QTest::qWait(50);
        QCOMPARE(script.boxes().size(), 1);
        QCOMPARE(prefs->deleteException, 0);
        QVERIFY(QFile::exists(a1));
    }

    // The copy that was to stay is removed between the choice and the deletion: the box says
    // why in the user's language, the system's own English text nowhere.
    void bulkFailureReasonInTheUsersLanguage()
    {
        loadTranslations(5);
        QApplication::installTranslator(&appTranslator);
        const auto english = qScopeGuard([] {
            QApplication::removeTranslator(&appTranslator);
            loadTranslations(LanguageTable::english);
        });
        ResultForm form(QString(), 20);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        QVERIFY(QFile::remove(b1));
        DialogScript script;
        w<QPushButton>(form, "btn_delete")->click();
        QTRY_COMPARE_WITH_TIMEOUT(script.boxes().size(), 1, 10000);
        QCOMPARE(script.boxes().first().title, QStringLiteral("Löschen fehlgeschlagen"));
        const QString shown =
            QTextDocumentFragment::fromHtml(script.boxes().first().text).toPlainText().simplified();
        QVERIFY2(shown.contains(b1 + " ist keine identische Kopie mehr (die Datei oder der "
                                     "Ordner ist nicht mehr vorhanden)"),
                 qPrintable(shown));
        QVERIFY2(!shown.contains(QString::fromLocal8Bit(std::strerror(ENOENT))), qPrintable(shown));
        QVERIFY(QFile::exists(b2));
        QVERIFY(!QFile::exists(bin + "/b.pdf"));
    }

    // Without a file manager on the bus the containing folder is handed over as an address;
    // the file itself is never opened. A folder that does not open is logged and told.
    void showInFolder()
    {
        ResultForm form(QString(), 20);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        showGroup(form, b1);
        DialogScript script;
        emit w<TImageListView>(form, "iconView")->openClicked(rowOf(form, b2));
        QCOMPARE(script.asked.size(), 1);
        QCOMPARE(script.asked.first().kind, QStringLiteral("url"));
        QCOMPARE(QUrl(script.asked.first().text), QUrl::fromLocalFile(tree->path("y")));

        LogCapture log;
        script.openUrlResult = false;
        emit w<TImageListView>(form, "iconView")->openClicked(rowOf(form, b2));
        QCOMPARE(script.boxes().size(), 1);
        QCOMPARE(script.asked.size(), 3);
        QVERIFY(log.contains("[TResultForm]: onBtnOpenFinderClick. Failed to parse path :" + b2));
        QCOMPARE(script.boxes().first().title, QString("Show in File Manager"));
        QVERIFY2(script.boxes().first().text.contains(b2.toHtmlEscaped()),
                 qPrintable(script.boxes().first().text));
    }

    void cancelledFolderChoiceChangesNothing()
    {
        prefs->RemovealMethod = LKIgnoreListPreferences::moveToTrash;
        prefs->TrashFolder.clear();
        ResultForm form(QString(), 20);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        QMenu* menu = w<QMenu>(form, "delMenu");
        QAction* toFolder = menu->actions().at(2);
        QCOMPARE(toFolder->text(), QStringLiteral("Move to Folder"));
        QVERIFY(menu->actions().at(0)->isChecked());
        DialogScript script;
        script.folders << QString();
        toFolder->trigger();
        QCOMPARE(prefs->RemovealMethod, LKIgnoreListPreferences::moveToTrash);
        QVERIFY(prefs->TrashFolder.isEmpty());
        QVERIFY(menu->actions().at(0)->isChecked());
        QVERIFY(!toFolder->isChecked());
        QVERIFY(QFile::exists(a1));
    }

    // A folder chosen through a link is kept as the link the user chose.
    void folderChosenThroughALinkStaysALink()
    {
        prefs->TrashFolder.clear();
        const QString real = tree->folder("real-bin");
        const QString link = tree->symlink("bin-link", real);
        ResultForm form(QString(), 20);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        DialogScript script;
        script.folders << link;
        script.buttons << QMessageBox::Yes << QMessageBox::Yes;
        w<QMenu>(form, "delMenu")->actions().at(2)->trigger();
        QCOMPARE(script.asked.first().kind, QStringLiteral("folder"));
        QVERIFY(script.asked.first().options.testFlag(QFileDialog::DontResolveSymlinks));
        QCOMPARE(prefs->TrashFolder, link);
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(b2), 10000);
        QVERIFY(QFile::exists(real + "/b.pdf"));
        QTRY_COMPARE(prefs->deleteException, 0);
    }

    // Cancel lands while files are being deleted: the run stops soon after, and the store lists
    // exactly what is still on disk.
    void cancelledBulkDeletionKeepsTheRest()
    {
        TFileData* store = TFileData::instance();
        QStringList many;
        for (int i = 0; i < 400; ++i)
            many << tree->fileOfSize(QStringLiteral("m/%1.txt").arg(i), 10);
        store->addGroup(md5HexUpper(many.first()), many);
        store->setSelected(md5HexUpper(many.first()), many.mid(1));
        ResultForm form(QString(), 20);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        SlowDeletions slow(5);
        DialogScript script;
        w<QPushButton>(form, "btn_delete")->click();
        auto* progress = form.findChild<CustomProgressDialog*>();
        QVERIFY(progress);
        QTRY_VERIFY(slow.started >= 10);
        emit progress->customCancelClicked();
        QTRY_COMPARE_WITH_TIMEOUT(prefs->deleteException, 0, 10000);
        QTRY_VERIFY(!form.findChild<CustomProgressDialog*>());
        QVERIFY(script.boxes().isEmpty()); // a cancel is no failure
        const QStringList left = store->groupFiles(md5HexUpper(many.first()));
        int gone = 0;
        for (const QString& path : many) {
            QCOMPARE(QFile::exists(path), left.contains(path));
            gone += QFile::exists(path) ? 0 : 1;
        }
        QVERIFY2(gone >= 5 && gone < 100, qPrintable(QString::number(gone)));
        QCOMPARE(store->selectedFiles(md5HexUpper(many.first())).size(), 399 - gone);
    }

    // The window closes while files are being deleted: it stops the run without waiting for it,
    // keeps what was done in the store (the file in hand too, once it is gone), and leaves no
    // marker of an interrupted deletion.
    void closingDuringBulkDeletionKeepsWhatWasDone()
    {
        TFileData* store = TFileData::instance();
        QStringList many;
        for (int i = 0; i < 400; ++i)
            many << tree->fileOfSize(QStringLiteral("m/%1.txt").arg(i), 10);
        store->addGroup(md5HexUpper(many.first()), many);
        store->setSelected(md5HexUpper(many.first()), many.mid(1));
        auto* form = new ResultForm(QString(), 20);
        QVERIFY(ResultWindowProbe::waitLoaded(*form));
        SlowDeletions slow(5);
        w<QPushButton>(*form, "btn_delete")->click();
        QVERIFY(prefs->deleteException == 1);
        QTRY_VERIFY(slow.started >= 10);
        delete form;
        QCOMPARE(prefs->deleteException, 0);
        // The window did not wait; the file in hand is done by the deletion's own end.
        QTRY_VERIFY_WITH_TIMEOUT(!TControlUI::instance()->tasksRunning(), 10000);
        QCOMPARE(LKPreferences(LKPreferences::preferencesFilePath()).ignoreList->deleteException,
                 0);
        const QStringList left = store->groupFiles(md5HexUpper(many.first()));
        int gone = 0;
        for (const QString& path : many.mid(1)) {
            QCOMPARE(QFile::exists(path), left.contains(path));
            gone += QFile::exists(path) ? 0 : 1;
        }
        QVERIFY2(gone >= 5 && gone < 100, qPrintable(QString::number(gone)));
        QVERIFY(QFile::exists(many.first()));
    }

    // Starts the deletion of `path` of group `key` by a road, in a window that is not shown.
    static void deleteHidden(ResultForm& form, const QString& key, const QString& road,
                             const QString& path)
    {
        if (road == "single") {
            emit w<TImageListView>(form, "iconView")->deletedClicked(rowOf(form, path));
        } else if (road == "group menu") {
            emit w<TImageListView>(form, "iconView")->groupDeleted(key, 0, 2);
            QCoreApplication::processEvents(); // it arrives queued
        } else {
            auto* button = w<QPushButton>(form, "btn_delete");
            QTRY_VERIFY(button->isEnabled());
            button->click();
        }
    }

    // A local copy goes by every road while another scanned folder is on a share that stopped
    // answering: the check resolves only the folder the copy lies in, on no thread the share.
    void localCopyGoesBesideADeadScannedFolder_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("single") << "single";
        QTest::newRow("group menu") << "group menu";
        QTest::newRow("bulk") << "bulk";
    }
    void localCopyGoesBesideADeadScannedFolder()
    {
        QFETCH(QString, road);
        const QString share = tree->folder("share");
        tree->file("share/elsewhere.txt", "elsewhere");
        const QString x1 = tree->file("local/x1.txt", "same"),
                      x2 = tree->file("local/x2.txt", "same");
        const QString y1 = tree->file("local/y1.txt", "else"),
                      y2 = tree->file("local/y2.txt", "else");
        TFileData* store = TFileData::instance();
        store->clear();
        store->setScanFolders({share, tree->path("local")}, TFileData::FolderSource::OwnScan);
        const QString key = md5HexUpper(x1);
        store->addGroup(key, {x1, x2});
        store->setSelected(key, {x2});
        if (road == "bulk") { // a second group with a choice makes the Delete button's bulk road
            store->addGroup(md5HexUpper(y1), {y1, y2});
            store->setSelected(md5HexUpper(y1), {y2});
        }
        ResultForm form(QString(), 20);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        showGroup(form, x1);
        const ReviveLater revive(20000);
        StallingDisk::stall(share, StallingDisk::Mode::Dead);
        StallingDisk::clearGuiThreadCalls();
        DialogScript script;

        deleteHidden(form, key, road, x2);
        QTRY_VERIFY_WITH_TIMEOUT(!form.deletionRunning(), 10000);
        QCOMPARE(StallingDisk::waitingCalls(), 0);
        QCOMPARE(StallingDisk::guiThreadCalls(), QStringList());
        QVERIFY(script.boxes().isEmpty());
        QVERIFY(!QFile::exists(x2) && QFile::exists(x1));
        QCOMPARE(QFile::exists(y2), road != "bulk");
        QVERIFY(store->groupFiles(key).isEmpty());
    }

    // A deletion stuck on a share that stopped answering, in its checks (the copy that would
    // stay is there) or in its removal (the folder files are moved to is there), by every road:
    // the window never touches the share, Cancel and Close do not wait for it, and it is left
    // to end on its own, as the program's end leaves it. Once the share answers again the
    // results list exactly what is still in place, and a file went only where it was sent.
    void stuckDeletionIsLeftToEndOnItsOwn_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("stuck");
        QTest::addColumn<QString>("end");
        for (const char* road : {"single", "group menu", "bulk"})
            for (const char* stuck : {"check", "removal"})
                for (const char* end : {"cancel", "close"})
                    QTest::addRow("%s, in its %s, %s", road, stuck, end) << road << stuck << end;
    }
    void stuckDeletionIsLeftToEndOnItsOwn()
    {
        QFETCH(QString, road);
        QFETCH(QString, stuck);
        QFETCH(QString, end);
        const QString share = tree->folder("share");
        const QString keeper =
            stuck == "check" ? tree->file("share/a.txt", "same") : tree->file("kept/a.txt", "same");
        const QString a = tree->file("local/a.txt", "same");
        const QString y1 = tree->file("local/y1.txt", "else"),
                      y2 = tree->file("local/y2.txt", "else");
        QStringList chosen{a};
        TFileData* store = TFileData::instance();
        store->clear();
        const QString key = md5HexUpper(a);
        store->addGroup(key, {keeper, a});
        store->setSelected(key, {a});
        if (road == "bulk") {
            store->addGroup(md5HexUpper(y1), {y1, y2});
            store->setSelected(md5HexUpper(y1), {y2});
            chosen << y2;
        }
        const QString sentTo = share + "/bin";
        prefs->TrashFolder = stuck == "removal" ? sentTo : bin;
        TControlUI::instance()->stopGraceMs = 100;
        auto form = std::make_unique<ResultForm>(QString(), 20);
        QVERIFY(ResultWindowProbe::waitLoaded(*form));
        showGroup(*form, a);
        const ReviveLater revive(20000);
        StallingDisk::stall(share, StallingDisk::Mode::Dead);
        StallingDisk::clearGuiThreadCalls();
        DialogScript script;

        deleteHidden(*form, key, road, a);
        // The window answers the worker's first report before the removal starts.
        QTRY_VERIFY_WITH_TIMEOUT(StallingDisk::waitingCalls() > 0, 10000);
        if (end == "cancel") {
            auto* progress = form->findChild<CustomProgressDialog*>();
            QVERIFY(progress);
            emit progress->customCancelClicked();
            QTRY_VERIFY_WITH_TIMEOUT(!form->deletionRunning(), 10000);
        } else {
            form.reset();
        }
        // Still stuck: nothing waited for it, and the process would end beside it.
        QVERIFY(StallingDisk::waitingCalls() > 0);
        QVERIFY(TControlUI::instance()->tasksRunning());
        QCOMPARE(StallingDisk::guiThreadCalls(), QStringList());
        QCOMPARE(prefs->deleteException, 0);
        QVERIFY(script.boxes().isEmpty());

        StallingDisk::revive();
        QTRY_VERIFY_WITH_TIMEOUT(!TControlUI::instance()->tasksRunning(), 10000);
        QVERIFY(QFile::exists(keeper));
        for (const QString& path : std::as_const(chosen)) {
            const bool moved = QFile::exists(sentTo + "/" + QFileInfo(path).fileName());
            QVERIFY2(QFile::exists(path) != moved, qPrintable(path));
            const QString group = path == a ? key : md5HexUpper(y1);
            QVERIFY2(store->groupFiles(group).contains(path) != moved, qPrintable(path));
        }
        if (stuck == "check")
            QVERIFY(QFile::exists(a));
    }

    // The window closes while a bulk deletion is about to remove a file (the window takes what
    // was done before it, and the file in hand stays: a deletion left removes nothing more), or
    // right after the deletion's end: before the result it sent was taken in
    // (still queued), or after, while its thread has not ended yet. The results list exactly
    // what is still in place, and the thread ends on its own.
    void closingAroundTheDeletionsEnd_data()
    {
        QTest::addColumn<QString>("when");
        QTest::addColumn<int>("gone");
        QTest::newRow("during a removal") << "removing" << 0;
        QTest::newRow("before its result ran") << "sent" << 202;
        QTest::newRow("after its result was applied") << "applied" << 202;
    }
    void closingAroundTheDeletionsEnd()
    {
        QFETCH(QString, when);
        QFETCH(int, gone);
        TFileData* store = TFileData::instance();
        QStringList many;
        for (int i = 0; i < 200; ++i)
            many << tree->fileOfSize(QStringLiteral("m/%1.txt").arg(i), 10);
        const QString key = md5HexUpper(many.first());
        store->addGroup(key, many);
        store->setSelected(key, many.mid(1));
        // Every file in hand is one counted below.
        store->removeSelection(md5HexUpper(s1));
        struct Held
        {
            std::atomic<bool> sent{false};
            std::atomic<bool> hold{false};
        };
        const auto held = std::make_shared<Held>();
        held->hold = when == "applied";
        TImageDeleteWorker::setAfterResultHook([held] {
            held->sent = true;
            const QDeadlineTimer deadline(10000);
            while (held->hold && !deadline.hasExpired())
                QThread::msleep(1);
        });
        const auto unhook = qScopeGuard([held] {
            held->hold = false;
            TImageDeleteWorker::setAfterResultHook({});
        });
        auto form = std::make_unique<ResultForm>(QString(), 20);
        QVERIFY(ResultWindowProbe::waitLoaded(*form));
        SlowDeletions slow(0);
        slow.hold = when != "applied";
        auto* button = w<QPushButton>(*form, "btn_delete");
        QTRY_VERIFY(button->isEnabled());
        button->click();
        if (when == "applied") {
            QTRY_VERIFY_WITH_TIMEOUT(!form->deletionRunning(), 10000);
            QVERIFY(held->sent);
            QVERIFY(TControlUI::instance()->tasksRunning());
        } else {
            QTRY_VERIFY(slow.started >= 1);
        }
        if (when == "sent") {
            // From here on nothing runs on this thread until the window is gone.
            slow.hold = false;
            const QDeadlineTimer deadline(10000);
            while (!held->sent && !deadline.hasExpired())
                QThread::msleep(1);
            QVERIFY(held->sent);
        }
        form.reset();
        slow.hold = false;
        held->hold = false;
        QTRY_VERIFY_WITH_TIMEOUT(!TControlUI::instance()->tasksRunning(), 10000);
        QCOMPARE(prefs->deleteException, 0);
        int removed = 0;
        for (const QString& path : many.mid(1) + QStringList{a1, a2, b2}) {
            const QString group = many.contains(path) ? key : md5HexUpper(path == b2 ? b1 : a1);
            QVERIFY2(QFile::exists(path) == store->groupFiles(group).contains(path),
                     qPrintable(path));
            removed += QFile::exists(path) ? 0 : 1;
        }
        QCOMPARE(removed, gone);
    }

    // The marker is in the preferences file while a bulk deletion runs, so a killed program
    // leaves it there: the next start shows the abnormal-exit notice and clears it.
    void deletionMarkerOnDiskAndTheNoticeAfterAKill()
    {
        const QString file = LKPreferences::preferencesFilePath();
        ResultForm form(QString(), 20);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        SlowDeletions slow(0);
        slow.hold = true;
        w<QPushButton>(form, "btn_delete")->click();
        QTRY_VERIFY(slow.started >= 1);
        QCOMPARE(LKPreferences(file).ignoreList->deleteException, 1);
        const QString killed = tree->path("killed.cfg");
        QVERIFY(QFile::copy(file, killed));
        slow.hold = false;
        QTRY_VERIFY_WITH_TIMEOUT(!form.deletionRunning(), 10000);
        QCOMPARE(LKPreferences(file).ignoreList->deleteException, 0);

        // The next start loads the file the kill left (the holder of this process lives on,
        // so it takes the loaded value).
        const LKPreferences nextStart(killed);
        QCOMPARE(nextStart.ignoreList->deleteException, 1);
        prefs->deleteException = nextStart.ignoreList->deleteException;
        DialogScript script;
        QVERIFY(AbnormalExitNotice::showIfMarked(nullptr));
        QCOMPARE(script.boxes().size(), 1);
        QCOMPARE(LKPreferences(file).ignoreList->deleteException, 0);
    }

    // Choosing a removal method in the Delete button's menu saves it and deletes the selected
    // files that way at once.
    void removalMethodEntriesStartTheDeletion_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("questions");
        QTest::newRow("remove permanently") << 1 << 1;
        QTest::newRow("move to folder") << 2 << 0;
    }
    void removalMethodEntriesStartTheDeletion()
    {
        QFETCH(int, entry);
        QFETCH(int, questions);
        prefs->RemovealMethod = LKIgnoreListPreferences::moveToTrash;
        ResultForm form(QString(), 20);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        DialogScript script;
        script.buttons << QMessageBox::Yes;
        w<QMenu>(form, "delMenu")->actions().at(entry)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(s2), 10000);
        QTRY_VERIFY(!form.deletionRunning());
        for (const QString& gone : {a1, a2, b2, s2})
            QVERIFY2(!QFile::exists(gone), qPrintable(gone));
        for (const QString& kept : {a3, b1, s1})
            QVERIFY2(QFile::exists(kept), qPrintable(kept));
        QCOMPARE(QFile::exists(bin + "/b.pdf"), entry == 2);
        QCOMPARE(script.boxes().size(), questions);
        QCOMPARE(int(prefs->RemovealMethod), entry);
        if (entry == 1)
            QCOMPARE(
                int(LKPreferences(LKPreferences::preferencesFilePath()).ignoreList->RemovealMethod),
                entry);
    }

    // Every way the window starts a deletion, after every change of the shown rows made in
    // either view: exactly the files that were checked and shown go, and nothing else.
    void onlyCheckedShownFilesGo_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("detail");
        QTest::addColumn<QString>("way");
        for (const char* change : {"hide", "ignore", "filter", "single"})
            for (const bool detail : {false, true})
                for (const char* way :
                     {"single", "group menu", "header check", "select menu", "shortcut"})
                    QTest::addRow("%s in %s, %s", change, detail ? "detail" : "grid", way)
                        << change << detail << way;
    }
    void onlyCheckedShownFilesGo()
    {
        QFETCH(QString, change);
        QFETCH(bool, detail);
        QFETCH(QString, way);
        TFileData* store = TFileData::instance();
        if (way == "shortcut") { // one group with a selection: the Delete button's group road
            store->removeSelection(md5HexUpper(b1));
            store->removeSelection(md5HexUpper(s1));
        }
        const QString keyA = md5HexUpper(a1);
        ResultForm form(QString(), 20);
        form.resize(1400, 1000);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        showGroups(form, {a1, s1, b1});
        QCOMPARE(images(form)->rowCount(), 7);
        auto* view = w<TImageListView>(form, "iconView");
        DialogScript script;
        script.buttons << QMessageBox::Yes << QMessageBox::Yes << QMessageBox::Yes;
        if (detail)
            w<QPushButton>(form, "btn_right_list")->click();

        QStringList changedAway; // files the change itself deleted
        if (change == "hide") {
            emit view->hideClicked(rowOf(form, a3));
        } else if (change == "ignore") {
            emit view->groupIgnore(md5HexUpper(s1), 0, 0);
        } else if (change == "filter") {
            showOnlyDuplicates(form);
        } else {
            emit view->deletedClicked(rowOf(form, a3));
            changedAway << a3;
            QTRY_VERIFY_WITH_TIMEOUT(!form.deletionRunning(), 10000);
        }
        for (const QString& path : changedAway)
            QVERIFY(!QFile::exists(path));
        QVERIFY(images(form)->rowCount() < 7);
        w<QPushButton>(form, "btn_right_grid")->click();
        QCoreApplication::processEvents();
        QVERIFY(checksMatchStore(form));
        // Each header of the grid spans the rows of its own key.
        int headed = 0;
        for (const GroupLayout& group : view->groupLayouts()) {
            for (int row = group.firstRow; row < group.firstRow + group.count; ++row)
                QCOMPARE(images(form)->index(row, 0).data(TImageModel::KeyRole).toString(),
                         group.key);
            headed += group.count;
        }
        QCOMPARE(headed, images(form)->rowCount());

        QStringList expected;
        if (way == "single") {
            const QModelIndex first = images(form)->index(0, 0);
            expected << first.data(TImageModel::PathRole).toString();
            emit view->deletedClicked(first);
        } else if (way == "group menu") {
            expected = checkedShown(form, keyA);
            groupMenuDeletes(form);
            clickHeader(form, keyA, true);
        } else if (way == "shortcut") {
            expected = checkedShown(form, keyA);
            w<QPushButton>(form, "btn_delete")->click();
        } else {
            if (way == "header check") {
                // The box checks every shown row of its group unless all are checked already,
                // then it unchecks them; no other group's check moves.
                QStringList rowsOfA;
                for (const QModelIndex& index :
                     images(form)->match(images(form)->index(0, 0), TImageModel::KeyRole, keyA, -1,
                                         Qt::MatchExactly))
                    rowsOfA << index.data(TImageModel::PathRole).toString();
                QStringList before = checkedShown(form);
                for (const QString& path : rowsOfA)
                    before.removeAll(path);
                const bool allChecked = checkedShown(form, keyA).size() == rowsOfA.size();
                clickHeader(form, keyA, false);
                QCOMPARE(checkedShown(form, keyA), allChecked ? QStringList() : rowsOfA);
                QStringList after = checkedShown(form);
                for (const QString& path : rowsOfA)
                    after.removeAll(path);
                QCOMPARE(after, before);
            } else {
                QMenu* select = w<QPushButton>(form, "btnMenu")->menu();
                for (QAction* action : select->actions())
                    if (!action->isSeparator() && action->data().toInt() == 2)
                        action->trigger();
            }
            QVERIFY(checksMatchStore(form));
            expected = checkedShown(form);
            w<QPushButton>(form, "btn_delete")->click();
        }
        QVERIFY(!expected.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(expected.first()), 10000);
        QTRY_VERIFY(!form.deletionRunning());
        QCOMPARE(prefs->deleteException, 0);
        if (way == "shortcut")
            QTRY_VERIFY(!form.findChild<CustomProgressDialog*>());
        for (const QString& path : allFiles()) {
            if (changedAway.contains(path))
                continue;
            QVERIFY2(QFile::exists(path) != expected.contains(path), qPrintable(path));
        }
        for (const auto& box : script.boxes())
            QVERIFY2(box.title != "Delete Failed", qPrintable(box.text));
    }
    // A project saved before an earlier deletion, or written by an older version, names
    // similar-image entries only by their form: neither a file that is no picture nor a unique
    // picture among unlike ones is deleted from it. Nor is one the project says is similar at
    // 1 % by hash: the comparison is never looser than the user's own.
    void reopenedProjectDeletesNoUniqueFile_data()
    {
        QTest::addColumn<QByteArray>("group");
        // Whether holiday.jpg counts as the group's last copy, so that losing it is asked first.
        QTest::addColumn<bool>("lastCopy");
        QTest::newRow("entries by their form")
            << QByteArray("<GroupItem key=\"K\"><Item selected=\"1\">%T/p/holiday.jpg</Item>"
                          "<Item selected=\"1\">%T/p/notes.txt_simlar_80</Item>"
                          "<Item>%T/p/other.jpg_simlar_70</Item></GroupItem>")
            << true;
        QTest::newRow("the project's own basis")
            << QByteArray("<GroupItem key=\"K\" similarity=\"1\" algorithm=\"hash\">"
                          "<Item similar=\"0\">%T/p/other.jpg</Item><Item selected=\"1\" "
                          "similar=\"1\">%T/p/holiday.jpg_simlar_99</Item></GroupItem>")
            << false;
    }

    void reopenedProjectDeletesNoUniqueFile()
    {
        QFETCH(QByteArray, group);
        QFETCH(bool, lastCopy);
        const QString holiday =
            tree->file("p/holiday.jpg", TestImages::encode(TestImages::photo(320, 240, 5), ".jpg"));
        const QString notes = tree->file("p/notes.txt", "my notes");
        const QString other =
            tree->file("p/other.jpg", TestImages::encode(TestImages::photo(320, 240, 6), ".jpg"));
        QVERIFY(openProject(project("<groups>" + group + "</groups>")));
        QVERIFY(TFileData::instance()->hasResults());
        ResultForm form(QString(), 20);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        DialogScript script;
        // Where holiday.jpg is the only copy of its bytes, even with the loss agreed to it goes
        // only while the picture that stays is like it.
        if (lastCopy)
            script.buttons << QMessageBox::Yes;
        script.buttons << QMessageBox::Ok;
        w<QPushButton>(form, "btn_delete")->click();
        QTRY_COMPARE(script.boxes().size(), lastCopy ? 2 : 1);
        if (lastCopy)
            QVERIFY(script.boxes().first().text.contains("every copy"));
        QCOMPARE(script.boxes().last().title, QString("Delete Failed"));
        QTRY_VERIFY(!form.deletionRunning());
        for (const QString& kept : {holiday, notes, other})
            QVERIFY2(QFile::exists(kept), qPrintable(kept));
        QCOMPARE(TFileData::instance()->selectedFiles("K"), QStringList{holiday});
    }

    // Someone else's project names files outside the folders it says were scanned, through a
    // link inside one of them, and another user's file in a shared folder it names: only the
    // user's own files inside them can go, by every removal method. "home" is the user's,
    // "scan" the folder the project claims; "etc/passwd" stands in for a file of the system.
    void foreignProjectDeletesNothingOutside_data()
    {
        QTest::addColumn<int>("method");
        QTest::newRow("trash") << int(LKIgnoreListPreferences::moveToTrash);
        QTest::newRow("permanent") << int(LKIgnoreListPreferences::removePermanently);
        QTest::newRow("move to folder") << int(LKIgnoreListPreferences::moveToFolder);
    }

    void foreignProjectDeletesNothingOutside()
    {
        QFETCH(int, method);
        prefs->RemovealMethod = LKIgnoreListPreferences::LKRemovalMethod(method);
        const QString thesis = tree->file("home/thesis.docx", "years of work");
        tree->file("scan/planted.docx", "years of work");
        const QString photo = tree->file(
            "home/photo.jpg", TestImages::encode(TestImages::photo(320, 240, 7), ".jpg"));
        const QString system = tree->file("etc/passwd", "root:x:0:0");
        const QString c1 = tree->file("scan/c1", "copy"), c2 = tree->file("scan/c2", "copy");
        const QString mine = tree->file("home/mine.txt", "mine");
        tree->file("scan/planted-mine.txt", "mine");
        tree->symlink("scan/docs", tree->path("home"));
        // Made a link only once the project is open, so that the open cannot see it.
        const QString later = tree->file("home/later.txt", "later");
        tree->file("scan/later/later.txt", "later");
        tree->file("scan/planted-later.txt", "later");
        const QString theirs = tree->file("scan/theirs.txt", "theirs");
        tree->file("scan/planted-theirs.txt", "theirs");
        OtherUser others;
        const bool foreign = others.give({theirs});
        QVERIFY(openProject(
            project("<folders><Folder>%T/scan</Folder></folders><groups>"
                    "<GroupItem key=\"T\"><Item similar=\"0\">%T/scan/planted.docx</Item>"
                    "<Item selected=\"1\" similar=\"0\">%T/home/thesis.docx</Item></GroupItem>"
                    "<GroupItem key=\"P\"><Item similar=\"0\">%T/scan/c1</Item>"
                    "<Item selected=\"1\" similar=\"1\">%T/home/photo.jpg_simlar_5</Item>"
                    "<Item selected=\"1\" similar=\"0\">%T/etc/passwd</Item></GroupItem>"
                    "<GroupItem key=\"L\"><Item similar=\"0\">%T/scan/planted-mine.txt</Item>"
                    "<Item selected=\"1\" similar=\"0\">%T/scan/docs/mine.txt</Item></GroupItem>"
                    "<GroupItem key=\"M\"><Item similar=\"0\">%T/scan/planted-later.txt</Item>"
                    "<Item selected=\"1\" similar=\"0\">%T/scan/later/later.txt</Item></GroupItem>"
                    "<GroupItem key=\"S\"><Item similar=\"0\">%T/scan/planted-theirs.txt</Item>"
                    "<Item selected=\"1\" similar=\"0\">%T/scan/theirs.txt</Item></GroupItem>"
                    "<GroupItem key=\"C\"><Item similar=\"0\">%T/scan/c1</Item>"
                    "<Item selected=\"1\" similar=\"0\">%T/scan/c2</Item></GroupItem></groups>")));
        QCOMPARE(TFileData::instance()->groupList().size(), 3);
        QVERIFY(QDir(tree->path("scan/later")).removeRecursively());
        tree->symlink("scan/later", tree->path("home"));
        ResultForm form(QString(), 20);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        DialogScript script;
        script.buttons << QMessageBox::Yes;
        w<QPushButton>(form, "btn_delete")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(c2), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!form.deletionRunning(), 10000);
        for (const QString& kept : {thesis, photo, system, c1, mine, later})
            QVERIFY2(QFile::exists(kept), qPrintable(kept));
        // Where no other user could be made, theirs.txt is the user's own copy and may go.
        if (!foreign)
            QSKIP(qPrintable(others.error() + " The rest held."));
        QVERIFY2(QFile::exists(theirs), qPrintable(theirs));
    }

    // Folder group {X, Y} deleted from a folder's row or the group menu: X (or both) chosen, a
    // file written into X before the check, between the check and the removal, or after the
    // scan with both chosen and Yes answered. Only the files the check compared go; the
    // written one stays, with its folder, and the window says why.
    void folderGoesAsChecked_data()
    {
        QTest::addColumn<bool>("groupMenu");
        QTest::addColumn<int>("method");
        QTest::addColumn<bool>("everyChosen");
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("betweenCheckAndRemoval");
        QTest::addColumn<QStringList>("gone");
        const QStringList checkedX{"X/a.txt", "X/sub/c.txt"}, wholeY{"Y/a.txt", "Y/sub/c.txt"};
        for (const auto& [method, name] :
             {std::pair{int(LKIgnoreListPreferences::moveToTrash), "trash"},
              {int(LKIgnoreListPreferences::removePermanently), "permanent"},
              {int(LKIgnoreListPreferences::moveToFolder), "move"}}) {
            for (const bool groupMenu : {false, true}) {
                const char* road = groupMenu ? "group menu" : "row";
                QTest::addRow("%s, %s, before the check", road, name)
                    << groupMenu << method << false << "X/notes.txt" << false << QStringList{};
                QTest::addRow("%s, %s, between check and removal", road, name)
                    << groupMenu << method << false << "X/sub/notes.txt" << true << checkedX;
            }
            QTest::addRow("group menu, %s, every folder chosen, added after the scan", name)
                << true << method << true << "X/thesis.txt" << false << wholeY;
            QTest::addRow("group menu, %s, every folder chosen, between check and removal", name)
                << true << method << true << "X/notes.txt" << true << checkedX + wholeY;
        }
    }

    void folderGoesAsChecked()
    {
        QFETCH(bool, groupMenu);
        QFETCH(int, method);
        QFETCH(bool, everyChosen);
        QFETCH(QString, written);
        QFETCH(bool, betweenCheckAndRemoval);
        QFETCH(QStringList, gone);
        TrashContents::empty();
        const FolderPair pair(*tree);
        const QString key = md5HexUpper(pair.x);
        TFileData* store = TFileData::instance();
        store->addDirGroup(key, {{pair.x, 2, 14}, {pair.y, 2, 14}});
        store->setSelected(key, everyChosen ? QStringList{pair.x, pair.y} : QStringList{pair.x});
        pair.change(written, betweenCheckAndRemoval);
        prefs->RemovealMethod = LKIgnoreListPreferences::LKRemovalMethod(method);

        ResultForm form(QString(), 20);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        showGroup(form, pair.x);
        DialogScript script;
        script.answer = [](const DialogScript::Asked& asked) {
            return asked.kind == "question" ? QMessageBox::Yes : QMessageBox::Ok;
        };
        if (groupMenu)
            emit w<TImageListView>(form, "iconView")->groupDeleted(key, 0, 2);
        else
            emit w<TImageListView>(form, "iconView")->deletedClicked(rowOf(form, pair.x));
        // Done once the window says why X stays, or X is gone.
        QTRY_VERIFY((!script.boxes().isEmpty() && script.boxes().last().kind == "warning") ||
                    !QFileInfo::exists(pair.x));

        QVERIFY(QFile::exists(tree->path(written)));
        const QString fault = pair.faultOnDisk(gone, method, bin);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(QFileInfo::exists(pair.y), !gone.contains("Y/a.txt"));
        QVERIFY(!script.boxes().isEmpty());
        const DialogScript::Asked said = script.boxes().last();
        QCOMPARE(said.title, QString("Delete Failed"));
        QVERIFY2(said.text.contains(pair.x) && said.text.contains(QFileInfo(written).fileName()),
                 qPrintable(said.text));
    }

    // A selected copy rewritten between its check and its removal, in place at its size and
    // time or by another file of that size, stays, from a row or the group menu, and the window
    // says why.
    void fileChangedInBetweenStays_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("inPlace");
        for (const char* road : {"single", "group menu"}) {
            QTest::addRow("%s, rewritten in place", road) << road << true;
            QTest::addRow("%s, replaced", road) << road << false;
        }
    }

    void fileChangedInBetweenStays()
    {
        QFETCH(QString, road);
        QFETCH(bool, inPlace);
        ResultForm form(QString(), 20);
        QVERIFY(showLoaded(form, b1));
        TFileDeleter::setBeforeDeleteHook([this, inPlace](const QString& path) {
            if (path == b2)
                inPlace ? TempTree::rewriteInPlace(b2) : TempTree::replaceSameSize(b2);
        });
        const auto unhook = qScopeGuard([] { TFileDeleter::setBeforeDeleteHook({}); });
        DialogScript script;
        deleteBy(form, md5HexUpper(b1), road, {b2});
        QTRY_COMPARE(script.boxes().size(), 1);
        QCOMPARE(script.boxes().first().title, QString("Delete Failed"));
        QVERIFY2(script.boxes().first().text.contains(
                     "The file changed after it was compared, and stays."),
                 qPrintable(script.boxes().first().text));
        QFile kept(b2);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray(200, 'Z'));
        QVERIFY(!QFile::exists(bin + "/b.pdf"));
        QCOMPARE(TFileData::instance()->selectedFiles(md5HexUpper(b1)), QStringList{b2});
    }

    // What a deletion that leaves something says, on each road: a folder kept in part is no
    // folder that could not be deleted, a folder is called a folder, and a removal the system
    // refuses gives the system's cause. `says` are lines of the box, `never` one it must not hold.
    void deletionOutcomesAreWorded_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("says");
        QTest::addColumn<QString>("never");
        const QString inPart = "1 folder(s) were deleted only in part.";
        const QString notAll = "could not be deleted";
        const QString readOnly = "Deleting it failed: the file system is read-only.";
        const QString mounted =
            "Another file system is mounted in the folder, so the folder stays with all it holds.";
        QTest::newRow("kept in part, group menu") << "group menu"
                                                  << "in part" << QStringList{inPart} << notAll;
        QTest::newRow("kept in part, bulk") << "bulk"
                                            << "in part" << QStringList{inPart} << notAll;
        const QString file = "Failed to delete the file";
        QTest::newRow("kept in part, row")
            << "single"
            << "in part" << QStringList{"Failed to delete the folder: "} << file;
        QTest::newRow("folder kept, row")
            << "single"
            << "kept" << QStringList{"Failed to delete the folder: "} << file;
        QTest::newRow("folder kept, group menu")
            << "group menu"
            << "kept" << QStringList{"1 folder(s) could not be deleted."} << "file(s)";
        for (const char* road : {"single", "group menu", "bulk"})
            QTest::addRow("read-only file system, %s", road)
                << road << "read-only" << QStringList{readOnly} << "unknown error";
        QTest::newRow("mount inside, row")
            << "single"
            << "mount inside" << QStringList{"Failed to delete the folder: ", mounted}
            << "unknown error";
        QTest::newRow("mount inside, bulk")
            << "bulk"
            << "mount inside" << QStringList{"1 folder(s) could not be deleted.", mounted}
            << "unknown error";
    }

    void deletionOutcomesAreWorded()
    {
        QFETCH(QString, road);
        QFETCH(QString, fixture);
        QFETCH(QStringList, says);
        QFETCH(QString, never);
        TrashContents::empty();
        TFileData* store = TFileData::instance();
        const FolderPair pair(*tree);
        QString key = md5HexUpper(pair.x), chosen = pair.x;
        std::optional<MountGuard> mount;
        if (fixture == "read-only") {
            prefs->RemovealMethod = LKIgnoreListPreferences::removePermanently;
            mount.emplace(MountGuard::bind(tree->path("y"), tree->path("y"), true));
            key = md5HexUpper(b1);
            chosen = b2;
        } else {
            store->addDirGroup(key, {{pair.x, 2, 14}, {pair.y, 2, 14}});
            store->setSelected(key, {pair.x});
            if (fixture == "in part")
                pair.change("X/sub/notes.txt", true);
            else if (fixture == "kept")
                pair.change("X/notes.txt");
            else
                mount.emplace(MountGuard::tmpfs(pair.x + "/sub"));
        }
        if (mount && (!mount->isMounted() || !mount->error().isEmpty()))
            QSKIP(qPrintable(mount->error()));
        ResultForm form(QString(), 20);
        QVERIFY(showLoaded(form, chosen == b2 ? b1 : pair.x));
        DialogScript script;
        script.answer = [](const DialogScript::Asked& asked) {
            return asked.kind == "question" ? QMessageBox::Yes : QMessageBox::Ok;
        };
        deleteBy(form, key, road, {chosen});
        const auto warned = [&script] {
            for (const DialogScript::Asked& box : script.boxes())
                if (box.kind == "warning")
                    return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(warned(), 10000);
        QVERIFY(QFileInfo::exists(chosen));
        const QString shown =
            QTextDocumentFragment::fromHtml(script.boxes().last().text).toPlainText();
        QCOMPARE(script.boxes().last().title, QString("Delete Failed"));
        for (const QString& line : std::as_const(says))
            QVERIFY2(shown.contains(line), qPrintable(shown));
        QVERIFY2(!shown.contains(never), qPrintable(shown));
        QVERIFY2(shown.contains(chosen), qPrintable(shown));
    }

    // Folder groups from a project are deleted on their own from the group menu, and only while
    // the folder that stays still holds all the chosen one holds.
    void folderGroupsFromAProject()
    {
        tree->file("f1/x", "same");
        const QString f2 = tree->file("f2/x", "same").chopped(2);
        const QString g1 = tree->folder("g1");
        const QString g2 = tree->file("g2/sub/new work", "new").section('/', 0, -3);
        QVERIFY(openProject(project(
            "<groups><GroupItem key=\"" + md5HexUpper(tree->path("f1")).toUtf8() +
            "\"><Item>%T/f1</Item><Item selected=\"1\">%T/f2</Item></GroupItem>"
            "<GroupItem key=\"" +
            md5HexUpper(g1).toUtf8() +
            "\"><Item>%T/g1</Item><Item selected=\"1\">%T/g2</Item></GroupItem></groups>")));
        ResultForm form(QString(), 20);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        DialogScript script;
        showGroup(form, tree->path("f1"));
        emit w<TImageListView>(form, "iconView")->groupDeleted(md5HexUpper(tree->path("f1")), 0, 2);
        QTRY_VERIFY(!QFile::exists(f2));
        QTRY_VERIFY_WITH_TIMEOUT(!form.deletionRunning(), 10000);
        QVERIFY(QFile::exists(tree->path("f1/x")));
        QCOMPARE(script.boxes().size(), 0);

        showGroup(form, g1);
        emit w<TImageListView>(form, "iconView")->groupDeleted(md5HexUpper(g1), 0, 2);
        QTRY_COMPARE(script.boxes().size(), 1);
        QCOMPARE(script.boxes().first().title, QString("Delete Failed"));
        QVERIFY(QFile::exists(g2 + "/sub/new work"));
        QVERIFY(QFile::exists(g1));
    }
};

TESSARO_TEST_MAIN(TestResultFormDeletion)
#include "tst_ResultFormDeletion.moc"
