/*
 * Exercises the main window's cloud side against a fake cloud service: the add menu built from
 * saved token files, the refusals between local and cloud sources, sign-in and the folder picker,
 * a full cloud scan, the notes shown when a scan ends, and the cleanup of downloads. initTestCase
 * writes the token files and the fake folder tree once, installs the fake endpoints after the
 * window is built, and swaps the folder picker for a scripted one driven by the pick and
 * pickerRuns fields. init resets the shared file store, the scan and the result-window factory
 * before each case. Cases trigger menu actions or emit Nubilo signals, then read back the boxes
 * DialogScript recorded, the list captions and the CloudSources state.
 */
#include "AppGlobals.h"
#include "CloudAccountFiles.h"
#include "CloudFetchWorker.h"
#include "CloudSources.h"
#include "DialogScript.h"
#include "EnterOnRealBoxes.h"
#include "FakeCloudServer.h"
#include "FindWidget.h"
#include "LKPreferences.h"
#include "MainWindow.h"
#include "MenuTitleWidget.h"
#include "Nubilo.h"
#include "RwLocker.h"
#include "TAddButton.h"
#include "TCloudFolderDialog.h"
#include "TControlUI.h"
#include "TFileData.h"
#include "TempTree.h"
#include "TestEnvironment.h"
#include "TestMain.h"
#include "WaitingSpinnerWidget.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QUrlQuery>
#include <QWidgetAction>

namespace {

using Folders = QMap<QString, QString>;
using Groups = QHash<QString, QStringList>;

// Lets the fake server write the token file "<account>_<type>" in the account folder, then
// backdates it. The file is opened in Append mode so its content stays as written while
// setFileTime gets the open file it needs. The menu orders accounts by these times.
void writeToken(const QString& account, int type, const QDateTime& modified)
{
    const QString folder = appDataFolder() + "/account";
    FakeCloudServer::writeToken(folder, account, type);
    QFile file(QString("%1/%2_%3").arg(folder, account).arg(type));
    QVERIFY(file.open(QIODevice::Append));
    QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

} // namespace

class TestMainWindowCloud : public QObject
{
    Q_OBJECT
    FakeCloudServer server;
    // Built once in initTestCase and shared by every case; init only starts a new scan on it.
    MainWindow* window = nullptr;
    CloudSources* sources = nullptr;
    QStringList opened;
    // Result windows made by the factories; QPointer turns entries deleted elsewhere into null,
    // and deleting null does nothing.
    QList<QPointer<QWidget>> windows;
    // What the picker does when it runs: the folder ids to check, or nullopt to cancel.
    std::optional<QStringList> pick;
    // Counts every call of the scripted picker, cancelled ones included, so a case can tell
    // whether an entry reached the picker or stopped at a box or the browser.
    int pickerRuns = 0;
    // Answers any box a test does not look at.
    std::unique_ptr<DialogScript> quiet = std::make_unique<DialogScript>();

