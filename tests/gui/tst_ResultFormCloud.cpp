/*
 * Drives the result window against a fake cloud server and checks what reaches the service. Before
 * each test, the fake OneDrive folder "P" with seven files is scanned into three duplicate groups,
 * and these are loaded into the TFileData store with fixed selections. Each test then opens a
 * ResultForm and triggers a delete, open or hide through its slots or its view signals. It checks
 * the DELETE requests the server recorded, the files each group still holds, the boxes
 * DialogScript captured and the ignore list. Helpers map a file id to its placeholder path, group
 * key and model row, all through the groups of the last scan.
 */
#include "CloudFetchWorker.h"
#include "CloudFileLinks.h"
#include "CustomProgressDialog.h"
#include "DialogScript.h"
#include "EnterOnRealBoxes.h"
#include "FakeCloudServer.h"
#include "LKPreferences.h"
#include "Nubilo.h"
#include "ResultWindowProbe.h"
#include "TControlUI.h"
#include "TFileData.h"
#include "TestEnvironment.h"
#include "TestMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

namespace {

using Groups = QHash<QString, QStringList>;

} // namespace

// Cloud results in the result window: deletion of one file, a group and all selected files
// through the facade against the fake services, the web page of a file, the ignore entries.
class TestResultFormCloud : public QObject
{
    Q_OBJECT
    FakeCloudServer server;
    // Singleton taken in initTestCase and shared by every test.
    Nubilo* cloud = nullptr;
    // Group key to placeholder paths, as the scan emitted them; init refreshes it before each
    // test, so keys stay valid across tests.
    Groups scanned;

    static TImageModel* images(const ResultForm& form) { return ResultWindowProbe::images(form); }
    // Path the scan gives a cloud file, for example "a2" becomes the download dir plus "/a2.txt";
    // keyOf, rowOf and the selections in init all match on this exact form.
    QString placeholder(const QString& id) const
    {
        return cloud->get_download_dir() + "/" + id + ".txt";
    }
    // Linear search for the scanned group holding the placeholder of `id`; an id in no group gives
    // an empty key, which then matches no group row or store entry.
    QString keyOf(const QString& id) const
    {
        for (auto it = scanned.cbegin(); it != scanned.cend(); ++it)
            if (it.value().contains(placeholder(id)))
                return it.key();
        return {};
    }
    // Compares PathRole on each row of the image model as currently filtered, so a hidden or
    // absent file gives an invalid index.
    QModelIndex rowOf(const ResultForm& form, const QString& id)
    {
        TImageModel* model = images(form);
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data(TImageModel::PathRole).toString() == placeholder(id))
                return model->index(row, 0);
        return {};
    }
    // ClearAndSelect on the group list makes the image view show only that group; if no row
    // carries the key, the selection stays as it was.
    void showGroup(const ResultForm& form, const QString& id)
    {
        TImageModel* model = ResultWindowProbe::groups(form);
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data(TImageModel::KeyRole).toString() == keyOf(id))
                findWidget<TImageListView>(&form, "listView")
                    ->selectionModel()
                    ->setCurrentIndex(model->index(row, 0), QItemSelectionModel::ClearAndSelect);
    }
    // "Delete group" from the menu of the group of `id`, which holds `count` files.
    void deleteGroup(ResultForm& form, const QString& id, int count)
    {
        // Called by name, so the slot must stay invokable under this exact name and argument list,
        // or the call silently does nothing.
        QMetaObject::invokeMethod(&form, "onMenuDeleteGroup", Q_ARG(QString, keyOf(id)),
                                  Q_ARG(int, 0), Q_ARG(int, count));
    }
    // Takes the last path segment of each DELETE, for example "/v1.0/me/drive/items/c2" gives
    // "c2", refused requests included; sorting makes the comparisons independent of send order.
    QStringList deletedIds()
    {
        QStringList ids;
        for (const auto& request : server.http().requests())
            if (request.method == "DELETE")
                ids << request.path.section('/', -1);
        ids.sort();
        return ids;
    }
    // Reads the store, not the window: complete base names of the files still in the group of
    // `id`, for example "…/c3.txt" gives "c3"; a group the store no longer holds gives an empty
    // list.
    QStringList left(const QString& id)
    {
        QStringList ids;
        for (const QString& path : TFileData::instance()->groupFiles(keyOf(id)))
            ids << QFileInfo(path).completeBaseName();
        ids.sort();
        return ids;
    }

