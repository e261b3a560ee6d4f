/*
 * Tests the cloud folder picker against a fake cloud server: paged listings, how a check spreads
 * to loaded sub-folders, what selectedFolders holds after accept, the note for listings that could
 * not be read, and the close after a failed listing; it also checks the waiting spinner's sizes,
 * timer and fading trail. initTestCase authorizes one account under types 7 and 2, used in the
 * rows labelled OneDrive and Dropbox, and stocks the server with a fixed tree: root holding A to
 * E, A holding A1 and A2, B holding B1 holding B11, and C empty. The helpers open a dialog and
 * wait for the root's five folders, find items by id, expand one and wait for its load, and write
 * check states as a string. The server and its tree are shared by all slots, so a slot that
 * redefines a folder, as the one for D does, changes it for the slots after it.
 */
#include "CloudFetchWorker.h"
#include "DialogScript.h"
#include "FakeCloudServer.h"
#include "Nubilo.h"
#include "TCloudFolderDialog.h"
#include "TestEnvironment.h"
#include "TestMain.h"
#include "WaitingSpinnerWidget.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLocale>
#include <QSignalSpy>
#include <QTreeWidget>
#include <memory>

namespace {

using Folders = QMap<QString, QString>;

QJsonArray folders(const QStringList& names)
{
    // Each name serves as both the id and the display name of its folder entry.
    QJsonArray items;
    for (const QString& name : names)
        items.append(FakeCloudServer::oneDriveFolder(name, name));
    return items;
}

} // namespace

class TestTCloudFolderDialog : public QObject
{
    Q_OBJECT
    FakeCloudServer server;
    // Set to the shared instance in initTestCase and passed to every dialog the tests open.
    Nubilo* cloud = nullptr;
    const QString account = QStringLiteral("one@b.c");

    std::unique_ptr<TCloudFolderDialog> open(const Folders& chosen)
    {
        // Type 7 matches the OneDrive-style folders set up in initTestCase.
        auto dialog = std::make_unique<TCloudFolderDialog>(account, 7, cloud, chosen);
        // The root's listing comes in three pages.
        if (!QTest::qWaitFor([&] { return dialog->root()->childCount() == 5; }, 5000))
            return nullptr;
        return dialog;
    }

    static QTreeWidgetItem* item(TCloudFolderDialog& dialog, const QString& id)
    {
        // Breadth-first walk from the root; the first item whose IdRole matches is returned, and
        // nullptr when none does.
        QList<QTreeWidgetItem*> stack{dialog.root()};
        while (!stack.isEmpty()) {
            QTreeWidgetItem* next = stack.takeFirst();
            if (next->data(0, TCloudFolderDialog::IdRole).toString() == id)
                return next;
            for (int i = 0; i < next->childCount(); ++i)
                stack.append(next->child(i));
        }
        return nullptr;
    }

    // Expands the folder and waits for its listing; false when none came.
    static bool expand(TCloudFolderDialog& dialog, const QString& id, int children)
    {
        QTreeWidgetItem* folder = item(dialog, id);
        if (!folder)
            return false;
        // Expanding starts the listing; the wait also needs the spinner stopped, so no later page
        // is still on its way when the helper returns.
        folder->setExpanded(true);
        return QTest::qWaitFor(
            [&] {
                return folder->data(0, TCloudFolderDialog::LoadedRole).toBool() &&
                       folder->childCount() == children && !dialog.spinner()->isSpinning();
            },
            5000);
    }

    static Folders accepted(TCloudFolderDialog& dialog)
    {
        // Called by name through the meta-object; with the default connection type the call is
        // direct, so selectedFolders is read after accept has run.
        QMetaObject::invokeMethod(&dialog, "accept");
        return dialog.selectedFolders;
    }

