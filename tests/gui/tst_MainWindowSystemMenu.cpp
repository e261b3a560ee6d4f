/*
 * Tests the window's system menu: its entries and language submenu, which entries the page state
 * enables, the addresses its links open, showing the day's log, the About dialog, switching
 * languages live, and the manual update check. One MainWindow is built in initTestCase and deleted
 * in cleanupTestCase, so the tests share its state; those that change the stored Language put 1
 * back at the end, and projectEntriesFollowThePageState returns the page to idle. runChild lets
 * the same binary run as a separate program whose window is closed while an update answer is still
 * dripping in, so the parent can check that the process ends.
 */
#include "AppGlobals.h"
#include "DialogScript.h"
#include "FakeFileManager.h"
#include "FakeHttpServer.h"
#include "FindWidget.h"
#include "IKXAppSettings.h"
#include "IKXLocalizationMgr.h"
#include "IKXProductMeta.h"
#include "IKXUpdatesService.h"
#include "KXHttpNetMgr.h"
#include "KXProgressCtrWin.h"
#include "LanguageTable.h"
#include "MainWindow.h"
#include "QAbout.h"
#include "Startup.h"
#include "SystemMenu.h"
#include "TControlUI.h"
#include "TFileData.h"
#include "TLogger.h"
#include "TUtils.h"
#include "TempTree.h"
#include "TestEnvironment.h"
#include "TestMain.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QNetworkReply>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QUrlQuery>

namespace {
const char childVariable[] = "TST_MENU_UPDATE_ADDRESS";
const QString updatePath = QStringLiteral("/API/update_information/");

// The program with a check by hand running, its answer dripping in from the address in
// TST_MENU_UPDATE_ADDRESS: its window is closed once the first byte came. Ends as the program
// does, with 0 once its event loop ended; 4 when the loop was still running long after.
int runChild(int argc, char** argv)
{
    // Only programEndsWithItsWindowDuringAnUpdateCheck sets this variable; any other start returns
    // -1.
    const QByteArray address = qgetenv(childVariable);
    if (address.isEmpty())
        return -1;
    TestEnvironment::keepServicesLocal();
    QApplication app(argc, argv);
    auto settings = Kolvex::IKXAppSettings::Shared();
    // The update service address is the fake server's and automatic checks are off, so the only
    // request is the one the menu entry starts.
    settings->SetValueString(address.toStdString(), "KXUpdateServiceURLKey");
    settings->SetValueBool(false, "KXAutoUpdateEnableKey");
    int code = 0;
    {
        MainWindow window({QStringLiteral("tessaro")});
        window.show();
        // Only the update reply is watched; its first readyRead closes the window, queued so the
        // close runs after the signal has been handled rather than inside the network code.
        Kolvex::KXHttpNetMgr::SetReplyHook([&window](QNetworkReply* reply) {
            if (reply->url().path() == updatePath)
                QObject::connect(reply, &QNetworkReply::readyRead, &window, &QWidget::close,
                                 Qt::QueuedConnection);
        });
        for (QAction* action : window.findChild<QMenu*>("sysMenu")->actions())
            if (action->data().toInt() == SystemMenu::CheckForUpdates)
                action->trigger();
        // The manual check must have put its progress window on screen; if it has not, the check
        // never started and the child ends with 2.
        if (!KXProgressCtrWin::Shared() || !KXProgressCtrWin::Shared()->isVisible())
            return 2;
        // A guard: if the event loop is still running 15 s later, the program exits with 4, which
        // the parent reads as the update windows having kept it alive.
        QTimer::singleShot(15000, &app, [] { QCoreApplication::exit(4); });
        // Returns 0 when the loop ends by itself after the window closes, the result the parent
        // expects.
        code = QApplication::exec();
    }
    return code;
}
} // namespace

class TestMainWindowSystemMenu : public QObject
{
    Q_OBJECT
private:
    // Two files with the same contents, so a scan of "a" finishes with duplicates found.
    TempTree tree;
    MainWindow* window = nullptr;

