/*
 * Tests for the ignore-list page: size validation, the extension fields, the list of ignored
 * paths, the trash folder and the removal method. `DialogScript` stands in for the dialogs as
 * these tests use it. It answers folder and file pickers from the queued `folders` and
 * `fileLists`, and it records each question in `asked` and each message box in `boxes`. `TempTree`
 * makes real folders and files, because choosing where a picker starts and whether a path is
 * opened depend on what exists on disk. Each test sets `page.preferences`, calls
 * `loadPreferences()`, then works the widgets and checks both the copy and the controls.
 */
#include "DialogScript.h"
#include "FindWidget.h"
#include "LKIgnoreListWidget.h"
#include "TempTree.h"
#include "TestMain.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

class TestIgnoreListWidget : public QObject
{
    Q_OBJECT
private:
    // Shorthand for `findWidget` on the page, typed as `T`.
    template <class T> static T* w(const QWidget& page, const char* name)
    {
        return findWidget<T>(&page, name);
    }

    // Collects the item texts in display order so they can be compared directly with
    // `IgnorePathFile`.
    static QStringList listed(const LKIgnoreListWidget& page)
    {
        QStringList paths;
        const auto* list = w<QListWidget>(page, "lwIgnoreList");
        for (int i = 0; i < list->count(); ++i)
            paths << list->item(i)->text();
        return paths;
    }

private slots:
    // The minimum is in KB and the maximum in MB. 1 MB is 1024 KB, so a minimum of 1024 is refused
    // and 1023 accepted. In the largest case, 9765 MB is 9,999,360 KB, which is below 10,000,000,
    // so it is refused. The move rows show that the sizes are stored even when the missing trash
    // folder makes the check fail.
    void checkMinMaxValue_data()
    {
        QTest::addColumn<int>("minKb");
        QTest::addColumn<int>("maxMb");
        QTest::addColumn<bool>("moveToFolder");
        QTest::addColumn<QString>("trashFolder");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("sizesStored");

        const QString sizes = "The maximum file size cannot be less than the minimum file size.";
        const QString folder = "Please select the folder where the deleted files will be moved to.";
        QTest::newRow("min equals max") << 1024 << 1 << false << "" << false << sizes << false;
        QTest::newRow("min just below max") << 1023 << 1 << false << "" << true << "" << true;
        QTest::newRow("widest range") << 0 << 100000 << false << "" << true << "" << true;
        QTest::newRow("largest min") << 10000000 << 9765 << false << "" << false << sizes << false;
        QTest::newRow("move without folder") << 0 << 10 << true << "" << false << folder << true;
        QTest::newRow("move with folder") << 0 << 10 << true << "/t" << true << "" << true;
    }

    void checkMinMaxValue()
    {
        QFETCH(int, minKb);
        QFETCH(int, maxMb);
        QFETCH(bool, moveToFolder);
        QFETCH(QString, trashFolder);
        QFETCH(bool, accepted);
        QFETCH(QString, error);
        QFETCH(bool, sizesStored);

        DialogScript script;
        LKIgnoreListWidget page;
        // The sizes start at 7 and 77, which no row uses, so they are still 7 and 77 afterwards
        // only if `checkMinMaxValue` returned before storing the spin box values.
        page.preferences.MinFileSize = 7;
        page.preferences.MaxFileSize = 77;
        page.preferences.TrashFolder = trashFolder;
        page.preferences.RemovealMethod = moveToFolder ? LKIgnoreListPreferences::moveToFolder
                                                       : LKIgnoreListPreferences::moveToTrash;
        // Loading happens before the spin boxes are set, since loading would overwrite them.
        page.loadPreferences();
        w<QSpinBox>(page, "sbMinimumFileSize")->setValue(minKb);
        w<QSpinBox>(page, "sbMaximumFileSize")->setValue(maxMb);

        // When an error is expected, exactly one critical box titled "Error" must have been shown
        // with that text; otherwise no box at all.
        QCOMPARE(page.checkMinMaxValue(), accepted);
        if (error.isEmpty()) {
            QVERIFY(script.boxes().isEmpty());
        } else {
            QCOMPARE(script.boxes().size(), 1);
            QCOMPARE(script.boxes().first().kind, QString("critical"));
            QCOMPARE(script.boxes().first().title, QString("Error"));
            QCOMPARE(script.boxes().first().text, error);
        }
        QCOMPARE(page.preferences.MinFileSize, sizesStored ? qulonglong(minKb) : 7ull);
        QCOMPARE(page.preferences.MaxFileSize, sizesStored ? qulonglong(maxMb) : 77ull);
    }