    static QString states(TCloudFolderDialog& dialog, const QStringList& ids)
    {
        QString text;
        for (const QString& id : ids) {
            QTreeWidgetItem* folder = item(dialog, id);
            // One character per id: 'x' checked, '.' anything else, partly checked included, '-'
            // not in the tree. For example A checked with A1 and A2 loaded gives "xxx".
            text += !folder                                ? QLatin1Char('-')
                    : folder->checkState(0) == Qt::Checked ? QLatin1Char('x')
                                                           : QLatin1Char('.');
        }
        return text;
    }

private slots:
    void initTestCase()
    {
        cloud = Nubilo::instance();
        QString dataDir = TestEnvironment::dataFolder() + "/";
        // Authorization must not open a browser during tests, so URLs are dropped.
        cloud->setUrlOpener([](const QUrl&) {});
        cloud->initialization(dataDir);
        server.install();
        CloudFetchWorker::setTimings({3000, 10, 2});
        FakeCloudServer::writeToken(dataDir + "account", account, 7);
        // One token per type for the same account, both of which must authorize: the spy expects
        // two successes.
        FakeCloudServer::writeToken(dataDir + "account", account, 2);
        QSignalSpy success(cloud, &Nubilo::onAuthorizedSuccess);
        QVERIFY(cloud->start_authorization(account, 7, 1));
        QVERIFY(cloud->start_authorization(account, 2, 1));
        QCOMPARE(success.size(), 2);

        // Pages of two, so the five root folders come in three pages, as open() waits for.
        server.setOneDriveFolder("root", folders({"A", "B", "C", "D", "E"}), 2);
        server.setOneDriveFolder("A", folders({"A1", "A2"}));
        server.setOneDriveFolder("B", folders({"B1"}));
        server.setOneDriveFolder("B1", folders({"B11"}));
        // C has no sub-folders; the arrow test relies on it.
        server.setOneDriveFolder("C", {});
    }

    void spinnerSizesAndTimer()
    {
        QWidget parent;
        WaitingSpinnerWidget spinner(&parent);
        QCOMPARE(spinner.size(), QSize(40, 40));
        QCOMPARE(spinner.interval(), 31);
        QVERIFY(spinner.isHidden());
        spinner.setLineLength(6);
        spinner.setLineWidth(2);
        spinner.setInnerRadius(6);
        // The spinner's size follows the line length, width and inner radius, shrinking from 40×40
        // to 24×24.
        QCOMPARE(spinner.size(), QSize(24, 24));
        spinner.setNumberOfLines(12);
        spinner.setRevolutionsPerSecond(1.0);
        // 83 matches 1000 ms divided by 12 lines at one revolution a second, rounded down.
        QCOMPARE(spinner.interval(), 83);

        spinner.start();
        // While spinning, the spinner shows itself and disables its parent, which is why the
        // dialog tests check the dialog is enabled after loading.
        QVERIFY(spinner.isSpinning() && !spinner.isHidden() && !parent.isEnabled());
        spinner.rotate();
        spinner.rotate();
        // A second start keeps the counter, so the brightest line does not jump back.
        spinner.start(); // already running: the brightest line stays
        QCOMPARE(spinner.counter(), 2);
        spinner.setNumberOfLines(12);
        // Setting the number of lines resets the counter even when the count is unchanged.
        QCOMPARE(spinner.counter(), 0);
        spinner.rotate();
        spinner.stop();
        QVERIFY(!spinner.isSpinning() && spinner.isHidden() && parent.isEnabled());
        QCOMPARE(spinner.counter(), 0);
        parent.setEnabled(false);
        // Stopping an already stopped spinner still re-enables the parent.
        spinner.stop(); // stopped already: still gives the parent back
        QVERIFY(parent.isEnabled());
    }

    void trailAlpha_data()
    {
        QTest::addColumn<int>("distance");
        QTest::addColumn<double>("alpha");
        // The minimum is the fourth argument of trailAlpha below divided by 100.
        const double minimum = 3.141592653589793 / 100;
        QTest::newRow("brightest") << 0 << 1.0;
        // The alpha falls in equal steps from 1 down to the minimum; one behind the brightest line
        // it is 1 − (1 − minimum) / 17, about 0.943.
        QTest::newRow("one behind") << 1 << 1.0 - (1.0 - minimum) / 17;
        QTest::newRow("last fading") << 16 << 1.0 - 16 * (1.0 - minimum) / 17;
        // From distance 17 on, beyond the trail, every line stays at the minimum.
        QTest::newRow("beyond the trail") << 17 << minimum;
        QTest::newRow("last line") << 19 << minimum;
    }

    void trailAlpha()
    {
        QFETCH(int, distance);
        QFETCH(double, alpha);
        // QCOMPARE on doubles compares fuzzily, so expected values built from the same expressions
        // match despite rounding.
        QCOMPARE(WaitingSpinnerWidget::trailAlpha(distance, 20, 80.0, 3.141592653589793, 1.0),
                 alpha);
    }

    void everyPageOfAListingIsShown()
    {
        auto dialog = open({});
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Select Folder"));
        QCOMPARE(dialog->root()->text(0), account);
        QCOMPARE(states(*dialog, {"A", "B", "C", "D", "E"}), QStringLiteral("....."));
        QVERIFY(dialog->isEnabled());
        // Nothing checked gives an empty map.
        QCOMPARE(accepted(*dialog), Folders());
    }

