/*
 * Unit tests for DropboxCloud, run against a FakeCloudServer that is installed once for the whole
 * test case, with the shared WNetServer timeout set to one second. Each test starts with the
 * fake's recorded requests cleared. The tests cover how entry ids become record ids and how
 * list_folder replies are parsed into files, folders, a cursor and a count of entries left out.
 * They also cover which pages count as unreadable, the endpoint addresses, paging by cursor, the
 * query of the sign-in page, and the refresh of a stored token.
 */
#include "CloudScanSettings.h"
#include "DropboxCloud.h"
#include "FakeCloudServer.h"
#include "TestMain.h"
#include "WNetServer.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrlQuery>

namespace {

// Gives the lowercase hex MD5 of the UTF-8 bytes, the suffix the expected record ids are built
// from.
QString md5(const QString& text)
{
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex();
}

} // namespace

class TestDropboxCloud : public QObject
{
    Q_OBJECT
    FakeCloudServer server;
    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        server.install();
        WNetServer::instance()->setTimeoutMs(1000);
    }

    // Clears the requests so that the counts checked later include only the current test's
    // requests, such as the three in listsSeveralPages and the one in refresh.
    void init() { server.http().clearRequests(); }

    void recordIds_data()
    {
        QTest::addColumn<QString>("entryId");
        QTest::addColumn<QString>("expected"); // "x-": the hashed safe form

        // An id of plain characters loses every "id:" and gets "-" plus the MD5 of what is left,
        // so "id:aid:b" becomes "ab-" + md5("ab").
        QTest::newRow("plain") << "id:abc"
                               << "abc-" + md5("abc");
        QTest::newRow("every prefix stripped") << "id:aid:b"
                                               << "ab-" + md5("ab");
        QTest::newRow("no prefix") << "abc"
                                   << "abc-" + md5("abc");
        // A dot or a path separator in the id switches to the "x-" form, hashed over the whole raw
        // id, so no piece of a path reaches the record id.
        QTest::newRow("dot") << "id:a.b"
                             << "x-" + md5("id:a.b");
        QTest::newRow("separator") << "id:../../x"
                                   << "x-" + md5("id:../../x");
    }

    void recordIds()
    {
        QFETCH(QString, entryId);
        QTEST(DropboxCloud::recordId(entryId), "expected");
    }

    void parser()
    {
        // A page with has_more true holds a full file, a file with only an id and a name, and a
        // folder.
        const QJsonObject reply{
            {"entries",
             QJsonArray{
                 FakeCloudServer::dropboxFile("id:f1", "Photo.JPG", 10, "H1", "/A/Photo.JPG"),
                 QJsonObject{{".tag", "file"}, {"id", "id:f2"}, {"name", "README"}},
                 FakeCloudServer::dropboxFolder("id:d1", "Sub", "/A/Sub")}},
            {"cursor", "C1"},
            {"has_more", true}};
        DropboxCloud cloud;
        QString cursor;
        int leftOut = 0;
        QList<CloudFileInfo> files, folders;
        // Because has_more is true, the returned cursor is the page's "C1" and not an empty
        // string.
        cloud.parseFilesPage(QJsonDocument(reply).toJson(), cursor, files, folders, leftOut);
        QCOMPARE(cursor, QString("C1"));
        QCOMPARE(files.size(), 2);
        QCOMPARE(folders.size(), 1);
        const CloudFileInfo& photo = files.at(0);
        QCOMPARE(photo.id, "f1-" + md5("f1"));
        QCOMPARE(photo.rawId, QString("id:f1"));
        QCOMPARE(photo.md5, QString("H1"));
        // The type is the extension of the name, kept in its case ("JPG" from "Photo.JPG"); the
        // name "README" has no extension and gives an empty type.
        QCOMPARE(photo.mimeType, QString("JPG"));
        QCOMPARE(photo.thumbnail, QString("/A/Photo.JPG"));
        QCOMPARE(photo.cloudPath, photo.thumbnail);
        QCOMPARE(photo.createdTime, QString("2024-05-06T07:08:09Z"));
        QCOMPARE(photo.size, qint64(10));
        const CloudFileInfo& readme = files.at(1);
        QVERIFY(readme.md5.isEmpty()); // no hash: no group (see groupKey)
        QCOMPARE(readme.size, qint64(0));
        QCOMPARE(readme.mimeType, QString());
        // The two files must not share a group key even though README has no hash.
        QVERIFY(readme.groupKey() != photo.groupKey());
        // The folder's cloud path stays empty even though the fake reply gave it "/A/Sub".
        QVERIFY(folders.at(0).cloudPath.isEmpty());

        QList<CloudFileInfo> onlyFolders;
        // The folder parser reads the same page but keeps only the one folder.
        QVERIFY(
            cloud.parseFoldersPage(QJsonDocument(reply).toJson(), cursor, onlyFolders, leftOut));
        QCOMPARE(onlyFolders.size(), 1);
        QCOMPARE(onlyFolders.at(0).id, QString("id:d1")); // sent back as the listing path
    }

    void cursors_data()
    {
        // Each row sets the page bytes, the cursor expected after parsing and whether the parse
        // should succeed.
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("cursor");
        QTest::addColumn<bool>("readable");
        // A last page succeeds and clears the cursor, which ends a listing loop.
        QTest::newRow("no more") << QByteArray(R"({"entries":[],"cursor":"C","has_more":false})")
                                 << "" << true;
        QTest::newRow("more") << QByteArray(R"({"entries":[],"cursor":"C","has_more":true})") << "C"
                              << true;
        // Pages that cannot be read: taken for the last page, they would end the listing. So
        // is one that says more follows with no cursor to go on with.
        QTest::newRow("more, no cursor")
            << QByteArray(R"({"entries":[],"has_more":true})") << "" << false;
        QTest::newRow("more, cursor null")
            << QByteArray(R"({"entries":[],"cursor":null,"has_more":true})") << "" << false;
        QTest::newRow("more, cursor empty")
            << QByteArray(R"({"entries":[],"cursor":"","has_more":true})") << "" << false;
        QTest::newRow("more, cursor an object")
            << QByteArray(R"({"entries":[],"cursor":{"c":"C"},"has_more":true})") << "" << false;
        QTest::newRow("more, cursor a number")
            << QByteArray(R"({"entries":[],"cursor":7,"has_more":true})") << "" << false;
        QTest::newRow("more as text")
            << QByteArray(R"({"entries":[],"cursor":"C","has_more":"true"})") << "" << false;
        // Whether more follows is no choice of the service's: a page that does not say is
        // not known to be the last.
        QTest::newRow("cursor, more not said")
            << QByteArray(R"({"entries":[],"cursor":"C"})") << "" << false;
        QTest::newRow("more not said") << QByteArray(R"({"entries":[]})") << "" << false;
        QTest::newRow("more null")
            << QByteArray(R"({"entries":[],"cursor":"C","has_more":null})") << "" << false;
        // A page that is not JSON at all, as a sign-in page of the network would be.
        QTest::newRow("HTML") << QByteArray("<html><body>Sign in to the network</body></html>")
                              << "" << false;
        QTest::newRow("JSON cut short")
            << QByteArray("{\"entries\":[{\".tag\":\"file\",\"id\":\"id:a\"},{\".tag\":\"fi") << ""
            << false;
        // Without an entries array the page is unreadable, even with a cursor and has_more true.
        QTest::newRow("no entries")
            << QByteArray(R"({"cursor":"C","has_more":true})") << "" << false;
    }

    void cursors()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, readable);
        DropboxCloud cloud;
        // The cursor starts as "old" so the test shows that every row overwrites it, with "" on an
        // unreadable page, instead of leaving the earlier value.
        QString cursor = "old";
        int leftOut = 0;
        QList<CloudFileInfo> files, folders;
        QCOMPARE(cloud.parseFilesPage(reply, cursor, files, folders, leftOut), readable);
        QTEST(cursor, "cursor");
        // The cursor is reset so the folder parser is checked on the same input.
        cursor = "old";
        QCOMPARE(cloud.parseFoldersPage(reply, cursor, folders, leftOut), readable);
        QTEST(cursor, "cursor");
    }

    // An entry that is no file or folder with an id and a name is left out and counted, so
    // that the listing says it is incomplete; it never becomes a record of a file that is not
    // there. Deleted entries name no file and are no loss.
    void entriesThatCannotBeReadAreLeftOut_data()
    {
        QTest::addColumn<QJsonArray>("entries");
        QTest::addColumn<int>("taken");
        QTest::addColumn<int>("leftOut");
        const QJsonObject file = FakeCloudServer::dropboxFile("id:f", "a.txt", 1, "H", "/a.txt");
        const QJsonObject folder = FakeCloudServer::dropboxFolder("id:d", "Sub", "/Sub");
        // Five values that are not objects are counted as left out, and the file and the folder
        // are taken, which gives 2 taken and 5 left out.
        QTest::newRow("no objects")
            << QJsonArray{QJsonValue::Null, 1, "x", QJsonArray{}, true, file, folder} << 2 << 5;
        QTest::newRow("empty object") << QJsonArray{QJsonObject{}, file} << 1 << 1;
        QTest::newRow("file without id")
            << QJsonArray{QJsonObject{{".tag", "file"}, {"name", "b.txt"}}} << 0 << 1;
        QTest::newRow("unknown kind")
            << QJsonArray{QJsonObject{{".tag", "shortcut"}, {"id", "id:s"}, {"name", "s"}}} << 0
            << 1;
        // The deleted entry is dropped without being counted, so leftOut is 0 while the file is
        // still taken.
        QTest::newRow("deleted") << QJsonArray{QJsonObject{{".tag", "deleted"}, {"name", "gone"}},
                                               file}
                                 << 1 << 0;
    }

    void entriesThatCannotBeReadAreLeftOut()
    {
        QFETCH(QJsonArray, entries);
        QFETCH(int, taken);
        DropboxCloud cloud;
        QString cursor;
        // Starting at -1 shows that the parser sets the count. If it added to the count, the
        // "deleted" row would end at -1 and not at 0.
        int leftOut = -1;
        QList<CloudFileInfo> files, folders;
        const QByteArray reply =
            QJsonDocument(QJsonObject{{"entries", entries}, {"has_more", false}}).toJson();
        QVERIFY(cloud.parseFilesPage(reply, cursor, files, folders, leftOut));
        QCOMPARE(files.size() + folders.size(), taken);
        QTEST(leftOut, "leftOut");
        // No record is made without a raw id.
        for (const CloudFileInfo& entry : files + folders)
            QVERIFY(!entry.rawId.isEmpty());
        leftOut = -1;
        // The folder parser reports the same count. In "no objects" it is 5, so the file it skips
        // is not counted as left out.
        QVERIFY(cloud.parseFoldersPage(reply, cursor, folders, leftOut));
        QTEST(leftOut, "leftOut");
    }

    void addresses()
    {
        DropboxCloud cloud;
        const QString base = server.http().url("/").toString();
        // Each address ignores its arguments and names a fixed endpoint under the fake's base URL.
        QCOMPARE(cloud.filesListUrl("x", "y", 5).toString(), base + "2/files/list_folder");
        QCOMPARE(cloud.foldersListUrl("x", "y").toString(), base + "2/files/list_folder");
        // Any item id maps to the delete endpoint.
        QCOMPARE(cloud.itemUrl("anything").toString(), base + "2/files/delete_v2");
    }

    // Several pages from the fake, carried on by the cursor.
    void listsSeveralPages()
    {
        QJsonArray entries;
        // Makes 25 files of sizes 0 to 24. The fake serves them 10 to a page, so they come as 10,
        // 10 and 5.
        for (int i = 0; i < 25; ++i)
            entries.append(FakeCloudServer::dropboxFile(QString("id:f%1").arg(i),
                                                        QString("f%1.txt").arg(i), i, "h",
                                                        QString("/A/f%1.txt").arg(i)));
        server.setDropboxFolder("/A", entries, 10);
        DropboxCloud cloud;
        QString cursor;
        int leftOut = 0;
        QList<CloudFileInfo> all;
        int pages = 0;
        // The first request posts the folder path and each later one posts the cursor. The loop
        // ends when the parser clears the cursor, and the count of ten pages stops a cursor that
        // is never cleared.
        do {
            const QString path =
                cursor.isEmpty() ? "2/files/list_folder" : "2/files/list_folder/continue";
            const QJsonObject body =
                cursor.isEmpty() ? QJsonObject{{"path", "/A"}} : QJsonObject{{"cursor", cursor}};
            int status = 0;
            const QByteArray reply =
                FakeCloudServer::fetch("POST", server.http().url("/" + path), &status,
                                       QJsonDocument(body).toJson(QJsonDocument::Compact));
            QCOMPARE(status, 200);
            QList<CloudFileInfo> files, folders;
            cloud.parseFilesPage(reply, cursor, files, folders, leftOut);
            all += files;
        } while (!cursor.isEmpty() && ++pages < 10);
        QCOMPARE(all.size(), 25);
        // Three requests for 25 entries in pages of 10, all from this test because init cleared
        // the log.
        QCOMPARE(server.http().requestCount(), 3);
        QCOMPARE(all.last().cloudPath, QString("/A/f24.txt"));
    }

    void signInUrlIsEncoded()
    {
        DropboxCloud cloud;
        QList<QUrl> opened;
        cloud.setUrlOpener([&opened](const QUrl& url) { opened.append(url); });
        // The account holds "&client_id=evil" to check that it stays inside the state value and
        // never becomes a query item of its own.
        cloud.readTokenJson(QJsonDocument(QJsonObject{{"account", "x&client_id=evil"}}).toJson(),
                            false);
        // The port and the action code set here appear in the state, after the account and joined
        // by dashes.
        cloud.setPort(12546);
        cloud.setActionCode(1);
        cloud.openAuthorizationPage();
        QCOMPARE(opened.size(), 1);
        const QUrlQuery query(opened.at(0));
        QCOMPARE(opened.at(0).path(), QString("/oauth2/authorize"));
        // Exactly one client_id, the app key, shows that the account was encoded.
        QCOMPARE(query.allQueryItemValues("client_id"), QStringList{FakeCloudServer::appKey});
        // The state is compared fully decoded, so the account text returns unchanged.
        QCOMPARE(query.queryItemValue("state", QUrl::FullyDecoded),
                 QString("72-2-x&client_id=evil-12546-1"));
        QCOMPARE(query.queryItemValue("token_access_type"), QString("offline"));
        QCOMPARE(query.queryItemValue("response_type"), QString("code"));
    }

    void refresh_data()
    {
        // The column expiration is the token expiration expected after ensureToken.
        QTest::addColumn<FakeCloudServer::Response>("answer");
        QTest::addColumn<bool>("success");
        QTest::addColumn<int>("expiration");

        QTest::newRow("lifetime given")
            << FakeCloudServer::json(200, {{"access_token", "AT2"}, {"expires_in", 100}}) << true
            << 100;
        // With no expires_in in the reply the expiration falls back to 14400.
        QTest::newRow("lifetime missing")
            << FakeCloudServer::json(200, {{"access_token", "AT2"}}) << true << 14400;
        // On failure the expiration keeps the 1 that was read from the stored token JSON.
        QTest::newRow("no access token") << FakeCloudServer::json(200, {}) << false << 1;
        QTest::newRow("400") << FakeCloudServer::json(400, {{"error", "invalid_grant"}}) << false
                             << 1;
    }

    void refresh()
    {
        QFETCH(FakeCloudServer::Response, answer);
        QFETCH(bool, success);
        server.setDropboxToken(answer);
        DropboxCloud cloud;
        // Points the token directory at the test's temporary directory.
        cloud.setTokenDir(dir.path());
        QList<QUrl> opened;
        cloud.setUrlOpener([&opened](const QUrl& url) { opened.append(url); });
        // Loads a token with a refresh token. ensureToken then sends one refresh request, checked
        // below.
        QVERIFY(
            cloud.readTokenJson(QJsonDocument(QJsonObject{{"account", "d@b.c"},
                                                          {"access_token", "AT"},
                                                          {"refresh_token", "RT"},
                                                          {"expiration", 1},
                                                          {"created_at", "2020-01-01T00:00:00Z"}})
                                    .toJson(),
                                false));
        QSignalSpy succeeded(&cloud, &BaseCloud::authorizedSuccess);
        cloud.ensureToken();
        const auto requests = server.http().requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.at(0).path, QString("/oauth2/token"));
        // The refresh is a form-encoded body with the stored refresh token, the app key and the
        // app secret, in that order.
        QCOMPARE(requests.at(0).body,
                 QByteArray("grant_type=refresh_token&refresh_token=RT&client_id=") +
                     FakeCloudServer::appKey + "&client_secret=" + FakeCloudServer::appSecret);
        QCOMPARE(succeeded.size(), success ? 1 : 0);
        // When the refresh fails, the sign-in page is opened once through the URL opener and no
        // success signal is sent.
        QCOMPARE(opened.size(), success ? 0 : 1);
        QCOMPARE(cloud.token().refresh_token, QString("RT")); // Dropbox keeps it
        QTEST(cloud.token().expiration, "expiration");
        // The success signal carries the stored account and 2.
        if (success)
            QCOMPARE(succeeded.at(0), (QList<QVariant>{"d@b.c", 2}));
    }
};

TESSARO_TEST_MAIN(TestDropboxCloud)
#include "tst_DropboxCloud.moc"
