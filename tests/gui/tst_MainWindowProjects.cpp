/*
 * Drives the main window through saving, opening and closing projects, with each question and file
 * dialog answered by a DialogScript in place of a user. One window is built in initTestCase and
 * reused by every test, and init returns it to an empty, non-cloud state with no project path
 * before each one. The result-window factory records each window the program would show in
 * `opened`, so tests count and close them there. Tests on shares that stop answering use DeadShare
 * and StallingDisk to hold the project thread, then check that the window's own thread never
 * touched the disk. CloseDecision is checked on its own as a table of inputs against the step it
 * chooses.
 */
#include "AppGlobals.h"
#include "CloseDecision.h"
#include "DeadShare.h"
#include "DialogScript.h"
#include "EnterOnRealBoxes.h"
#include "FindWidget.h"
#include "LKPreferences.h"
#include "MainWindow.h"
#include "ProjectFiles.h"
#include "StallingDisk.h"
#include "TControlUI.h"
#include "TFileData.h"
#include "TUtils.h"
#include "TempTree.h"
#include "TestMain.h"

#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>

namespace {

// Texts the tests compare with the boxes DialogScript records; they must equal the program's
// strings exactly, or every comparison on them fails.
const QString question =
    QStringLiteral("The current scan results have not been saved. Do you want to save the file?");
const QString saveFailed = QStringLiteral("The project file could not be saved.");
const QString openFailed = QStringLiteral("The project file could not be opened.");
const QString cloudNote = QStringLiteral("The cloud drive scan results cannot be saved.");
const QString cloudQuestion =
    QStringLiteral("The cloud drive scan results cannot be saved. Do you want to discard them?");

} // namespace

// Each private slot is one test run by the Qt test framework, with init before each and the data
// functions feeding rows to the test of the same name.
class TestMainWindowProjects : public QObject
{
    Q_OBJECT
private:
    // Temporary folder tree shared by all tests; initTestCase fills a/x.txt and b/x.txt with equal
    // content, and later tests add files, folders and pipes to it.
    TempTree tree;
    // The single window under test, created in initTestCase and deleted in cleanupTestCase.
    MainWindow* window = nullptr;
    // Widgets made by the result-window factory since the last init or closeResultWindows; its
    // size is how tests count the result windows shown.
    QList<QWidget*> opened;
    // Singletons taken once; their state (isCloud, projectPath, the groups) survives from one test
    // to the next, which is why init resets it.
    TControlUI* controller = nullptr;
    TFileData* store = nullptr;

    // Finds a child of the window by object name and type through findWidget; page and label build
    // on it.
    template <class T> T* w(const char* name) { return findWidget<T>(window, name); }
    // Index of the page in the window's stacked widget; 0 is the empty page a failed or cancelled
    // opening must return to.
    int page() { return w<QStackedWidget>("stackedWidget")->currentIndex(); }
    QString label(const char* name) { return w<QLabel>(name)->text(); }

    // Two real copies, so that an opened project keeps the group.
    void makeResults()
    {
        store->addGroup(QStringLiteral("K"), {tree.path("a/x.txt"), tree.path("b/x.txt")});
        // Finished makes the window treat the group as scan results that can be saved and that a
        // close asks about.
        window->setPageState(MainWindow::StateFinished);
    }

    // Sends a close to the window; true when it was accepted.
    bool closeWindow()
    {
        // A QCloseEvent starts accepted, so the value read afterwards is the window's choice.
        // Sending the event only runs the handler and does not hide the window, which is why the
        // same window goes on being used after an accepted close.
        QCloseEvent event;
        QApplication::sendEvent(window, &event);
        return event.isAccepted();
    }

    void closeResultWindows()
    {
        // as_const keeps the loop from detaching the implicitly shared list.
        for (QWidget* result : std::as_const(opened))
            result->close();
        // Polls the event loop until the window no longer reports a result window open, failing
        // after the macro's default timeout.
        QTRY_VERIFY(!window->resultWindowOpen());
        // The next count of result windows starts at zero.
        opened.clear();
    }

    // First visible progress dialog among the window's children, or null; hidden ones still
    // waiting for deletion are skipped.
    QProgressDialog* shownProgress()
    {
        for (QProgressDialog* progress : window->findChildren<QProgressDialog*>())
            if (progress->isVisible())
                return progress;
        return nullptr;
    }