    // Looks up a child widget of the shared window by its object name.
    template <class T> T* w(const char* name) { return findWidget<T>(window, name); }
    QMenu* sysMenu() { return window->findChild<QMenu*>("sysMenu"); }
    // Returns the first entry that has a submenu; menuStructure shows that the Language entry is
    // the only one that has.
    QMenu* languageMenu()
    {
        for (QAction* action : sysMenu()->actions())
            if (action->menu())
                return action->menu();
        return nullptr;
    }
    // Finds a top-level entry by the id kept in its data; returns nullptr when no entry has it.
    QAction* entry(int id)
    {
        for (QAction* action : sysMenu()->actions())
            if (action->data().toInt() == id)
                return action;
        return nullptr;
    }
    QAction* languageEntry(const QString& name)
    {
        for (QAction* action : languageMenu()->actions())
            if (action->text() == name)
                return action;
        return nullptr;
    }
    QStringList checkedLanguages()
    {
        QStringList names;
        for (QAction* action : languageMenu()->actions())
            if (action->isChecked())
                names << action->text();
        return names;
    }
    static int managerCode()
    {
        return Kolvex::IKXLocalizationMgr::SharedLocalizationMgr()->GetLanguageCode();
    }
    static QString buyUrl()
    {
        return QString::fromStdString(
            Kolvex::IKXUpdatesService::Shared()->GetProductMeta()->GetBuyURL());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(tree.isValid());
        tree.file("a/x.txt", "same");
        tree.file("a/y.txt", "same");
        // Starts in English, language 1, with the program's and Qt's translators installed so
        // later switches have something to replace.
        loadTranslations(1);
        QApplication::installTranslator(&appTranslator);
        QApplication::installTranslator(&qtTranslator);
        window = new MainWindow({QStringLiteral("tessaro")});
        // A scan's result opens as an empty QWidget instead of the real result window.
        window->setResultWindowFactory([](const QString&, int) { return new QWidget; });
        window->show();
    }

