/*
 * Tests MainWindow through one window created in initTestCase and shared by every test. Between
 * tests, init clears the found files, starts a new scan and forgets the last opened folder. A
 * TempTree supplies real folders, a file and two symlinks, so adding a path can be checked against
 * folders that are already covered, are system folders, or are reached through a link. Result
 * windows come from a factory that makes plain named QWidgets and records them in opened, so tests
 * can count how often one opens. Drag and drop events are sent straight to the window. Folder
 * choosers are answered by DialogScript, or in one test by a timer that rejects Qt's real file
 * dialog.
 */
#include "AppGlobals.h"
#include "CListViewDelegate.h"
#include "CRotateLabel.h"
#include "DeadShare.h"
#include "DialogScript.h"
#include "FindWidget.h"
#include "GuiThreadGaps.h"
#include "LKPreferences.h"
#include "LogCapture.h"
#include "MainWindow.h"
#include "ProjectFiles.h"
#include "RoundProgressBar.h"
#include "StallingDisk.h"
#include "TAddButton.h"
#include "TFileData.h"
#include "TUtils.h"
#include "TempTree.h"
#include "TestMain.h"
#include "WindowPlacement.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

// The box texts MainWindow shows when a folder is already covered by a listed one, and when it is
// the root or a system folder.
const QString coveredText = QStringLiteral("The folder has been added.");
const QString systemText = QStringLiteral(
    "To avoid deleting system files, the whole file system or a system folder cannot be scanned. "
    "Please add the folders that hold your own files instead.");

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT
private:
    // A temporary folder tree kept for the whole test case, so its paths stay valid in every test.
    TempTree tree;
    // Created in initTestCase and deleted only in cleanupTestCase, which checks what that deletion
    // does.
    MainWindow* window = nullptr;
    // Each widget the result-window factory made since the last init, in order of creation.
    QList<QWidget*> opened;

    // Looks up a child of the main window by its form name.
    template <class T> T* w(const char* name) { return findWidget<T>(window, name); }
    QStackedWidget* pages() { return w<QStackedWidget>("stackedWidget"); }
    QPushButton* scanButton() { return w<QPushButton>("btn_scan"); }
    TAddButton* addButton() { return w<TAddButton>("btnAdd"); }
    QListView* list() { return w<QListView>("listview_path"); }
    QAbstractItemModel* model() { return list()->model(); }

    // Names of the tree's folders; "/..." stands as it is.
    QString p(const QString& name) const
    {
        // A relative name such as "a/b" becomes a path inside the tree, while "/etc" or
        // "/usr/share" passes through unchanged.
        return name.startsWith(QLatin1Char('/')) ? name : tree.path(name);
    }

    QStringList captions()
    {
        // The text shown for each row. It is the folder's last name, so the tree's "a/b" shows as
        // "b".
        QStringList result;
        for (int row = 0; row < model()->rowCount(); ++row)
            result << model()->index(row, 0).data().toString();
        return result;
    }

    // A drag or drop of these URLs at the window's centre.
    template <class Event> bool sendDrag(const QList<QUrl>& urls, Qt::DropAction* action = nullptr)
    {
        // The mime data lives on the stack. That is enough because sendEvent delivers the event
        // before returning.
        QMimeData data;
        data.setUrls(urls);
        // Event is a drag enter, drag move or drop event, all built the same way. Point (300, 200)
        // lies inside the 602 x 452 window.
        Event event(QPoint(300, 200), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data,
                    Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &event);
        // Reports the action the window chose and whether it accepted the event.
        if (action)
            *action = event.dropAction();
        return event.isAccepted();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(tree.isValid());
        // "A" sits next to "a" for the letter-case row. "c" to "f" give enough folders to reach
        // list paging.
        for (const char* folder : {"a/b/c", "A", "c", "d", "e", "f"})
            tree.folder(QLatin1String(folder));
        tree.file(QStringLiteral("file.txt"), "x");
        // One link points to a listed folder and one to /etc, to check that links are resolved
        // before the covered and system checks.
        tree.symlink(QStringLiteral("link-to-a"), tree.path(QStringLiteral("a")));
        tree.symlink(QStringLiteral("link-to-etc"), QStringLiteral("/etc"));
        loadTranslations(1);
        QApplication::installTranslator(&appTranslator);
        QApplication::installTranslator(&qtTranslator);
        // The result-window factory is installed before showing, so every completion in the tests
        // goes through it.
        window = new MainWindow({QStringLiteral("tessaro")});
        window->setResultWindowFactory([this](const QString& account, int cloudType) {
            auto* result = new QWidget;
            // The name records the arguments as "account|cloudType", which later tests compare.
            result->setObjectName(QStringLiteral("%1|%2").arg(account).arg(cloudType));
            opened.append(result);
            return result;
        });
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    void init()
    {
        // Clearing the found files first means a completion only opens a result window when a test
        // added a group itself.
        TFileData::instance()->clear();
        window->newScan();
        opened.clear();
        // With the last folder forgotten, the folder chooser starts in the home folder.
        LKPreferences::instance()->ignoreList->OpenFolder.clear();
    }

    void formWidgets_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("className");
        const QList<QPair<const char*, const char*>> widgets = {{"centralwidget", "QWidget"},
                                                                {"stackedWidget", "QStackedWidget"},
                                                                {"page", "QWidget"},
                                                                {"page_2", "QWidget"},
                                                                {"page_3", "QWidget"},
                                                                {"listview_path", "QListView"},
                                                                {"btn_pre", "QPushButton"},
                                                                {"btn_next", "QPushButton"},
                                                                {"lab_number", "QLabel"},
                                                                {"lab_imgDrag", "QLabel"},
                                                                {"progressBar", "RoundProgressBar"},
                                                                {"lag_imgAnimation", "QLabel"},
                                                                {"lab_fileNumber", "QLabel"},
                                                                {"lab_findNumber", "QLabel"},
                                                                {"lab_findSize", "QLabel"},
                                                                {"lab_findTime", "QLabel"},
                                                                {"lab_progress", "QLabel"},
                                                                {"lab_progress_info", "QLabel"},
                                                                {"lab_info_4", "QLabel"},
                                                                {"lab_info_6", "QLabel"},
                                                                {"lab_scanImgbg_3", "QLabel"},
                                                                {"label", "QLabel"},
                                                                {"frame_title", "QFrame"},
                                                                {"label_title", "QLabel"},
                                                                {"btn_menu", "QPushButton"},
                                                                {"btn_minimize", "QPushButton"},
                                                                {"btn_close", "QPushButton"},
                                                                {"btn_set", "QPushButton"},
                                                                {"btn_scan", "QPushButton"},
                                                                {"btnAdd", "TAddButton"},
                                                                {"btn_add", "QPushButton"}};
        for (const auto& [name, className] : widgets)
            QTest::newRow(name) << name << className;
    }

    void formWidgets()
    {
        QFETCH(QString, name);
        QFETCH(QString, className);
        QObject* found = window->findChild<QObject*>(name);
        QVERIFY2(found, qPrintable(name));
        // The exact class name is compared, so a promoted widget such as RoundProgressBar or
        // TAddButton must really be that class.
        QCOMPARE(found->metaObject()->className(), className);
    }

    void formStartsOnTheSourceList()
    {
        QCOMPARE(window->objectName(), QString("MainWindow"));
        // The window starts frameless at 602 x 452 on page 0. It shows zero figures, the scan
        // button stays disabled until a folder is listed, and the list sits at x = 150.
        QCOMPARE(window->size(), QSize(602, 452));
        QVERIFY(window->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(pages()->currentIndex(), 0);
        QCOMPARE(w<RoundProgressBar>("progressBar")->value(), 0.0f);
        QCOMPARE(w<RoundProgressBar>("progressBar")->styleFlags(), -1);
        QCOMPARE(w<QLabel>("lab_progress")->text(), QString("0.00%"));
        QCOMPARE(w<QLabel>("lab_fileNumber")->text(), QString("0"));
        QCOMPARE(w<QLabel>("lab_findSize")->text(), formatSize(0));
        QCOMPARE(w<QLabel>("lab_findTime")->text(), QString("00:00:00"));
        QCOMPARE(w<QLabel>("lab_info_4")->text(), QString("Duplicates Found"));
        QCOMPARE(scanButton()->text(), QString("Scan"));
        QVERIFY(!scanButton()->isEnabled());
        QVERIFY(w<QPushButton>("btn_add")->isHidden());
        QCOMPARE(list()->x(), 150);
        QVERIFY(window->acceptDrops());
        QVERIFY(dynamic_cast<CRotateLabel*>(w<QLabel>("lag_imgAnimation")));
    }

    void pageStates_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("addState");
        QTest::addColumn<QString>("scanText");
        QTest::addColumn<bool>("scanEnabled");
        QTest::newRow("idle") << int(MainWindow::StateIdle) << int(MainWindow::ModeShowResults) << 0
                              << int(TAddButton::AddState) << "Scan" << false;
        QTest::newRow("scanning") << int(MainWindow::StateScanning) << int(MainWindow::ModeScan)
                                  << 0 << int(TAddButton::StopState) << "Scan" << false;
        QTest::newRow("finished with results")
            << int(MainWindow::StateFinished) << int(MainWindow::ModeShowResults) << 0
            << int(TAddButton::NewScanState) << "Show results" << true;
        QTest::newRow("finished without results")
            << int(MainWindow::StateFinished) << int(MainWindow::ModeScan) << 0
            << int(TAddButton::NewScanState) << "Scan" << false;
        QTest::newRow("opening a project")
            << int(MainWindow::StateOpeningProject) << int(MainWindow::ModeScan) << 1
            << int(TAddButton::AddState) << "Scan" << false;
    }

    void pageStates()
    {
        QFETCH(int, state);
        QFETCH(int, mode);
        QFETCH(int, page);
        QFETCH(int, addState);
        QFETCH(QString, scanText);
        QFETCH(bool, scanEnabled);
        // Sets 40 % done and 2 items found totalling 2048 bytes, and shows them before the state
        // changes. The checks then show which states keep these figures.
        window->onProcessChange(40);
        window->onItemFound(2, 2048);
        window->showProgress();
        window->setResultsButtonMode(mode);
        window->setPageState(state);
        QCOMPARE(window->scanState(), state);
        QCOMPARE(pages()->currentIndex(), page);
        QCOMPARE(addButton()->buttonState(), addState);
        QCOMPARE(scanButton()->text(), scanText);
        QCOMPARE(scanButton()->isEnabled(), scanEnabled);
        // A project being read in shows none of the figures that were there before, and the
        // add button, which could do nothing meanwhile, is off.
        const bool reset =
            state == MainWindow::StateIdle || state == MainWindow::StateOpeningProject;
        // In the kept states, 2048 bytes reads "2 KB".
        QCOMPARE(w<QLabel>("lab_progress")->text(), QString(reset ? "0.00%" : "40.00%"));
        QCOMPARE(w<QLabel>("lab_findSize")->text(), reset ? formatSize(0) : QString("2 KB"));
        QCOMPARE(w<QLabel>("lab_findNumber")->text(), QString(reset ? "0" : "2"));
        QCOMPARE(addButton()->isEnabled(), state != MainWindow::StateOpeningProject);
        const bool ringEmpty = reset || state == MainWindow::StateOpeningProject;
        QCOMPARE(w<RoundProgressBar>("progressBar")->value(), ringEmpty ? 0.0f : 40.0f);
        // A finished scan stops the rotating animation.
        if (state == MainWindow::StateFinished)
            QVERIFY(!w<CRotateLabel>("lag_imgAnimation")->isRotating());
    }

    // Figures are written as the language shown writes them.
    void progressIsShownFromTheLastFigures_data()
    {
        // Languages are chosen by number: English 1, French 2 and German 5.
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QString>("size");
        QTest::newRow("English") << 1 << "33.33%"
                                 << "1.5 KB";
        QTest::newRow("German") << 5 << "33,33%"
                                << "1,5 KB";
        QTest::newRow("French") << 2 << "33,33%"
                                << "1,5 Ko";
    }

    void progressIsShownFromTheLastFigures()
    {
        QFETCH(int, language);
        QFETCH(QString, percent);
        QFETCH(QString, size);
        loadTranslations(language);
        const auto english = qScopeGuard([] { loadTranslations(1); });
        window->filesCountChange(120);
        // 33.333 is written with two decimals, 33.33, and 1536 bytes is 1.5 KB. The separator and
        // the unit follow the loaded language.
        window->onProcessChange(33.333);
        window->onItemFound(3, 1536);
        window->onUpdateTimer(QStringLiteral("00:01:05"));
        // Nothing changes on screen until the next sample.
        QCOMPARE(w<QLabel>("lab_progress")->text(), QString("0.00%"));
        // The handlers only store their figures. showProgress is what writes them into the labels
        // and the ring.
        window->showProgress();
        QCOMPARE(w<QLabel>("lab_fileNumber")->text(), QString("120"));
        QCOMPARE(w<QLabel>("lab_progress")->text(), percent);
        QCOMPARE(w<RoundProgressBar>("progressBar")->value(), 33.333f);
        QCOMPARE(w<QLabel>("lab_findNumber")->text(), QString("3"));
        QCOMPARE(w<QLabel>("lab_findSize")->text(), size);
        QCOMPARE(w<QLabel>("lab_findTime")->text(), QString("00:01:05"));
    }

    void addPath_data()
    {
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("added");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QString>("box");
        // A trailing slash or a link resolves to an already listed folder and is refused as
        // covered. A parent of a listed folder is added next to it, leaving the child in place.
        QTest::newRow("inside a listed folder")
            << QStringList{"a"} << "a/b" << QStringList{"a"} << coveredText;
        QTest::newRow("the listed folder again")
            << QStringList{"a"} << "a" << QStringList{"a"} << coveredText;
        QTest::newRow("listed folder through a link")
            << QStringList{"a"} << "link-to-a" << QStringList{"a"} << coveredText;
        QTest::newRow("listed folder with a trailing slash")
            << QStringList{"a/b"} << "a/b/" << QStringList{"b"} << coveredText;
        QTest::newRow("a parent of a listed folder")
            << QStringList{"a/b"} << "a" << QStringList{"b", "a"} << QString();
        // Letter case is kept, so "A" is a different folder from "a".
        QTest::newRow("other letter case")
            << QStringList{"a"} << "A" << QStringList{"a", "A"} << QString();
        // The root, a system folder spelt with "..", and a link to /etc are all refused. A folder
        // inside a system folder such as /usr/share is allowed.
        QTest::newRow("root") << QStringList{} << "/" << QStringList{} << systemText;
        QTest::newRow("system folder spelt with dots")
            << QStringList{} << "/usr/../etc/" << QStringList{} << systemText;
        QTest::newRow("system folder through a link")
            << QStringList{} << "link-to-etc" << QStringList{} << systemText;
        QTest::newRow("inside a system folder")
            << QStringList{} << "/usr/share" << QStringList{"share"} << QString();
        // A folder that does not exist is listed without complaint.
        QTest::newRow("a folder that does not exist")
            << QStringList{} << "gone" << QStringList{"gone"} << QString();
    }

    void addPath()
    {
        QFETCH(QStringList, listed);
        QFETCH(QString, added);
        QFETCH(QStringList, captions);
        QFETCH(QString, box);
        DialogScript script;
        for (const QString& folder : listed)
            window->addPath(p(folder));
        // The folders listed first must raise no box, so any box seen later comes from the added
        // path alone.
        QVERIFY(script.boxes().isEmpty());
        window->addPath(p(added));
        QCOMPARE(this->captions(), captions);
        // The folder list and the model rows always have the same count.
        QCOMPARE(window->localFolders().size(), captions.size());
        if (box.isEmpty()) {
            QVERIFY(script.boxes().isEmpty());
            QVERIFY(scanButton()->isEnabled());
        } else {
            QCOMPARE(script.boxes().size(), 1);
            // Both refusals use an information box titled "info".
            QCOMPARE(script.boxes().first().title, QString("info"));
            QCOMPARE(script.boxes().first().text, box);
        }
    }

    void addedFolderIsLoggedAndRemembered()
    {
        LogCapture log;
        // Adding a folder logs it, remembers it as the last opened folder, shows the count label
        // and hides the drag hint.
        window->addPath(p("c"));
        QVERIFY(log.contains("[MainWindows]: Add a directory :" + p("c")));
        QCOMPARE(LKPreferences::instance()->ignoreList->OpenFolder, p("c"));
        QCOMPARE(w<QLabel>("lab_number")->text(), QString("1 folder added"));
        QVERIFY(w<QLabel>("lab_imgDrag")->isHidden());
    }

    void listPlacementAndPaging()
    {
        const QStringList folders{"a", "c", "d", "e", "f"};
        // The list moves left as rows grow, from x = 150 with one row to 100 with two and 50 from
        // three rows on. Paging buttons appear at four rows, and single selection turns on above
        // three.
        const QList<int> xs{150, 100, 50, 50, 50};
        for (int i = 0; i < folders.size(); ++i) {
            window->addPath(p(folders[i]));
            QCOMPARE(list()->x(), xs[i]);
            QCOMPARE(list()->currentIndex().row(), i);
            const bool paging = i + 1 >= 4;
            QCOMPARE(w<QPushButton>("btn_pre")->isHidden(), !paging);
            QCOMPARE(list()->selectionMode(), i + 1 > 3 ? QAbstractItemView::SingleSelection
                                                        : QAbstractItemView::NoSelection);
        }
        auto* pre = w<QPushButton>("btn_pre");
        auto* next = w<QPushButton>("btn_next");
        QVERIFY(!next->isEnabled());
        QVERIFY(pre->isEnabled());
        // Six clicks from row 4 reach row 0. Clicks past the first row do nothing, and the
        // previous button then turns off.
        for (int i = 0; i < 6; ++i)
            QTest::mouseClick(pre, Qt::LeftButton);
        QCOMPARE(list()->currentIndex().row(), 0);
        QVERIFY(!pre->isEnabled());
        QVERIFY(next->isEnabled());
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(list()->currentIndex().row(), 1);
        QVERIFY(pre->isEnabled() && next->isEnabled());

        // Down to three entries: no paging, but the selection mode stays.
        window->deleteSelectPath(model()->index(4, 0));
        window->deleteSelectPath(model()->index(3, 0));
        QVERIFY(pre->isHidden() && next->isHidden());
        QCOMPARE(list()->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(list()->x(), 50);
    }

    void removalKeepsListAndFoldersInStep()
    {
        window->addPath(p("a"));
        window->addPath(p("c"));
        window->addPath(p("d"));
        auto* delegate = qobject_cast<CListViewDelegate*>(list()->itemDelegate());
        QVERIFY(delegate);
        // The delegate's deleteItem signal removes both the row and the matching folder, so the
        // list and localFolders stay in step.
        emit delegate->deleteItem(model()->index(1, 0));
        QCOMPARE(captions(), (QStringList{"a", "d"}));
        QCOMPARE(window->localFolders(), (QStringList{p("a"), p("d")}));
        emit delegate->deleteItem(model()->index(0, 0));
        emit delegate->deleteItem(model()->index(0, 0));
        QVERIFY(window->localFolders().isEmpty());
        // With every folder removed, scanning is disabled, the count label is hidden and the drag
        // hint shows again.
        QVERIFY(!scanButton()->isEnabled());
        QVERIFY(w<QLabel>("lab_number")->isHidden());
        QVERIFY(!w<QLabel>("lab_imgDrag")->isHidden());
    }

    void pressOnTheClearSquareRemovesTheEntry()
    {
        window->addPath(p("a"));
        window->addPath(p("c"));
        // Lets the view lay out its rows, so visualRect returns a real rectangle.
        QTest::qWait(0);
        const QRect item = list()->visualRect(model()->index(0, 0));
        QVERIFY(item.isValid());
        // A press 2 px from the right edge leaves the entry in place, while one 10 px in removes
        // it.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(item.right() - 2, item.top() + 5));
        QCOMPARE(captions(), (QStringList{"a", "c"}));
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(item.right() - 10, item.top() + 5));
        QCOMPARE(captions(), QStringList{"c"});
        QCOMPARE(window->localFolders(), QStringList{p("c")});
    }

    void drop_data()
    {
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<int>("boxes");
        // a/b lies inside a, so it raises the one covered-folder box. The file is skipped.
        QTest::newRow("folders, a nested one and a file")
            << QStringList{"a", "a/b", "c", "file.txt"} << int(MainWindow::StateIdle) << true
            << QStringList{"a", "c"} << 1;
        // Whether a path is a folder is looked at only when it is dropped.
        QTest::newRow("files only")
            << QStringList{"file.txt"} << int(MainWindow::StateIdle) << true << QStringList{} << 0;
        // While scanning or after a scan, the drag is refused at the very first event and nothing
        // is added.
        QTest::newRow("while scanning")
            << QStringList{"a"} << int(MainWindow::StateScanning) << false << QStringList{} << 0;
        QTest::newRow("after a scan")
            << QStringList{"a"} << int(MainWindow::StateFinished) << false << QStringList{} << 0;
    }

    void drop()
    {
        QFETCH(QStringList, dropped);
        QFETCH(int, state);
        QFETCH(bool, accepted);
        QFETCH(QStringList, captions);
        QFETCH(int, boxes);
        DialogScript script;
        QList<QUrl> urls;
        for (const QString& name : dropped)
            urls << QUrl::fromLocalFile(p(name));
        window->setPageState(state);
        Qt::DropAction action = Qt::IgnoreAction;
        QCOMPARE(sendDrag<QDragEnterEvent>(urls, &action), accepted);
        // The window never asks for a move, so dropped files are never taken away from their
        // source.
        QVERIFY(action != Qt::MoveAction);
        if (accepted) {
            QVERIFY(sendDrag<QDragMoveEvent>(urls, &action));
            QVERIFY(action != Qt::MoveAction);
            QVERIFY(sendDrag<QDropEvent>(urls, &action));
            QVERIFY(action == Qt::CopyAction || action == Qt::LinkAction);
        }
        QCOMPARE(this->captions(), captions);
        QCOMPARE(script.boxes().size(), boxes);
    }

    void addByTheFolderChooser()
    {
        DialogScript script;
        auto* local = window->findChild<QAction*>(QStringLiteral("localMenuAction"));
        QVERIFY(local);
        QCOMPARE(local->text(), QString("Local Computer"));
        QCOMPARE(addButton()->popupMenu()->actions().value(0), local);

        // The local action comes first in the add button's menu and is 36 px high.
        QCOMPARE(addButton()->popupMenu()->actionGeometry(local).height(), 36);

        // Three answers: c, then an empty answer that counts as a cancel, then d.
        script.folders << p("c") << QString() << p("d");
        local->trigger();
        QCOMPARE(script.asked.last().kind, QString("folder"));
        QCOMPARE(script.asked.last().title, QString("Select Folder"));
        // The first chooser opens in the home folder because init forgot the last folder. After c
        // is added, the chooser starts in c.
        QCOMPARE(script.asked.last().dir, QDir::homePath());
        QCOMPARE(captions(), QStringList{"c"});
        local->trigger(); // cancelled
        QCOMPARE(captions(), QStringList{"c"});
        local->trigger();
        QCOMPARE(script.asked.last().dir, p("c"));
        QCOMPARE(captions(), (QStringList{"c", "d"}));
    }

    // The choosers start at the last place only when it answered a look from a worker: on a
    // share that stopped answering they open in the home folder, and Qt's dialog, which
    // remembers the share as the place it was last in, touches none of it, nor waits on its own
    // thread that lists folders when it goes. (How long the look may take is the look's test.)
    void choosersNeverWaitOnADeadShare_data()
    {
        // Covers the open-project chooser, the save-project chooser and the add-folder chooser.
        QTest::addColumn<QString>("chooser");
        QTest::newRow("Open Project") << "open";
        QTest::newRow("Save Project") << "save";
        QTest::newRow("Add Folder") << "folder";
    }

    void choosersNeverWaitOnADeadShare()
    {
        QFETCH(QString, chooser);
        const QString place = tree.folder("chosen/projects");
        // Both the remembered project path and the last opened folder point inside the share, so
        // every chooser has that place to start from.
        ProjectFiles::rememberPath(tree.file("chosen/projects/last.tesproj", "x"));
        LKPreferences::instance()->ignoreList->OpenFolder = place;
        std::unique_ptr<GuiThreadGaps> gaps;
        // The real dialog, cancelled once it shows; where it showed.
        const auto choose = [&] {
            // The timer polls every 10 ms for a modal QFileDialog. It records the folder the
            // dialog opened in, starts measuring gaps of the GUI thread, and rejects the dialog so
            // the call returns.
            QString shown;
            QTimer answer;
            connect(&answer, &QTimer::timeout, this, [&] {
                if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                    answer.stop();
                    shown = dialog->directory().absolutePath();
                    gaps = std::make_unique<GuiThreadGaps>();
                    dialog->reject();
                }
            });
            answer.start(10);
            if (chooser == "open")
                window->openProject();
            else if (chooser == "save")
                window->saveProject();
            else
                window->on_local_menu_add_clicked();
            return shown;
        };
        // While the share still answers, the chooser starts at the remembered place.
        DeadShare share(tree.path("chosen"));
        QCOMPARE(choose(), place);

        share.kill();
        // Clears earlier calls, so only the calls made during this second chooser are counted.
        StallingDisk::clearGuiThreadCalls();
        QCOMPARE(choose(), QDir::homePath());
        // Its own teardown counts too, which on a busy machine comes near 100 ms.
        QVERIFY2(gaps->longestMs() <= 500, qPrintable(QString::number(gaps->longestMs())));
        QVERIFY(!share.fired());
        QCOMPARE(StallingDisk::guiThreadCalls(), QStringList{});
    }

    void scanButtonWithNothingListed()
    {
        // Even with the button forced on, a scan with no folders listed stays idle on page 0.
        scanButton()->setEnabled(true);
        window->on_btn_scan_clicked();
        QCOMPARE(window->scanState(), int(MainWindow::StateIdle));
        QCOMPARE(pages()->currentIndex(), 0);
        QCOMPARE(addButton()->buttonState(), int(TAddButton::AddState));
    }

    // A scan the user stopped ends at the figure it reached, not at 100 %.
    void stoppedScanKeepsItsFigure()
    {
        // During a scan, the add button acts as the stop button and moves the state to finished.
        // The completion that follows keeps the 37.5 % reached.
        window->setPageState(MainWindow::StateScanning);
        window->onProcessChange(37.5);
        window->on_btnAdd_clicked();
        QCOMPARE(window->scanState(), int(MainWindow::StateFinished));
        window->allThreadComplate();
        QCOMPARE(w<QLabel>("lab_progress")->text(), QString("Stopped at 37.50%"));
        QCOMPARE(w<RoundProgressBar>("progressBar")->value(), 37.5f);
        // The next scan runs to its end again.
        window->setPageState(MainWindow::StateScanning);
        window->allThreadComplate();
        QCOMPARE(w<QLabel>("lab_progress")->text(), QString("100.00%"));
        window->setPageState(MainWindow::StateIdle);
    }

    void completionOpensTheResultWindowOnce()
    {
        // One group of two duplicate files gives the completion a result to show.
        TFileData::instance()->addGroup("K", {p("a/x"), p("a/y")});
        window->setPageState(MainWindow::StateScanning);
        window->allThreadComplate();
        QCOMPARE(opened.size(), 1);
        // The factory received an empty account and cloud type 20.
        QCOMPARE(opened.first()->objectName(), QString("|20"));
        QVERIFY(opened.first()->isVisible());
        QVERIFY(opened.first()->testAttribute(Qt::WA_DeleteOnClose));
        // The main window hides while the result window is open. Quitting when the last window
        // closes is turned off meanwhile, so hiding it does not end the program.
        QVERIFY(!window->isVisible());
        QVERIFY(!QGuiApplication::quitOnLastWindowClosed());
        QCOMPARE(window->scanState(), int(MainWindow::StateFinished));
        QCOMPARE(scanButton()->text(), QString("Show results"));
        QCOMPARE(w<QLabel>("lab_progress")->text(), QString("100.00%"));

        // A second completion while the result window is open makes no new window.
        window->allThreadComplate();
        QCOMPARE(opened.size(), 1);

        QPointer<QWidget> result = opened.first();
        // The result window deletes itself on close. The main window then shows again and turns
        // quitting on last close back on.
        result->close();
        QTRY_VERIFY(result.isNull());
        QVERIFY(window->isVisible());
        QVERIFY(!window->resultWindowOpen());
        QVERIFY(QGuiApplication::quitOnLastWindowClosed());

        // A later completion of the same scan does not open it again; the button does.
        window->allThreadComplate();
        QCOMPARE(opened.size(), 1);
        // After a close, only the scan button reopens the results.
        QTest::mouseClick(scanButton(), Qt::LeftButton);
        QCOMPARE(opened.size(), 2);
        opened.last()->close();
        QTRY_VERIFY(window->isVisible());
    }

    void resultWindowTakesItsStoredSize()
    {
        // The stored size is applied to the new window, and WindowPlacement places a window of
        // that size within the available screen area.
        makeUserSettings()->setValue("ResultForm.size", QSize(500, 300));
        TFileData::instance()->addGroup("K", {p("a/x"), p("a/y")});
        window->setPageState(MainWindow::StateScanning);
        window->allThreadComplate();
        QCOMPARE(opened.size(), 1);
        QPointer<QWidget> result = opened.first();
        QCOMPARE(result->size(), QSize(500, 300));
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(result->pos(),
                 WindowPlacement::resultWindow(area, QSize(500, 300)).geometry.topLeft());
        result->close();
        QTRY_VERIFY(result.isNull());
        // The setting is removed so later result windows take their default size.
        makeUserSettings()->remove("ResultForm.size");
    }

    void resultWindowWithoutAScreen()
    {
        QWidget result;
        result.resize(320, 200);
        // With no screen given, the window is still shown and keeps its own size.
        MainWindow::placeResultWindow(result, nullptr, QSize(1600, 900));
        QVERIFY(result.isVisible());
        QCOMPARE(result.size(), QSize(320, 200));
    }

    void completionWithoutResults()
    {
        window->addPath(p("c"));
        window->setPageState(MainWindow::StateScanning);
        // With no found files, the completion opens no window. It switches to page 2 with the
        // no-results mode and offers "New Scan".
        window->allThreadComplate();
        QVERIFY(opened.isEmpty());
        QCOMPARE(pages()->currentIndex(), 2);
        QCOMPARE(window->resultsButtonMode(), int(MainWindow::ModeNoResults));
        QVERIFY(!scanButton()->isEnabled());
        QCOMPARE(addButton()->buttonState(), int(TAddButton::NewScanState));

        // "New Scan" empties the window for the next one.
        QTest::mouseClick(addButton(), Qt::LeftButton);
        // New Scan returns to idle on page 0 and empties both the folder list and the model.
        QCOMPARE(window->scanState(), int(MainWindow::StateIdle));
        QCOMPARE(pages()->currentIndex(), 0);
        QVERIFY(window->localFolders().isEmpty());
        QCOMPARE(model()->rowCount(), 0);
    }

    void retranslateKeepsTheScanButtonUsable()
    {
        window->addPath(p("c"));
        QVERIFY(scanButton()->isEnabled());
        QSignalSpy forwarded(window, &MainWindow::retranslateSignal);
        // Retranslating forwards the signal once and keeps the folder count label and the enabled
        // scan button.
        window->retranslate();
        QCOMPARE(forwarded.count(), 1);
        QVERIFY(scanButton()->isEnabled());
        QCOMPARE(w<QLabel>("lab_number")->text(), QString("1 folder added"));
    }

    void everyLanguageIsTranslated_data()
    {
        QTest::addColumn<int>("language");
        // Languages 2 to 7, each of which must translate every listed source text into something
        // different.
        for (int language = 2; language <= 7; ++language)
            QTest::addRow("language %d", language) << language;
    }

    void everyLanguageIsTranslated()
    {
        QFETCH(int, language);
        loadTranslations(language);
        window->addPath(p("c"));
        window->retranslate();
        const QList<QPair<const char*, const char*>> texts = {
            {"MainWindow", "Scan"},
            {"MainWindow", "Show results"},
            {"MainWindow", "Files Scanned"},
            {"MainWindow", "Duplicates Found"},
            {"MainWindow", "Found"},
            {"MainWindow", "Local Computer"},
            {"MainWindow", "0 folders added"},
            {"TAddButton", "Stop"},
            {"TAddButton", "New Scan"},
            {"GLanguage", "info"},
            {"GLanguage", "The folder has been added."},
            {"GLanguage",
             "To avoid deleting system files, the whole file system or a system folder cannot be "
             "scanned. Please add the folders that hold your own files instead."},
            {"GLanguage", "Select Folder"}};
        for (const auto& [context, text] : texts) {
            const QString translated = QCoreApplication::translate(context, text);
            QVERIFY2(!translated.isEmpty() && translated != QLatin1String(text), text);
        }
        // The count agrees with its number in every language.
        for (const int n : {1, 2}) {
            // The plural form has to start with the number and drop "(s)". Outside English, the
            // word "added" must not be left over untranslated.
            const QString counted =
                QCoreApplication::translate("GLanguage", "%n folder(s) added", nullptr, n);
            QVERIFY2(counted.startsWith(QString::number(n)) && !counted.contains("(s)") &&
                         (language == 1 || !counted.contains("added")),
                     qPrintable(counted));
        }
        QCOMPARE(w<QLabel>("lab_number")->text(),
                 QCoreApplication::translate("GLanguage", "%n folder(s) added", nullptr,
                                             list()->model()->rowCount()));
        QCOMPARE(scanButton()->text(), QCoreApplication::translate("MainWindow", "Scan"));
        QCOMPARE(w<QLabel>("lab_info_4")->text(),
                 QCoreApplication::translate("MainWindow", "Duplicates Found"));
        QVERIFY(scanButton()->isEnabled());
        // The scan background image survives retranslation.
        QVERIFY(!w<QLabel>("lab_scanImgbg_3")->pixmap().isNull());
        // English is restored by hand, since this test loads its language without a guard.
        loadTranslations(1);
        window->retranslate();
        QCOMPARE(scanButton()->text(), QString("Scan"));
    }

    void titleBarDrag_data()
    {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("moved");
        // Only a press in the title bar drags the window. The press at y = 100 leaves it where it
        // is.
        QTest::newRow("in the title bar") << QPoint(100, 10) << QPoint(50, 20);
        QTest::newRow("below the title bar") << QPoint(100, 100) << QPoint(0, 0);
    }

    void titleBarDrag()
    {
        QFETCH(QPoint, press);
        QFETCH(QPoint, moved);
        window->move(100, 100);
        // Waits until the window system has put the window at (100, 100) before measuring the
        // move.
        QTRY_COMPARE(window->pos(), QPoint(100, 100));
        const QPoint start = window->pos();
        // The global position is worked out from the frame's corner, so press stays relative to
        // the window.
        const QPoint global = window->frameGeometry().topLeft() + press;
        QMouseEvent down(QEvent::MouseButtonPress, QPointF(press), QPointF(global), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &down);
        const QPoint to = global + QPoint(50, 20);
        QMouseEvent move(QEvent::MouseMove, QPointF(press + QPoint(50, 20)), QPointF(to),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &move);
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(press + QPoint(50, 20)), QPointF(to),
                       Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(window, &up);
        QCOMPARE(window->pos(), start + moved);
    }

    void cleanupTestCase()
    {
        LogCapture log;
        QWidget other;
        other.show();
        // Deleting the window logs the exit line followed by 57 dots, hides other top-level
        // widgets, and releases the preferences singleton.
        delete window;
        QVERIFY(log.contains("[MainWindows]: Program is exit" + QString(57, '.')));
        QVERIFY(!other.isVisible());
        QVERIFY(!LKPreferences::instance());
    }
};

TESSARO_TEST_MAIN(TestMainWindow)
#include "tst_MainWindow.moc"