    // The add button's popup, which holds the provider entries and the saved accounts.
    QMenu* menu() { return findWidget<TAddButton>(window, "btnAdd")->popupMenu(); }
    // Flattens the menu so a case can compare it as a string list: a title widget becomes
    // "[title]", a separator "-", and any other action its text.
    QStringList menuTexts()
    {
        QStringList texts;
        for (QAction* action : menu()->actions()) {
            if (auto* title = qobject_cast<QWidgetAction*>(action))
                texts << "[" + static_cast<MenuTitleWidget*>(title->defaultWidget())->title() + "]";
            else if (action->isSeparator())
                texts << "-";
            else
                texts << action->text();
        }
        return texts;
    }
    // Gives the first action whose text matches exactly, or nullptr when none does.
    QAction* entry(const QString& text)
    {
        for (QAction* action : menu()->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }
    // Reads column 0 of each row of the path list, which is what the window shows as its sources.
    QStringList captions()
    {
        auto* view = findWidget<QListView>(window, "listview_path");
        QStringList result;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            result << view->model()->index(row, 0).data().toString();
        return result;
    }

    // The saved OneDrive token of the account ran out a day ago: its entry asks the browser.
    bool expireSavedToken(const QString& account)
    {
        // OneDrive files end in "_7". The rewritten token was created a day ago and lasts 3600
        // seconds, so it ended 23 hours ago. The old modification time is put back so the account
        // keeps its place in the menu. Returns false if the file cannot be opened or backdated.
        const QString path = appDataFolder() + "/account/" + account + "_7";
        const QDateTime modified = QFileInfo(path).lastModified();
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        file.write(QJsonDocument(
                       QJsonObject{{"account", account},
                                   {"access_token", "OLD"},
                                   {"expiration", 3600},
                                   {"created_at", QDateTime::currentDateTime().addDays(-1).toString(
                                                      Qt::ISODate)}})
                       .toJson());
        return file.setFileTime(modified, QFileDevice::FileModificationTime);
    }

private slots:
    void initTestCase()
    {
        CloudFetchWorker::setTimings({3000, 10, 2});
        // One shared "now" keeps the ages of the token files exact relative to each other.
        const QDateTime now = QDateTime::currentDateTime();
        // Newest first: seven good names, and names that are no accounts in between.
        const QStringList good = {"one@b.c_7", "box@b.c_2", "g@b.c_1",  "p@b.c_5",
                                  "e@b.c_7",   "f@b.c_2",   "old@b.c_7"};
        for (int i = 0; i < good.size(); ++i) {
            const QString name = good.at(i);
            writeToken(name.section('_', 0, 0), name.section('_', 1).toInt(), now.addSecs(-10 * i));
        }
        // Empty files dated 5 seconds ahead, newer than every good token, so they would head the
        // account list unless they were rejected by name.
        for (const char* bad : {"x_y@b.c_7", "abc_7", "a@b.c_x", "a@b.c_3"}) {
            QFile file(appDataFolder() + "/account/" + bad);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.setFileTime(now.addSecs(5), QFileDevice::FileModificationTime));
        }

        // The window is built before server.install(), because it reads the endpoints from the
        // data folder when it is created.
        window = new MainWindow({QStringLiteral("tessaro")});
        // The window reads the endpoints of the data folder: the fakes come after it.
        server.install();
        sources = window->cloudSide();
        QVERIFY(sources);
        // Swallows every URL so no real browser opens; cases that need the sign-in page put their
        // own opener in place.
        Nubilo::instance()->setUrlOpener([](const QUrl&) {});
        // Waits up to 5 s for the dialog's spinner to stop, then rejects if it is still spinning
        // or pick is nullopt. Otherwise it checks each top-level child whose IdRole is in pick,
        // and checks the root item for "root". invokeMethod on this thread calls accept directly,
        // so result() already reads Accepted.
        sources->runPicker = [this](TCloudFolderDialog& dialog) {
            ++pickerRuns;
            if (!QTest::qWaitFor([&] { return !dialog.spinner()->isSpinning(); }, 5000) || !pick)
                return int(QDialog::Rejected);
            for (int i = 0; i < dialog.root()->childCount(); ++i) {
                QTreeWidgetItem* item = dialog.root()->child(i);
                if (pick->contains(item->data(0, TCloudFolderDialog::IdRole).toString()))
                    item->setCheckState(0, Qt::Checked);
            }
            if (pick->contains("root"))
                dialog.root()->setCheckState(0, Qt::Checked);
            QMetaObject::invokeMethod(&dialog, "accept");
            return dialog.result();
        };
        window->show();

        // The fake drive: root holds Photos (P) and Docs (D). "a.txt" and "a (1).txt" share size
        // 10 and hash H1, and "b.txt" in Photos matches "b copy.txt" in Docs on size 20 and H2, so
        // a scan of both folders finds two groups of two.
        server.setOneDriveFolder("root", QJsonArray{FakeCloudServer::oneDriveFolder("P", "Photos"),
                                                    FakeCloudServer::oneDriveFolder("D", "Docs")});
        server.setOneDriveFolder(
            "P", QJsonArray{FakeCloudServer::oneDriveFile("p1", "a.txt", 10, "H1", "/Photos"),
                            FakeCloudServer::oneDriveFile("p2", "a (1).txt", 10, "H1", "/Photos"),
                            FakeCloudServer::oneDriveFile("p3", "b.txt", 20, "H2", "/Photos")});
        server.setOneDriveFolder(
            "D", QJsonArray{FakeCloudServer::oneDriveFile("d1", "b copy.txt", 20, "H2", "/Docs")});
    }