    // Spins the event loop for up to 10 seconds until the window leaves StateOpeningProject; false
    // on timeout. A failed opening leaves that state too, so callers check the final state
    // themselves.
    bool waitForOpening()
    {
        return QTest::qWaitFor(
            [this] { return window->scanState() != MainWindow::StateOpeningProject; }, 10000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(tree.isValid());
        // Equal content, so the two files form a real duplicate group for makeResults.
        tree.file("a/x.txt", "same");
        tree.file("b/x.txt", "same");
        // English as the program loads it: counted words agree with their figure.
        loadTranslations(1);
        // With the translator in place, labels and button texts compare against English strings
        // such as "Show results".
        QApplication::installTranslator(&appTranslator);
        controller = TControlUI::instance();
        store = TFileData::instance();
        // The argument list holds only the program name, so nothing is opened at start;
        // refusedProjectOnTheCommandLine passes a path as the second argument instead.
        window = new MainWindow({QStringLiteral("tessaro")});
        // Plain widgets stand in for result windows; each time the window would show results it
        // calls this once, adding one entry to opened. Both arguments are ignored.
        window->setResultWindowFactory([this](const QString&, int) {
            auto* result = new QWidget;
            opened.append(result);
            return result;
        });
        window->show();
    }

    void init()
    {
        controller->isCloud = false;
        controller->projectPath.clear();
        store->clear();
        // With cloud off and the store empty there is nothing unsaved, so newScan asks nothing and
        // brings back the empty page.
        window->newScan();
        window->show();
        // Cleared after newScan, so widgets made before this test are not counted.
        opened.clear();
    }

    // Each row is the window state fed to decide and the step expected. Unsaved results ask to
    // save, but the same results from a cloud drive close at once, as they cannot be saved;
    // deleting keeps the window open even with unsaved results, and opening stops the opening
    // before closing.
    void closeDecision_data()
    {
        QTest::addColumn<bool>("hasResults");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("cloud");
        QTest::addColumn<bool>("scanning");
        QTest::addColumn<bool>("opening");
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<int>("step");
        using S = CloseDecision::Step;
        QTest::newRow("idle") << false << false << false << false << false << false
                              << int(S::Close);
        QTest::newRow("results unsaved")
            << true << false << false << false << false << false << int(S::AskToSave);
        QTest::newRow("saved") << true << true << false << false << false << false << int(S::Close);
        QTest::newRow("scanning, nothing found yet")
            << false << false << false << true << false << false << int(S::Close);
        QTest::newRow("scanning with results")
            << true << false << false << true << false << false << int(S::AskToSave);
        QTest::newRow("opening") << false << false << false << false << true << false
                                 << int(S::StopOpeningThenClose);
        QTest::newRow("deleting") << true << false << false << false << false << true
                                  << int(S::KeepOpen);
        QTest::newRow("cloud results unsaved")
            << true << false << true << false << false << false << int(S::Close);
    }

    void closeDecision()
    {
        QFETCH(bool, hasResults);
        QFETCH(bool, saved);
        QFETCH(bool, cloud);
        QFETCH(bool, scanning);
        QFETCH(bool, opening);
        QFETCH(bool, deleting);
        QFETCH(int, step);
        // The six values go in the column order; decide needs no window, so this test runs without
        // one.
        const CloseDecision::Plan plan =
            CloseDecision::decide({hasResults, saved, cloud, scanning, opening, deleting});
        QCOMPARE(int(plan.step), step);
        // stopCloud must follow the cloud flag in every row, whatever step is chosen.
        QCOMPARE(plan.stopCloud, cloud);
    }

    // Cancel keeps the window; No closes without saving; Yes whose file dialog gives no file keeps
    // the window; Yes with a file closes once it is written.
    void closingWithUnsavedResults_data()
    {
        QTest::addColumn<QList<QMessageBox::StandardButton>>("answers");
        QTest::addColumn<bool>("chooseFile");
        QTest::addColumn<bool>("closes");
        QTest::newRow("cancel") << QList{QMessageBox::Cancel} << false << false;
        QTest::newRow("no") << QList{QMessageBox::No} << false << true;
        QTest::newRow("yes, dialog cancelled") << QList{QMessageBox::Yes} << false << false;
        QTest::newRow("yes with a file") << QList{QMessageBox::Yes} << true << true;
    }

    void closingWithUnsavedResults()
    {
        QFETCH(QList<QMessageBox::StandardButton>, answers);
        QFETCH(bool, chooseFile);
        QFETCH(bool, closes);
        makeResults();
        DialogScript script;
        script.buttons = answers;
        const QString file = tree.path("closing.tesproj");
        // Removed first, so the existence check below reflects only this row.
        QFile::remove(file);
        // Without a queued name the script's save dialog yields no file, the case of the "yes,
        // dialog cancelled" row.
        if (chooseFile)
            script.fileNames << file;
        QCOMPARE(closeWindow(), closes);
        // Exactly one box, the save question: a cancelled file dialog adds no warning.
        QCOMPARE(script.boxes().size(), 1);
        QCOMPARE(script.boxes().first().title, QString("Note"));
        QCOMPARE(script.boxes().first().text, question);
        QCOMPARE(QFile::exists(file), chooseFile);
        if (!closes) {
            // The next completion still opens the result window by itself.
            window->allThreadComplate();
            // One entry: the refused close left nothing behind that would stop or double the
            // result window.
            QCOMPARE(opened.size(), 1);
            // Closed here, so no result window stays open for the next test.
            closeResultWindows();
        }
    }

    // Either answer shows only the cloud question, never the save question; Yes lets the action go
    // on, No stops it.
    void cloudResultsAreAskedAboutBeforeTheyGo_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<bool>("emptied");
        QTest::addColumn<QStringList>("boxes");
        // Only what can be done is asked.
        QTest::newRow("no") << QMessageBox::No << false << QStringList{cloudQuestion};
        QTest::newRow("yes") << QMessageBox::Yes << true << QStringList{cloudQuestion};
    }

