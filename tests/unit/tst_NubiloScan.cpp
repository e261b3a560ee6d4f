/*
 * Runs complete duplicate scans through the Nubilo facade against FakeCloudServer, which answers
 * OneDrive (type 7) and Dropbox (type 2) listing, token and deletion requests locally.
 * initTestCase initializes the facade in a test data folder, installs the server, writes token
 * files and authorizes one account for each service. init then clears recorded requests and
 * configs before every case. A case sets up folders and runs scan(), which calls
 * start_traversal_files and waits for onAllComplate. It then checks the emitted groups, counts,
 * incomplete-listing and sign-in signals, and the requests the server recorded. Cases that switch
 * account, token behaviour or server put them back before they end, and destroyedFacadeIsGone must
 * stay last.
 */
#include "CloudDeleteWorker.h"
#include "CloudFetchWorker.h"
#include "DropboxCloud.h"
#include "FakeCloudServer.h"
#include "Nubilo.h"
#include "TestEnvironment.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QSignalSpy>

namespace {

// Receives the facade's signals through the string signatures the main window uses.
class Receiver : public QObject
{
    Q_OBJECT
public:
    // Each slot appends one formatted line, so the list records which signals arrived and in what
    // order.
    QStringList calls;
public slots:
    void count(int n) { calls << QString("count %1").arg(n); }
    void progress(double p) { calls << QString("progress %1").arg(p); }
    void done(bool abort) { calls << QString("done %1").arg(abort); }
    void found(int n, qint64 size) { calls << QString("found %1 %2").arg(n).arg(size); }
    void success(const QString& account, int type)
    {
        calls << QString("success %1 %2").arg(account).arg(type);
    }
    void time(const QString& t) { calls << "time " + t; }
};

// Builds the JSON a token file holds. With expiration 3600, a created time 3500 seconds back
// leaves 100 seconds, and the refresh cases use that.
QJsonObject tokenFile(const QString& account, int type, const QDateTime& created,
                      const QString& access = "AT")
{
    return {{"cloud_id", type},
            {"access_token", access},
            {"refresh_token", "RT"},
            {"expiration", 3600},
            {"created_at", created.toString(Qt::ISODate)},
            {"account", account}};
}

void writeToken(const QString& dir, const QJsonObject& token)
{
    QDir().mkpath(dir);
    QFile file(QString("%1/%2_%3")
                   .arg(dir, token.value("account").toString(),
                        QString::number(token.value("cloud_id").toInt())));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(token).toJson());
}

using Groups = QHash<QString, QStringList>;
using Response = FakeHttpServer::Response;

} // namespace

// All cases share one facade and one server, so any account, token, queued answer, expiry or
// throttling a case changes must be undone before it ends.
class TestNubiloScan : public QObject
{
    Q_OBJECT
    FakeCloudServer server;
    // It ends with a slash; initialization puts the account and downloads folders under it.
    QString dataDir;
    Nubilo* cloud = nullptr;
    // Collects every URL the facade asks to open instead of starting a browser; several cases
    // check that it stays empty.
    QList<QUrl> opened;
    QStringList log;

    // Runs one scan to its end; the groups it delivered.
    Groups scan(const QStringList& folders, int type, bool* aborted = nullptr)
    {
        // The spies are made before the start so no early signal is missed. Only the first
        // onFindedDuplicateItem emission is read.
        QSignalSpy groups(cloud, &Nubilo::onFindedDuplicateItem);
        QSignalSpy end(cloud, SIGNAL(onAllComplate(bool)));
        cloud->start_traversal_files(folders, type);
        // The end signal can already have come inside start_traversal_files, as it does for an
        // unknown type, so an empty spy is also checked. A real timeout returns a group named
        // timeout so that comparisons fail visibly.
        if (!end.wait(5000) && end.isEmpty())
            return {{"timeout", {}}};
        if (aborted)
            *aborted = end.at(0).at(0).toBool();
        // When no group signal came, a one-key marker is returned so an empty result cannot pass
        // by silence. An empty hash therefore means the facade emitted groups and none were found.
        return groups.isEmpty() ? Groups{{"no groups", {}}} : groups.at(0).at(0).value<Groups>();
    }

    // Gives the expected local path of a grouped file: the download folder plus a name made by the
    // scan, as oneDriveScan shows.
    QString dl(const QString& name) const { return cloud->get_download_dir() + "/" + name; }

