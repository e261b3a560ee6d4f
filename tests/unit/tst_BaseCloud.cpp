/*
 * Tests the token handling of the cloud base class through a OneDriver instance and the shared
 * WNetServer request sender, all against a local FakeCloudServer. A Provider couples each
 * OneDriver to a test-controlled clock, a token folder and a URL opener that only records what it
 * is given, so a sign-in shows up as an entry in `opened`. Slots run in QtTest order: initTestCase
 * installs the fake server once, and init clears its request log before every slot, so request
 * counts are per slot. The tests cover the refresh-or-sign-in decision, token parsing, token files
 * and their permissions, request sending, redirects and what reaches the logs.
 */
#include "FakeCloudServer.h"
#include "Nubilo.h"
#include "OneDriver.h"
#include "TestMain.h"
#include "WNetServer.h"

#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/stat.h>

namespace {

// Fixed moment returned by every Provider clock, so token ages computed from created_at do not
// depend on when the test runs.
const QDateTime start = QDateTime(QDate(2025, 1, 1), QTime(10, 0), Qt::UTC);

// Everything the library writes to the debug output, to prove no secret reaches it.
QStringList debugLines;
// Message handler installed only for the duration of refreshNeverLogsSecrets; it collects every
// qDebug-family line so the test can search them for credentials.
void captureDebug(QtMsgType, const QMessageLogContext&, const QString& text)
{
    debugLines.append(text);
}

// OneDriver wired for tests: its token folder is a temporary directory, its clock reads the
// mutable `clock` member, and URLs it asks to open are appended to `opened` instead of being
// opened.
struct Provider
{
    OneDriver cloud;
    QList<QUrl> opened;
    QDateTime clock = start;