    // `shown` is what the field keeps after typing: blanks and dots are refused as keys, so "t xt,
    // .dll" becomes "txt,dll". `stored` drops empty entries, so "jpg,,png" stores two entries and
    // "avi," stores one.
    void extensionFields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("double comma") << "linEditOnly"
                                      << "jpg,,png"
                                      << "jpg,,png" << QStringList{"jpg", "png"};
        QTest::newRow("trailing comma") << "linEditIgnore"
                                        << "avi,"
                                        << "avi," << QStringList{"avi"};
        QTest::newRow("blanks and dots refused") << "linEditOnly"
                                                 << "t xt, .dll"
                                                 << "txt,dll" << QStringList{"txt", "dll"};
        QTest::newRow("emptied") << "linEditIgnore"
                                 << ""
                                 << "" << QStringList{};
    }

    void extensionFields()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QStringList, stored);
        LKIgnoreListWidget page;
        page.preferences.OnlyFileType = {"old"};
        page.preferences.IgnoreFileType = {"old"};
        // A `ScanFileType` of 1 enables the ignore field and 0 the only field, as `formatChoice`
        // checks. The field being typed into must be the enabled one to receive the keys.
        page.preferences.ScanFileType = field == "linEditIgnore" ? 1 : 0;
        page.loadPreferences();

        auto* edit = w<QLineEdit>(page, qPrintable(field));
        // Clearing with a Delete key press, rather than `setText`, runs the edit handlers. For the
        // "emptied" row, typing sends no keys, so the deletion alone must replace "old" with an
        // empty list.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), shown);
        const QStringList& list = field == "linEditOnly" ? page.preferences.OnlyFileType
                                                         : page.preferences.IgnoreFileType;
        QCOMPARE(list, stored);
    }

    void ignoreList()
    {
        DialogScript script;
        LKIgnoreListWidget page;
        page.preferences.IgnorePathFile = {"/x"};
        page.loadPreferences();
        auto* remove = w<QPushButton>(page, "btnRemoveIgnore");
        auto* clear = w<QPushButton>(page, "btnClear");
        // Nothing is selected after loading, so Remove starts disabled, while Clear is enabled
        // because the list holds "/x".
        QVERIFY(!remove->isEnabled());
        QVERIFY(clear->isEnabled());

        // The empty second answer cancels the second pick. A repeated folder is added again rather
        // than merged, which is why "/x" appears twice.
        script.folders << "/x"
                       << "";
        w<QPushButton>(page, "btnAddIgnore")->click();
        w<QPushButton>(page, "btnAddIgnore")->click(); // cancelled
        QCOMPARE(page.preferences.IgnorePathFile, (QStringList{"/x", "/x"}));
        QCOMPARE(listed(page), page.preferences.IgnorePathFile);
        QCOMPARE(script.asked.first().title, QString("Select Folder"));
        QCOMPARE(script.asked.first().dir, QString("/"));

        // Files are added in the order the picker returns them, not sorted.
        script.fileLists << QStringList{"/f/b", "/f/a"};
        w<QPushButton>(page, "btn_addFiles")->click();
        QCOMPARE(listed(page), (QStringList{"/x", "/x", "/f/b", "/f/a"}));
        QCOMPARE(script.asked.last().kind, QString("files"));
        QCOMPARE(script.asked.last().title, QString("Select Files"));
        // Files without a dot in their name must be offered too.
        QVERIFY(script.asked.last().filter.endsWith("(*)"));
        QCOMPARE(w<QListWidget>(page, "lwIgnoreList")->item(2)->toolTip(), QString("/f/b"));

        // Row 1 is the second "/x", so only one of the two copies is removed. Remove turns off
        // again once its row is gone.
        w<QListWidget>(page, "lwIgnoreList")->setCurrentRow(1);
        QVERIFY(remove->isEnabled());
        remove->click();
        QCOMPARE(page.preferences.IgnorePathFile, (QStringList{"/x", "/f/b", "/f/a"}));
        QVERIFY(!remove->isEnabled());

        // Clear empties both the copy and the list and then disables itself.
        clear->click();
        QVERIFY(page.preferences.IgnorePathFile.isEmpty());
        QCOMPARE(w<QListWidget>(page, "lwIgnoreList")->count(), 0);
        QVERIFY(!clear->isEnabled());
    }

    void trashFolder()
    {
        // Real folders are needed because the folder picker starts at the shown folder only while
        // that folder exists.
        TempTree tree;
        const QString kept = tree.folder("kept");
        const QString chosen = tree.folder("chosen");
        DialogScript script;
        LKIgnoreListWidget page;
        page.preferences.RemovealMethod = LKIgnoreListPreferences::moveToFolder;
        page.preferences.TrashFolder = kept;
        page.loadPreferences();
        auto* shown = w<QLineEdit>(page, "lineEdit");
        auto* select = w<QPushButton>(page, "btn_selectPath");

        // A cancelled pick leaves both the line edit and `TrashFolder` unchanged, and the picker
        // opens at the folder currently shown.
        select->click(); // cancelled
        QCOMPARE(script.asked.last().title, QString("Select folder"));
        QCOMPARE(script.asked.last().dir, kept);
        QCOMPARE(shown->text(), kept);
        QCOMPARE(page.preferences.TrashFolder, kept);

        script.folders << chosen;
        select->click();
        QCOMPARE(shown->text(), chosen);
        QCOMPARE(page.preferences.TrashFolder, chosen);

        QDir(chosen).removeRecursively();
        select->click(); // a shown folder that is gone: start at the root
        QCOMPARE(script.asked.last().dir, QString("/"));
    }

    // Only an existing folder leads to a URL being opened. A file, a missing path and an empty
    // path must open nothing.
    void openTrashFolder_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("opened");
        QTest::newRow("folder") << "folder" << true;
        QTest::newRow("file") << "file" << false;
        QTest::newRow("missing") << "missing" << false;
        QTest::newRow("empty") << "empty" << false;
    }

    // Only a folder is handed to the desktop: a file would be launched.
    void openTrashFolder()
    {
        QFETCH(QString, kind);
        QFETCH(bool, opened);
        TempTree tree;
        QString path;
        if (kind == "folder")
            path = tree.folder("bin");
        else if (kind == "file")
            path = tree.file("run.sh", "#!/bin/sh\n");
        else if (kind == "missing")
            path = tree.path("gone");
        DialogScript script;
        LKIgnoreListWidget page;
        page.preferences.TrashFolder = path;
        page.loadPreferences();
        w<QPushButton>(page, "btn_openFolder")->click();
        // An opened folder is recorded as a single "url" entry whose text is the folder's `file:`
        // URL.
        if (opened) {
            QCOMPARE(script.asked.size(), 1);
            QCOMPARE(script.asked.first().kind, QString("url"));
            QCOMPARE(QUrl(script.asked.first().text), QUrl::fromLocalFile(path));
        } else {
            QVERIFY(script.asked.isEmpty());
        }
    }

    void removalMethod_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("method");
        QTest::newRow("trash") << "rbMoveToTrash" << 0;
        QTest::newRow("permanent") << "rbRemovePermanently" << 1;
        QTest::newRow("folder") << "rbMoveToFolder" << 2;
    }

    void removalMethod()
    {
        QFETCH(QString, button);
        QFETCH(int, method);
        LKIgnoreListWidget page;
        // The starting method always differs from the one about to be clicked, so the click must
        // change the value. The line edit is enabled only while the method is move-to-folder (2).
        page.preferences.RemovealMethod = method == 2 ? LKIgnoreListPreferences::moveToTrash
                                                      : LKIgnoreListPreferences::moveToFolder;
        page.loadPreferences();
        QCOMPARE(w<QLineEdit>(page, "lineEdit")->isEnabled(), method != 2);
        w<QRadioButton>(page, qPrintable(button))->click();
        QCOMPARE(int(page.preferences.RemovealMethod), method);
        QCOMPARE(w<QLineEdit>(page, "lineEdit")->isEnabled(), method == 2);
    }

    void formatChoice()
    {
        LKIgnoreListWidget page;
        auto* only = w<QRadioButton>(page, "radBtnOnly");
        // Handles the two radio buttons as a pair: checking one unchecks the other, enables its
        // own line edit and disables the other edit.
        auto* ignore = w<QRadioButton>(page, "radBtnUgnore");
        auto* onlyEdit = w<QLineEdit>(page, "linEditOnly");
        auto* ignoreEdit = w<QLineEdit>(page, "linEditIgnore");
        page.preferences.ScanFileType = 1;
        page.loadPreferences();
        QVERIFY(ignore->isChecked() && !only->isChecked());
        QVERIFY(ignoreEdit->isEnabled() && !onlyEdit->isEnabled());

        only->click();
        // "Only" maps to 0 and "ignore" to 1.
        QCOMPARE(page.preferences.ScanFileType, 0);
        QVERIFY(!ignore->isChecked());
        QVERIFY(onlyEdit->isEnabled() && !ignoreEdit->isEnabled());
        ignore->click();
        QCOMPARE(page.preferences.ScanFileType, 1);
        QVERIFY(!only->isChecked());
    }

    void loadThenRead()
    {
        LKIgnoreListWidget page;
        LKIgnoreListPreferences wanted;
        wanted.RemovealMethod = LKIgnoreListPreferences::moveToFolder;
        wanted.MaxFileSize = 2048;
        wanted.MinFileSize = 12;
        wanted.TrashFolder = "/trash";
        wanted.IgnorePathFile = {"/a", "/b c"};
        wanted.IgnoreFileType = {"tmp", "bak"};
        wanted.OnlyFileType = {"jpg"};
        wanted.HideSystemFile = false;
        wanted.ScanFileType = 1;
        wanted.ThreadCount = 5;

        // Loading once first means the second load must replace values already in the controls,
        // not just fill empty ones.
        page.loadPreferences(); // the controls show the defaults first
        page.preferences.copyFrom(&wanted);
        page.loadPreferences();
        // 12 KB is below 2048 MB, so the check passes and writes the spin values back. The
        // property comparison below therefore also shows that this write-back kept every value.
        QVERIFY(page.checkMinMaxValue());

        QCOMPARE(w<QSpinBox>(page, "sbMinimumFileSize")->value(), 12);
        QCOMPARE(w<QSpinBox>(page, "sbMaximumFileSize")->value(), 2048);
        QCOMPARE(w<QLineEdit>(page, "lineEdit")->text(), QString("/trash"));
        QVERIFY(w<QRadioButton>(page, "rbMoveToFolder")->isChecked());
        QVERIFY(!w<QCheckBox>(page, "chkIgnoreSystemHidden")->isChecked());
        // The extension lists are shown joined by commas with no spaces.
        QCOMPARE(w<QLineEdit>(page, "linEditIgnore")->text(), QString("tmp,bak"));
        QCOMPARE(w<QLineEdit>(page, "linEditOnly")->text(), QString("jpg"));
        QCOMPARE(listed(page), wanted.IgnorePathFile);

        // The properties are named one by one here, so a property added to the class is not
        // compared until it is added to this list.
        for (const char* name : {"ThreadCount", "RemovealMethod", "MaxFileSize", "MinFileSize",
                                 "TrashFolder", "IgnorePathFile", "IgnoreFileType", "OnlyFileType",
                                 "HideSystemFile", "ScanFileType"}) {
            QCOMPARE(page.preferences.property(name), wanted.property(name));
        }
    }
};

// The `.moc` include that follows is needed because the `Q_OBJECT` class is declared in this
// `.cpp` file.
TESSARO_TEST_MAIN(TestIgnoreListWidget)
#include "tst_LKIgnoreListWidget.moc"