    // 600 files in 300 pairs, listed in pages of 100: OneDrive's in folder BIG, or with
    // nested the second half in its sub-folder SUB (listed after BIG); Dropbox's below
    // "id:big", all in one listing. Items given as junk are listed too, after the 150th file.
    void serveSixHundred(int type, bool nested = false, const QJsonArray& junk = {})
    {
        QJsonArray files;
        QJsonArray sub;
        for (int i = 0; i < 600; ++i) {
            const QString name = QString("f%1.txt").arg(i);
            // Files i and i + 300 share hash h(i % 300), so f0 pairs with f300 and each pair spans
            // the two halves.
            const QString hash = QString("h%1").arg(i % 300);
            // Only a nested OneDrive listing moves files 300 to 599 into SUB, so each pair then
            // has one file in BIG and one in SUB.
            QJsonArray& into = type == 7 && nested && i >= 300 ? sub : files;
            into.append(type == 7
                            ? FakeCloudServer::oneDriveFile(QString("F%1").arg(i), name, 1, hash)
                            : FakeCloudServer::dropboxFile(QString("id:f%1").arg(i), name, 1, hash,
                                                           "/Big/" + name));
        }
        // Junk goes in from index 150 onward, so with pages of 100 it lands on the second page
        // among real files.
        for (qsizetype i = 0; i < junk.size(); ++i)
            files.insert(150 + i, junk.at(i));
        if (type != 7) {
            server.setDropboxFolder("id:big", files, 100);
            return;
        }
        // The SUB folder item is appended after BIG's 300 files, so SUB is reached only after
        // BIG's pages.
        if (nested)
            files.append(FakeCloudServer::oneDriveFolder("SUB", "sub"));
        server.setOneDriveFolder("BIG", files, 100);
        server.setOneDriveFolder("SUB", sub, 100);
    }

private slots:
    void initTestCase()
    {
        cloud = Nubilo::instance();
        connect(cloud, &Nubilo::logMessage, this, [this](const QString& line) { log << line; });
        dataDir = TestEnvironment::dataFolder() + "/";
        // The opener is set before initialization so that nothing can open a real page.
        cloud->setUrlOpener([this](const QUrl& url) { opened << url; });
        cloud->initialization(dataDir);
        QVERIFY(QDir(dataDir + "account").exists());
        QCOMPARE(cloud->get_download_dir(), dataDir + "downloads");
        QVERIFY(QDir(cloud->get_download_dir()).exists());
        server.install();
        CloudFetchWorker::setTimings({3000, 10, 2});

        // Signed-in accounts, as the main window finds them before a scan.
        const QDateTime now = QDateTime::currentDateTime();
        // Both tokens are created now, so start_authorization can use them without a refresh or a
        // browser.
        writeToken(dataDir + "account", tokenFile("one@b.c", 7, now));
        writeToken(dataDir + "account", tokenFile("box@b.c", 2, now));
        QSignalSpy success(cloud, &Nubilo::onAuthorizedSuccess);
        QVERIFY(cloud->start_authorization("one@b.c", 7, 1));
        QVERIFY(cloud->start_authorization("box@b.c", 2, 1));
        QCOMPARE(success.size(), 2); // during the calls, without a browser
        QVERIFY(opened.isEmpty());
    }

    // Runs before every case: request counts then cover only that case, and empty configs keep one
    // filter row from leaking into the next.
    void init()
    {
        server.http().clearRequests();
        cloud->set_common_config({});
        cloud->set_similar_config({});
    }

    // Each connect succeeds only if the old-style SIGNAL and SLOT strings match the facade's
    // signatures exactly, argument types included.
    void stringSignaturesConnect()
    {
        Receiver receiver;
        QVERIFY(connect(cloud, SIGNAL(onFilesFetchCount(int)), &receiver, SLOT(count(int))));
        QVERIFY(connect(cloud, SIGNAL(processChange(double)), &receiver, SLOT(progress(double))));
        QVERIFY(connect(cloud, SIGNAL(onAllComplate(bool)), &receiver, SLOT(done(bool))));
        QVERIFY(connect(cloud, SIGNAL(onDuplicateItemFound(int, qint64)), &receiver,
                        SLOT(found(int, qint64))));
        QVERIFY(connect(cloud, SIGNAL(onAuthorizedSuccess(const QString&, int)), &receiver,
                        SLOT(success(const QString&, int))));
        QVERIFY(connect(cloud, SIGNAL(onUpdateTimer(QString)), &receiver, SLOT(time(QString))));
        server.setOneDriveFolder("E", {});
        // An empty folder gives count 0, two found 0 0 updates and done 0 (not aborted), in that
        // order. The last entry comes from the start_authorization call after the scan.
        scan({"E"}, 7);
        QVERIFY(cloud->start_authorization("one@b.c", 7, 1));
        QCOMPARE(receiver.calls,
                 (QStringList{"count 0", "found 0 0", "found 0 0", "done 0", "success one@b.c 7"}));
    }

    void oneDriveScan()
    {
        // Root holds two copies and a sub-folder holding a third and hashless files.
        QJsonArray root{FakeCloudServer::oneDriveFile("A", "a.jpg", 10, "h1", "/r"),
                        FakeCloudServer::oneDriveFile("B", "b.JPG", 20, "h1", "/r"),
                        FakeCloudServer::oneDriveFile("D", "d.txt", 7, "h2", "/r"),
                        FakeCloudServer::oneDriveFile("N1", "n1.txt", 3, "", "/r"),
                        FakeCloudServer::oneDriveFile("N2", "n2.txt", 3, "", "/r"),
                        FakeCloudServer::oneDriveFolder("S", "sub")};
        QJsonArray sub{FakeCloudServer::oneDriveFile("C", "c.jpeg", 5, "h1", "/r/sub"),
                       FakeCloudServer::oneDriveFile("R1", "README", 4, "h3", "/r/sub"),
                       FakeCloudServer::oneDriveFile("R2", "README", 4, "h3", "/r/sub")};
        // With a page size of 2, root takes three pages and S two, so both paging and the descent
        // into a sub-folder are exercised.
        server.setOneDriveFolder("root", root, 2);
        server.setOneDriveFolder("S", sub, 2);
        QSignalSpy counts(cloud, &Nubilo::onFilesFetchCount);
        QSignalSpy found(cloud, &Nubilo::onDuplicateItemFound);
        bool aborted = true;
        const Groups groups = scan({"root"}, 7, &aborted);
        QVERIFY(!aborted);
        QCOMPARE(groups.size(), 2);
        // Members are download paths named by item id, with the extension lower-cased and jpeg
        // written as jpg. So a.jpg, b.JPG and c.jpeg become A.jpg, B.jpg and C.jpg, and README
        // with no extension becomes R1. with a bare dot.
        QCOMPARE(groups.value("h1"), (QStringList{dl("A.jpg"), dl("B.jpg"), dl("C.jpg")}));
        QCOMPARE(groups.value("h3"), (QStringList{dl("R1."), dl("R2.")}));
        // The count covers files listed, 5 in root and 3 in S, with the folder item left out. The
        // hashless N1 and N2 are counted but put in no group.
        QCOMPARE(counts.last().at(0).toInt(), 8);
        // Found gives 5 grouped files and their summed size: 10 + 20 + 5 for h1 plus 4 + 4 for h3
        // makes 43.
        QCOMPARE(found.last(), (QList<QVariant>{5, qlonglong(43)}));
        // Every listed file answers, hashless ones with no key.
        QCOMPARE(cloud->getCFP("N1", "md5").toString(), QString());
        QCOMPARE(cloud->getCFP("C", "cloudPath").toString(), QString("/r/sub"));
        // Every request, for both pages and the sub-folder, carries the access token from the
        // account file.
        for (const auto& request : server.http().requests())
            QCOMPARE(request.header("Authorization"), QByteArray("Bearer AT"));
    }