    explicit Provider(const QString& dir)
    {
        cloud.setTokenDir(dir);
        // The lambdas capture this, so a Provider must not be copied or moved while its OneDriver
        // is in use.
        cloud.setClock([this] { return clock; });
        cloud.setUrlOpener([this](const QUrl& url) { opened.append(url); });
    }
};

// Builds a complete token record with cloud_id 7; tests that store it therefore expect files named
// account + "_7".
QByteArray tokenJson(const QString& account, const QDateTime& created, int expiration,
                     const QString& refresh = "RT")
{
    return QJsonDocument(QJsonObject{{"cloud_id", 7},
                                     {"access_token", "AT"},
                                     {"refresh_token", refresh},
                                     {"expiration", expiration},
                                     {"created_at", created.toString(Qt::ISODate)},
                                     {"account", account}})
        .toJson();
}

// Returns only the permission bits of the file (for example 0600), or -1 when stat fails, such as
// when the path does not exist.
int mode(const QString& path)
{
    struct stat info
    {
    };
    // Masking with 0777 drops the file-type bits of st_mode, so a directory and a file can both be
    // compared with plain octal modes.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

} // namespace

// QtTest object whose temporary directory and fake server live for the whole run; each slot uses
// its own subfolder where state on disk would otherwise collide.
class TestBaseCloud : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    FakeCloudServer server;
    // Lines sent through Nubilo's logMessage signal, collected for the credential check in
    // refreshNeverLogsSecrets.
    QStringList logLines;

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        server.install();
        // A 1500 ms request timeout keeps the hang rows of sendRequest short; their QTRY wait of
        // 2000 ms is chosen to outlast it.
        WNetServer::instance()->setTimeoutMs(1500);
        connect(Nubilo::instance(), &Nubilo::logMessage, this,
                [this](const QString& line) { logLines.append(line); });
    }

    void init() { server.http().clearRequests(); }

    void tokenDecision_data()
    {
        // With expiration 3600, an age of 3589 s leaves 11 s of validity and must still count as
        // valid, while 3591 s leaves 9 s and must trigger a refresh, so the margin sits between
        // those two values.
        QTest::addColumn<int>("age"); // seconds; -1: a reset record
        QTest::addColumn<QString>("accessToken");
        QTest::addColumn<QString>("outcome"); // success, refresh or sign-in

        QTest::newRow("3589 s old") << 3589 << "AT"
                                    << "success";
        QTest::newRow("3591 s old") << 3591 << "AT"
                                    << "refresh";
        QTest::newRow("fresh, no access token") << 0 << ""
                                                << "sign-in";
        QTest::newRow("reset record") << -1 << ""
                                      << "sign-in";
    }

    void tokenDecision()
    {
        QFETCH(int, age);
        QFETCH(QString, accessToken);
        QFETCH(QString, outcome);
        // The token endpoint always refuses, so a row that tries a refresh then falls through to a
        // sign-in; a refresh row therefore expects one POST and one opened URL.
        server.setOneDriveToken(FakeCloudServer::json(400, {{"error", "invalid_grant"}}));
        Provider p(dir.path());
        // Age -1 skips reading any record, leaving the Provider with an empty token.
        if (age >= 0) {
            QVERIFY(p.cloud.readTokenJson(
                QJsonDocument(QJsonObject{{"access_token", accessToken},
                                          {"refresh_token", "RT"},
                                          {"expiration", 3600},
                                          {"created_at", start.addSecs(-age).toString(Qt::ISODate)},
                                          {"account", "a@b.c"}})
                    .toJson(),
                false));
        }
        QSignalSpy success(&p.cloud, &BaseCloud::authorizedSuccess);
        p.cloud.ensureToken();
        // Counts only this row's requests, because init cleared the log before the slot.
        const int posts = server.http().requestCount();
        if (outcome == "success") {
            QCOMPARE(success.size(), 1);
            // The signal carries the account and cloud_id 7.
            QCOMPARE(success.at(0), (QList<QVariant>{"a@b.c", 7}));
            QCOMPARE(posts, 0);
            QVERIFY(p.opened.isEmpty());
        } else if (outcome == "refresh") {
            QCOMPARE(posts, 1);
            QCOMPARE(server.http().requests().at(0).path, "/consumers/oauth2/v2.0/token");
            QCOMPARE(p.opened.size(), 1); // the refresh was refused: sign in again
        } else {
            QCOMPARE(posts, 0);
            QCOMPARE(success.size(), 0);
            QCOMPARE(p.opened.size(), 1);
        }
    }

    void reader_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("cloudId");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("dateIsNow");

        QTest::newRow("digits") << QByteArray(R"({"cloud_id":"7","port":"12545","picture":"p",
            "created_at":"2024-01-01T00:00:00Z"})")
                                << true << 7 << 12545 << "p" << false;
        QTest::newRow("numbers") << QByteArray(R"({"cloud_id":7,"port":12,"picture_url":"q"})")
                                 << true << 7 << 12 << "q" << true;
        QTest::newRow("not a number")
            << QByteArray(R"({"cloud_id":"7x","port":"x"})") << true << 0 << 0 << "" << true;
        QTest::newRow("bad date") << QByteArray(R"({"created_at":"yesterday"})") << true << 0 << 0
                                  << "" << true;
        QTest::newRow("not json") << QByteArray("{broken") << false << 2 << 99 << "old" << false;
        QTest::newRow("array") << QByteArray("[1]") << false << 2 << 99 << "old" << false;
    }

    void reader()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, accepted);
        Provider p(dir.path());
        // Baseline record (cloud_id 2, port 99, picture "old", a 2020 date). A rejected second
        // read must leave it unchanged; an accepted one replaces every field, including those it
        // does not mention.
        QVERIFY(p.cloud.readTokenJson(
            R"({"cloud_id":2,"port":99,"picture":"old","created_at":"2020-01-01T00:00:00Z"})",
            false));
        // Accepted objects fill missing or unparsable numbers with 0, accept digit strings and
        // both "picture" and "picture_url", and take the clock (start) when created_at is missing
        // or invalid. Non-JSON text and arrays are rejected.
        QCOMPARE(p.cloud.readTokenJson(QString::fromUtf8(json), false), accepted);
        QTEST(p.cloud.token().cloud_id, "cloudId");
        QTEST(p.cloud.token().port, "port");
        QTEST(p.cloud.token().picture_url, "picture");
        QTEST(p.cloud.token().created_at == start, "dateIsNow");
    }

    void tokenFileIsPrivateAndRoundTrips()
    {
        const QString folder = dir.filePath("account");
        Provider p(folder);
        // The constructor's setTokenDir creates the folder, and it must be readable only by its
        // owner.
        QCOMPARE(mode(folder), 0700);
        // Passing true stores the record as a file; reader and tokenDecision pass false and check
        // only memory.
        QVERIFY(p.cloud.readTokenJson(R"({"cloud_id":"7","access_token":"AT","refresh_token":"RT",
            "expiration":"3600","created_at":"2025-01-01T09:30:00Z","account":"a@b.c",
            "picture":"pic","family_name":"F","given_name":"G","port":"12545","name":"N",
            "action_code":"1","authorize":"1"})",
                                      true));
        // The file name joins the account and the cloud_id with an underscore.
        const QString path = folder + "/a@b.c_7";
        QCOMPARE(p.cloud.tokenFilePath("a@b.c"), path);
        QCOMPARE(mode(path), 0600);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject written = QJsonDocument::fromJson(file.readAll()).object();
        // Thirteen keys go in and thirteen come out, with "picture" written back as "picture_url"
        // and the port string "12545" written as a number.
        QCOMPARE(written.keys().size(), 13);
        QCOMPARE(written.value("picture_url").toString(), QString("pic"));
        QCOMPARE(written.value("port").toInt(), 12545);

        Provider again(folder);
        again.cloud.loadToken("a@b.c");
        // A fresh Provider that loads the same file must serialise to exactly the same JSON,
        // proving the round trip loses nothing.
        QCOMPARE(again.cloud.writeTokenJson(), p.cloud.writeTokenJson());
        QCOMPARE(again.cloud.account(), QString("a@b.c"));

        // A refresh without a new refresh token keeps the old one, in memory and on disk.
        again.clock = start.addSecs(60);
        // An empty refresh token with a 100 s expiry: created_at is taken from the advanced clock,
        // start + 60 s, as checked below.
        again.cloud.storeNewToken("AT2", {}, 100);
        Provider third(folder);
        third.cloud.loadToken("a@b.c");
        QCOMPARE(third.cloud.token().access_token, QString("AT2"));
        QCOMPARE(third.cloud.token().refresh_token, QString("RT"));
        QCOMPARE(third.cloud.token().created_at, start.addSecs(60));
        QCOMPARE(mode(path), 0600);

        // A missing or broken file leaves no token.
        QVERIFY(QFile(path).open(QIODevice::WriteOnly | QIODevice::Truncate));
        third.cloud.loadToken("a@b.c");
        QVERIFY(third.cloud.accessToken().isEmpty());
        third.cloud.loadToken("nobody@b.c");
        QVERIFY(third.cloud.accessToken().isEmpty());
    }

    void hostileAccountNames_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<bool>("safe");
        QTest::newRow("mail") << "first.last+tag@example.com" << true;
        QTest::newRow("percent text") << "a%1b%2" << true;
        QTest::newRow("parent") << ".." << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("path") << "../x" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("colon") << "c:x" << false;
        QTest::newRow("newline") << "a\nb" << false;
        QTest::newRow("long") << QString(201, 'a') << false;
    }

    void hostileAccountNames()
    {
        QFETCH(QString, account);
        QFETCH(bool, safe);
        const QString folder = dir.filePath("hostile");
        // All rows share the "hostile" folder, so an accepted row removes its file afterwards,
        // leaving the next row's listing empty.
        Provider p(folder);
        const QString message =
            QJsonDocument(QJsonObject{{"account", account}, {"access_token", "AT"}}).toJson();
        // The message has no cloud_id, yet the file below still ends in "_7".
        QCOMPARE(p.cloud.readTokenJson(message, true), safe);
        const QStringList files = QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot);
        if (safe) {
            // The account is taken as text, never as a pattern or a path.
            QCOMPARE(files, QStringList{account + "_7"});
            QFile::remove(folder + "/" + files.first());
        } else {
            QVERIFY(files.isEmpty());
            QVERIFY(p.cloud.tokenFilePath(account).isEmpty());
            // For "../x", this checks that nothing was written one level up, in the parent of the
            // hostile folder.
            QVERIFY(!QFile::exists(dir.filePath("x_7")));
            QVERIFY(p.cloud.accessToken().isEmpty()); // nothing taken over
        }
    }

    void authStateKeepsAccountText()
    {
        // Fields are joined with '-' in the order: first, second, account, port, last. An empty
        // account leaves two adjacent dashes, as in "72-7--12545-1".
        QCOMPARE(BaseCloud::buildAuthState("72", 7, 12545, "", 1), QString("72-7--12545-1"));
        // "%2" in the account is kept literally rather than taken as a placeholder.
        QCOMPARE(BaseCloud::buildAuthState("72", 2, 0, "a%2b", 1), QString("72-2-a%2b-0-1"));
    }

    void sendRequest_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<FakeCloudServer::Response>("response");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("sent");
        // "*" means any non-empty error text.
        QTest::addColumn<QString>("error"); // expected "error" member, "" for none

        // The lowercase method is refused before sending: status -1 and no request reaches the
        // server.
        QTest::newRow("unsupported") << "put" << FakeCloudServer::Response{} << -1 << 0 << "";
        QTest::newRow("ok") << "POST" << FakeCloudServer::json(200, {{"access_token", "x"}}) << 200
                            << 1 << "";
        QTest::newRow("patch") << "PATCH" << FakeCloudServer::json(200, {}) << 200 << 1 << "";
        QTest::newRow("delete") << "DELETE" << FakeCloudServer::json(200, {}) << 200 << 1 << "";
        QTest::newRow("400") << "POST" << FakeCloudServer::json(400, {{"error", "invalid_grant"}})
                             << 400 << 1 << "*";
        FakeCloudServer::Response hang;
        hang.hang = true;
        // A hang never answers, so the client's 1500 ms timeout yields status 0 with error
        // "timeout".
        QTest::newRow("hang") << "POST" << hang << 0 << 1 << "timeout";
        FakeCloudServer::Response half = FakeCloudServer::json(200, {{"access_token", "AT"}});
        // Sends the headers and part of the body, then stalls; this must still end as a timeout
        // rather than a half-read success.
        half.hang = half.partial = true;
        QTest::newRow("stalls mid-body") << "POST" << half << 0 << 1 << "timeout";
        FakeCloudServer::Response drop;
        drop.drop = true;
        QTest::newRow("dropped") << "POST" << drop << 0 << 1 << "*";
    }

    void sendRequest()
    {
        QFETCH(QString, method);
        QFETCH(FakeCloudServer::Response, response);
        QFETCH(QString, error);
        server.http().setResponse(method.toLatin1(), "/r", response);
        QJsonObject result;
        const int status = WNetServer::instance()->sendRequest(
            server.http().url("/r"), "{}", result, method, "application/json", "Bearer AT");
        QTEST(status, "status");
        QFETCH(int, sent); // at least; a dropped connection may be tried again by the client
        QVERIFY(sent == 0 ? server.http().requestCount() == 0
                          : server.http().requestCount() >= sent);
        if (error.isEmpty())
            QVERIFY(!result.contains("error") || method == "put");
        else if (error == "*")
            QVERIFY(!result.value("error").toString().isEmpty());
        else
            QCOMPARE(result.value("error").toString(), error);
        if (status == 200)
            QCOMPARE(server.http().requests().at(0).header("Authorization"),
                     QByteArray("Bearer AT"));
        // A timed-out request is aborted, not left open to be read half-done later.
        if (response.hang)
            QTRY_COMPARE_WITH_TIMEOUT(server.http().waiting(), 0, 2000);
    }

    // The token requests carry secrets in their body and header: a redirect is followed only
    // within the origin, and another origin receives nothing at all.
    void tokenRequestsFollowSameOriginRedirectsOnly_data()
    {
        QTest::addColumn<bool>("sameOrigin");
        QTest::newRow("same origin") << true;
        QTest::newRow("other origin") << false;
    }

    void tokenRequestsFollowSameOriginRedirectsOnly()
    {
        QFETCH(bool, sameOrigin);
        // Separate fake server, and so a different origin (at least a different port), whose
        // request count proves whether anything leaked.
        FakeHttpServer other;
        const FakeCloudServer::Response ok = FakeCloudServer::json(200, {{"access_token", "x"}});
        other.setResponse("POST", "/landing", ok);
        server.http().setResponse("POST", "/landing", ok);
        const QUrl landing = sameOrigin ? server.http().url("/landing") : other.url("/landing");
        // A 307 redirect keeps the method and body, so following it would resend the form and
        // bearer header.
        server.http().setResponse("POST", "/moved",
                                  {307, {}, {{"Location", landing.toString().toUtf8()}}});
        QJsonObject result;
        const int status = WNetServer::instance()->sendRequest(
            server.http().url("/moved"), "refresh_token=RT", result, "POST",
            "application/x-www-form-urlencoded", "Bearer AT");
        QCOMPARE(other.requestCount(), 0);
        if (sameOrigin) {
            QCOMPARE(status, 200);
            // The redirected request still carries the original form body.
            QCOMPARE(server.http().requests().last().body, QByteArray("refresh_token=RT"));
        } else {
            QVERIFY(status != 200);
            QVERIFY(result.contains("error"));
        }
    }

    // A refresh waits for its answer while other events run; a sign-in of another account of
    // the provider in that time keeps its own tokens, and the refreshed ones go to the account
    // the refresh was for.
    void refreshWritesOnlyItsOwnAccount()
    {
        FakeCloudServer::Response answer = FakeCloudServer::json(
            200, {{"access_token", "A-NEW"}, {"refresh_token", "RT-A2"}, {"expires_in", 3600}});
        // The 300 ms delay keeps the refresh pending long enough for the 50 ms timer below to sign
        // in account b first.
        answer.delayMs = 300;
        server.setOneDriveToken(answer);
        Provider p(dir.filePath("accounts"));
        // Created one day before start, so account a's token is expired and ensureToken must
        // refresh it.
        QVERIFY(p.cloud.readTokenJson(tokenJson("a@b.c", start.addDays(-1), 3600, "RT-A"), true));
        QSignalSpy success(&p.cloud, &BaseCloud::authorizedSuccess);
        const QByteArray other =
            QJsonDocument(QJsonObject{{"cloud_id", 7},
                                      {"access_token", "B-AT"},
                                      {"refresh_token", "RT-B"},
                                      {"expiration", 3600},
                                      {"created_at", start.toString(Qt::ISODate)},
                                      {"account", "b@b.c"}})
                .toJson();
        QTimer::singleShot(50, this, [&] { QVERIFY(p.cloud.readTokenJson(other, true)); });
        p.cloud.ensureToken();
        QCOMPARE(server.http().requestCount(), 1);
        // Reads an account's token file; a missing file yields an empty object, so the comparisons
        // fail instead of crashing.
        const auto stored = [&](const QString& account) {
            QFile file(p.cloud.tokenFilePath(account));
            return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object()
                                                  : QJsonObject();
        };
        QCOMPARE(stored("b@b.c").value("access_token").toString(), QString("B-AT"));
        QCOMPARE(stored("b@b.c").value("refresh_token").toString(), QString("RT-B"));
        QCOMPARE(stored("a@b.c").value("access_token").toString(), QString("A-NEW"));
        QCOMPARE(stored("a@b.c").value("refresh_token").toString(), QString("RT-A2"));
        // The provider goes on with the account that signed in last.
        QCOMPARE(p.cloud.account(), QString("b@b.c"));
        QCOMPARE(p.cloud.accessToken(), QString("B-AT"));
        // The refresh completed for a, which is no longer current, so no success is signalled for
        // it and no sign-in is opened.
        QVERIFY(success.isEmpty());
        QVERIFY(p.opened.isEmpty());
    }

    void refusesPlainHttpToOtherHosts()
    {
        QJsonObject result;
        // A plain-http address on an outside host is rejected before sending, with status 0.
        QCOMPARE(WNetServer::instance()->sendRequest(QUrl("http://example.com/token"), {}, result,
                                                     "POST", "text/plain", {}),
                 0);
        QCOMPARE(result.value("error").toString(), QString("insecure address"));
    }

    void formValuesKeepTheirCharacters()
    {
        // Each reserved character is percent-encoded: '+' becomes %2B, '/' %2F, '=' %3D, '&' %26,
        // the space %20 rather than '+', and '%' becomes %25. So "%41" is sent as "%2541" and is
        // never read back as 'A'.
        const QByteArray body = WNetServer::encodeForm(
            BaseCloud::formOf({{"refresh_token", "a+b/c=d&e f%41"}, {"client_id", "plain"}}));
        QCOMPARE(body, QByteArray("refresh_token=a%2Bb%2Fc%3Dd%26e%20f%2541&client_id=plain"));
    }

    void refreshNeverLogsSecrets()
    {
        debugLines.clear();
        logLines.clear();
        // The previous handler is kept so it can be restored right after the refresh attempt.
        const auto previous = qInstallMessageHandler(captureDebug);
        server.setOneDriveToken(
            FakeCloudServer::json(400, {{"error", "invalid_grant"}, {"error_description", "bad"}}));
        Provider p(dir.filePath("secrets"));
        QVERIFY(
            p.cloud.readTokenJson(tokenJson("s@b.c", start.addDays(-1), 3600, "SECRET-RT"), true));
        p.cloud.ensureToken();
        qInstallMessageHandler(previous);
        // The refused refresh ends in exactly one sign-in.
        QCOMPARE(p.opened.size(), 1);
        // Searches both channels at once; on failure, the message prints everything captured.
        const QString all = (debugLines + logLines).join('\n');
        for (const char* secret :
             {"SECRET-RT", FakeCloudServer::clientSecret, FakeCloudServer::clientId})
            QVERIFY2(!all.contains(QLatin1String(secret)), qPrintable(all));
        // The secret travels only in the form body of the token request.
        const auto request = server.http().requests().at(0);
        // The client secret must appear in the form body only, never in the query string, and this
        // token request sends no Authorization header.
        QVERIFY(request.body.contains(FakeCloudServer::clientSecret));
        QVERIFY(!request.query.contains(FakeCloudServer::clientSecret));
        QVERIFY(request.header("Authorization").isEmpty());
    }
};

TESSARO_TEST_MAIN(TestBaseCloud)
#include "tst_BaseCloud.moc"
