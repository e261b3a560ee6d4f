/*
 * Drives OneDriver against a FakeCloudServer that is installed once for the whole case. Listing
 * and item URLs are built and compared with the fake's base address. JSON pages are fed straight
 * to parseFilesPage and parseFoldersPage. A real paging loop, the sign-in page and a token refresh
 * run over the fake's HTTP side. Before each test, init clears the fake's recorded requests and
 * resets the CloudScanSettings singleton, so request counts and ignore rules never carry from one
 * test into the next.
 */
#include "CloudScanSettings.h"
#include "FakeCloudServer.h"
#include "OneDriver.h"
#include "TestMain.h"
#include "WNetServer.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrlQuery>

namespace {

// Builds a listing page the way the tests feed it to the parsers: the entries go under "value",
// and "@odata.nextLink" is added only when next is non-empty. So page(items) stands for a last
// page with no link.
QJsonObject page(const QJsonArray& items, const QString& next = {})
{
    QJsonObject result{{"value", items}};
    if (!next.isEmpty())
        result.insert("@odata.nextLink", next);
    return result;
}

} // namespace

// Each test builds its own OneDriver, while the fake server and the temporary token folder stay
// shared by all tests for the whole run.
class TestOneDriver : public QObject
{
    Q_OBJECT
    FakeCloudServer server;
    // Receives the token file that a successful refresh writes, named after the account.
    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        // Installed before any test runs: every URL the tests expect from OneDriver starts with
        // this fake's base address.
        server.install();
        // A one-second limit keeps a request the fake never answers from stalling the run; refresh
        // raises it only around its own call.
        WNetServer::instance()->setTimeoutMs(1000);
    }

    void init()
    {
        // Cleared so that requestCount() and requests() see only the current test's traffic;
        // listsSeveralPages, for example, expects exactly 3.
        server.http().clearRequests();
        // Puts back a default-constructed settings object, so the ignore rule that parser installs
        // does not reach other tests.
        CloudScanSettings::instance() = CloudScanSettings();
    }

    void listUrls_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("next");
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<QString>("expected"); // after the fake's base; "" = refused

        // Every first-page URL ends in this same field list after $top. A next link is taken as
        // written and gets neither.
        const QString select = "$select=id,name,size,file,folder,fileSystemInfo,webUrl,image,"
                               "thumbnails,parentReference,eTag";
        // An empty folder lists the top through root/children, while the id "root" in the next row
        // goes through items/ like any other id.
        QTest::newRow("top level") << ""
                                   << "" << 100 << "v1.0/me/drive/root/children?$top=100&" + select;
        QTest::newRow("root id") << "root"
                                 << "" << 100
                                 << "v1.0/me/drive/items/root/children?$top=100&" + select;
        // pageSize is clamped into a range: 3000 becomes $top=2000 here, and 10 becomes $top=50 in
        // the next row, while 100 and 50 pass through unchanged.
        QTest::newRow("page size capped")
            << "A!1"
            << "" << 3000 << "v1.0/me/drive/items/A!1/children?$top=2000&" + select;
        QTest::newRow("page size floor")
            << "A"
            << "" << 10 << "v1.0/me/drive/items/A/children?$top=50&" + select;
        // Characters that would change the path, query or fragment are percent-encoded inside the
        // one id segment (/ to %2F, ? to %3F, # to %23), so the id cannot leave items/.
        QTest::newRow("hostile id")
            << "../x?y#z"
            << "" << 50 << "v1.0/me/drive/items/..%2Fx%3Fy%23z/children?$top=50&" + select;
        // A next link is kept when it is on the fake's host and port and lists this folder's
        // children; the upper-case scheme still counts as the same.
        QTest::newRow("next link, upper case scheme")
            << "A"
            << "HTTP://127.0.0.1:PORT/v1.0/me/drive/items/A/children?s=1" << 50
            << "v1.0/me/drive/items/A/children?s=1";
        // The id A!1 written as A%211 still names the same folder, and the link is returned with
        // %21 as written.
        QTest::newRow("next link, id written encoded")
            << "A!1"
            << "http://127.0.0.1:PORT/v1.0/me/drive/items/A%211/children?$skiptoken=2" << 50
            << "v1.0/me/drive/items/A%211/children?$skiptoken=2";
        // The top folder, first listed as "" through root/children, also accepts a link that names
        // it by the id root.
        QTest::newRow("next link of the top folder by its id")
            << ""
            << "http://127.0.0.1:PORT/v1.0/me/drive/items/root/children?$skiptoken=2" << 50
            << "v1.0/me/drive/items/root/children?$skiptoken=2";
        // The rest of the folder would never be listed, and nothing would say so.
        QTest::newRow("next link into another folder")
            << "A"
            << "http://127.0.0.1:PORT/v1.0/me/drive/items/B/children?$skiptoken=2" << 50 << "";
        // These refused rows fail the same test: the link must list exactly this folder's
        // children. The top folder, the folder item itself, a deeper children path, and a path
        // that reaches A only through a dot segment all fail it.
        QTest::newRow("next link into the top folder")
            << "A"
            << "http://127.0.0.1:PORT/v1.0/me/drive/root/children?$skiptoken=2" << 50 << "";
        QTest::newRow("next link to the folder itself")
            << "A"
            << "http://127.0.0.1:PORT/v1.0/me/drive/items/A?$skiptoken=2" << 50 << "";
        QTest::newRow("next link below the folder's children")
            << "A"
            << "http://127.0.0.1:PORT/v1.0/me/drive/items/A/children/B/children" << 50 << "";
        QTest::newRow("next link, id with a dot segment")
            << "A"
            << "http://127.0.0.1:PORT/v1.0/me/drive/items/B/../A/children" << 50 << "";
        // A different host or a different port is refused whatever the path says.
        QTest::newRow("next link elsewhere") << "A"
                                             << "https://evil.example/n" << 50 << "";
        QTest::newRow("next link, other port") << "A"
                                               << "http://127.0.0.1:1/n" << 50 << "";
        // Read as the first page again, a link without its host would never end the paging.
        QTest::newRow("next link without host")
            << "A"
            << "/v1.0/me/drive/items/A/children?$skiptoken=2" << 50 << "";
        // A relative path is refused just like the host-less link in the row above.
        QTest::newRow("next link, relative path") << "A"
                                                  << "children?$skiptoken=2" << 50 << "";
    }

    void listUrls()
    {
        QFETCH(QString, folder);
        QFETCH(QString, next);
        QFETCH(int, pageSize);
        QFETCH(QString, expected);
        // The port is known only once the fake listens, so the PORT placeholder in the data is
        // filled in here.
        next.replace("PORT", QString::number(server.http().port()));
        OneDriver cloud;
        const QUrl url = cloud.filesListUrl(folder, next, pageSize);
        if (expected.isEmpty()) {
            QVERIFY(!url.isValid() || url.isEmpty()); // the token never goes to another host
            return;
        }
        // Both sides are lower-cased, so the case of the scheme and of percent escapes does not
        // affect the comparison.
        QCOMPARE(url.toString(QUrl::FullyEncoded).toLower(),
                 (server.http().url("/").toString() + expected).toLower());
        // Folder listings have their own page size: with no next link and no size given, the URL
        // asks for $top=200.
        QVERIFY(cloud.foldersListUrl(folder, {}).query().contains("$top=200"));
    }

    // itemUrl encodes the id as a single path segment: ! stays as it is, while / and space become
    // %2F and %20.
    void itemUrls()
    {
        OneDriver cloud;
        const QString base = server.http().url("/").toString();
        QCOMPARE(cloud.itemUrl("AB!12").toString(QUrl::FullyEncoded),
                 base + "v1.0/me/drive/items/AB!12");
        QCOMPARE(cloud.itemUrl("a/b c").toString(QUrl::FullyEncoded),
                 base + "v1.0/me/drive/items/a%2Fb%20c");
    }

    // Each row feeds one item to the parser and checks a single property of the resulting record,
    // which parser() reads through CloudFileInfo::property.
    void parser_data()
    {
        QTest::addColumn<QJsonObject>("item");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value"); // invalid: the item is in no list

        // A minimal file item. Rows pass copies of it through the with lambda, which adds or
        // replaces one key.
        const QJsonObject plain{{"id", "F1"}, {"name", "a.b.JPG"}, {"size", 10}};
        auto with = [](QJsonObject o, const QString& key, const QJsonValue& v) {
            o.insert(key, v);
            return o;
        };
        // With both hashes present, the sha1 hash fills the md5 property and the quickXor one is
        // ignored.
        QTest::newRow("sha1") << with(plain, "file",
                                      QJsonObject{{"hashes", QJsonObject{{"sha1Hash", "S"},
                                                                         {"quickXorHash", "Q"}}}})
                              << "md5" << QVariant("S");
        // A quickXor hash alone is joined with the size: hash "q" and size 10 give "q10". With
        // size removed, the next row gets "q-1".
        QTest::newRow("quickXor with size")
            << with(plain, "file", QJsonObject{{"hashes", QJsonObject{{"quickXorHash", "q"}}}})
            << "md5" << QVariant("q10");
        QJsonObject noSize =
            with(plain, "file", QJsonObject{{"hashes", QJsonObject{{"quickXorHash", "q"}}}});
        noSize.remove("size");
        QTest::newRow("quickXor without size") << noSize << "md5" << QVariant("q-1");
        // A file object with no hashes leaves md5 empty; the parentReference added here does not
        // supply one.
        QTest::newRow("no hashes, no key")
            << with(with(plain, "file", QJsonObject{}), "parentReference",
                    QJsonObject{{"id", "P"}, {"path", "/drive/root:/x"}})
            << "md5" << QVariant("");
        // mimeType takes the text after the last dot, case kept, so a.b.JPG gives JPG. A name with
        // no dot gives "".
        QTest::newRow("suffix after last dot") << plain << "mimeType" << QVariant("JPG");
        QTest::newRow("no suffix") << with(plain, "name", "README") << "mimeType" << QVariant("");
        // cloudPath is parentReference.path, copied as given.
        QTest::newRow("parent") << with(plain, "parentReference",
                                        QJsonObject{{"id", "P"}, {"path", "/drive/root:/x"}})
                                << "cloudPath" << QVariant("/drive/root:/x");
        // createdTime is fileSystemInfo.createdDateTime, copied unchanged.
        QTest::newRow("created") << with(plain, "fileSystemInfo",
                                         QJsonObject{{"createdDateTime", "2024-01-02T03:04:05Z"}})
                                 << "createdTime" << QVariant("2024-01-02T03:04:05Z");
        QTest::newRow("image size")
            << with(plain, "image", QJsonObject{{"width", 640}, {"height", 480}}) << "width"
            << QVariant(640);
        // Only an item carrying an image object gets a thumbnail URL. The URL is built from the id
        // encoded as one segment, so "a b" becomes a%20b. The next row, without an image, gets "".
        QTest::newRow("thumbnail of image")
            << with(with(plain, "image", QJsonObject{}), "id", "a b") << "thumbnail"
            << QVariant("v1.0/me/drive/items/a%20b/thumbnails/0/large/content");
        QTest::newRow("no image, no thumbnail") << plain << "thumbnail" << QVariant("");
        // With both a webUrl and a download URL present, webContentLink takes the download URL.
        QTest::newRow("links") << with(with(plain, "webUrl", "https://w"),
                                       "@microsoft.graph.downloadUrl", "https://d")
                               << "webContentLink" << QVariant("https://d");
        // An id made of dots and slashes becomes a record id that starts with x- and holds neither
        // character, while rawId keeps the id as received; parser() checks that shape rather than
        // an exact value.
        QTest::newRow("hostile id made safe")
            << with(plain, "id", "../../x.y") << "id" << QVariant("x-");
        // The id IGN matches the IgnorePathFile rule that parser() installs, so this file, and the
        // folder in the next row, lands in neither list.
        QTest::newRow("ignored") << with(plain, "id", "IGN") << "id" << QVariant();
        QTest::newRow("ignored folder")
            << with(with(plain, "id", "IGN"), "folder", QJsonObject{}) << "id" << QVariant();
        // An item with a folder object goes to the folders list rather than files, and its id is
        // kept.
        QTest::newRow("folder kept apart")
            << with(plain, "folder", QJsonObject{}) << "folder" << QVariant("F1");
    }

    void parser()
    {
        QFETCH(QJsonObject, item);
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        // Installs the ignore rule the "ignored" rows rely on; init resets the settings before the
        // next test.
        CloudScanSettings::instance().setCommonConfig(
            {{"IgnorePathFile", QJsonArray{"acc:IGN:/p"}}});
        OneDriver cloud;
        // Seeded with "old", so the check below sees it replaced by the page's next link.
        QString cursor = "old";
        int leftOut = 0;
        // files starts out holding one stale entry. The checks below expect it gone, so the
        // parser's result replaces the list's contents rather than adding to them.
        QList<CloudFileInfo> files{CloudFileInfo()};
        QList<CloudFileInfo> folders;
        // A link to the top folder's children on the fake's own host, so it is taken as the new
        // cursor.
        const QString next =
            server.http().url("/v1.0/me/drive/root/children?$skiptoken=2").toString();
        QVERIFY(cloud.parseFilesPage(QJsonDocument(page({item}, next)).toJson(), cursor, files,
                                     folders, leftOut));
        QCOMPARE(cursor, next);
        QCOMPARE(leftOut, 0);
        if (!value.isValid()) {
            QVERIFY(files.isEmpty() && folders.isEmpty());
            return;
        }
        if (field == "folder") {
            QCOMPARE(files.size(), 0);
            QCOMPARE(folders.size(), 1);
            QCOMPARE(folders.at(0).id, value.toString());
            return;
        }
        QCOMPARE(files.size(), 1);
        const CloudFileInfo& file = files.at(0);
        QString actual = file.property(field).toString();
        // Strips the fake's base address so the thumbnail can be compared with the path written in
        // the data row.
        if (field == "thumbnail" && !actual.isEmpty())
            actual.remove(0, server.http().url("/").toString().size());
        // "x-" marks the row whose id is rewritten: only the shape of the result is checked,
        // together with rawId.
        if (value.toString() == "x-") {
            QVERIFY(actual.startsWith("x-") && !actual.contains('.') && !actual.contains('/'));
            QCOMPARE(file.rawId, item.value("id").toString());
            return;
        }
        QCOMPARE(actual, value.toString());
    }

    // Pages that cannot be read: taken for the last page, they would end the listing. So is a
    // page that says more follows with a link that cannot be followed (the token goes with it:
    // never to another host); its own entries are still taken.
    void parserRejectsUnreadablePages_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("entriesTaken");
        const QJsonArray items{FakeCloudServer::oneDriveFile("F1", "a.txt", 1, "h"),
                               FakeCloudServer::oneDriveFolder("D1", "Docs")};
        // A complete page with a usable link, used only so that the row below can cut it in half.
        const QByteArray whole =
            QJsonDocument(page(items, server.http().url("/v1.0/next").toString())).toJson();
        // Builds a page of both items whose link is the given JSON value, whatever its type.
        const auto linked = [&items](const QJsonValue& link) {
            QJsonObject body = page(items);
            body.insert("@odata.nextLink", link);
            return QJsonDocument(body).toJson();
        };
        // Bodies that are not a JSON object holding a value array yield no entries at all.
        QTest::newRow("array") << QByteArray("[1,2]") << false;
        QTest::newRow("HTML") << QByteArray("<html><body>Sign in to the network</body></html>")
                              << false;
        QTest::newRow("JSON cut short") << whole.left(whole.size() / 2) << false;
        QTest::newRow("no value") << QByteArray(R"({"@odata.count":3})") << false;
        // From here on the entries are readable but the link is not a full address on the fake's
        // host. Both entries are kept, yet the call still fails and clears the cursor.
        QTest::newRow("link a number") << linked(2) << true;
        QTest::newRow("link an object") << linked(QJsonObject{{"href", "x"}}) << true;
        QTest::newRow("link true") << linked(true) << true;
        QTest::newRow("link null") << linked(QJsonValue::Null) << true;
        QTest::newRow("link empty") << linked("") << true;
        QTest::newRow("link no full address")
            << linked("/v1.0/me/drive/root/children?$skip=2") << true;
        QTest::newRow("link to another host")
            << linked("https://elsewhere.example/v1.0/me/drive/root/children?$skip=2") << true;
    }

    void parserRejectsUnreadablePages()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, entriesTaken);
        OneDriver cloud;
        QString cursor = "old";
        int leftOut = 0;
        QList<CloudFileInfo> files, folders;
        // Failure is returned and the cursor emptied, which ends a paging loop like the one in
        // listsSeveralPages.
        QVERIFY(!cloud.parseFilesPage(reply, cursor, files, folders, leftOut));
        QVERIFY(cursor.isEmpty());
        QCOMPARE(files.size(), entriesTaken ? 1 : 0);
        QCOMPARE(folders.size(), entriesTaken ? 1 : 0);
        // Seeded again, so the folder parser's own clearing of the cursor is checked separately.
        cursor = "old";
        QVERIFY(!cloud.parseFoldersPage(reply, cursor, folders, leftOut));
        QVERIFY(cursor.isEmpty());
        QCOMPARE(folders.size(), entriesTaken ? 1 : 0);
    }

    // An item that names no entry is left out and counted, so that the listing says it is
    // incomplete; it never becomes a record of a file that is not there.
    void itemsThatAreNoEntryAreLeftOut_data()
    {
        QTest::addColumn<QJsonArray>("items");
        QTest::addColumn<int>("taken");
        QTest::addColumn<int>("leftOut");
        const QJsonObject file = FakeCloudServer::oneDriveFile("F1", "a.txt", 1, "h");
        const QJsonObject folder = FakeCloudServer::oneDriveFolder("D1", "Docs");
        // Of these seven values only the file and the folder name entries, so 2 are taken and the
        // other 5 are counted as left out.
        QTest::newRow("no objects")
            << QJsonArray{QJsonValue::Null, 1, "x", QJsonArray{}, true, file, folder} << 2 << 5;
        // An empty object is counted as one left out, and the folder beside it is still taken.
        QTest::newRow("empty object") << QJsonArray{QJsonObject{}, folder} << 1 << 1;
        // A folder with no name, and in the next row a file whose id is a number, are counted and
        // never made into records.
        QTest::newRow("no name") << QJsonArray{QJsonObject{{"id", "F2"}, {"folder", QJsonObject{}}}}
                                 << 0 << 1;
        QTest::newRow("id a number")
            << QJsonArray{QJsonObject{{"id", 7}, {"name", "a.txt"}, {"file", QJsonObject{}}}} << 0
            << 1;
        QTest::newRow("all well-formed") << QJsonArray{file, folder} << 2 << 0;
    }

    void itemsThatAreNoEntryAreLeftOut()
    {
        QFETCH(QJsonArray, items);
        QFETCH(int, taken);
        OneDriver cloud;
        QString cursor;
        // Starts at -1, and each row then expects its exact count, so the parser sets leftOut
        // rather than only adding to it.
        int leftOut = -1;
        QList<CloudFileInfo> files, folders;
        const QByteArray reply = QJsonDocument(page(items)).toJson();
        QVERIFY(cloud.parseFilesPage(reply, cursor, files, folders, leftOut));
        QCOMPARE(files.size() + folders.size(), taken);
        QTEST(leftOut, "leftOut");
        // No entry that was taken may have an empty id.
        for (const CloudFileInfo& entry : files + folders)
            QVERIFY(!entry.id.isEmpty());
        leftOut = -1;
        // The folder parser counts the same non-entries. A well-formed file it skips is not
        // counted: the last row expects 0.
        QVERIFY(cloud.parseFoldersPage(reply, cursor, folders, leftOut));
        QTEST(leftOut, "leftOut");
    }

    // parseFoldersPage takes the folder, drops the file, and still succeeds.
    void foldersPageHoldsOnlyFolders()
    {
        OneDriver cloud;
        QString cursor;
        int leftOut = 0;
        QList<CloudFileInfo> only;
        const QJsonArray mixed{FakeCloudServer::oneDriveFolder("D1", "Docs"),
                               FakeCloudServer::oneDriveFile("F1", "a.txt", 1, "h")};
        QVERIFY(cloud.parseFoldersPage(QJsonDocument(page(mixed)).toJson(), cursor, only, leftOut));
        QCOMPARE(only.size(), 1);
        QCOMPARE(only.at(0).name, QString("Docs"));
    }

    // Several pages from the fake, following each page's link until there is none.
    void listsSeveralPages()
    {
        QJsonArray items;
        // 120 files at 50 per page come back as pages of 50, 50 and 20, which is three requests.
        for (int i = 0; i < 120; ++i)
            items.append(FakeCloudServer::oneDriveFile(QString("F%1").arg(i),
                                                       QString("f%1.txt").arg(i), i, "h"));
        server.setOneDriveFolder("A", items);
        OneDriver cloud;
        QString cursor;
        int leftOut = 0;
        QList<CloudFileInfo> all;
        int pages = 0;
        // Pages the way a caller does: build the URL from the cursor, fetch, parse. An empty
        // cursor ends the loop, and the count stops it at 10 pages should the links never end.
        do {
            const QUrl url = cloud.filesListUrl("A", cursor, 50);
            QVERIFY(url.isValid());
            int status = 0;
            const QByteArray body = FakeCloudServer::fetch("GET", url, &status);
            QCOMPARE(status, 200);
            QList<CloudFileInfo> files, folders;
            cloud.parseFilesPage(body, cursor, files, folders, leftOut);
            all += files;
        } while (!cursor.isEmpty() && ++pages < 10);
        QCOMPARE(all.size(), 120);
        QCOMPARE(all.last().id, QString("F119"));
        // Three requests show that the third page carried no link and the loop ended by itself.
        QCOMPARE(server.http().requestCount(), 3);
        // Only the first request carries the $top=50 that filesListUrl built; the later ones
        // follow the fake's links as written.
        QVERIFY(server.http().requests().at(0).query.startsWith("$top=50&"));
    }

    void signInUrlIsEncoded()
    {
        OneDriver cloud;
        QList<QUrl> opened;
        // The opener is replaced, so the sign-in page is recorded instead of being opened.
        cloud.setUrlOpener([&opened](const QUrl& url) { opened.append(url); });
        // An account from a token file or a message must not add parameters of its own.
        cloud.readTokenJson(QJsonDocument(QJsonObject{{"account", "a&scope=all#x@b.c"}}).toJson(),
                            false);
        // The port and the action code appear at the end of state, after the account: ...-12545-1.
        cloud.setPort(12545);
        cloud.setActionCode(1);
        cloud.openAuthorizationPage();
        QCOMPARE(opened.size(), 1);
        const QUrl url = opened.at(0);
        QCOMPARE(url.path(), QString("/consumers/oauth2/v2.0/authorize"));
        // An empty fragment shows that the # inside the account did not cut the URL short.
        QVERIFY(url.fragment().isEmpty());
        const QUrlQuery query(url);
        // The account comes back whole inside state, so its & and # stayed encoded and added no
        // parameters; scope below appears exactly once.
        QCOMPARE(query.queryItemValue("state", QUrl::FullyDecoded),
                 QString("72-7-a&scope=all#x@b.c-12545-1"));
        QCOMPARE(query.allQueryItemValues("scope", QUrl::FullyDecoded),
                 QStringList{"Files.ReadWrite offline_access User.Read"});
        QCOMPARE(query.queryItemValue("client_id"), QString(FakeCloudServer::clientId));
        QCOMPARE(query.queryItemValue("redirect_uri", QUrl::FullyDecoded),
                 server.http().url("/API/receive_cloud_auth_notice").toString());
        QCOMPARE(query.queryItemValue("prompt"), QString("consent"));
        QCOMPARE(query.queryItemValue("response_mode"), QString("query"));
        // The spaces in scope are sent as %20 in the encoded URL.
        QVERIFY(url.toString(QUrl::FullyEncoded)
                    .contains("scope=Files.ReadWrite%20offline_access%20User.Read"));
    }

    void refresh_data()
    {
        QTest::addColumn<FakeCloudServer::Response>("answer");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("refreshToken"); // stored afterwards
        QTest::addColumn<int>("expiration");

        // The token read in refresh has refresh token RT+/%1 and expiration 1. Failing rows keep
        // both. A success without a new refresh token keeps the old one but takes the new expiry
        // of 60.
        QTest::newRow("new tokens")
            << FakeCloudServer::json(
                   200, {{"access_token", "AT2"}, {"refresh_token", "RT2"}, {"expires_in", 3600}})
            << true << "RT2" << 3600;
        QTest::newRow("no new refresh token")
            << FakeCloudServer::json(200, {{"access_token", "AT2"}, {"expires_in", 60}}) << true
            << "RT+/%1" << 60;
        QTest::newRow("no access token")
            << FakeCloudServer::json(200, {{"token_type", "bearer"}}) << false << "RT+/%1" << 1;
        QTest::newRow("400") << FakeCloudServer::json(400, {{"error", "invalid_grant"}}) << false
                             << "RT+/%1" << 1;
        // With hang set the fake never answers, so the refresh can only end by timing out.
        FakeCloudServer::Response hang;
        hang.hang = true;
        QTest::newRow("no answer") << hang << false << "RT+/%1" << 1;
    }

    void refresh()
    {
        QFETCH(FakeCloudServer::Response, answer);
        QFETCH(bool, success);
        // Set before ensureToken, so the single token request gets this row's answer.
        server.setOneDriveToken(answer);
        OneDriver cloud;
        cloud.setTokenDir(dir.path());
        QList<QUrl> opened;
        cloud.setUrlOpener([&opened](const QUrl& url) { opened.append(url); });
        // The stored token is long past its expiry, so ensureToken sends one refresh request. The
        // refresh token holds +, / and % to test how the form body is encoded.
        QVERIFY(cloud.readTokenJson(R"({"account":"a@b.c","access_token":"AT","expiration":1,
            "refresh_token":"RT+/%1","created_at":"2020-01-01T00:00:00Z"})",
                                    false));
        QSignalSpy succeeded(&cloud, &BaseCloud::authorizedSuccess);
        // Changed only for the duration of ensureToken, then put back to the value initTestCase
        // set.
        WNetServer::instance()->setTimeoutMs(1500);
        cloud.ensureToken();
        WNetServer::instance()->setTimeoutMs(1000);

        const auto requests = server.http().requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.at(0).header("Content-Type"),
                 QByteArray("application/x-www-form-urlencoded"));
        QStringList keys;
        QUrlQuery form(QString::fromLatin1(requests.at(0).body));
        for (const auto& [key, value] : form.queryItems())
            keys.append(key);
        // The form fields arrive in this order, and the refresh token decodes back to RT+/%1, so
        // +, / and % were escaped in the body.
        QCOMPARE(keys, (QStringList{"grant_type", "client_id", "client_secret", "refresh_token",
                                    "redirect_uri"}));
        QCOMPARE(form.queryItemValue("refresh_token", QUrl::FullyDecoded), QString("RT+/%1"));
        QCOMPARE(form.queryItemValue("client_secret"), QString(FakeCloudServer::clientSecret));

        QCOMPARE(succeeded.size(), success ? 1 : 0);
        // A failed refresh falls back to opening the sign-in page once; a success opens nothing.
        QCOMPARE(opened.size(), success ? 0 : 1);
        QTEST(cloud.token().refresh_token, "refreshToken");
        QTEST(cloud.token().expiration, "expiration");
        if (success) {
            QCOMPARE(succeeded.at(0), (QList<QVariant>{"a@b.c", 7}));
            QVERIFY(QFile::exists(dir.filePath("a@b.c_7")));
        }
    }
};

TESSARO_TEST_MAIN(TestOneDriver)
#include "tst_OneDriver.moc"