    void countsGrowPerBatch()
    {
        QJsonArray items{FakeCloudServer::oneDriveFile("A", "a.txt", 10, "h1"),
                         FakeCloudServer::oneDriveFile("B", "b.txt", 20, "h1"),
                         FakeCloudServer::oneDriveFile("C", "c.txt", 5, "h1"),
                         FakeCloudServer::oneDriveFile("D", "d.txt", 7, "h2")};
        server.setOneDriveFolder("G", items, 2);
        QSignalSpy found(cloud, &Nubilo::onDuplicateItemFound);
        // The same folder twice: files listed twice count once.
        scan({"G", "G"}, 7);
        // The first page, A and B, gives 2 files and 30 bytes. The second page adds C for 3 and
        // 35, and D's h2 has one copy so it adds nothing. Listing G a second time changes nothing.
        QCOMPARE(found.at(0), (QList<QVariant>{2, qlonglong(30)}));
        QCOMPARE(found.at(1), (QList<QVariant>{3, qlonglong(35)}));
        QCOMPARE(found.last(), (QList<QVariant>{3, qlonglong(35)}));
    }

    void filters_data()
    {
        QTest::addColumn<QJsonObject>("config");
        QTest::addColumn<QStringList>("members"); // of the h1 group, sorted

        QTest::newRow("none") << QJsonObject{} << QStringList{"A", "B", "C", "D"};
        // Both bounds are inclusive: MinFileSize 1 keeps 1024 bytes and drops 1023, and
        // MaxFileSize 1 keeps 1048576 and drops 1048577.
        QTest::newRow("size limits kept")
            << QJsonObject{{"MinFileSize", 1}, {"MaxFileSize", 1}} << QStringList{"B", "C"};
        // Case is ignored, so b.JPG is kept, and README, which has no extension, passes the type
        // filter too; only c.pdf is dropped.
        QTest::newRow("only jpg, any case")
            << QJsonObject{{"ScanFileType", 0}, {"OnlyFileType", QJsonArray{"jpg"}}}
            << QStringList{"A", "B", "D"};
        // IgnoreFileType matches case-insensitively, so PDF drops c.pdf.
        QTest::newRow("ignore PDF")
            << QJsonObject{{"ScanFileType", 1}, {"IgnoreFileType", QJsonArray{"PDF"}}}
            << QStringList{"A", "B", "D"};
        // The entry names the account and item A. A is then left out of the listing altogether,
        // not just out of the groups.
        QTest::newRow("ignored ids") << QJsonObject{{"IgnorePathFile", QJsonArray{"one@b.c:A:/"}}}
                                     << QStringList{"B", "C", "D"};
    }

    void filters()
    {
        QFETCH(QJsonObject, config);
        QJsonArray items{FakeCloudServer::oneDriveFile("A", "a.jpg", 1023, "h1"),
                         FakeCloudServer::oneDriveFile("B", "b.JPG", 1024, "h1"),
                         FakeCloudServer::oneDriveFile("C", "c.pdf", 1048576, "h1"),
                         FakeCloudServer::oneDriveFile("D", "README", 1048577, "h1")};
        server.setOneDriveFolder("F", items);
        cloud->set_common_config(config);
        const Groups groups = scan({"F"}, 7);
        QStringList members;
        for (const QString& path : groups.value("h1"))
            members << QFileInfo(path).baseName();
        members.sort();
        QTEST(members, "members");
        // Filtered files still answer; ignored ones were never listed.
        if (!config.contains("IgnorePathFile"))
            QCOMPARE(cloud->getCFP("A", "size").toLongLong(), 1023);
    }

    void dropboxScan()
    {
        QJsonArray entries{
            FakeCloudServer::dropboxFile("id:p1", "p1.png", 100, "H", "/Photos/p1.png"),
            FakeCloudServer::dropboxFile("id:p2", "p2.png", 100, "H", "/Photos/Old/p2.png"),
            FakeCloudServer::dropboxFile("id:n1", "n1.txt", 5, "", "/Photos/n1.txt"),
            FakeCloudServer::dropboxFile("id:n2", "n2.txt", 5, "", "/Photos/n2.txt"),
            FakeCloudServer::dropboxFolder("id:old", "Old", "/Photos/Old")};
        // Five entries in pages of 2 make the three list_folder requests checked below.
        server.setDropboxFolder("id:photos", entries, 2);
        const Groups groups = scan({"id:photos"}, 2);
        QCOMPARE(groups.size(), 1);
        const QStringList members = groups.value("H");
        QCOMPARE(members.size(), 2);
        // Dropbox ids become record ids through DropboxCloud::recordId. The equal base names show
        // the record id holds no dot, and it starts with p1-.
        const QString id = QFileInfo(members.at(0)).completeBaseName();
        QCOMPARE(QFileInfo(members.at(0)).baseName(), id);
        QVERIFY(id.startsWith("p1-"));
        // For Dropbox files the thumbnail field holds the path given with the entry.
        QCOMPARE(cloud->getCFP(id, "thumbnail").toString(), QString("/Photos/p1.png"));
        QStringList paths;
        for (const auto& request : server.http().requests())
            paths << request.path;
        // Three pages, then a thumbnail of each grouped picture.
        QCOMPARE(paths.filter("/2/files/list_folder").size(), 3);
        QCOMPARE(paths.filter("/2/files/get_thumbnail_v2").size(), 2);
        // After the two thumbnail requests, the grouped file exists in the download folder.
        QVERIFY(QFile::exists(members.at(0)));
    }