    void languageTable_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("programFile");
        QTest::addColumn<QString>("qtFile");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("1") << 1 << "English" << 0 << ""
                           << "tessaro_en.qm"
                           << "qt_en.qm"
                           << "";
        QTest::newRow("2") << 2 << "Français" << 2 << "fr/"
                           << "tessaro-win_fr.qm"
                           << "qt_fr.qm"
                           << "_fr";
        QTest::newRow("3") << 3 << "Português" << 6 << "pt/"
                           << "tessaro-win_pt.qm"
                           << "qt_pt.qm"
                           << "_pt";
        QTest::newRow("4") << 4 << "Italiano" << 4 << "it/"
                           << "tessaro-win_it.qm"
                           << "qt_it.qm"
                           << "_it";
        QTest::newRow("5") << 5 << "Deutsch" << 3 << "de/"
                           << "tessaro-win_de.qm"
                           << "qt_de.qm"
                           << "_de";
        QTest::newRow("6") << 6 << "Español" << 5 << "es/"
                           << "tessaro-win_es.qm"
                           << "qt_es.qm"
                           << "_es";
        QTest::newRow("7") << 7 << "日本語" << 1 << "jp/"
                           << "tessaro-win_ja.qm"
                           << "qt_ja.qm"
                           << "_ja";
        // Values outside 1..7 all fall back to the English entry, with an empty folder and picture
        // suffix.
        for (const int unknown : {0, 8, 9, -1})
            QTest::addRow("%d reads as English", unknown) << unknown << "English" << 0 << ""
                                                          << "tessaro_en.qm"
                                                          << "qt_en.qm"
                                                          << "";
    }

    void languageTable()
    {
        QFETCH(int, language);
        QFETCH(QString, name);
        QFETCH(int, code);
        QFETCH(QString, folder);
        QFETCH(QString, programFile);
        QFETCH(QString, qtFile);
        QFETCH(QString, suffix);
        const LanguageTable::Entry entry = LanguageTable::forLanguage(language);
        QCOMPARE(entry.displayName, name);
        QCOMPARE(entry.managerCode, code);
        QCOMPARE(entry.urlFolder, folder);
        QCOMPARE(entry.programFile, programFile);
        QCOMPARE(entry.qtFile, qtFile);
        QCOMPARE(entry.pictureSuffix, suffix);
        // Every bundled file is there.
        QVERIFY(QFile::exists(":/translations/language/" + programFile));
        QVERIFY(QFile::exists(":/resource/noduplicatesfound_bg" + suffix + ".png"));
        bool found = false;
        QCOMPARE(LanguageTable::forDisplayName(name, &found).managerCode, code);
        QVERIFY(found);
        // Lookup by display name is case-sensitive: "english" is not found, while "日本語" has no
        // lowercase form and so is still found.
        LanguageTable::forDisplayName(name.toLower(), &found);
        QVERIFY(!found || name == name.toLower());
    }

    void menuStructure()
    {
        QMenu* menu = sysMenu();
        QVERIFY(menu);
        QVERIFY(menu->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(w<QPushButton>("btn_menu")->menu(), menu);
        QStringList shown;
        // Separators show as "|", other entries as text:id; the Language entry carries no id,
        // hence "Language:".
        for (QAction* action : menu->actions())
            shown << (action->isSeparator() ? QString("|")
                                            : action->text() + ":" + action->data().toString());
        QCOMPARE(shown,
                 (QStringList{"Open Project:6", "Save Project:7", "|", "Language:", "|",
                              "Show Log in File Manager:10", "User Guide:1", "Product FAQ:2",
                              "Feedback and Support:3", "Check for Updates:5", "|", "About:4"}));
        // Nothing has been scanned yet, so there is nothing to save.
        QVERIFY(!entry(SystemMenu::SaveProject)->isEnabled());

        QStringList languages;
        for (QAction* action : languageMenu()->actions()) {
            QVERIFY(action->isCheckable());
            languages << action->text() + ":" + action->data().toString();
        }
        // The language entries carry the stored Language value as their data, not the localization
        // manager's code.
        QCOMPARE(languages, (QStringList{"Deutsch:5", "English:1", "Español:6", "Français:2",
                                         "Italiano:4", "Português:3", "日本語:7"}));
        QCOMPARE(checkedLanguages(), QStringList{"English"});
    }

    // With the program's style sheet, the entry under the mouse still shows its text.
    void highlightedEntryIsReadable()
    {
        auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
        // The program's own style sheet is applied only for this test and removed again below, so
        // later tests draw with the default style.
        QVERIFY(Startup::applyStyleSheet(*app));
        QMenu* menu = sysMenu();
        menu->popup(QPoint(0, 0));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QAction* about = entry(SystemMenu::About);
        menu->setActiveAction(about);
        // Grabs only the About entry while it is highlighted; more than 10 pixels darker than gray
        // 100 means its text is drawn in a readable colour.
        const QImage image = menu->grab(menu->actionGeometry(about)).toImage();
        menu->hide();
        app->setStyleSheet(QString());
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 100)
                    ++dark;
        QVERIFY2(dark > 10, "the highlighted entry's text is not drawn");
    }

    void projectEntriesFollowThePageState_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("save");
        QTest::addColumn<bool>("language");
        QTest::newRow("idle") << int(MainWindow::StateIdle) << true << false << true;
        QTest::newRow("scanning") << int(MainWindow::StateScanning) << false << false << false;
        QTest::newRow("finished") << int(MainWindow::StateFinished) << true << true << true;
        QTest::newRow("opening") << int(MainWindow::StateOpeningProject) << false << false << true;
    }

    void projectEntriesFollowThePageState()
    {
        QFETCH(int, state);
        QFETCH(bool, open);
        QFETCH(bool, save);
        QFETCH(bool, language);
        // Passing through idle first makes each row start from the same state; the final call
        // leaves the page idle for later tests.
        window->setPageState(MainWindow::StateIdle);
        window->setPageState(state);
        QCOMPARE(entry(SystemMenu::OpenProject)->isEnabled(), open);
        QCOMPARE(entry(SystemMenu::SaveProject)->isEnabled(), save);
        QCOMPARE(languageMenu()->menuAction()->isEnabled(), language);
        window->setPageState(MainWindow::StateIdle);
    }

    void links_data()
    {
        QTest::addColumn<int>("language");
        // English, French and Japanese: one with an empty folder and two with their own folders.
        for (const int language : {1, 2, 7})
            QTest::addRow("language %d", language) << language;
    }

    // The help pages are the same in every language; the home and purchase pages are not.
    void links()
    {
        QFETCH(int, language);
        makeUserSettings()->setValue("Language", language);
        const QString folder = LanguageTable::forLanguage(language).urlFolder;
        DialogScript script;
        // Each help entry hands its address to the desktop; script.asked records them in the order
        // they were opened.
        for (const int id : {SystemMenu::UserGuide, SystemMenu::Faq, SystemMenu::Support})
            entry(id)->trigger();
        QStringList urls;
        for (const auto& asked : script.asked)
            urls << asked.text;
        QCOMPARE(urls,
                 (QStringList{"http://127.0.0.1:9/resource/wexlor-tessaro-windows-user-guide.html",
                              "http://127.0.0.1:9/tessaro-windows/faqs.html",
                              "http://127.0.0.1:9/support.html"}));
        QCOMPARE(QAbout::homePage().toString(), "http://127.0.0.1:9/" + folder + "tessaro.html");
        QCOMPARE(QString::fromStdString(ShellServices::buyUrl()),
                 "http://127.0.0.1:9/" + folder + "tessaro-windows/buy.html");
        // Puts English back, since the window and the settings are shared with later tests.
        makeUserSettings()->setValue("Language", 1);
    }

    void showLog_data()
    {
        QTest::addColumn<bool>("fileManager");
        QTest::addColumn<bool>("folderOpens");
        QTest::newRow("the file manager selects it") << true << false;
        QTest::newRow("no file manager: the folder") << false << true;
        // Covers a file manager on the bus, no file manager but the folder opens, and nothing able
        // to show the log at all.
        QTest::newRow("nothing answers") << false << false;
    }

    // The day's log is shown as a result's file is, by the desktop's file manager where one is
    // on the bus; a log that nothing on the desktop would show is told, not left at a dead click.
    void showLog()
    {
        QFETCH(bool, fileManager);
        QFETCH(bool, folderOpens);
        const QString log = dailyLogFile(appDataFolder(), QDate::currentDate());
        // The log may not exist yet on a fresh day; an empty file is enough to be shown.
        if (!QFileInfo::exists(log)) {
            QVERIFY(QDir().mkpath(QFileInfo(log).path()));
            QFile made(log);
            QVERIFY(made.open(QIODevice::WriteOnly));
        }
        std::unique_ptr<FakeFileManager> manager;
        if (fileManager) {
            manager = std::make_unique<FakeFileManager>();
            QVERIFY(manager->isRunning());
        }
        DialogScript script;
        script.openUrlResult = folderOpens;
        entry(SystemMenu::LogFolder)->trigger();
        if (manager) {
            // The file manager receives the log's own address so it can select it, and nothing is
            // opened through the desktop.
            QTRY_COMPARE(manager->shown, QList<QStringList>{QStringList{QUrl::fromLocalFile(log).toString()}});
            QVERIFY(script.asked.isEmpty());
            return;
        }
        QTRY_VERIFY(!script.asked.isEmpty());
        // Without a file manager, the Log folder is opened instead of the file.
        QCOMPARE(script.asked.first().text, QUrl::fromLocalFile(appDataFolder() + "/Log").toString());
        if (folderOpens) {
            QCOMPARE(script.asked.size(), 1);
        } else {
            // If opening the folder fails, a box names the log's path, so the user learns where it
            // is.
            QTRY_COMPARE(script.boxes().size(), 1);
            QVERIFY2(script.boxes().first().text.contains(log),
                     qPrintable(script.boxes().first().text));
        }
    }

    void aboutDialog()
    {
        DialogScript script;
        makeUserSettings()->setValue("Language", 2);
        QString title;
        QSize size;
        QStringList texts;
        // trigger() below does not return until the modal dialog is closed, so the checks run from
        // a zero-delay timer that fires inside the dialog's own event loop.
        QTimer::singleShot(0, this, [&] {
            auto* about = qobject_cast<QAbout*>(QApplication::activeModalWidget());
            QVERIFY(about);
            title = about->windowTitle();
            size = about->size();
            for (const char* name : {"lab_product", "lab_version", "lab_copyright"})
                texts << about->findChild<QLabel*>(name)->text();
            // The button opens the home page; with Language at 2 that address carries the fr/
            // folder, as checked below.
            QTest::mouseClick(about->findChild<QPushButton*>("pushButton"), Qt::LeftButton);
            about->close();
        });
        entry(SystemMenu::About)->trigger();
        QCOMPARE(title, QString("About"));
        QCOMPARE(size, QSize(380, 270));
        QCOMPARE(texts.value(0), QString("Tessaro"));
        QCOMPARE(texts.value(1), QString("Version 4.5.0"));
        QVERIFY(texts.value(2).contains(QString::number(QDate::currentDate().year())));
        QVERIFY(texts.value(2).contains("&copy;"));
        QCOMPARE(script.asked.size(), 1);
        QCOMPARE(script.asked.first().text, QString("http://127.0.0.1:9/fr/tessaro.html"));
        QTRY_VERIFY(!window->findChild<QAbout*>());
        makeUserSettings()->setValue("Language", 1);
    }

    void switchingLanguages_data()
    {
        QTest::addColumn<QString>("name");
        for (const LanguageTable::Entry& e : LanguageTable::menuOrder())
            QTest::newRow(e.displayName.toUtf8()) << e.displayName;
        // Choosing the checked entry again runs the whole switch once more.
        QTest::newRow("English again") << "English";
    }

    // Each switch re-translates the window live and tells the shared services; the scan button
    // still starts a scan afterwards.
    void switchingLanguages()
    {
        QFETCH(QString, name);
        const LanguageTable::Entry expected = LanguageTable::forDisplayName(name);
        // Adds the scan folder on every row, so the scan button is enabled before the switch as
        // well as after it.
        window->addPath(tree.path("a"));
        QVERIFY(w<QPushButton>("btn_scan")->isEnabled());
        // Kept to prove that the switch replaces the product metadata object instead of only
        // editing it.
        const auto before = Kolvex::IKXUpdatesService::Shared()->GetProductMeta();
        QSignalSpy retranslated(window, &MainWindow::retranslateSignal);

        languageEntry(name)->trigger();

        QCOMPARE(makeUserSettings()->value("Language").toInt(), expected.language);
        QCOMPARE(checkedLanguages(), QStringList{name});
        QCOMPARE(managerCode(), expected.managerCode);
        QVERIFY(buyUrl().endsWith("/" + expected.urlFolder + "tessaro-windows/buy.html"));
        QCOMPARE(QString::fromStdString(
                     Kolvex::IKXUpdatesService::Shared()->GetProductMeta()->GetDownloadURL()),
                 QAbout::homePage().toString());
        QVERIFY(Kolvex::IKXUpdatesService::Shared()->GetProductMeta() != before);
        // The update texts name the product, not the executable.
        QCOMPARE(Kolvex::IKXUpdatesService::Shared()->GetProductMeta()->GetDisplayName(),
                 std::string("Tessaro"));
        // The picture shown when no duplicates are found follows the language through its suffix.
        QCOMPARE(noDuplicatesBgImage, "noduplicatesfound_bg" + expected.pictureSuffix + ".png");
        QCOMPARE(retranslated.size(), 1);
        const QString open = QCoreApplication::translate("MainWindow", "Open Project");
        QCOMPARE(entry(SystemMenu::OpenProject)->text(), open);
        QCOMPARE(w<QLabel>("lab_info_4")->text(),
                 QCoreApplication::translate("MainWindow", "Duplicates Found"));
        // Only non-English rows can show that the texts really changed; in English the translated
        // and source texts are the same.
        if (expected.language != 1) {
            QVERIFY(open != "Open Project");
            QVERIFY(w<QPushButton>("btn_scan")->text() != "Scan");
        }

        QPushButton* scan = w<QPushButton>("btn_scan");
        QVERIFY(scan->isEnabled());
        QTest::mouseClick(scan, Qt::LeftButton);
        // The click must start a scan at once, and the scan must finish within 10 s.
        QCOMPARE(window->scanState(), int(MainWindow::StateScanning));
        QTRY_COMPARE_WITH_TIMEOUT(window->scanState(), int(MainWindow::StateFinished), 10000);
        // Closes the result window and any other delete-on-close top-level window, so the next row
        // starts without one.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != window && top->isVisible() && top->testAttribute(Qt::WA_DeleteOnClose))
                top->close();
        QTRY_VERIFY(!window->resultWindowOpen());
        // A saved project path is set only around newScan(), which the test expects to return
        // true, and is cleared again for later rows.
        TControlUI::instance()->projectPath = "saved";
        QVERIFY(window->newScan());
        TControlUI::instance()->projectPath.clear();
    }

    // The menu's check runs the update flow against the configured service: a newer version
    // there is offered in the update-information window.
    void checkForUpdates()
    {
        FakeHttpServer server;
        const QString api = "/API/update_information/";
        FakeHttpServer::Response offer;
        // The fake answer offers 4.6.0 against the running 4.5.0, which the update flow should
        // show as an offer.
        offer.body = QJsonDocument(QJsonObject{{"code", 400},
                                               {"version", "4.6.0"},
                                               {"publish_time", "2026-12-01 10:00:00"},
                                               {"update_content", "Faster scans"},
                                               {"download_url", server.url("/setup").toString()}})
                         .toJson();
        server.setResponse("GET", api, offer);
        // The update service address is a shared setting, so the manual check asks this test's
        // server.
        Kolvex::IKXAppSettings::Shared()->SetValueString(server.url(api).toString().toStdString(),
                                                         "KXUpdateServiceURLKey");
        entry(SystemMenu::CheckForUpdates)->trigger();
        QVERIFY(server.waitForRequests(1));
        const QUrlQuery query(server.requests().first().query);
        // The request identifies the product and the running version in its query.
        QCOMPARE(query.queryItemValue("product_id"), QString("72"));
        QCOMPARE(query.queryItemValue("version"), QString("4.5.0"));
        QWidget* offered = nullptr;
        // Polls every top-level widget until a visible one with the update-information window's
        // class name appears.
        QTRY_VERIFY([&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible() && QString::fromLatin1(top->metaObject()->className())
                                            .endsWith(QLatin1String("KXUpdateInfoWndCtrWin")))
                    offered = top;
            return offered != nullptr;
        }());
        offered->close();
    }

    // Closing the window while a check by hand waits for an answer that drips in ends the
    // program: the update windows keep it running no longer than the window does.
    void programEndsWithItsWindowDuringAnUpdateCheck()
    {
        FakeHttpServer server;
        FakeHttpServer::Response dripping;
        dripping.body = R"({"code":201})";
        // The body goes out slowly, 100000 bytes with 20 ms pauses, so the answer is still
        // arriving when the window closes.
        dripping.streamedBytes = 100000;
        dripping.dripMs = 20;
        server.setResponse("GET", updatePath, dripping);
        TempTree home;
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(childVariable, server.url(updatePath).toString());
        // The child gets its own config, data and cache folders under a temporary home, so its
        // settings do not touch this run's.
        for (const char* folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            environment.insert(folder, home.path(folder));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        // A child still running after 30 s is killed so the test does not hang, and then reported
        // as a failure.
        const bool ended = child.waitForFinished(30000);
        if (!ended) {
            child.kill();
            child.waitForFinished();
        }
        QVERIFY2(ended, "the program went on after its window closed");
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(server.requestCount(), 1);
        // Once the child has ended, the fake server must have stopped streaming to it, meaning its
        // connection was closed.
        QTRY_COMPARE(server.streaming(), 0);
    }

    // A stored value outside the table: nothing is checked and the manager gets English.
    void unknownStoredLanguage()
    {
        // 9 is outside the table; a second window reads it while the shared one is left as it was.
        makeUserSettings()->setValue("Language", 9);
        MainWindow second({QStringLiteral("tessaro")});
        QMenu* menu = second.findChild<QMenu*>("sysMenu");
        QMenu* languages = nullptr;
        for (QAction* action : menu->actions())
            if (action->menu())
                languages = action->menu();
        for (QAction* action : languages->actions())
            QVERIFY(!action->isChecked());
        QCOMPARE(managerCode(), 0);
        // The English fallback has an empty folder, so the purchase address has none.
        QVERIFY(buyUrl().endsWith("://127.0.0.1:9/tessaro-windows/buy.html"));
        makeUserSettings()->setValue("Language", 1);
    }

    // The window built in initTestCase is deleted here.
    void cleanupTestCase() { delete window; }
};

// Registers runChild with the test main, so the binary started by
// programEndsWithItsWindowDuringAnUpdateCheck runs as the program itself.
TESSARO_TEST_MAIN_WITH_CHILD(TestMainWindowSystemMenu, runChild)
#include "tst_MainWindowSystemMenu.moc"