private slots:
    // Runs once; the token is written before authorization, and the URL opener is replaced so
    // opening a link launches nothing.
    void initTestCase()
    {
        cloud = Nubilo::instance();
        QString dataDir = TestEnvironment::dataFolder() + "/";
        cloud->setUrlOpener([](const QUrl&) {});
        cloud->initialization(dataDir);
        server.install();
        CloudFetchWorker::setTimings({3000, 10, 2});
        FakeCloudServer::writeToken(dataDir + "account", "one@b.c", 7);
        QVERIFY(cloud->start_authorization("one@b.c", 7, 1));

        // The size is 10 plus the code of the hash's second letter, so "HA" gives 75, "HB" 76 and
        // "HC" 77; copies share size and hash, which makes them one group.
        QJsonArray files;
        // Groups of two, two and three copies.
        for (const auto& [id, hash] : QList<QPair<QString, QString>>{{"a1", "HA"},
                                                                     {"a2", "HA"},
                                                                     {"b1", "HB"},
                                                                     {"b2", "HB"},
                                                                     {"c1", "HC"},
                                                                     {"c2", "HC"},
                                                                     {"c3", "HC"}})
            files.append(FakeCloudServer::oneDriveFile(id, id + ".txt", 10 + hash.at(1).unicode(),
                                                       hash, "/P"));
        // All seven files sit in the folder "P", which init scans.
        server.setOneDriveFolder("P", files);
        // One file the provider refuses to delete.
        server.http().setResponse(
            "DELETE", "/v1.0/me/drive/items/c3",
            FakeCloudServer::json(403, {{"error", QJsonObject{{"code", "accessDenied"}}}}));
        // Set once for the whole suite; no test resets it.
        TControlUI::instance()->isCloud = true;
    }

    // Rebuilds the same groups and selections before every test, undoing what the previous test
    // deleted.
    void init()
    {
        // The spies are attached before the traversal starts, so no emission can be missed;
        // exactly one group signal, carrying all three groups, is expected.
        QSignalSpy groups(cloud, &Nubilo::onFindedDuplicateItem);
        QSignalSpy end(cloud, SIGNAL(onAllComplate(bool)));
        cloud->set_common_config({});
        cloud->set_similar_config({});
        cloud->start_traversal_files({"P"}, 7);
        QVERIFY(end.wait(5000));
        QCOMPARE(groups.size(), 1);
        scanned = groups.at(0).at(0).value<Groups>();
        QCOMPARE(scanned.size(), 3);
        TFileData* store = TFileData::instance();
        store->clear();
        for (auto it = scanned.cbegin(); it != scanned.cend(); ++it)
            store->setGroup(it.key(), it.value());
        // Four files are selected, a2, b2, c2 and c3, one less than each group's size; allSelected
        // expects one DELETE for each of them.
        store->setSelected(keyOf("a1"), {placeholder("a2")});
        store->setSelected(keyOf("b1"), {placeholder("b2")});
        store->setSelected(keyOf("c1"), {placeholder("c2"), placeholder("c3")});
        // Clears the scan's own traffic so deletedIds sees only what the test sent.
        server.http().clearRequests();
        LKPreferences::instance()->ignoreList->IgnorePathFile.clear();
    }

    // The answer finds its file by path: another group shown meanwhile loses nothing.
    void oneFile()
    {
        DialogScript script;
        ResultForm form("one@b.c", 7);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        showGroup(form, "a1");
        emit findWidget<TImageListView>(&form, "iconView")->deletedClicked(rowOf(form, "a2"));
        showGroup(form, "c1");
        QVERIFY(QTest::qWaitFor([&] { return left("a1").isEmpty(); }, 5000));
        QCOMPARE(deletedIds(), QStringList({"a2"}));
        QCOMPARE(images(form)->rowCount(), 3);
        QCOMPARE(left("c1"), QStringList({"c1", "c2", "c3"}));
        QVERIFY(script.boxes().isEmpty());
        QVERIFY(LKPreferences::instance()->ignoreList->IgnorePathFile.isEmpty());
    }

    // Yes answers the trash question. c3 gets the 403 set in initTestCase, so c2 goes while c1 and
    // c3 stay, and the failure box follows the question.
    void groupWithAFailingFile()
    {
        DialogScript script;
        script.buttons << QMessageBox::Yes;
        ResultForm form("one@b.c", 7);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        showGroup(form, "c1");
        deleteGroup(form, "c1", 3);
        QVERIFY(QTest::qWaitFor([&] { return script.boxes().size() == 2; }, 5000));
        QCOMPARE(script.boxes().at(0).kind, "question");
        QVERIFY(script.boxes().at(0).text.contains("cloud drive's trash"));
        QCOMPARE(script.boxes().at(1).title, "Delete Failed");
        QVERIFY(script.boxes().at(1).text.contains("Failed to delete the files."));
        QCOMPARE(deletedIds(), QStringList({"c2", "c3"}));
        QCOMPARE(left("c1"), QStringList({"c1", "c3"}));
        QCOMPARE(images(form)->rowCount(), 2);
        QCOMPARE(LKPreferences::instance()->ignoreList->deleteException, 0);
    }

    // A copy whose content changed on the service after the scan stays, and the box says so
    // in the program's own words.
    void fileChangedOnTheServiceStays()
    {
        // b2 is changed on the service after the scan: its DELETE is still sent, the service
        // refuses it, and the box names that reason.
        server.changeOnService("b2", 7);
        DialogScript script;
        script.buttons << QMessageBox::Yes;
        ResultForm form("one@b.c", 7);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        showGroup(form, "b1");
        deleteGroup(form, "b1", 2);
        QVERIFY(QTest::qWaitFor([&] { return script.boxes().size() == 2; }, 5000));
        QCOMPARE(script.boxes().at(1).title, "Delete Failed");
        QVERIFY2(script.boxes().at(1).text.contains(
                     "A file changed on the cloud service after the scan, and was kept"),
                 qPrintable(script.boxes().at(1).text));
        QCOMPARE(deletedIds(), QStringList({"b2"})); // asked, and refused by the service
        QCOMPARE(left("b1"), QStringList({"b1", "b2"}));
    }

    // The account's token was refused and its refresh too: the files stay, and the box says
    // in the program's own words that the account must sign in again.
    void refusedSignInIsSaidInTheUsersWords()
    {
        // The account gets a token file of its own here, so the refusal cannot spill into later
        // tests through the shared token.
        const QString accounts = TestEnvironment::dataFolder() + "/account";
        {
            // A token of its own: a token refused once stays refused.
            QFile file(accounts + "/one@b.c_7");
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(
                QJsonDocument(
                    QJsonObject{{"cloud_id", 7},
                                {"account", "one@b.c"},
                                {"access_token", "AT-gone"},
                                {"refresh_token", "RT"},
                                {"expiration", 3600},
                                {"created_at", QDateTime::currentDateTime().toString(Qt::ISODate)}})
                    .toJson());
        }
        QVERIFY(cloud->start_authorization("one@b.c", 7, 1));
        // The refresh is refused as well as the first DELETE, so the deletion has no way to
        // recover.
        server.setOneDriveToken(FakeCloudServer::json(400, {{"error", "invalid_grant"}}));
        server.http().enqueueResponse("DELETE", "/v1.0/me/drive/items/a2", {401, "no", {}, 0});
        DialogScript script;
        script.buttons << QMessageBox::Yes;
        ResultForm form("one@b.c", 7);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        showGroup(form, "a1");
        deleteGroup(form, "a1", 2);
        // The result is stored and the good token is restored before any check, so a failing check
        // still leaves the account signed in for the tests that follow.
        const bool answered = QTest::qWaitFor([&] { return script.boxes().size() == 2; }, 5000);
        FakeCloudServer::writeToken(accounts, "one@b.c", 7);
        QVERIFY(cloud->start_authorization("one@b.c", 7, 1));
        QVERIFY(answered);
        QCOMPARE(script.boxes().at(1).title, "Delete Failed");
        QVERIFY2(script.boxes().at(1).text.contains("The account must be signed in again"),
                 qPrintable(script.boxes().at(1).text));
        QCOMPARE(deletedIds(), QStringList({"a2"})); // asked once, refused, not sent again
        QCOMPARE(left("a1"), QStringList({"a1", "a2"}));
    }

    // A file the show filter hides is never sent, though it is selected; the shown ones are.
    void groupDeletionSendsOnlyShownFiles_data()
    {
        // With a threshold of 101 every row is hidden; with 80 only c3, which scores 70, is hidden
        // while c1 and c2 stay.
        QTest::addColumn<bool>("everyRowHidden");
        QTest::newRow("every row hidden") << true;
        QTest::newRow("one selected row hidden") << false;
    }
    void groupDeletionSendsOnlyShownFiles()
    {
        QFETCH(bool, everyRowHidden);
        DialogScript script;
        script.buttons << QMessageBox::Yes;
        // c3 scores below the others, so a similarity filter can hold it back alone.
        cloud->putFileRecord({{"id", "c3"}, {"name", "c3.txt"}, {"similarValue", 70}});
        ResultForm form("one@b.c", 7);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        showGroup(form, "c1");
        QCOMPARE(images(form)->rowCount(), 3);
        // The window now holds 0 or 2 rows, though the store still marks c2 and c3 as selected.
        images(form)->filterByShow(2, everyRowHidden ? 101 : 80);
        QCOMPARE(images(form)->rowCount(), everyRowHidden ? 0 : 2);
        deleteGroup(form, "c1", 3);
        if (everyRowHidden) {
            // With nothing shown, the "No selected" box is the only box, and no request may
            // follow.
            QTRY_COMPARE(script.boxes().size(), 1);
            QCOMPARE(script.boxes().first().title, "No selected");
            // Gives any late request time to reach the server before checking that none was sent.
            QTest::qWait(200);
            QVERIFY(deletedIds().isEmpty());
            QCOMPARE(left("c1"), QStringList({"c1", "c2", "c3"}));
        } else {
            QVERIFY(QTest::qWaitFor([&] { return left("c1").size() == 2; }, 5000));
            QTest::qWait(200);
            // Only the shown selected file is sent, and the hidden c3 keeps both its place in the
            // group and its selection.
            QCOMPARE(deletedIds(), QStringList{"c2"});
            QCOMPARE(left("c1"), QStringList({"c1", "c3"}));
            QCOMPARE(TFileData::instance()->selectedFiles(keyOf("c1")),
                     QStringList{placeholder("c3")});
        }
        QCOMPARE(LKPreferences::instance()->ignoreList->deleteException, 0);
    }

    // Enter on the real question before a cloud deletion answers No: nothing is sent.
    void enterOnTheRealQuestionAnswersNo_data()
    {
        QTest::addColumn<bool>("bulk");
        QTest::newRow("group") << false;
        QTest::newRow("bulk") << true;
    }
    // EnterOnRealBoxes presses Enter on the real question boxes and records each default button;
    // "&No" as the only default proves Enter cancels both the group and the bulk path.
    void enterOnTheRealQuestionAnswersNo()
    {
        QFETCH(bool, bulk);
        ResultForm form("one@b.c", 7);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        showGroup(form, "c1");
        EnterOnRealBoxes enter;
        if (bulk)
            QMetaObject::invokeMethod(&form, "on_btn_delete_clicked");
        else
            deleteGroup(form, "c1", 3);
        QTRY_VERIFY(!enter.defaults.isEmpty());
        // Waits past the answer so that a DELETE sent after it would still be counted.
        QTest::qWait(300);
        QVERIFY(deletedIds().isEmpty());
        QCOMPARE(left("c1"), QStringList({"c1", "c2", "c3"}));
        QCOMPARE(enter.defaults, QStringList{"&No"});
    }

    // All four selected files are sent. The a and b groups each fall to one file and leave the
    // store, and c keeps c1 and c3 after c3's refusal, so one group row remains and the last box
    // reports the failure.
    void allSelected()
    {
        DialogScript script;
        script.buttons << QMessageBox::Yes;
        ResultForm form("one@b.c", 7);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        QMetaObject::invokeMethod(&form, "on_btn_delete_clicked");
        QVERIFY(QTest::qWaitFor([&] { return deletedIds().size() == 4; }, 5000));
        QVERIFY(QTest::qWaitFor([&] { return left("a1").isEmpty(); }, 5000));
        QTest::qWait(200);
        QCOMPARE(deletedIds(), QStringList({"a2", "b2", "c2", "c3"}));
        QVERIFY(left("b1").isEmpty());
        QCOMPARE(left("c1"), QStringList({"c1", "c3"}));
        QCOMPARE(ResultWindowProbe::groups(form)->rowCount(), 1);
        QCOMPARE(script.boxes().last().title, "Delete Failed");
    }

    void cancelledBulkKeepsWhatWasNotSent()
    {
        DialogScript script;
        script.buttons << QMessageBox::Yes;
        // The wildcard gives every item's DELETE a 204 with the fourth field at 300; it is put
        // back to 0 after the cancel so that later tests get the plain answer.
        server.http().setResponse("DELETE", "/v1.0/me/drive/items/*", {204, {}, {}, 300});
        ResultForm form("one@b.c", 7);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        QMetaObject::invokeMethod(&form, "on_btn_delete_clicked");
        auto* dialog = form.findChild<CustomProgressDialog*>();
        QVERIFY(dialog);
        // Cancels only after the first request has reached the server, so the run is stopped
        // midway rather than before it starts.
        QVERIFY(server.http().waitForRequests(1));
        emit dialog->customCancelClicked();
        QVERIFY(QTest::qWaitFor([&] { return !form.findChild<CustomProgressDialog*>(); }, 5000));
        QTest::qWait(200);
        server.http().setResponse("DELETE", "/v1.0/me/drive/items/*", {204, {}, {}, 0});
        // If every selected DELETE had gone through, a and b would leave the store and c would
        // keep two files, 2 in all; more than 2 shows that the cancel stopped part of the run.
        int kept = 0;
        for (const char* id : {"a1", "b1", "c1"})
            kept += int(left(id).size());
        QVERIFY2(kept > 2, qPrintable(QString::number(kept)));
        QCOMPARE(TFileData::instance()->groupFiles(keyOf("c1")).size(), 3);
        // Only the question: what the user stopped is not reported as a failure.
        QCOMPARE(script.boxes().size(), 1);
    }

    void webPage_data()
    {
        // Only an https link with a host is opened; every other row expects an empty URL and a
        // failure box.
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("opened");
        QTest::newRow("https") << "https://onedrive.example/a1"
                               << "https://onedrive.example/a1";
        QTest::newRow("plain http") << "http://onedrive.example/a1"
                                    << "";
        QTest::newRow("script") << "javascript:alert(1)"
                                << "";
        QTest::newRow("local file") << "file:///etc/passwd"
                                    << "";
        QTest::newRow("no host") << "https:///x"
                                 << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    void webPage()
    {
        QFETCH(QString, link);
        QFETCH(QString, opened);
        // Checks the link rule directly first, then through the window with the same link.
        QCOMPARE(CloudFileLinks::webPage(link).toString(), opened);
        DialogScript script;
        // Replaces a1's record so the window reads this link; opening it goes to the no-op URL
        // opener, and DialogScript records it under the kind "url".
        cloud->putFileRecord({{"id", "a1"}, {"webViewLink", link}, {"name", "a1.txt"}});
        ResultForm form("one@b.c", 7);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        showGroup(form, "a1");
        emit findWidget<TImageListView>(&form, "iconView")->openClicked(rowOf(form, "a1"));
        if (opened.isEmpty()) {
            QCOMPARE(script.boxes().size(), 1);
            QCOMPARE(script.boxes().at(0).title, "Open Link Failed");
        } else {
            QCOMPARE(script.asked.size(), 1);
            QCOMPARE(script.asked.at(0).kind, "url");
            QCOMPARE(script.asked.at(0).text, opened);
        }
    }

    void hiddenFileIsIgnoredByItsCloudId()
    {
        DialogScript script;
        cloud->putFileRecord({{"id", "b1"}, {"cloudPath", "/P/b1.txt"}, {"name", "b1.txt"}});
        ResultForm form("one@b.c", 7);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        showGroup(form, "b1");
        emit findWidget<TImageListView>(&form, "iconView")->hideClicked(rowOf(form, "b1"));
        QCOMPARE(LKPreferences::instance()->ignoreList->IgnorePathFile,
                 QStringList({"one@b.c:b1:/P/b1.txt"}));
    }
};

// The test class is declared in this source file, so its moc output is included at the end.
TESSARO_TEST_MAIN(TestResultFormCloud)
#include "tst_ResultFormCloud.moc"