    void failedFolderMakesListingIncomplete()
    {
        server.setOneDriveFolder("OK", {FakeCloudServer::oneDriveFile("A", "a.txt", 1, "h")});
        QSignalSpy incomplete(cloud, &Nubilo::listingIncomplete);
        QSignalSpy failed(cloud, &Nubilo::onAuthorizedFailed);
        bool aborted = true;
        // MISSING is not set up on the server, so its listing fails while OK still lists its file.
        scan({"MISSING", "OK"}, 7, &aborted);
        QVERIFY(!aborted);
        QCOMPARE(failed.size(), 1);
        // The failure carries an empty account string.
        QCOMPARE(failed.at(0).at(0).toString(), QString());
        // listingIncomplete carries two counts: folders not listed at all, then folders listed in
        // part.
        QCOMPARE(incomplete.size(), 1);
        QCOMPARE(incomplete.at(0), (QVariantList{1, 0})); // not listed at all
        QVERIFY(cloud->getCFP("A", "id").isValid());
    }

    // A drive whose listing leads back to a cursor it gave ends its scan as incomplete, with
    // the pages before the circle. The answers run out after a test-side cap, so the scan
    // ends even where nothing stops it.
    void listingInACircleEndsIncomplete()
    {
        FakeCloudServer local;
        // This separate server is installed over the shared one, so its queued answers serve this
        // case. server.install() after the scan puts the shared one back.
        local.install();
        // Every page returns cursor C with has_more set, so the first continue already repeats a
        // cursor the drive gave.
        const auto page = [](const QJsonArray& entries) {
            return FakeCloudServer::json(
                200, {{"entries", entries}, {"cursor", "C"}, {"has_more", true}});
        };
        local.http().enqueueResponse(
            "POST", "/2/files/list_folder",
            page({FakeCloudServer::dropboxFile("id:a", "a.txt", 5, "h", "/a.txt"),
                  FakeCloudServer::dropboxFile("id:b", "b.txt", 5, "h", "/b.txt")}));
        for (int i = 0; i < 30; ++i)
            local.http().enqueueResponse(
                "POST", "/2/files/list_folder/continue",
                page({FakeCloudServer::dropboxFile("id:c", "c.txt", 5, "h", "/c.txt")}));
        QSignalSpy incomplete(cloud, &Nubilo::listingIncomplete);
        bool aborted = true;
        const Groups groups = scan({"root"}, 2, &aborted);
        server.install();
        QVERIFY(!aborted);
        // Only two requests are made: the first listing and one continue. Once cursor C repeats,
        // listing stops.
        QCOMPARE(local.http().requestCount(), 2);
        QCOMPARE(incomplete.size(), 1);
        QCOMPARE(incomplete.at(0), (QVariantList{0, 1})); // listed in part
        // Both pages are kept: a, b and c share hash h, giving one group of 3.
        QCOMPARE(groups.value("h").size(), 3);
    }

    void unknownCloudTypeEndsTheScan()
    {
        QSignalSpy failed(cloud, &Nubilo::onAuthorizedFailed);
        bool aborted = false;
        // Type 1 has no provider, so the scan ends aborted at once with an empty group hash, one
        // failure signal and no HTTP request.
        const Groups groups = scan({"root"}, 1, &aborted);
        QVERIFY(aborted);
        QVERIFY(groups.isEmpty());
        QCOMPARE(failed.size(), 1);
        QCOMPARE(server.http().requestCount(), 0);
    }

    void stopMidListing()
    {
        QJsonArray items;
        for (int i = 0; i < 6; ++i)
            items.append(FakeCloudServer::oneDriveFile(QString("S%1").arg(i), "s.txt", 1, "hs"));
        server.setOneDriveFolder("SLOW", items, 2);
        // The first request gets this page: S0 and S1 plus a nextLink, delayed 300 ms so a stop
        // can land while it is in flight.
        FakeHttpServer::Response first = FakeCloudServer::json(
            200,
            {{"value", QJsonArray{items.at(0), items.at(1)}},
             {"@odata.nextLink",
              server.http().url("/v1.0/me/drive/items/SLOW/children?$skiptoken=2").toString()}});
        first.delayMs = 300;
        server.http().enqueueResponse("GET", "/v1.0/me/drive/items/SLOW/children", first);
        QSignalSpy groups(cloud, &Nubilo::onFindedDuplicateItem);
        QSignalSpy end(cloud, SIGNAL(onAllComplate(bool)));
        cloud->stop_all_tasks(); // nothing runs yet: nothing happens
        cloud->start_traversal_files({"SLOW"}, 7);
        QVERIFY(server.http().waitForRequests(1));
        // The stop comes while the first page is pending: the run ends aborted and never asks for
        // the next page.
        cloud->stop_all_tasks();
        QVERIFY(end.wait(3000));
        QCOMPARE(end.at(0).at(0).toBool(), true);
        QCOMPARE(groups.size(), 1); // the partial groups come first
        // The partial group holds the two files of the page that did arrive.
        QCOMPARE(groups.at(0).at(0).value<Groups>().value("hs").size(), 2);
        QCOMPARE(server.http().requestCount(), 1);
    }