    // A new scan, "New" and opening a project throw cloud results away only when the user says
    // so; closing the window does not ask, as they cannot be kept anyway.
    void cloudResultsAreAskedAboutBeforeTheyGo()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, emptied);
        QFETCH(QStringList, boxes);
        const QString project = tree.path("kept.tesproj");
        {
            makeResults();
            DialogScript script;
            script.fileNames << project;
            QVERIFY(window->saveProject());
            QVERIFY(window->newScan());
        }
        // A new scan ("New" runs the same), then opening a project.
        for (const bool newScan : {true, false}) {
            makeResults();
            controller->isCloud = true;
            DialogScript script;
            script.buttons << answer;
            script.fileNames << project;
            // True only when the user agreed to discard; after No neither action goes on.
            const bool done = newScan ? window->newScan() : window->openProject();
            QStringList texts;
            for (const DialogScript::Asked& box : script.boxes())
                texts << box.text;
            QCOMPARE(texts, boxes);
            QCOMPARE(done, emptied);
            // After No the results stay and after Yes on a new scan they are gone; after Yes on
            // opening, the store fills again from kept.tesproj, so it is not checked then.
            if (!emptied || newScan)
                QCOMPARE(store->hasResults(), !emptied);
            // The accepted opening runs on its thread; wait for its end and close the result
            // window it made.
            if (emptied && !newScan) {
                QVERIFY(waitForOpening());
                closeResultWindows();
            }
        }

        makeResults();
        controller->isCloud = true;
        DialogScript script;
        // Closing with cloud results is accepted without any box.
        QVERIFY(closeWindow());
        QVERIFY(script.boxes().isEmpty());
        // Saving cloud results fails and shows only the cloud note.
        QVERIFY(!window->saveProject());
        QCOMPARE(script.boxes().size(), 1);
        QCOMPARE(script.boxes().first().text, cloudNote);
    }

    // Enter on the real question keeps cloud results: its default button is No.
    void enterKeepsCloudResults()
    {
        makeResults();
        controller->isCloud = true;
        // Unlike DialogScript, lets the real box appear and presses Enter on it, recording each
        // default button's text.
        EnterOnRealBoxes enter;
        QVERIFY(!window->newScan());
        // "&No" is the button text with its mnemonic marker: the default button was No.
        QCOMPARE(enter.defaults, QStringList{"&No"});
        QVERIFY(store->hasResults());
    }

    // While a project opens there are no results to show yet, whatever the source list holds.
    void scanButtonWaitsForTheProject()
    {
        // The opening is held on a share until the checks are done: adding a folder looks at
        // it while the window goes on, and an opening let through would end meanwhile.
        tree.folder("held");
        // The project file is saved into the held folder while it still answers.
        DeadShare share(tree.path("held"));
        const QString project = tree.path("held/waiting.tesproj");
        {
            makeResults();
            DialogScript script;
            script.fileNames << project;
            QVERIFY(window->saveProject());
            QVERIFY(window->newScan());
        }
        // With a folder in the source list the scan button becomes enabled, as checked below.
        window->addPath(tree.path("a"));
        QPushButton* scan = w<QPushButton>("btn_scan");
        QVERIFY(scan->isEnabled());

        DialogScript script;
        script.fileNames << project;
        // From here the share stops answering, so the opening thread blocks on reading the
        // project.
        share.kill();
        QVERIFY(window->openProject());
        // Waits until one disk call is blocked on the share, so the opening is known to be held
        // before the state is checked.
        QVERIFY(StallingDisk::waitForWaitingCalls(1, 10000));
        QCOMPARE(window->scanState(), int(MainWindow::StateOpeningProject));
        QVERIFY(!scan->isEnabled());
        // A click on the disabled button does nothing; opened stays empty.
        scan->click();
        // A folder added meanwhile does not bring the button back.
        window->addPath(tree.path("b"));
        QVERIFY(!scan->isEnabled());
        scan->click();
        QVERIFY(opened.isEmpty());

        // Once the share answers, the held opening reads the project and finishes.
        share.answerAgain();
        QVERIFY(waitForOpening());
        // fired stays false when the window's thread itself never waited on the share.
        QVERIFY(!share.fired());
        QCOMPARE(opened.size(), 1);
        QVERIFY(scan->isEnabled());
        // With results loaded the enabled button shows them rather than scanning.
        QCOMPARE(scan->text(), QString("Show results"));
        closeResultWindows();
    }

    void saveAndOpenRoundTrip()
    {
        makeResults();
        DialogScript script;
        const QString file = tree.path("round.tesproj");
        script.fileNames << file;
        QVERIFY(window->saveProject());
        // The script records the kind, title, filter and start folder of each file dialog it
        // answers.
        QCOMPARE(script.asked.last().kind, QString("save"));
        QCOMPARE(script.asked.last().title, QString("Save File"));
        QCOMPARE(script.asked.last().filter, QString("Project files (*.tesproj)"));
        QCOMPARE(controller->projectPath, file);
        // A successful save marks the results as saved, so the next newScan asks nothing.
        QVERIFY(!ProjectFiles::resultsUnsaved());

        // Saved: a new scan asks nothing and empties the window.
        QVERIFY(window->newScan());
        QVERIFY(script.boxes().isEmpty());
        QVERIFY(controller->projectPath.isEmpty());
        QVERIFY(!store->hasResults());

        // Names are taken one per dialog, so the open dialog needs its own.
        script.fileNames << file;
        QVERIFY(window->openProject());
        QCOMPARE(script.asked.last().kind, QString("open"));
        QCOMPARE(script.asked.last().title, QString("Open File"));
        // Both dialogs start at the last project file.
        QCOMPARE(script.asked.last().dir, file);
        QVERIFY(waitForOpening());
        QCOMPARE(window->scanState(), int(MainWindow::StateFinished));
        QCOMPARE(controller->projectPath, file);
        QCOMPARE(opened.size(), 1);
        // Two found: the one group of two files.
        QCOMPARE(label("lab_findNumber"), QString("2"));
        // The scan that made these results listed no files: the counter names the project.
        QCOMPARE(label("lab_fileNumber"), QString("round"));
        QVERIFY(script.boxes().isEmpty());
        closeResultWindows();
    }

    // A name typed without the suffix is saved with it, so that the open dialog lists it; a
    // file that the added suffix would hit is replaced only when the user says so.
    void savedFileGetsTheSuffix_data()
    {
        // A bare or foreign name gets ".tesproj" appended (p.txt becomes p.txt.tesproj); a name
        // ending in the suffix in capitals is kept, so the check ignores case. In the last two
        // rows old.tesproj already holds "earlier" and the replace question is answered.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QMessageBox::StandardButton>("replace");
        QTest::newRow("bare name") << "meinprojekt"
                                   << "meinprojekt.tesproj" << QMessageBox::NoButton;
        QTest::newRow("other suffix") << "p.txt"
                                      << "p.txt.tesproj" << QMessageBox::NoButton;
        QTest::newRow("suffix in capitals") << "P.TESPROJ"
                                            << "P.TESPROJ" << QMessageBox::NoButton;
        QTest::newRow("existing, kept") << "old"
                                        << "old.tesproj" << QMessageBox::No;
        QTest::newRow("existing, replaced") << "old"
                                            << "old.tesproj" << QMessageBox::Yes;
    }
    void savedFileGetsTheSuffix()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(QMessageBox::StandardButton, replace);
        const QString target = tree.path(written);
        // Both names are removed so a file from another row does not bring up the replace
        // question.
        QFile::remove(target);
        QFile::remove(tree.path(typed));
        if (replace != QMessageBox::NoButton)
            tree.file(written, "earlier");
        makeResults();
        DialogScript script;
        script.fileNames << tree.path(typed);
        if (replace != QMessageBox::NoButton)
            script.buttons << replace;
        const bool saved = window->saveProject();
        // The save fails only when the user keeps the existing file; rows without a question
        // always succeed.
        QCOMPARE(saved, replace != QMessageBox::No);
        QCOMPARE(script.boxes().size(), replace == QMessageBox::NoButton ? 0 : 1);
        // When the suffix was added, nothing is written under the name as typed.
        if (typed != written)
            QVERIFY(!QFile::exists(tree.path(typed)));
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The old content survives only when the user kept it.
        QCOMPARE(file.readAll() == "earlier", replace == QMessageBox::No);
        // On success the project path is the suffixed name; when kept it stays empty.
        QCOMPARE(controller->projectPath, saved ? target : QString());
    }

    // Members outside the folders a project names, or in system folders, are left out of the
    // results; the user is told how many, once, after the results are up.
    void leftOutMembersAreNoted()
    {
        tree.file("c/x.txt", "same");
        // The project names folders a and b and four members: a/x.txt and b/x.txt inside them,
        // c/x.txt outside, and one in a system folder. The last two are left out, giving "2
        // items".
        const QString project = tree.file(
            "foreign.tesproj",
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<WexlorTessaro fileCount=\"2\" scanTime=\"00:00:01\" "
                           "version=\"4.5.0\"><folders><Folder>%1</Folder><Folder>%2</Folder>"
                           "</folders><groups><GroupItem GroupType=\"0\" GroupFlag=\"0\" "
                           "key=\"K\"><Item selected=\"0\">%3</Item><Item selected=\"1\">%4"
                           "</Item><Item selected=\"1\">%5</Item><Item selected=\"1\">"
                           "/etc/hostname</Item></GroupItem></groups></WexlorTessaro>\n")
                .arg(tree.path("a"), tree.path("b"), tree.path("a/x.txt"), tree.path("b/x.txt"),
                     tree.path("c/x.txt"))
                .toUtf8());
        DialogScript script;
        script.fileNames << project;
        QVERIFY(window->openProject());
        QVERIFY(waitForOpening());
        QCOMPARE(window->scanState(), int(MainWindow::StateFinished));
        QCOMPARE(opened.size(), 1);
        // The group keeps its two members inside the named folders.
        QCOMPARE(store->groups.value("K").size(), 2);
        QCOMPARE(script.boxes().size(), 1);
        // One information box, shown after the results are up.
        QCOMPARE(script.boxes().first().kind, QString("information"));
        QCOMPARE(script.boxes().first().text,
                 QString("2 items of the project were left out: they lie outside the scanned "
                         "folders or in system folders."));
        closeResultWindows();
    }

    // A save that writes nothing leaves the results unsaved, and says so.
    void failedSaveIsReported()
    {
        makeResults();
        DialogScript script;
        // The folder does not exist, so nothing can be written.
        script.fileNames << tree.path("missing/folder/x.tesproj");
        QVERIFY(!window->saveProject());
        QCOMPARE(script.boxes().size(), 1);
        QCOMPARE(script.boxes().first().kind, QString("warning"));
        QCOMPARE(script.boxes().first().text, saveFailed);
        QVERIFY(controller->projectPath.isEmpty());
        QVERIFY(ProjectFiles::resultsUnsaved());

        // Closing still asks.
        script.asked.clear();
        script.buttons << QMessageBox::Cancel;
        QVERIFY(!closeWindow());
        QCOMPARE(script.boxes().size(), 1);
        QCOMPARE(script.boxes().first().text, question);
    }

    void failedOpenEndsOnAnEmptyPage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        // A broken document, a valid document with a foreign root, and a named pipe; each ends in
        // the same warning and empty page.
        QTest::newRow("broken XML") << "broken.tesproj" << QByteArray("<WexlorTessaro><groups>");
        QTest::newRow("another program's file")
            << "foreign.tesproj" << QByteArray("<?xml version=\"1.0\"?><Other/>");
        // Refused by the project thread, never opened.
        QTest::newRow("a pipe") << "pipe.tesproj" << QByteArray();
    }

    void failedOpenEndsOnAnEmptyPage()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        // A pipe gets no content; tree.fifo makes the named pipe in place of a file.
        const QString path = name.startsWith("pipe") ? tree.fifo(name) : tree.file(name, content);

        // A project opened before: its name must not stay on the page.
        DialogScript script;
        // A project saved first sets the project path, which the failed opening must clear.
        makeResults();
        script.fileNames << tree.path("earlier.tesproj");
        QVERIFY(window->saveProject());

        script.fileNames << path;
        QVERIFY(window->openProject());
        // The failure comes back from the project thread, so the box is waited for.
        QTRY_COMPARE(script.boxes().size(), 1);
        QCOMPARE(script.boxes().first().kind, QString("warning"));
        QCOMPARE(script.boxes().first().text, openFailed);
        QCOMPARE(window->scanState(), int(MainWindow::StateIdle));
        QCOMPARE(page(), 0);
        QVERIFY(controller->projectPath.isEmpty());
        // The file counter is reset to "0" rather than still naming the earlier project.
        QCOMPARE(label("lab_fileNumber"), QString("0"));
        QVERIFY(opened.isEmpty());
        QVERIFY(w<QPushButton>("btn_scan")->text() == QString("Scan"));
    }

    // A project named on the command line that cannot be read ends the same way.
    void refusedProjectOnTheCommandLine()
    {
        const QString path = tree.fifo("argument.tesproj");
        DialogScript script;
        // A second window on the stack with a project path as argument starts opening in its
        // constructor; it is destroyed at the end of the test.
        MainWindow second({QStringLiteral("tessaro"), path});
        QCOMPARE(second.scanState(), int(MainWindow::StateOpeningProject));
        QTRY_COMPARE(second.scanState(), int(MainWindow::StateIdle));
        QCOMPARE(script.boxes().size(), 1);
        QCOMPARE(script.boxes().first().text, openFailed);
        // Even after the refusal, the preferences' SaveFolder holds the path given on the command
        // line.
        QCOMPARE(LKPreferences::instance()->ignoreList->SaveFolder, path);
    }

    void openingProgress_data()
    {
        // Shown as a percentage with two decimals, for example 1 of 4 as "25.00%"; a total of zero
        // shows "0.00%" whatever the current value.
        QTest::addColumn<double>("cur");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a quarter") << 1.0 << 4.0 << "25.00%";
        QTest::newRow("nothing to read") << 0.0 << 0.0 << "0.00%";
        QTest::newRow("no total") << 5.0 << 0.0 << "0.00%";
    }

    void openingProgress()
    {
        QFETCH(double, cur);
        QFETCH(double, total);
        QFETCH(QString, shown);
        // Called directly, as a progress report from the opening would reach it.
        window->onOpenProjectProcess(cur, total);
        QCOMPARE(label("lab_progress"), shown);
    }

    // Closing the window does not wait for a project that is being opened, and the stopped
    // open, when it ends, writes nothing into the store.
    void closingWhileOpeningLeavesTheStoreAlone()
    {
        // 40000 groups, each naming the same two files, so that reading takes long enough for the
        // close to arrive while the thread still runs.
        QByteArray xml = "<?xml version=\"1.0\"?><WexlorTessaro fileCount=\"0\"><groups>";
        const QByteArray items = "<Item selected=\"0\">" + tree.path("a/x.txt").toUtf8() +
                                 "</Item><Item selected=\"0\">" + tree.path("b/x.txt").toUtf8() +
                                 "</Item>";
        for (int i = 0; i < 40000; ++i)
            xml += "<GroupItem key=\"K" + QByteArray::number(i) + "\">" + items + "</GroupItem>";
        xml += "</groups></WexlorTessaro>";
        const QString path = tree.file("large.tesproj", xml);

        DialogScript script;
        script.fileNames << path;
        QVERIFY(window->openProject());
        QCOMPARE(window->scanState(), int(MainWindow::StateOpeningProject));
        // The thread must still be running, or the test would only check an opening that had
        // already ended.
        QVERIFY(controller->openSaveThread->isRunning());
        QVERIFY(closeWindow());
        // Waits for all tasks to end, then 50 ms more so that signals queued to the window are
        // delivered before the store is checked.
        QTRY_VERIFY_WITH_TIMEOUT(!controller->tasksRunning(), 10000);
        QTest::qWait(50);
        QVERIFY(!TFileData::instance()->hasResults());
        QVERIFY(script.boxes().isEmpty());
        QVERIFY(opened.isEmpty());
        // The window was never really closed; its page state is put back to idle for the next
        // test.
        window->setPageState(MainWindow::StateIdle);
    }

    // A project file on a share that stopped answering: the opening waits on its own thread
    // while the window paints, and closing the window neither waits nor, once the share answers
    // again, shows anything of the stopped opening.
    void openingFromADeadShare()
    {
        // Both files and the project naming them lie under the folder that will stop answering.
        tree.file("share/p/x.txt", "same");
        tree.file("share/q/x.txt", "same");
        const QString project =
            tree.file("share/shared.tesproj",
                      "<?xml version=\"1.0\"?><WexlorTessaro><groups><GroupItem key=\"K\"><Item>" +
                          tree.path("share/p/x.txt").toUtf8() + "</Item><Item>" +
                          tree.path("share/q/x.txt").toUtf8() +
                          "</Item></GroupItem></groups></WexlorTessaro>");
        DeadShare share(tree.path("share"));
        share.kill();
        DialogScript script;
        script.fileNames << project;
        QVERIFY(window->openProject());
        QCOMPARE(window->scanState(), int(MainWindow::StateOpeningProject));
        QVERIFY(StallingDisk::waitForWaitingCalls(1, 10000));
        // A short wait lets events run; grabbing the window then shows it still paints while the
        // opening is held.
        QTest::qWait(20);
        QVERIFY(!window->grab().isNull());
        QVERIFY(closeWindow());
        QVERIFY(!share.fired());
        // No disk call was made on the window's thread during the opening or the close.
        QCOMPARE(StallingDisk::guiThreadCalls(), QStringList{});

        // After the share answers, the stopped opening ends and must leave nothing behind.
        share.answerAgain();
        QTRY_VERIFY_WITH_TIMEOUT(!controller->tasksRunning(), 10000);
        QTest::qWait(50);
        QCOMPARE(script.boxes().size(), 0);
        QVERIFY(opened.isEmpty());
        QVERIFY(!store->hasResults());
        window->setPageState(MainWindow::StateIdle);
    }

    // An opening that waits on a share that stopped answering shows its progress with Cancel;
    // Cancel frees the window at once without touching the share, nothing of the project stays
    // (also once the share answers again), and the next project opens as usual.
    void cancellingAnOpeningOnADeadShare_data()
    {
        // Either the project file itself or only the files it names lie on the share.
        QTest::addColumn<bool>("fileOnShare");
        QTest::newRow("the project file on the share") << true;
        QTest::newRow("its files on the share") << false;
    }

    void cancellingAnOpeningOnADeadShare()
    {
        QFETCH(bool, fileOnShare);
        tree.file("held/p/x.txt", "same");
        tree.file("held/q/x.txt", "same");
        const QByteArray xml =
            "<?xml version=\"1.0\"?><WexlorTessaro><groups><GroupItem key=\"K\"><Item>" +
            tree.path("held/p/x.txt").toUtf8() + "</Item><Item>" +
            tree.path("held/q/x.txt").toUtf8() + "</Item></GroupItem></groups></WexlorTessaro>";
        const QString project = tree.file(fileOnShare ? "held/held.tesproj" : "held.tesproj", xml);
        // A second project outside the share, grouped under key "L", opened after the Cancel.
        const QString later = tree.file(
            "later.tesproj",
            "<?xml version=\"1.0\"?><WexlorTessaro><groups><GroupItem key=\"L\"><Item>" +
                tree.path("a/x.txt").toUtf8() + "</Item><Item>" + tree.path("b/x.txt").toUtf8() +
                "</Item></GroupItem></groups></WexlorTessaro>");
        DeadShare share(tree.path("held"));
        share.kill();
        // Clears calls recorded by earlier tests, so the check below sees only this one.
        StallingDisk::clearGuiThreadCalls();
        DialogScript script;
        script.fileNames << project;
        QVERIFY(window->openProject());
        QVERIFY(StallingDisk::waitForWaitingCalls(1, 10000));
        QProgressDialog* progress = nullptr;
        // The progress window may appear after a delay; the pointer is kept through the assignment
        // inside the macro.
        QTRY_VERIFY_WITH_TIMEOUT((progress = shownProgress()) != nullptr, 5000);
        QCOMPARE(progress->labelText(), QString("Opening the project..."));
        QVERIFY(!window->grab().isNull());
        // The dialog's only push button is its Cancel.
        QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);

        QVERIFY(!share.fired());
        // The window is back at idle on the empty page at once, while the given-up opening still
        // waits on the share.
        QCOMPARE(window->scanState(), int(MainWindow::StateIdle));
        QCOMPARE(page(), 0);
        QVERIFY(!store->hasResults());
        QVERIFY(controller->projectPath.isEmpty());
        // The progress window is removed later, through the event loop.
        QTRY_VERIFY_WITH_TIMEOUT(window->findChildren<QProgressDialog*>().isEmpty(), 5000);

        // Free again while the given-up opening still waits.
        script.fileNames << later;
        QVERIFY(window->openProject());
        QVERIFY(waitForOpening());
        QCOMPARE(window->scanState(), int(MainWindow::StateFinished));
        QCOMPARE(controller->projectPath, later);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(StallingDisk::guiThreadCalls(), QStringList{});

        // When the share answers, the given-up opening finishes, but the store keeps only group
        // "L" and the path of the later project.
        share.answerAgain();
        QTRY_VERIFY_WITH_TIMEOUT(!controller->tasksRunning(), 10000);
        QTest::qWait(50);
        QCOMPARE(store->groupList().size(), 1);
        QCOMPARE(store->groupList().first().key, QString("L"));
        QCOMPARE(controller->projectPath, later);
        QCOMPARE(script.boxes().size(), 0);
        closeResultWindows();
    }

    // Closing while an opening has ended on its thread but its end has not reached the window
    // yet: nothing of it shows afterwards, neither a failure nor results.
    void closeDropsAnOpeningNotYetReported_data()
    {
        QTest::addColumn<bool>("readable");
        QTest::newRow("broken file") << false;
        QTest::newRow("whole project") << true;
    }

    void closeDropsAnOpeningNotYetReported()
    {
        QFETCH(bool, readable);
        // Either a whole project naming a and b, or a document cut off before it ends.
        const QString project = tree.file(
            "unreported.tesproj",
            readable
                ? "<?xml version=\"1.0\"?><WexlorTessaro><groups><GroupItem key=\"K\"><Item>" +
                      tree.path("a/x.txt").toUtf8() + "</Item><Item>" +
                      tree.path("b/x.txt").toUtf8() + "</Item></GroupItem></groups></WexlorTessaro>"
                : QByteArray("<WexlorTessaro><groups>"));
        DialogScript script;
        script.fileNames << project;
        QVERIFY(window->openProject());
        QElapsedTimer bound;
        bound.start();
        // Sleeps without running the event loop, so the thread's end, reported through that loop,
        // cannot reach the window before the close does.
        while (controller->openSaveThread->isRunning() && bound.elapsed() < 10000)
            QThread::msleep(2);
        QVERIFY(!controller->openSaveThread->isRunning());
        QVERIFY(closeWindow());
        // Events run now, delivering any queued report of the ended opening; it must show nothing.
        QTest::qWait(100);
        QCOMPARE(script.boxes().size(), 0);
        QVERIFY(opened.isEmpty());
        QVERIFY(!store->hasResults());
        window->setPageState(MainWindow::StateIdle);
    }

    // Saving onto a share that stopped answering: the save waits on its own thread while the
    // window paints behind a progress window; Cancel gives it up at once and leaves the window
    // open with its results unsaved, and the given-up save writes nothing when the share answers
    // again. A close with "save?" Yes closes only once the file is written.
    void savingOntoADeadShare_data()
    {
        // The save starts from Save Project or from a close answered Yes, with the typed name with
        // or without the suffix, and ends either by Cancel or by the share answering again.
        QTest::addColumn<bool>("byClose");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("Save Project, Cancel") << false << "saved.tesproj" << true;
        QTest::newRow("Save Project typed without the suffix, Cancel") << false << "saved" << true;
        QTest::newRow("Save Project, the share answers again") << false << "saved.tesproj" << false;
        QTest::newRow("close, Yes, Cancel") << true << "saved.tesproj" << true;
        QTest::newRow("close, Yes, the share answers again") << true << "saved.tesproj" << false;
    }

    void savingOntoADeadShare()
    {
        QFETCH(bool, byClose);
        QFETCH(QString, typed);
        QFETCH(bool, cancel);
        const QString folder = tree.folder("saves");
        // Hidden files are removed too, so that the folder listing below starts from nothing in
        // each row.
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(folder + "/" + name);
        makeResults();
        DeadShare share(folder);
        share.kill();
        DialogScript script;
        if (byClose)
            script.buttons << QMessageBox::Yes;
        script.fileNames << folder + "/" + typed;

        bool seen = false;
        bool waiting = false;
        bool painted = false;
        QString label;
        QTimer probe;
        // Runs inside the event loop kept going while the save waits. At the first visible
        // progress window it stops itself, records what it sees, then clicks Cancel or lets the
        // share answer.
        connect(&probe, &QTimer::timeout, this, [&] {
            for (QProgressDialog* progress : window->findChildren<QProgressDialog*>()) {
                if (!progress->isVisible())
                    continue;
                probe.stop();
                seen = true;
                // At least one disk call is blocked on the share while the progress window shows.
                waiting = StallingDisk::waitingCalls() > 0;
                painted = !window->grab().isNull();
                label = progress->labelText();
                if (cancel)
                    QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
                else
                    share.answerAgain();
                return;
            }
        });
        probe.start(20);
        // Either call returns only after the save has ended or been cancelled; the probe acts in
        // the meantime.
        const bool done = byClose ? closeWindow() : window->saveProject();
        probe.stop();
        QVERIFY2(!share.fired(), "the window waited on the share");
        QVERIFY(seen);
        QVERIFY(waiting);
        QVERIFY(painted);
        QCOMPARE(label, QString("Saving the project..."));
        QCOMPARE(StallingDisk::guiThreadCalls(), QStringList{});
        // Cancel makes the call fail and leaves the results unsaved; a save that completed
        // succeeds.
        QCOMPARE(done, !cancel);
        QCOMPARE(ProjectFiles::resultsUnsaved(), cancel);
        // Only the close path asks the save question.
        QCOMPARE(script.boxes().size(), byClose ? 1 : 0);

        // The share answers in every row; any save given up earlier must still write nothing.
        share.answerAgain();
        QTRY_VERIFY_WITH_TIMEOUT(!controller->tasksRunning(), 10000);
        // withSuffix gives the name actually written: "saved" becomes "saved.tesproj".
        const QString target = ProjectFiles::withSuffix(folder + "/" + typed);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                 cancel ? QStringList{} : QStringList{QFileInfo(target).fileName()});
        if (!cancel) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY(file.readAll().contains(tree.path("b/x.txt").toUtf8()));
        }
        window->show();
    }

    // Deletes the window created in initTestCase.
    void cleanupTestCase() { delete window; }
};

// Provides main for this test class; the moc include supplies its meta-object code.
TESSARO_TEST_MAIN(TestMainWindowProjects)
#include "tst_MainWindowProjects.moc"