    void wholeDriveStaysChosen()
    {
        auto dialog = open({{"root", account}});
        QVERIFY(dialog);
        QCOMPARE(dialog->root()->checkState(0), Qt::Checked);
        // Choosing the whole drive checks the root but not its folders, and accept returns the
        // root alone.
        QCOMPARE(states(*dialog, {"A", "B"}), QStringLiteral(".."));
        QCOMPARE(accepted(*dialog), Folders({{"root", account}}));
    }

    void checkedFolderCarriesItsSubFolders()
    {
        auto dialog = open({});
        QVERIFY(dialog);
        item(*dialog, "A")->setCheckState(0, Qt::Checked);
        QVERIFY(expand(*dialog, "A", 2));
        QCOMPARE(states(*dialog, {"A", "A1", "A2"}), QStringLiteral("xxx"));
        // A folder checked before loading passes its check to the sub-folders that load under it,
        // yet accept returns only the folder itself.
        QCOMPARE(accepted(*dialog), Folders({{"A", "A"}}));
    }

    void subFoldersCheckedOneByOne()
    {
        auto dialog = open({});
        QVERIFY(dialog);
        QVERIFY(expand(*dialog, "A", 2));
        item(*dialog, "A1")->setCheckState(0, Qt::Checked);
        item(*dialog, "A2")->setCheckState(0, Qt::Checked);
        QCOMPARE(states(*dialog, {"A", "A1", "A2"}), QStringLiteral(".xx"));
        // Sub-folders checked one by one leave their parent unchecked and are returned each on its
        // own.
        QCOMPARE(accepted(*dialog), Folders({{"A1", "A1"}, {"A2", "A2"}}));
    }

    void deeperChosenFolderSurvivesItsParentsLoading()
    {
        auto dialog = open({{"B1", "B1"}});
        QVERIFY(dialog);
        QVERIFY(expand(*dialog, "B", 1));
        // B1, chosen before B was loaded, comes in checked once B's listing arrives, and its own
        // child B11 follows it.
        QCOMPARE(states(*dialog, {"B", "B1"}), QStringLiteral(".x"));
        QVERIFY(expand(*dialog, "B1", 1));
        QCOMPARE(states(*dialog, {"B1", "B11"}), QStringLiteral("xx"));
        QCOMPARE(accepted(*dialog), Folders({{"B1", "B1"}}));
    }

    void rootStateRunsThroughLoadedLevels()
    {
        auto dialog = open({});
        QVERIFY(dialog);
        QVERIFY(expand(*dialog, "A", 2));
        dialog->root()->setCheckState(0, Qt::Checked);
        // Checking the root reaches the loaded level under A and the unexpanded root folders
        // alike; unchecking clears them all.
        QCOMPARE(states(*dialog, {"A", "A1", "E"}), QStringLiteral("xxx"));
        dialog->root()->setCheckState(0, Qt::Unchecked);
        QCOMPARE(states(*dialog, {"A", "A1", "A2", "B", "E"}), QStringLiteral("....."));
    }