    // Stop and a new scan at once, on a slow server: the stopped run's late page and end
    // belong to no scan any more, so the new scan ends once, with its own groups only.
    void stoppedScanLeavesTheNextAlone()
    {
        const QJsonArray old{FakeCloudServer::oneDriveFile("O1", "o.txt", 1, "ho"),
                             FakeCloudServer::oneDriveFile("O2", "o.txt", 1, "ho")};
        server.setOneDriveFolder("OLD", old);
        // The OLD listing answers after 400 ms, so it arrives while the NEW scan is already
        // running.
        FakeHttpServer::Response late = FakeCloudServer::json(200, {{"value", old}});
        late.delayMs = 400;
        server.http().enqueueResponse("GET", "/v1.0/me/drive/items/OLD/children", late);
        server.setOneDriveFolder("NEW", {FakeCloudServer::oneDriveFile("N1", "n.txt", 2, "hn"),
                                         FakeCloudServer::oneDriveFile("N2", "n.txt", 2, "hn")});
        QSignalSpy groups(cloud, &Nubilo::onFindedDuplicateItem);
        QSignalSpy end(cloud, SIGNAL(onAllComplate(bool)));
        cloud->start_traversal_files({"OLD"}, 7);
        QVERIFY(server.http().waitForRequests(1));
        cloud->stop_all_tasks();
        // The new scan starts right after the stop, while OLD's page is still pending.
        cloud->start_traversal_files({"NEW"}, 7);
        QVERIFY(end.wait(3000));
        QTest::qWait(800); // the old page arrives and its run ends in this time
        // Only the new run's end is seen, and it is not aborted; the stopped run adds no second
        // end.
        QCOMPARE(end.size(), 1);
        QCOMPARE(end.at(0).at(0).toBool(), false);
        QCOMPARE(groups.size(), 1);
        QCOMPARE(groups.at(0).at(0).value<Groups>().keys(), QStringList{"hn"});
        // O1 from the late page never became a record.
        QVERIFY(!cloud->getCFP("O1", "id").isValid());
    }

