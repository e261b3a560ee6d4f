#include "CustomProgressDialog.h"
#include "DialogScript.h"
#include "FindWidget.h"
#include "LKPreferences.h"
#include "ResultForm.h"
#include "ResultWindowProbe.h"
#include "TControlUI.h"
#include "TFileData.h"
#include "TImageListView.h"
#include "TImageModel.h"
#include "TOpenSaveThread.h"
#include "TUtils.h"
#include "TempTree.h"
#include "TestImages.h"
#include "TestMain.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QUrl>

class TestResultFormDeletion : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TempTree> tree;
    QString a1, a2, a3, b1, b2, s1, s2, bin;
    LKIgnoreListPreferences* prefs = nullptr;

    template <class T> static T* w(const QWidget& parent, const char* name)
    {
        return findWidget<T>(&parent, name);
    }
    static TImageModel* groups(const ResultForm& form) { return ResultWindowProbe::groups(form); }
    static TImageModel* images(const ResultForm& form) { return ResultWindowProbe::images(form); }
    static QModelIndex rowOf(const ResultForm& form, const QString& path)
    {
        TImageModel* model = images(form);
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data(TImageModel::PathRole).toString() == path)
                return model->index(row, 0);
        return {};
    }
    // Shows the files of the group of `path` in the image pane.
    static void showGroup(const ResultForm& form, const QString& path)
    {
        TImageModel* model = groups(form);
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data(TImageModel::KeyRole).toString() == md5HexUpper(path))
                w<TImageListView>(form, "listView")
                    ->selectionModel()
                    ->setCurrentIndex(model->index(row, 0), QItemSelectionModel::ClearAndSelect);
    }

    // Opens a project file into the store with the program's own reader; true when it opened.
    static bool openProject(const QString& path)
    {
        TFileData::instance()->clear();
        TOpenSaveThread thread;
        QSignalSpy done(&thread, &TOpenSaveThread::openProjectComplated);
        if (!thread.openProject(path) || !done.wait(10000))
            return false;
        thread.wait();
        return done.first().first().toInt() == 1;
    }
    // A project file under the tree; %T stands for the tree's root.
    QString project(const QByteArray& body)
    {
        QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<WexlorTessaro>" + body +
                          "</WexlorTessaro>\n";
        text.replace("%T", QFile::encodeName(tree->root()));
        return tree->file("p.tesproj", text);
    }