    void folderIsListedOnceAndEmptyOneLosesItsArrow()
    {
        auto dialog = open({});
        QVERIFY(dialog);
        // Clears the log so only listings made by this test are counted.
        server.http().clearRequests();
        QVERIFY(expand(*dialog, "C", 0));
        item(*dialog, "C")->setExpanded(false);
        // Collapsing and expanding again must not list C a second time.
        item(*dialog, "C")->setExpanded(true);
        QTest::qWait(100);
        int listings = 0;
        for (const auto& request : server.http().requests())
            listings += request.path.contains("/items/C/children");
        QCOMPARE(listings, 1);
        QCOMPARE(item(*dialog, "C")->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
        // The empty C loses its arrow, while D, never expanded, keeps one.
        QCOMPARE(item(*dialog, "D")->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    }

    // A large folder is listed in pages; its first page may hold files only.
    void laterPageWithSubFoldersBringsTheArrowBack()
    {
        // With pages of two, D's first page holds only the two files and its folder D1 comes on
        // the second page.
        server.setOneDriveFolder("D",
                                 {FakeCloudServer::oneDriveFile("f1", "f1.txt", 1, "h1"),
                                  FakeCloudServer::oneDriveFile("f2", "f2.txt", 1, "h2"),
                                  FakeCloudServer::oneDriveFolder("D1", "D1")},
                                 2);
        auto dialog = open({});
        QVERIFY(dialog);
        QVERIFY(expand(*dialog, "D", 1));
        QCOMPARE(item(*dialog, "D")->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
        QVERIFY(item(*dialog, "D")->isExpanded());
        QVERIFY(item(*dialog, "D1"));
    }

    // A listing page that says more follows with no usable way on is tried again; when it
    // stays so, the picker shows what it got, that page's entries too, and says the folder's
    // listing is incomplete instead of showing the page as the folder's last. So it does when a
    // page held items that name no folder.
    void listingWithoutAWayOnIsSaidIncomplete_data()
    {
        // Each row gives the service type, HTTP method, paths of the first and later pages, both
        // page bodies, how often the later page is asked for and whether the later page's folder
        // is shown.
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("firstPath");
        QTest::addColumn<QString>("nextPath");
        QTest::addColumn<QJsonObject>("first");
        QTest::addColumn<QJsonObject>("next");
        // 2 where the later page gives no usable way on and is asked for once more; 1 where it
        // ends the listing but holds malformed entries.
        QTest::addColumn<int>("asked"); // for the later page
        QTest::addColumn<bool>("laterShown");
        const QString children = "/v1.0/me/drive/items/root/children";
        const QJsonObject oneDriveFirst{
            {"value", QJsonArray{FakeCloudServer::oneDriveFolder("P1", "P1")}},
            {"@odata.nextLink", server.http().url(children + "?$skiptoken=1").toString()}};
        const QJsonArray oneDriveLater{FakeCloudServer::oneDriveFolder("P2", "P2")};
        QTest::newRow("OneDrive, link a number")
            << 7 << QByteArray("GET") << children << children << oneDriveFirst
            << QJsonObject{{"value", oneDriveLater}, {"@odata.nextLink", 2}} << 2 << true;
        QTest::newRow("OneDrive, link an object")
            << 7 << QByteArray("GET") << children << children << oneDriveFirst
            << QJsonObject{{"value", oneDriveLater}, {"@odata.nextLink", QJsonObject{}}} << 2
            << true;
        // Null, a string and an empty object sit beside one valid folder, which must still be
        // shown.
        QTest::newRow("OneDrive, items that are no entry")
            << 7 << QByteArray("GET") << children << children << oneDriveFirst
            << QJsonObject{{"value",
                            QJsonArray{QJsonValue::Null, "x", QJsonObject{}, oneDriveLater.at(0)}}}
            << 1 << true;
        const QJsonObject dropboxFirst{
            {"entries", QJsonArray{FakeCloudServer::dropboxFolder("id:p1", "P1", "/P1")}},
            {"cursor", "C1"},
            {"has_more", true}};
        const QJsonArray dropboxLater{FakeCloudServer::dropboxFolder("id:p2", "P2", "/P2")};
        QTest::newRow("Dropbox, more without a cursor")
            << 2 << QByteArray("POST") << "/2/files/list_folder"
            << "/2/files/list_folder/continue" << dropboxFirst
            << QJsonObject{{"entries", dropboxLater}, {"has_more", true}} << 2 << true;
        QTest::newRow("Dropbox, cursor empty")
            << 2 << QByteArray("POST") << "/2/files/list_folder"
            << "/2/files/list_folder/continue" << dropboxFirst
            << QJsonObject{{"entries", dropboxLater}, {"cursor", ""}, {"has_more", true}} << 2
            << true;
        QTest::newRow("Dropbox, entries that are no entry")
            << 2 << QByteArray("POST") << "/2/files/list_folder"
            << "/2/files/list_folder/continue" << dropboxFirst
            << QJsonObject{{"entries", QJsonArray{1, QJsonArray{}, QJsonObject{{".tag", "folder"}},
                                                  dropboxLater.at(0)}},
                           {"has_more", false}}
            << 1 << true;
    }

    void listingWithoutAWayOnIsSaidIncomplete()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, method);
        QFETCH(QString, firstPath);
        QFETCH(QString, nextPath);
        QFETCH(QJsonObject, first);
        QFETCH(QJsonObject, next);
        QFETCH(int, asked);
        QFETCH(bool, laterShown);
        DialogScript script;
        server.http().clearRequests();
        // Queued answers are given in order: the first page once, then the later page as often as
        // it is asked for.
        server.http().enqueueResponse(method, firstPath, FakeCloudServer::json(200, first));
        // As often as the picker's worker should ask.
        for (int i = 0; i < asked; ++i)
            server.http().enqueueResponse(method, nextPath, FakeCloudServer::json(200, next));
        TCloudFolderDialog dialog(account, type, cloud, {});
        dialog.show();
        QVERIFY(QTest::qWaitFor([&] { return dialog.incompleteNote()->isVisible(); }, 5000));
        QCOMPARE(dialog.incompleteNote()->text(),
                 "Not every folder in " + QLocale().quoteString(account) +
                     " could be listed: the cloud service sent an answer that could not be "
                     "read. Folders may be missing here.");
        QVERIFY(!dialog.spinner()->isSpinning());
        // Types 7 and 2 use different id forms for the same folder.
        QVERIFY(item(dialog, type == 7 ? "P1" : "id:p1"));
        // A page keeps its well-formed entries, even when its way on is refused.
        QCOMPARE(item(dialog, type == 7 ? "P2" : "id:p2") != nullptr, laterShown);
        QVERIFY(script.boxes().isEmpty());
        QVERIFY(dialog.isVisible());
        int laterAsked = 0;
        for (const auto& request : server.http().requests())
            laterAsked +=
                request.path == nextPath && (type == 2 || request.query.contains("skiptoken"));
        QCOMPARE(laterAsked, asked); // an unreadable page is tried again
        item(dialog, type == 7 ? "P1" : "id:p1")->setCheckState(0, Qt::Checked);
        // The folder's id is the key and its name the value.
        QCOMPARE(accepted(dialog), Folders({{type == 7 ? "P1" : "id:p1", "P1"}}));
    }

    // A folder whose listing could not be read shows nothing and may be opened again; listed
    // whole then, the note no longer names it, and names the folders still incomplete.
    void folderListedWhenOpenedAgainLeavesTheNote()
    {
        auto dialog = open({});
        QVERIFY(dialog);
        // A 200 answer with an HTML body cannot be read as a listing.
        const QByteArray portal = "<html><body>Sign in to the network</body></html>";
        for (const QString& id : QStringList{"A", "B"}) {
            // As often as the picker's worker asks.
            for (int i = 0; i < 2; ++i)
                server.http().enqueueResponse("GET", "/v1.0/me/drive/items/" + id + "/children",
                                              {200, portal, {{"Content-Type", "text/html"}}, 0});
        }
        const auto note = [&](const QStringList& names) {
            QStringList quoted;
            for (const QString& name : names)
                quoted << QLocale().quoteString(name);
            // createSeparatedList joins the quoted names in the locale's own way, such as "A" and
            // "B" in English.
            return "Not every folder in " + QLocale().createSeparatedList(quoted) +
                   " could be listed: the cloud service sent an answer that could not be read. "
                   "Folders may be missing here.";
        };
        dialog->show();
        for (const QString& id : QStringList{"A", "B"}) {
            item(*dialog, id)->setExpanded(true);
            QVERIFY(QTest::qWaitFor(
                [&] {
                    return dialog->incompleteNote()->text().contains(QLocale().quoteString(id));
                },
                5000));
        }
        QCOMPARE(dialog->incompleteNote()->text(), note({"A", "B"}));
        QCOMPARE(item(*dialog, "A")->childCount(), 0);

        item(*dialog, "A")->setExpanded(false);
        // The queued portal answers for A are used up, so the listing set in initTestCase answers
        // and A loads its two sub-folders.
        QVERIFY(expand(*dialog, "A", 2));
        // Only B is still incomplete, so the note names it alone and stays visible.
        QTRY_COMPARE_WITH_TIMEOUT(dialog->incompleteNote()->text(), note({"B"}), 5000);
        QVERIFY(dialog->incompleteNote()->isVisible());

        item(*dialog, "B")->setExpanded(false);
        QVERIFY(expand(*dialog, "B", 1));
        // With B listed whole no folder is incomplete, and the note hides.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->incompleteNote()->isVisible(), 5000);
    }

    void failedListingClosesWithAWarning()
    {
        DialogScript script;
        auto dialog = open({{"A", "A"}});
        QVERIFY(dialog);
        dialog->show();
        // The server knows no folder "gone", so expanding this item makes its listing fail.
        QTreeWidgetItem* unknown = new QTreeWidgetItem(dialog->root());
        unknown->setData(0, TCloudFolderDialog::IdRole, QStringLiteral("gone"));
        unknown->setExpanded(true);
        QVERIFY(QTest::qWaitFor([&] { return !script.boxes().isEmpty(); }, 5000));
        QCOMPARE(script.boxes().at(0).title, QStringLiteral("Network Request Error"));
        QCOMPARE(script.boxes().at(0).text,
                 QStringLiteral("The network request failed. Please log in again to "
                                "re-authorize your account."));
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        // Rejected after the failure, the dialog keeps the folders it was opened with.
        QCOMPARE(dialog->selectedFolders, Folders({{"A", "A"}}));
    }
};

TESSARO_TEST_MAIN(TestTCloudFolderDialog)
#include "tst_TCloudFolderDialog.moc"