    // As the program ends: the window, then the cloud's workers, before the fake service and the
    // application object go.
    void cleanupTestCase()
    {
        // The window goes first, then the cloud workers end, as the comment above says.
        for (const QPointer<QWidget>& shown : std::as_const(windows))
            delete shown.data();
        delete window;
        Nubilo::instance()->endWorkers();
    }

    // Result windows from the last case are deleted first, so the windows list refers only to this
    // case's windows.
    void init()
    {
        for (const QPointer<QWidget>& shown : std::as_const(windows))
            delete shown.data();
        windows.clear();
        // The store, the scan, the cloud flag, the factory and the picker script are shared by
        // every case, so each starts from empty.
        TFileData::instance()->clear();
        window->newScan();
        TControlUI::instance()->isCloud = false;
        opened.clear();
        // A case may have put its own in place.
        window->setResultWindowFactory([this](const QString& account, int cloudType) {
            opened << QString("%1|%2").arg(account).arg(cloudType);
            windows << new QWidget;
            return windows.last();
        });
        pick.reset();
        pickerRuns = 0;
    }

    // Each row lists token file names and the parsed accounts as "account type" joined by commas;
    // an empty string means every name was rejected. Rejected names have a non-numeric or unknown
    // type, an empty part, an underscore inside the account or text after the type. Of two
    // spellings of one account with the same type, only the first (newest) one is kept. Six valid
    // names give the first five.
    void accountFiles_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("listed");
        QTest::newRow("both providers, in order")
            << QStringList{"a@b.c_7", "c@d.e_2"} << "a@b.c 7,c@d.e 2";
        QTest::newRow("names that are no accounts")
            << QStringList{"x_y@z.c_7", "abc_7", "a@b.c_x", "a@b.c_3", "a@b.c_", "_7", "a@b.c_7_"}
            << "";
        QTest::newRow("one account in two spellings, the newest kept")
            << QStringList{"Gone@b.c_7", "gone@b.c_7", "gone@b.c_2"} << "Gone@b.c 7,gone@b.c 2";
        QTest::newRow("other providers with a picture")
            << QStringList{"a@b.c_1", "a@b.c_5"} << "a@b.c 1,a@b.c 5";
        QTest::newRow("five at most")
            << QStringList{"a@x_7", "b@x_7", "c@x_7", "d@x_7", "e@x_7", "f@x_7"}
            << "a@x 7,b@x 7,c@x 7,d@x 7,e@x 7";
    }