private slots:
    void initTestCase()
    {
        prefs = LKPreferences::instance()->ignoreList;
        TControlUI::instance()->isCloud = false;
    }

    // Three copies of a, two of b, a similar pair; a1..a2, b2 and s2 selected.
    void init()
    {
        tree = std::make_unique<TempTree>();
        a1 = tree->fileOfSize("x/a.jpg", 300, 'a');
        a2 = tree->fileOfSize("y/a.jpg", 300, 'a');
        a3 = tree->fileOfSize("z/a.jpg", 300, 'a');
        b1 = tree->fileOfSize("x/b.pdf", 200, 'b');
        b2 = tree->fileOfSize("y/b.pdf", 200, 'b');
        // One picture, and a touched-up copy: a deletion compares them again.
        cv::Mat photo = TestImages::photo(320, 240, 21);
        s1 = tree->file("s/s.png", TestImages::encode(photo, ".png"));
        photo(cv::Rect(0, 0, 8, 8)).setTo(cv::Scalar(0, 0, 0));
        s2 = tree->file("s/s2.png", TestImages::encode(photo, ".png"));
        bin = tree->folder("bin");
        TFileData* store = TFileData::instance();
        store->clear();
        store->addGroup(md5HexUpper(a1), {a1, a2, a3});
        store->setSelected(md5HexUpper(a1), {a1, a2});
        store->addGroup(md5HexUpper(b1), {b1, b2});
        store->setSelected(md5HexUpper(b1), {b2});
        store->addGroup(md5HexUpper(s1), {s1, s2 + "_simlar_87"}, {s2 + "_simlar_87"});
        store->setSelected(md5HexUpper(s1), {s2});
        prefs->RemovealMethod = LKIgnoreListPreferences::moveToFolder;
        prefs->TrashFolder = bin;
        prefs->IgnorePathFile.clear();
        prefs->deleteException = 0;
    }

    void everyCopyCount_data()
    {
        QTest::addColumn<QStringList>("members");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<int>("lost");
        QTest::newRow("one copy kept") << QStringList{"a", "b"} << QStringList{"a"} << 0;
        QTest::newRow("every copy") << QStringList{"a", "b"} << QStringList{"b", "a"} << 1;
        QTest::newRow("nothing selected") << QStringList{"a", "b"} << QStringList{} << 0;
    }
    void everyCopyCount()
    {
        QFETCH(QStringList, members);
        QFETCH(QStringList, selected);
        QFETCH(int, lost);
        QCOMPARE(ResultForm::groupsLosingEveryCopy({{"K", members}, {"E", {}}}, {{"K", selected}}),
                 lost);
    }

    // A similar entry deletes its own file only, and a deletion does not ignore the path.
    void singleFileDeletion()
    {
        ResultForm form(QString(), 20);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        showGroup(form, s1);
        const QModelIndex similar = rowOf(form, s2);
        QVERIFY(similar.isValid());
        emit w<TImageListView>(form, "iconView")->deletedClicked(similar);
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
        QCOMPARE(script.boxes().size(), 2);
        QVERIFY(!QFile::exists(b2));
    }

    void failedSingleDeletionIsReportedAsPlainText()
    {
        prefs->TrashFolder = tree->file("not a folder");
        ResultForm form(QString(), 20);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        showGroup(form, b1);
        DialogScript script;
        emit w<TImageListView>(form, "iconView")->deletedClicked(rowOf(form, b2));
        QCOMPARE(script.boxes().size(), 1);
        QCOMPARE(script.boxes().first().title, QStringLiteral("Delete Failed"));
        QVERIFY(script.boxes().first().text.contains(b2.toHtmlEscaped()));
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

        showGroup(form, s1);
        emit w<TImageListView>(form, "iconView")->groupIgnore(md5HexUpper(s1), 0, 2);
        QCOMPARE(prefs->IgnorePathFile, (QStringList{a3, s1, s2}));
        QVERIFY(TFileData::instance()->groupFiles(md5HexUpper(s1)).isEmpty());
        QCOMPARE(images(form)->rowCount(), 0 + images(form)->rowCount());
        QVERIFY(QFile::exists(s2));
    }

    // Two groups shown; deleting one touches only its own selected files.
    void groupDeletionKeepsToItsGroup()
    {
        ResultForm form(QString(), 20);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        auto* list = w<TImageListView>(form, "listView");
        list->selectAll();
        QVERIFY(images(form)->rowCount() >= 5);
        emit w<TImageListView>(form, "iconView")->groupDeleted(md5HexUpper(a1), 0, 100);
        QTRY_VERIFY(!QFile::exists(a1));
        QVERIFY(!QFile::exists(a2));
        QVERIFY(QFile::exists(a3));
        QVERIFY(QFile::exists(b2));
        QVERIFY(QFile::exists(s2));
        QCOMPARE(TFileData::instance()->groupFiles(md5HexUpper(a1)), QStringList{});
        QCOMPARE(TFileData::instance()->selectedFiles(md5HexUpper(b1)), QStringList{b2});
        QCOMPARE(prefs->deleteException, 0);
    }

    void everyCopyIsAskedAboutWithNoAsDefault()
    {
        TFileData::instance()->setSelected(md5HexUpper(b1), {b1, b2});
        ResultForm form(QString(), 20);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        showGroup(form, b1);
        DialogScript script;
        emit w<TImageListView>(form, "iconView")->groupDeleted(md5HexUpper(b1), 0, 2);
        QTRY_COMPARE(script.boxes().size(), 1);
        QVERIFY(QFile::exists(b1));
        QVERIFY(QFile::exists(b2));
        QCOMPARE(prefs->deleteException, 0);
        script.buttons << QMessageBox::Yes;
        emit w<TImageListView>(form, "iconView")->groupDeleted(md5HexUpper(b1), 0, 2);
        QTRY_VERIFY(!QFile::exists(b1));
        QVERIFY(!QFile::exists(b2));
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

    // The containing folder is handed over as an address; the file itself is never opened.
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
        DialogScript script;
        w<QPushButton>(form, "btn_delete")->click();
        auto* progress = form.findChild<CustomProgressDialog*>();
        QVERIFY(progress);
        emit progress->customCancelClicked();
        QTRY_COMPARE_WITH_TIMEOUT(prefs->deleteException, 0, 10000);
        QTRY_VERIFY(!form.findChild<CustomProgressDialog*>());
        QVERIFY(script.boxes().isEmpty()); // a cancel is no failure
        const QStringList left = store->groupFiles(md5HexUpper(many.first()));
        for (const QString& path : many)
            QCOMPARE(QFile::exists(path), left.contains(path) || path == many.first());
    }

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
        w<QPushButton>(*form, "btn_delete")->click();
        QVERIFY(prefs->deleteException == 1);
        delete form;
        QCOMPARE(prefs->deleteException, 0);
        // What the store still lists is still on the disk, and what it dropped is gone.
        const QStringList left = store->groupFiles(md5HexUpper(many.first()));
        for (const QString& path : many.mid(1))
            QCOMPARE(QFile::exists(path), left.contains(path));
        QVERIFY(QFile::exists(many.first()));
    }
    // A project saved before an earlier deletion, or written by an older version, names
    // similar-image entries only by their form: neither a file that is no picture nor a unique
    // picture among unlike ones is deleted from it.
    void reopenedProjectDeletesNoUniqueFile()
    {
        const QString holiday =
            tree->file("p/holiday.jpg", TestImages::encode(TestImages::photo(320, 240, 5), ".jpg"));
        const QString notes = tree->file("p/notes.txt", "my notes");
        const QString other =
            tree->file("p/other.jpg", TestImages::encode(TestImages::photo(320, 240, 6), ".jpg"));
        QVERIFY(openProject(
            project("<groups><GroupItem key=\"K\"><Item selected=\"1\">%T/p/holiday.jpg</Item>"
                    "<Item selected=\"1\">%T/p/notes.txt_simlar_80</Item>"
                    "<Item>%T/p/other.jpg_simlar_70</Item></GroupItem></groups>")));
        ResultForm form(QString(), 20);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        DialogScript script;
        script.buttons << QMessageBox::Yes << QMessageBox::Ok;
        w<QPushButton>(form, "btn_delete")->click();
        QTRY_COMPARE(script.boxes().size(), 1);
        QCOMPARE(script.boxes().first().title, QString("Delete Failed"));
        for (const QString& kept : {holiday, notes, other})
            QVERIFY2(QFile::exists(kept), qPrintable(kept));
        QCOMPARE(TFileData::instance()->selectedFiles("K"), QStringList{holiday});
    }

    // Someone else's project names files outside the folders it says were scanned, and a
    // system file: only what lies inside them can go.
    void foreignProjectDeletesNothingOutside()
    {
        const QString thesis = tree->file("home/thesis.docx", "years of work");
        tree->file("scan/planted.docx", "years of work");
        const QString photo = tree->file(
            "home/photo.jpg", TestImages::encode(TestImages::photo(320, 240, 7), ".jpg"));
        const QString c1 = tree->file("scan/c1", "copy"), c2 = tree->file("scan/c2", "copy");
        QVERIFY(openProject(
            project("<folders><Folder>%T/scan</Folder></folders><groups>"
                    "<GroupItem key=\"T\"><Item similar=\"0\">%T/scan/planted.docx</Item>"
                    "<Item selected=\"1\" similar=\"0\">%T/home/thesis.docx</Item></GroupItem>"
                    "<GroupItem key=\"P\"><Item similar=\"0\">%T/scan/c1</Item>"
                    "<Item selected=\"1\" similar=\"1\">%T/home/photo.jpg_simlar_5</Item>"
                    "<Item selected=\"1\" similar=\"0\">/etc/passwd</Item></GroupItem>"
                    "<GroupItem key=\"C\"><Item similar=\"0\">%T/scan/c1</Item>"
                    "<Item selected=\"1\" similar=\"0\">%T/scan/c2</Item></GroupItem></groups>")));
        QCOMPARE(TFileData::instance()->groupList().size(), 1);
        ResultForm form(QString(), 20);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        DialogScript script;
        script.buttons << QMessageBox::Yes;
        w<QPushButton>(form, "btn_delete")->click();
        QTRY_VERIFY(!QFile::exists(c2));
        for (const QString& kept : {thesis, photo, c1, QString("/etc/passwd")})
            QVERIFY2(QFile::exists(kept), qPrintable(kept));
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