    void expiringTokenIsRefreshedFirst()
    {
        // Created 3500 s ago with a 3600 s expiry, this token has 100 s left, and the case expects
        // it to be refreshed before listing.
        writeToken(dataDir + "account",
                   tokenFile("old@b.c", 7, QDateTime::currentDateTime().addSecs(-3500), "OLD"));
        QVERIFY(cloud->start_authorization("old@b.c", 7, 1));
        server.http().clearRequests();
        server.setOneDriveToken(
            FakeCloudServer::json(200, {{"access_token", "NEW"}, {"expires_in", 3600}}));
        server.setOneDriveFolder("T", {FakeCloudServer::oneDriveFile("A", "a.txt", 1, "h")});
        scan({"T"}, 7);
        const auto requests = server.http().requests();
        // Exactly one refresh comes first, then one listing request that carries the new token.
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests.at(0).path, QString("/consumers/oauth2/v2.0/token"));
        QCOMPARE(requests.at(1).header("Authorization"), QByteArray("Bearer NEW"));
        QVERIFY(cloud->start_authorization("one@b.c", 7, 1)); // back to the usual account
    }

    // A long scan meets the token's end: the listing goes on with a refreshed token and lists
    // every file; a throttled listing waits as the service says and lists every file too.
    void refusedListingStillListsEverything_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("expire");
        QTest::newRow("OneDrive, token expired mid-listing") << 7 << true;
        QTest::newRow("Dropbox, token expired mid-listing") << 2 << true;
        QTest::newRow("OneDrive, throttled") << 7 << false;
        QTest::newRow("Dropbox, throttled") << 2 << false;
    }

    void refusedListingStillListsEverything()
    {
        QFETCH(int, type);
        QFETCH(bool, expire);
        // 600 files in 300 pairs, so a single lost page would show in the count or in the group
        // total.
        serveSixHundred(type);
        const Response renewed = FakeCloudServer::json(
            200, {{"access_token", "AT2"}, {"refresh_token", "RT2"}, {"expires_in", 3600}});
        server.setOneDriveToken(renewed);
        server.setDropboxToken(renewed);
        if (expire)
            server.expireToken("AT", 2);
        else
            server.throttleEvery(3, "1");
        QSignalSpy count(cloud, &Nubilo::onFilesFetchCount);
        QSignalSpy incomplete(cloud, &Nubilo::listingIncomplete);
        QSignalSpy signIn(cloud, &Nubilo::signInNeeded);
        QSignalSpy announced(cloud, &Nubilo::onAuthorizedSuccess);
        bool aborted = true;
        const Groups groups = scan({type == 7 ? "BIG" : "id:big"}, type, &aborted);
        // Reset right after the scan, before any check can fail, so later cases see a normal
        // server.
        server.expireToken({});
        server.throttleEvery(0);
        QVERIFY(!aborted);
        QVERIFY(!count.isEmpty());
        QCOMPARE(count.last().at(0).toInt(), 600);
        QCOMPARE(groups.size(), 300);
        QVERIFY(incomplete.isEmpty());
        QVERIFY(signIn.isEmpty());
        QVERIFY(announced.isEmpty()); // a refresh in a scan is no sign-in
        int refreshes = 0;
        for (const auto& request : server.http().requests())
            refreshes += request.path.endsWith("/token");
        // An expired token costs exactly one refresh; throttling costs none.
        QCOMPARE(refreshes, expire ? 1 : 0);
        QVERIFY(opened.isEmpty());
        // Back to the token the other cases use.
        writeToken(dataDir + "account", tokenFile(type == 7 ? "one@b.c" : "box@b.c", type,
                                                  QDateTime::currentDateTime()));
        QVERIFY(cloud->start_authorization(type == 7 ? "one@b.c" : "box@b.c", type, 1));
    }

    // A listing page answered 200 that is no listing (a proxy's or portal's page, JSON cut
    // short), or one that says more follows with no usable way on, is a failed request: tried
    // again, the folder is listed whole; when the bad page persists, the scan says its listing
    // is incomplete, with the files listed before it and those of a page whose way on was
    // refused. A paging link to another host is not followed.
    void unreadablePageIsTriedAgain_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<int>("times");
        QTest::addColumn<int>("listed");
        const QByteArray html = "<html><body><h1>Sign in to the network</h1></body></html>";
        const QByteArray cutOneDrive = "{\"value\":[{\"id\":\"F300\",\"name\":\"f300.txt\",\"si";
        const QByteArray cutDropbox = "{\"entries\":[{\".tag\":\"file\",\"id\":\"id:f100\",\"na";
        const QJsonArray oneFile{FakeCloudServer::oneDriveFile("F300", "f300.txt", 1, "h0")};
        // Builds a OneDrive page holding file F300 with the given nextLink value; the rows vary
        // its type and target.
        const auto linked = [&](const QJsonValue& link) {
            return QJsonDocument(QJsonObject{{"value", oneFile}, {"@odata.nextLink", link}})
                .toJson();
        };
        const QJsonArray oneEntry{
            FakeCloudServer::dropboxFile("id:f100", "f100.txt", 1, "h100", "/Big/f100.txt")};
        // Builds a Dropbox page holding f100 with the given paging fields.
        const auto more = [&](const QJsonObject& paging) {
            QJsonObject page = paging;
            page.insert("entries", oneEntry);
            return QJsonDocument(page).toJson();
        };
        const QString elsewhere =
            "http://localhost:" + QString::number(server.http().port()) + "/elsewhere";
        // Tried twice: the scan's workers make two attempts.
        QTest::newRow("OneDrive, HTML page once") << 7 << html << 1 << 600;
        QTest::newRow("OneDrive, JSON cut short once") << 7 << cutOneDrive << 1 << 600;
        // Two bad answers use up both attempts: SUB gives no page, which leaves BIG's 300 files.
        QTest::newRow("OneDrive, HTML page persists") << 7 << html << 2 << 300;
        QTest::newRow("OneDrive, paging link a number once") << 7 << linked(300) << 1 << 600;
        // The bad page parses, so its own F300 is kept while its link is refused: 300 + 1 = 301.
        QTest::newRow("OneDrive, paging link an object persists")
            << 7 << linked(QJsonObject{{"href", "x"}}) << 2 << 301;
        QTest::newRow("OneDrive, paging link true persists") << 7 << linked(true) << 2 << 301;
        QTest::newRow("OneDrive, paging link to another host persists")
            << 7 << linked(elsewhere) << 2 << 301;
        // Followed, it would list the top folder's files again and never the rest of SUB.
        QTest::newRow("OneDrive, paging link into another folder persists")
            << 7
            << linked(
                   server.http().url("/v1.0/me/drive/items/BIG/children?$skiptoken=0").toString())
            << 2 << 301;
        QTest::newRow("Dropbox, HTML page once") << 2 << html << 1 << 600;
        QTest::newRow("Dropbox, JSON cut short once") << 2 << cutDropbox << 1 << 600;
        // The second page never parses, which leaves only the first 100.
        QTest::newRow("Dropbox, JSON cut short persists") << 2 << cutDropbox << 2 << 100;
        QTest::newRow("Dropbox, more without a cursor once")
            << 2 << more({{"has_more", true}}) << 1 << 600;
        // The page parses, so f100 is kept next to the first 100, making 101.
        QTest::newRow("Dropbox, more without a cursor persists")
            << 2 << more({{"has_more", true}}) << 2 << 101;
        QTest::newRow("Dropbox, cursor null persists")
            << 2 << more({{"has_more", true}, {"cursor", QJsonValue::Null}}) << 2 << 101;
        QTest::newRow("Dropbox, cursor a number persists")
            << 2 << more({{"has_more", true}, {"cursor", 2}}) << 2 << 101;
        QTest::newRow("Dropbox, more as text persists")
            << 2 << more({{"has_more", "true"}, {"cursor", "Big|2"}}) << 2 << 101;
        QTest::newRow("Dropbox, cursor without whether more follows persists")
            << 2 << more({{"cursor", "Big|2"}}) << 2 << 101;
    }

    void unreadablePageIsTriedAgain()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, page);
        QFETCH(int, times);
        QFETCH(int, listed);
        serveSixHundred(type, true);
        // OneDrive's sub-folder or Dropbox's second page, both past the first 100 files.
        const QString path =
            type == 7 ? "/v1.0/me/drive/items/SUB/children" : "/2/files/list_folder/continue";
        // The bad answer is served for the first times requests to path. After that the real
        // answer lets a single bad page recover to 600.
        for (int i = 0; i < times; ++i)
            server.http().enqueueResponse(type == 7 ? "GET" : "POST", path,
                                          {200, page, {{"Content-Type", "text/html"}}, 0});
        QSignalSpy count(cloud, &Nubilo::onFilesFetchCount);
        QSignalSpy incomplete(cloud, &Nubilo::listingIncomplete);
        bool aborted = true;
        const Groups groups = scan({type == 7 ? "BIG" : "id:big"}, type, &aborted);
        QVERIFY(!aborted);
        QVERIFY(!count.isEmpty());
        QCOMPARE(count.last().at(0).toInt(), listed);
        // File i pairs with file i + 300: the second half's files listed make the groups.
        QCOMPARE(groups.size(), qMax(0, listed - 300));
        if (listed == 600) {
            QVERIFY(incomplete.isEmpty());
        } else {
            // OneDrive's sub-folder gave no page it could keep: it was not listed. Dropbox's
            // folder gave its first: it was listed in part.
            QCOMPARE(incomplete.size(), 1);
            QCOMPARE(incomplete.at(0),
                     (type == 7 && listed == 300 ? QVariantList{1, 0} : QVariantList{0, 1}));
        }
        int asked = 0;
        for (const auto& request : server.http().requests()) {
            asked += request.path == path;
            // No request may reach the other host's /elsewhere path.
            QVERIFY(!request.path.startsWith("/elsewhere"));
        }
        QVERIFY(asked >= 2); // the bad page was asked for again
    }

    // Items of a page that name no entry are left out, counted, and make the listing
    // incomplete; they never become a record of their own, and the real files are all there.
    void itemsThatAreNoEntryMakeTheListingIncomplete_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QJsonArray>("junk");
        // One value of each JSON kind that is not an object.
        const QJsonArray noObjects{QJsonValue::Null, 1, "x", QJsonArray{}, true};
        QTest::newRow("OneDrive, no objects") << 7 << noObjects;
        QTest::newRow("OneDrive, an empty object") << 7 << QJsonArray{QJsonObject{}};
        QTest::newRow("Dropbox, no objects") << 2 << noObjects;
        QTest::newRow("Dropbox, an empty object") << 2 << QJsonArray{QJsonObject{}};
    }

    void itemsThatAreNoEntryMakeTheListingIncomplete()
    {
        QFETCH(int, type);
        QFETCH(QJsonArray, junk);
        serveSixHundred(type, false, junk);
        QSignalSpy count(cloud, &Nubilo::onFilesFetchCount);
        QSignalSpy incomplete(cloud, &Nubilo::listingIncomplete);
        bool aborted = true;
        const Groups groups = scan({type == 7 ? "BIG" : "id:big"}, type, &aborted);
        QVERIFY(!aborted);
        QVERIFY(!count.isEmpty());
        QCOMPARE(count.last().at(0).toInt(), 600); // no record beside the real files
        QCOMPARE(groups.size(), 300);
        // The folder with junk counts once, as listed in part.
        QCOMPARE(incomplete.size(), 1);
        QCOMPARE(incomplete.at(0), (QVariantList{0, 1})); // listed in part
    }

    // A refresh token the service revoked: the scan stops, says the account must sign in
    // again, and opens no page by itself; it does not end as complete.
    void revokedRefreshEndsTheScanForSignIn_data()
    {
        QTest::addColumn<bool>("beforeListing");
        QTest::newRow("token refused mid-listing") << false;
        QTest::newRow("token running out at the start") << true;
    }

    void revokedRefreshEndsTheScanForSignIn()
    {
        QFETCH(bool, beforeListing);
        // With beforeListing the token is dated 3500 s back, so a refresh is tried before any
        // listing. Otherwise it is fresh and is refused after two listing requests.
        writeToken(dataDir + "account",
                   tokenFile("gone@b.c", 2,
                             QDateTime::currentDateTime().addSecs(beforeListing ? -3500 : 0)));
        QVERIFY(cloud->start_authorization("gone@b.c", 2, 1));
        server.http().clearRequests();
        QJsonArray files;
        for (int i = 0; i < 10; ++i)
            files.append(FakeCloudServer::dropboxFile(QString("id:g%1").arg(i), "g.txt", 1, "hg",
                                                      "/G/g.txt"));
        server.setDropboxFolder("id:g", files, 2);
        // The refresh is answered with 400 invalid_grant, so the refresh token counts as revoked.
        server.setDropboxToken(FakeCloudServer::json(400, {{"error", "invalid_grant"}}));
        server.expireToken("AT", 1);
        QSignalSpy signIn(cloud, &Nubilo::signInNeeded);
        QSignalSpy incomplete(cloud, &Nubilo::listingIncomplete);
        bool aborted = false;
        scan({"id:g"}, 2, &aborted);
        server.expireToken({});
        // The scan ends aborted with one signInNeeded for the account and type, no incomplete
        // listing and no page opened.
        QVERIFY(aborted);
        QCOMPARE(signIn.size(), 1);
        QCOMPARE(signIn.at(0), (QVariantList{"gone@b.c", 2}));
        QVERIFY(incomplete.isEmpty());
        QVERIFY(opened.isEmpty());
        int refreshes = 0;
        int listings = 0;
        for (const auto& request : server.http().requests()) {
            refreshes += request.path == "/oauth2/token";
            listings += request.path.startsWith("/2/files/list_folder");
        }
        // A revoked refresh is tried once, not retried.
        QCOMPARE(refreshes, 1);
        QCOMPARE(listings, beforeListing ? 0 : 2);
        QVERIFY(cloud->start_authorization("box@b.c", 2, 1)); // back to the usual account
    }

    void folderBrowsingInPages()
    {
        QJsonArray children;
        // Every 50th child (0, 50, 100, 150, 200) is a file, five in all; the other 245 are
        // folders.
        for (int i = 0; i < 250; ++i)
            children.append(
                i % 50 == 0 ? FakeCloudServer::oneDriveFile(QString("f%1").arg(i), "x.txt", 1, "h")
                            : FakeCloudServer::oneDriveFolder(QString("d%1").arg(i),
                                                              QString("D%1").arg(i)));
        server.setOneDriveFolder("root", children);
        QSignalSpy folders(cloud, &Nubilo::onFindedFolders);
        cloud->init_traversal_folder();
        cloud->start_traversal_folders(7, "root");
        QTRY_COMPARE(folders.size(), 2);
        // The first page request asks for $top=200, so browsing 250 children takes two
        // onFindedFolders pages.
        QCOMPARE(QUrlQuery(server.http().requests().at(0).query).queryItemValue("$top"),
                 QString("200"));
        int total = 0;
        for (const auto& page : folders) {
            QCOMPARE(page.at(1).toString(), QString("root"));
            total += int(page.at(0).value<QList<CloudFolderInfo>>().size());
        }
        // Only folders are delivered: 250 children less 5 files.
        QCOMPARE(total, 245);
        // Order is kept: d0 is a file, so D1 comes first.
        QCOMPARE(folders.at(0).at(0).value<QList<CloudFolderInfo>>().at(0).name, QString("D1"));

        QSignalSpy failed(cloud, &Nubilo::onAuthorizedFailed);
        // Type 5 has no provider, so it fails at once.
        cloud->start_traversal_folders(5, "root"); // no provider
        QCOMPARE(failed.size(), 1);
        cloud->end_traversal_folders();
        cloud->end_traversal_folders(); // nothing left: nothing happens
        // After end_traversal_folders, a start without a new init_traversal_folder is refused,
        // which brings the failures to 2.
        cloud->start_traversal_folders(7, "root");
        QCOMPARE(failed.size(), 2);
    }

    // A selected copy goes only as the version the scan listed: one changed on the service
    // since is kept, and the answer says why; an unchanged one is deleted.
    void deletionNamesTheListedVersion_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("changed");
        QTest::newRow("OneDrive, unchanged") << 7 << false;
        QTest::newRow("OneDrive, changed after the scan") << 7 << true;
        QTest::newRow("Dropbox, unchanged") << 2 << false;
        QTest::newRow("Dropbox, changed after the scan") << 2 << true;
    }

    void deletionNamesTheListedVersion()
    {
        QFETCH(int, type);
        QFETCH(bool, changed);
        // Ids of the row's own: a change on the service stays.
        const QString id = QString(type == 7 ? "V%1%2" : "id:v%1%2").arg(type).arg(changed);
        const QString other = id + "k";
        // An account of the row's own: a token refused by an earlier case stays refused.
        writeToken(dataDir + "account",
                   tokenFile("ver@b.c", type, QDateTime::currentDateTime(), "AT-ver"));
        QVERIFY(cloud->start_authorization("ver@b.c", type, 1));
        // Switches back to the usual account on every exit, including a failed check.
        const auto usual = qScopeGuard(
            [&] { cloud->start_authorization(type == 7 ? "one@b.c" : "box@b.c", type, 1); });
        if (type == 7)
            server.setOneDriveFolder("VER", {FakeCloudServer::oneDriveFile(other, "k.jpg", 5, "hv"),
                                             FakeCloudServer::oneDriveFile(id, "v.jpg", 5, "hv")});
        else
            server.setDropboxFolder(
                "id:ver", {FakeCloudServer::dropboxFile(other, "k.jpg", 5, "hv", "/V/k.jpg"),
                           FakeCloudServer::dropboxFile(id, "v.jpg", 5, "hv", "/V/v.jpg")});
        // OneDrive files are named by item id, Dropbox files by DropboxCloud::recordId of the id.
        const QString file = dl((type == 7 ? id : DropboxCloud::recordId(id)) + ".jpg");
        QVERIFY(scan({type == 7 ? "VER" : "id:ver"}, type).value("hv").contains(file));
        if (changed)
            server.changeOnService(id, type);
        server.http().clearRequests();
        QSignalSpy done(cloud, &Nubilo::onDLLDeletedOneComplated);
        QSignalSpy failed(cloud, &Nubilo::ondeletedFailed);
        // The file is named by its local path. The single request must name the version that was
        // listed: If-Match with the listed eTag for OneDrive, or parent_rev with the listed rev
        // for Dropbox.
        cloud->start_delete_one_file(file, {}, type);
        // ondeletedFailed comes in both outcomes with a count and a reason, so waiting on it marks
        // the end.
        QVERIFY(failed.wait(5000));
        QCOMPARE(server.http().requestCount(), 1);
        const FakeHttpServer::Request request = server.http().requests().first();
        if (type == 7)
            QCOMPARE(request.header("If-Match"), FakeCloudServer::oneDriveETag(id).toUtf8());
        else
            QCOMPARE(QJsonDocument::fromJson(request.body).object().value("parent_rev").toString(),
                     FakeCloudServer::dropboxRev(id));
        // A changed file is kept, so the done list is empty; an unchanged one is listed as
        // deleted.
        QCOMPARE(done.first().at(0).toStringList(), changed ? QStringList{} : QStringList{file});
        const QVariantList keptWhy{1, CloudDeleteWorker::changedSinceScan()};
        QCOMPARE(failed.first(), (changed ? keptWhy : QVariantList{0, QString()}));
    }

    void elapsedTimeGoesPastADay()
    {
        QSignalSpy ticks(cloud, &Nubilo::onUpdateTimer);
        server.setOneDriveFolder("E", {});
        scan({"E"}, 7); // a scan starts the clock at zero
        // Each updateTimer call adds one second: 90001 calls reach 25:00:01, so the hours do not
        // wrap at 24, and the 3600th tick reads 01:00:00.
        for (int i = 0; i < 90001; ++i)
            QMetaObject::invokeMethod(cloud, "updateTimer");
        QCOMPARE(ticks.at(0).at(0).toString(), QString("00:00:01"));
        QCOMPARE(ticks.at(3599).at(0).toString(), QString("01:00:00"));
        QCOMPARE(ticks.last().at(0).toString(), QString("25:00:01"));
    }

    void refusesARelativeDataFolder()
    {
        log.clear();
        QString relative = "relative/";
        // A relative path is refused: nothing is made in the working folder, and the download
        // folder stays the one set up earlier.
        cloud->initialization(relative);
        QVERIFY(!QDir("relative").exists());
        QCOMPARE(cloud->get_download_dir(), dataDir + "downloads");
    }

    void destroyedFacadeIsGone()
    {
        // Later cases would find no facade, so this stays last.
        Nubilo::destroyInstance();
        QVERIFY(!Nubilo::instance());
    }
};

TESSARO_TEST_MAIN(TestNubiloScan)
#include "tst_NubiloScan.moc"