    void accountFiles()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, listed);
        QStringList entries;
        for (const auto& entry : CloudAccountFiles::parse(names))
            entries << QString("%1 %2").arg(entry.account).arg(entry.type);
        QCOMPARE(entries.join(','), listed);
    }

    void menuListsTheFiveNewestAccounts()
    {
        QCOMPARE(menuTexts().mid(0, 9),
                 QStringList({"Local Computer", "OneDrive", "Dropbox", "[Account]", "one@b.c",
                              "box@b.c", "g@b.c", "p@b.c", "e@b.c"}));
        QCOMPARE(menuTexts().size(), 9);
        QCOMPARE(entry("OneDrive")->data().toInt(), 7);
        QCOMPARE(entry("box@b.c")->data().toInt(), 2);
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("local");
        QTest::addColumn<bool>("isCloud");
        QTest::addColumn<Folders>("cloudFolders");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("text");
        const QString localText =
            "After adding local directories, cloud accounts can no longer be added.";
        const QString multiple = "Multiple cloud accounts cannot be scanned at the same time.";
        const Folders listed{{"P", "Photos"}};
        QTest::newRow("local folders listed")
            << QStringList{"/x"} << false << Folders() << "OneDrive" << localText;
        QTest::newRow("cloud ids listed") << QStringList{"P"} << true << listed << "a@b.c"
                                          << "";
        QTest::newRow("another account") << QStringList{} << true << listed << "c@d.e" << multiple;
        QTest::newRow("the same account, other case") << QStringList{} << true << listed << "A@B.c"
                                                      << "";
        QTest::newRow("a provider entry")
            << QStringList{} << true << listed << "Dropbox" << multiple;
        QTest::newRow("nothing listed") << QStringList{} << false << Folders() << "OneDrive"
                                        << "";
    }

    void refusals()
    {
        QFETCH(QStringList, local);
        QFETCH(bool, isCloud);
        QFETCH(Folders, cloudFolders);
        QFETCH(QString, account);
        QFETCH(QString, text);
        QCOMPARE(CloudSources::refusal(local, isCloud, cloudFolders, account, "a@b.c"), text);
    }

    void localFoldersRefuseTheCloud()
    {
        TempTree tree;
        DialogScript script;
        // A listed local folder: choosing OneDrive must stop at the box, before the picker or
        // sign-in.
        window->addPath(tree.folder("x"));
        entry("OneDrive")->trigger();
        QCOMPARE(script.boxes().size(), 1);
        QCOMPARE(script.boxes().at(0).text,
                 "After adding local directories, cloud accounts can no longer be added.");
        QCOMPARE(pickerRuns, 0);
        QVERIFY(!TControlUI::instance()->isCloud);
    }

    void savedAccountSignsInAndListsThePickedFolders()
    {
        pick = QStringList{"P", "D"};
        entry("one@b.c")->trigger();
        QCOMPARE(pickerRuns, 1);
        QVERIFY(TControlUI::instance()->isCloud);
        QCOMPARE(sources->account(), "one@b.c");
        // The folders map is keyed by id, so D (Docs) comes before P (Photos); the label shows the
        // count and the account.
        QCOMPARE(sources->folders(), Folders({{"D", "Docs"}, {"P", "Photos"}}));
        QCOMPARE(captions(), QStringList({"Docs", "Photos"}));
        QCOMPARE(findWidget<QLabel>(window, "lab_number")->text(), "2 one@b.c");

        // The same account may be chosen again; another one is refused while folders are listed.
        DialogScript script;
        entry("box@b.c")->trigger();
        QCOMPARE(script.boxes().size(), 1);
        QCOMPARE(script.boxes().at(0).text,
                 "Multiple cloud accounts cannot be scanned at the same time.");
        // Local folders are refused too.
        findWidget<TAddButton>(window, "btnAdd");
        // The local add slot is reached by name, the way the button's signal would call it.
        QMetaObject::invokeMethod(window, "on_local_menu_add_clicked");
        QCOMPARE(script.boxes().size(), 2);
        QCOMPARE(script.boxes().at(1).text, "After adding cloud accounts and directories, local "
                                            "directories can no longer be added.");
        QCOMPARE(pickerRuns, 1);

        // With pick at nullopt the picker rejects; a cancelled picker leaves the listed folders as
        // they were.
        pick.reset(); // cancelled: the list stays
        entry("one@b.c")->trigger();
        QCOMPARE(pickerRuns, 2);
        QCOMPARE(captions(), QStringList({"Docs", "Photos"}));
    }

    void wholeDriveIsOneEntry()
    {
        pick = QStringList{"root"};
        // The provider entry has no account, so it goes to the browser first; the picker runs only
        // when the sign-in answer arrives.
        entry("OneDrive")->trigger();
        QCOMPARE(pickerRuns, 0); // the browser is asked; its answer comes later
        emit Nubilo::instance()->onAuthorizedSuccess("one@b.c", 7);
        QCOMPARE(pickerRuns, 1);
        // The whole drive is a single entry captioned with the provider's name, keyed "root" and
        // valued with the account.
        QCOMPARE(captions(), QStringList({"OneDrive"}));
        QCOMPARE(sources->folders(), Folders({{"root", "one@b.c"}}));
    }

    void signInNobodyAskedForOpensNothing()
    {
        // No entry was triggered in this case, so this answer has nothing waiting for it and must
        // change nothing.
        emit Nubilo::instance()->onAuthorizedSuccess("one@b.c", 7);
        QCOMPARE(pickerRuns, 0);
        QVERIFY(captions().isEmpty());
    }

    void newAccountGoesUnderTheTitleOnce()
    {
        // Called twice on purpose: the account appears once, directly under the title and ahead of
        // the older accounts.
        sources->refreshAccountMenu("new@b.c", 7);
        sources->refreshAccountMenu("new@b.c", 7);
        QCOMPARE(menuTexts().mid(3, 3), QStringList({"[Account]", "new@b.c", "one@b.c"}));
        QCOMPARE(menuTexts().count("new@b.c"), 1);
        // Without a title each account comes after a separator of its own.
        QMenu bare;
        bare.addAction("Local Computer");
        auto* button = findWidget<TAddButton>(window, "btnAdd");
        QMenu* own = button->popupMenu();
        // A menu with no title shows the other layout; the button's own menu is put back before
        // the check so later cases find it.
        button->setPopupMenu(&bare);
        sources->refreshAccountMenu("a@b.c", 2);
        sources->refreshAccountMenu("c@b.c", 7);
        button->setPopupMenu(own);
        QStringList texts;
        for (QAction* action : bare.actions())
            texts << (action->isSeparator() ? "-" : action->text());
        QCOMPARE(texts, QStringList({"Local Computer", "-", "a@b.c", "-", "c@b.c"}));
    }

    void cloudScanFillsTheStoreAndPreSelects()
    {
        // autoSelect makes the end of the scan preselect files in each group.
        LKPreferences::instance()->selection->selectDuplicate = LKSelectionPreferences::autoSelect;
        pick = QStringList{"P", "D"};
        entry("one@b.c")->trigger();
        // The spy is made after the picker ran and before the scan starts, so the only signal it
        // sees is this scan's end.
        QSignalSpy end(Nubilo::instance(), SIGNAL(onAllComplate(bool)));
        findWidget<QPushButton>(window, "btn_scan")->click();
        QVERIFY(end.wait(5000));
        // Gives work queued behind onAllComplate time to run, such as selecting and opening the
        // result window.
        QTest::qWait(50);
        TFileData* store = TFileData::instance();
        Groups groups, selected;
        {
            // The store is copied under its read lock, and the comparisons run on the copies.
            RwLocker locker(store->lock, RwLocker::Read);
            groups = store->groups;
            selected = store->selected;
        }
        // Two groups, as the fake tree gives: {a.txt, a (1).txt} on H1 and {b.txt, b copy.txt} on
        // H2, with one file preselected in each.
        QCOMPARE(groups.size(), 2);
        QCOMPARE(selected.size(), 2);
        for (auto it = selected.cbegin(); it != selected.cend(); ++it)
            QCOMPARE(it.value().size(), 1);
        QCOMPARE(opened, QStringList({"one@b.c|7"}));
        QCOMPARE(window->scanState(), int(MainWindow::StateFinished));
    }

    // A one-file group "k" holds the earlier choice "old". NoSelected keeps that choice, and
    // autoSelect replaces it with nothing.
    void selectionPreference_data()
    {
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("left");
        QTest::newRow("no selection") << int(LKSelectionPreferences::NoSelected) << "old";
        // A group of one file: the rule keeps it, and the older choice goes.
        QTest::newRow("rule selects nothing") << int(LKSelectionPreferences::autoSelect) << "";
    }

    void selectionPreference()
    {
        QFETCH(int, rule);
        QFETCH(QString, left);
        TFileData* store = TFileData::instance();
        store->setGroup("k", {"/nowhere/one.txt"});
        store->setSelected("k", {"old"});
        LKPreferences::instance()->selection->selectDuplicate =
            LKSelectionPreferences::LKSelectionHint(rule);
        CloudSources::autoSelectGroups(nullptr, false);
        QCOMPARE(store->selectedFiles("k").join(','), left);
    }

    // The notes come in a fixed order: thumbnails, unlisted folders, uncompared pictures, then
    // folders listed in part. Each count appears in the text, e.g. 2 gives "(2)", and a zero count
    // adds no note.
    void endOfScanNotes_data()
    {
        QTest::addColumn<bool>("aborted");
        QTest::addColumn<int>("failed");
        QTest::addColumn<int>("notCompared");
        QTest::addColumn<int>("inPart");
        QTest::addColumn<QStringList>("texts");
        const QString thumbnails = "Thumbnail download was not completed. This may affect similar "
                                   "image detection results. ";
        const QString listing =
            "Some cloud folders could not be listed (2). The results cover the folders that could.";
        const QString pictures = "Pictures that could not be compared because their thumbnails "
                                 "could not be downloaded or read: 3. The similar images found "
                                 "come from the other pictures.";
        const QString partly = "Some cloud folders were listed only in part (4): the cloud "
                               "service sent pages or entries that could not be read. The results "
                               "cover the files that were listed.";
        QTest::newRow("complete") << false << 0 << 0 << 0 << QStringList();
        QTest::newRow("thumbnails stopped") << true << 0 << 0 << 0 << QStringList{thumbnails};
        QTest::newRow("folders missing") << false << 2 << 0 << 0 << QStringList{listing};
        QTest::newRow("both") << true << 2 << 0 << 0 << QStringList{thumbnails, listing};
        QTest::newRow("pictures not compared") << false << 0 << 3 << 0 << QStringList{pictures};
        QTest::newRow("folders listed in part") << false << 0 << 0 << 4 << QStringList{partly};
        QTest::newRow("folders missing and listed in part")
            << false << 2 << 0 << 4 << QStringList{listing, partly};
    }

    void endOfScanNotes()
    {
        QFETCH(bool, aborted);
        QFETCH(int, failed);
        QFETCH(int, notCompared);
        QFETCH(int, inPart);
        QFETCH(QStringList, texts);
        QStringList shown;
        // Only the texts are compared, in the order endOfScanNotes returns them.
        for (const auto& note : CloudSources::endOfScanNotes(aborted, failed, notCompared, inPart))
            shown << note.text;
        QCOMPARE(shown, texts);
    }

    // The facade's two counts reach the boxes shown at the scan's end, each as its own note.
    void incompleteListingIsToldAtTheEnd()
    {
        DialogScript script;
        window->setResultWindowFactory([&](const QString&, int) {
            windows << new QWidget;
            return windows.last();
        });
        TControlUI::instance()->isCloud = true;
        TFileData::instance()->setGroup("k", {"/d/a", "/d/b"});
        // The first count is the folders that could not be listed and the second those listed in
        // part; the check below compares each box up to its first period.
        emit Nubilo::instance()->listingIncomplete(1, 3);
        sources->allCloudThreadComplated(false);
        QStringList shown;
        for (const auto& box : script.boxes())
            shown << box.text.section(u'.', 0, 0);
        QCOMPARE(shown, QStringList({"Some cloud folders could not be listed (1)",
                                     "Some cloud folders were listed only in part (3): the cloud "
                                     "service sent pages or entries that could not be read"}));
    }

    void abortedScanShowsResultsThenTheNote()
    {
        DialogScript script;
        QStringList order;
        window->setResultWindowFactory([&](const QString&, int) {
            // Records whether any box had appeared when the result window was built: results must
            // come before the note.
            order << (script.boxes().isEmpty() ? "results" : "results after note");
            windows << new QWidget;
            return windows.last();
        });
        TControlUI::instance()->isCloud = true;
        TFileData::instance()->setGroup("k", {"/d/a", "/d/b"});
        sources->allCloudThreadComplated(true);
        QCOMPARE(order, QStringList({"results"}));
        QCOMPARE(script.boxes().size(), 1);
        QVERIFY(script.boxes().at(0).text.startsWith("Thumbnail download was not completed."));
    }

    // The account's token is refused and its refresh token revoked: the scan stops and asks,
    // once, whether to sign in again; only a yes opens the sign-in page.
    void revokedSignInStopsTheScanAndOffersASignIn_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("sign in again") << true;
        QTest::newRow("not now") << false;
    }

    void revokedSignInStopsTheScanAndOffersASignIn()
    {
        QFETCH(bool, yes);
        // The token's modification time is saved so writeToken can restore the file and its place
        // in the menu when the case ends.
        const QString tokenPath = appDataFolder() + "/account/one@b.c_7";
        const QDateTime modified = QFileInfo(tokenPath).lastModified();
        // A token of its own: a token refused once stays refused.
        const QByteArray token = yes ? "AT-yes" : "AT-no";
        {
            QFile file(tokenPath);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(
                QJsonDocument(
                    QJsonObject{{"account", "one@b.c"},
                                {"access_token", QString(token)},
                                {"refresh_token", "RT"},
                                {"expiration", 3600},
                                {"created_at", QDateTime::currentDateTime().toString(Qt::ISODate)}})
                    .toJson());
        }
        pick = QStringList{"P", "D"};
        entry("one@b.c")->trigger();
        QList<QUrl> pages;
        Nubilo::instance()->setUrlOpener([&pages](const QUrl& url) { pages << url; });
        // Refreshing the token fails with invalid_grant and the access token is refused, so the
        // scan can neither go on nor renew its sign-in.
        server.setOneDriveToken(FakeCloudServer::json(400, {{"error", "invalid_grant"}}));
        server.expireToken(token);
        DialogScript script;
        // The scripted box answers the question with Yes or No for this row.
        script.buttons = {yes ? QMessageBox::Yes : QMessageBox::No};
        QSignalSpy end(Nubilo::instance(), SIGNAL(onAllComplate(bool)));
        findWidget<QPushButton>(window, "btn_scan")->click();
        // The result is kept and checked later, so the restoring steps below still run if the wait
        // failed; a failing QVERIFY returns from the case at once.
        const bool ended = end.wait(5000);
        QTest::qWait(50);
        server.expireToken({});
        Nubilo::instance()->setUrlOpener([](const QUrl&) {});
        writeToken("one@b.c", 7, modified);
        QVERIFY(ended);
        // The end signal carries true here, as it does for a scan that stopped early.
        QCOMPARE(end.at(0).at(0).toBool(), true);
        QCOMPARE(script.boxes().size(), 1);
        QCOMPARE(script.boxes().at(0).kind, "question");
        QCOMPARE(script.boxes().at(0).text,
                 "The sign-in of one@b.c has expired and could not be renewed, so the scan "
                 "stopped before it was complete. Sign in to this account again?");
        // The sign-in page opens only on Yes, and it carries the fake service's client id.
        QCOMPARE(pages.size(), yes ? 1 : 0);
        if (yes)
            QCOMPARE(QUrlQuery(pages.at(0)).queryItemValue("client_id"),
                     QString(FakeCloudServer::clientId));
    }

    // A user who only presses Enter at the end of such a scan is not sent to a sign-in page.
    void signInQuestionAnswersNoOnEnter()
    {
        QList<QUrl> pages;
        Nubilo::instance()->setUrlOpener([&pages](const QUrl& url) { pages << url; });
        emit Nubilo::instance()->signInNeeded("one@b.c", 7);
        // Without a script the real boxes show; EnterOnRealBoxes presses Enter on each one and
        // records its default button, which must be No.
        TDialogs::setScript(nullptr);
        EnterOnRealBoxes enter;
        sources->allCloudThreadComplated(true);
        // The quiet script is put back before the checks, so a failure cannot leave real boxes
        // open for later cases.
        TDialogs::setScript(quiet.get());
        Nubilo::instance()->setUrlOpener([](const QUrl&) {});
        QVERIFY(pages.isEmpty());
        QCOMPARE(enter.defaults, QStringList{"&No"});
    }

    // Only the downloads folder of the data folder, given as an absolute path with or without a
    // trailing slash, is emptied. An empty path, a relative one, a link to that folder or any
    // other folder is refused and nothing is deleted.
    void quitCleanUp_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<bool>("emptied");
        QTest::newRow("the downloads folder") << "downloads" << true;
        QTest::newRow("empty path") << "" << false;
        QTest::newRow("relative path") << "relative" << false;
        QTest::newRow("a link to it") << "link" << false;
        QTest::newRow("another folder") << "elsewhere" << false;
        QTest::newRow("with a trailing slash") << "downloads/" << true;
    }

    void quitCleanUp()
    {
        QFETCH(QString, given);
        QFETCH(bool, emptied);
        TempTree tree;
        const QString data = tree.folder("data");
        tree.file("data/downloads/x.jpg", "x");
        tree.file("data/downloads/sub/y.jpg", "y");
        tree.file("elsewhere/keep.txt", "k");
        tree.file("outside/keep.txt", "k");
        // One link inside downloads points outside it, and another outside points at it. The
        // checks below show the link's target survives the emptying.
        tree.symlink("data/downloads/out", tree.path("outside"));
        tree.symlink("link", tree.path("data/downloads"));
        // "downloads/" becomes "<data>/downloads/", "link" and "elsewhere" are looked up in the
        // temp tree, and "relative" stays a bare name.
        const QString path = given.isEmpty()                 ? QString()
                             : given == "relative"           ? given
                             : given.startsWith("downloads") ? data + "/" + given
                                                             : tree.path(given);
        QCOMPARE(CloudSources::cleanDownloads(path, data), emptied);
        QCOMPARE(
            QDir(data + "/downloads")
                .isEmpty(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
            emptied);
        // Emptying removes what is inside downloads but keeps the folder itself.
        QVERIFY(QDir(data + "/downloads").exists());
        QVERIFY(QFile::exists(tree.path("outside/keep.txt")));
        QVERIFY(QFile::exists(tree.path("elsewhere/keep.txt")));
    }

    // The saved account's token ran out and the browser signed in to another account: the
    // user is told which one answered, and its folders are offered.
    void signInAsAnotherAccountSaysSoAndListsIt()
    {
        // The expired token sends the entry to the browser instead of the picker.
        QVERIFY(expireSavedToken("e@b.c"));
        DialogScript script;
        pick = QStringList{"root"};
        entry("e@b.c")->trigger();
        QCOMPARE(pickerRuns, 0); // the browser is asked; its answer comes later
        emit Nubilo::instance()->onAuthorizedSuccess("x@b.c", 7);
        QCOMPARE(script.boxes().size(), 1);
        QCOMPARE(script.boxes().at(0).text,
                 "You signed in as x@b.c, not as e@b.c. The folders of x@b.c are shown.");
        QCOMPARE(pickerRuns, 1);
        QCOMPARE(sources->account(), "x@b.c");
        QCOMPARE(sources->folders(), Folders({{"root", "x@b.c"}}));
    }

    // The service spells the saved account otherwise: it is the same account, nothing to say.
    void signInAnsweringAnotherCaseIsTheSameAccount()
    {
        QVERIFY(expireSavedToken("e@b.c"));
        DialogScript script;
        pick = QStringList{"root"};
        entry("e@b.c")->trigger();
        QCOMPARE(pickerRuns, 0);
        // The answer differs from the saved name only in case: there is no box, and the account
        // takes the spelling the service sent.
        emit Nubilo::instance()->onAuthorizedSuccess("E@B.c", 7);
        QCOMPARE(script.boxes().size(), 0);
        QCOMPARE(pickerRuns, 1);
        QCOMPARE(sources->account(), "E@B.c");
    }

    // Without the registration values a provider cannot be signed in to: the user learns
    // where they go, and a sign-in answer arriving anyway opens nothing.
    void missingRegistrationIsExplained()
    {
        CloudEndpoints endpoints = server.endpoints();
        // Without the OneDrive client secret the entry cannot sign in; the box is shown while
        // trigger runs.
        endpoints.msClientSecret.clear();
        CloudEndpoints::setCurrent(endpoints);
        DialogScript script;
        entry("OneDrive")->trigger();
        // Puts the full fake endpoints back so later cases can sign in again.
        server.install();
        QCOMPARE(script.boxes().size(), 1);
        QCOMPARE(script.boxes().at(0).text,
                 QString("Signing in to OneDrive is not set up on this computer: its registration "
                         "values are missing. Add them to %1 (the README says how) and start the "
                         "program again.")
                     .arg(appDataFolder() + "/cloud.ini"));
        // The refused entry left nothing waiting, so a sign-in answer still runs no picker.
        emit Nubilo::instance()->onAuthorizedSuccess("one@b.c", 7);
        QCOMPARE(pickerRuns, 0);
    }
};

TESSARO_TEST_MAIN(TestMainWindowCloud)
#include "tst_MainWindowCloud.moc"
