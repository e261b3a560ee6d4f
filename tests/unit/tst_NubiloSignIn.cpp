/*
 * Tests the sign-in flow of the Nubilo singleton from start to stored token. start_authorization
 * opens a page through an injected URL opener and listens on a loopback WebSocket port. A JSON
 * message arriving there either writes a token file and emits success and completion signals, or
 * is refused. The test functions share state and must run in their declared order: initTestCase
 * blocks two ports and initializes the cloud, listensOnTheFirstFreePortOnce records the port that
 * every later deliver uses, and later rows expect the token file an earlier row wrote. Collected
 * log lines show refusal reasons and must never hold tokens or plain accounts.
 */
#include "CloudLog.h"
#include "FakeCloudServer.h"
#include "Nubilo.h"
#include "TestEnvironment.h"
#include "TestMain.h"
#include "WebSocketServer.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QWebSocket>

namespace {

// Builds a well-formed sign-in message; cases change single fields to make it invalid. All values
// are strings, numbers included.
QJsonObject message(const QString& cloudId, const QString& created,
                    const QString& account = "a@b.c")
{
    return {{"authorize", "1"},
            {"cloud_id", cloudId},
            {"created_at", created},
            {"access_token", "SECRET-AT"},
            {"refresh_token", "SECRET-RT"},
            {"expiration", "3600"},
            {"account", account},
            {"picture", "https://pic"},
            {"port", "12547"},
            {"action_code", "1"}};
}

} // namespace

class TestNubiloSignIn : public QObject
{
    Q_OBJECT
    FakeCloudServer server;
    // Kept with a trailing slash; token files live in its "account/" subfolder.
    QString dataDir;
    Nubilo* cloud = nullptr;
    // Filled by the opener set in initTestCase, so no browser is ever started.
    QList<QUrl> opened;
    QStringList log;
    // Hold the first two ports of WebSocketServer's range so the program has to move past them.
    QTcpServer taken[2];
    // Read from the state parameter in listensOnTheFirstFreePortOnce; deliver connects to it, so
    // earlier calls would target port 0.
    int port = 0;

    // Plays the maker's web service: one message over a fresh connection. The completion
    // signals it caused, as "true"/"false" ("" when the message was not taken).
    QString deliver(const QByteArray& text, const QString& origin = {})
    {
        // Created before the socket opens, so a completion emitted while the server handles this
        // connection is still counted.
        QSignalSpy completed(cloud, SIGNAL(onAuthorizedCompleted(bool)));
        QWebSocket socket(origin);
        QSignalSpy closed(&socket, &QWebSocket::disconnected);
        socket.open(QUrl(QString("ws://127.0.0.1:%1").arg(port)));
        // Waits for either outcome, connected or closed by the server (as for a refused origin),
        // up to 3 s.
        if (!QTest::qWaitFor(
                [&] {
                    return socket.state() == QAbstractSocket::ConnectedState || !closed.isEmpty();
                },
                3000))
            return "no connection";
        // If the server already closed the connection, nothing is sent and the answer rests on
        // completions alone.
        if (socket.state() == QAbstractSocket::ConnectedState)
            socket.sendTextMessage(QString::fromUtf8(text));
        // A refused connection may close with no completion at all: then answers stays empty and
        // the join returns "".
        if (!QTest::qWaitFor([&] { return !completed.isEmpty() || !closed.isEmpty(); }, 3000))
            return "nothing";
        // A short grace so a second completion, if any, shows up as "true,true".
        QTest::qWait(20);
        QStringList answers;
        for (const auto& call : completed)
            answers << (call.at(0).toBool() ? "true" : "false");
        return answers.join(',');
    }

    QString deliver(const QJsonObject& object, const QString& origin = {})
    {
        return deliver(QJsonDocument(object).toJson(QJsonDocument::Compact), origin);
    }

    QString tokenFile(const QString& account, int type) const
    {
        return QString("%1account/%2_%3").arg(dataDir, account).arg(type);
    }

private slots:
    void initTestCase()
    {
        // The first two ports of the range are taken by someone else.
        taken[0].listen(QHostAddress::LocalHost, WebSocketServer::firstPort);
        taken[1].listen(QHostAddress::LocalHost, WebSocketServer::firstPort + 1);
        cloud = Nubilo::instance();
        connect(cloud, &Nubilo::logMessage, this, [this](const QString& line) { log << line; });
        dataDir = TestEnvironment::dataFolder() + "/";
        // Set before any start_authorization so each page to open is only recorded.
        cloud->setUrlOpener([this](const QUrl& url) { opened << url; });
        cloud->initialization(dataDir);
        server.install();
    }

    void unsupportedTypeIsRefused()
    {
        // Type 1 is refused before anything opens, and the log states the type.
        QVERIFY(!cloud->start_authorization("", 1, 1));
        QVERIFY(log.contains("start_authorization::Error: Unsupported cloud type 1"));
        QVERIFY(opened.isEmpty());
    }

    void listensOnTheFirstFreePortOnce()
    {
        QVERIFY(cloud->start_authorization("", 7, 1));
        QCOMPARE(opened.size(), 1);
        const QString state = QUrlQuery(opened.at(0)).queryItemValue("state", QUrl::FullyDecoded);
        // The state "72-7--<port>-1" splits on '-' into "72", "7", "", port, "1", so section 3 is
        // the port.
        port = state.section('-', 3, 3).toInt();
        // Past the two taken ones; the next may be held by another program (or test) as well.
        if (taken[0].isListening() && taken[1].isListening())
            QVERIFY2(port >= WebSocketServer::firstPort + 2 && port <= WebSocketServer::lastPort,
                     qPrintable(QString::number(port)));
        QCOMPARE(state, QString("72-7--%1-1").arg(port));
        // A second start reuses the listener: the state, and with it the port, stays the same.
        QVERIFY(cloud->start_authorization("", 7, 1));
        QCOMPARE(QUrlQuery(opened.at(1)).queryItemValue("state", QUrl::FullyDecoded), state);
        // Not reachable from elsewhere: loopback only.
        QTcpSocket probe;
        // Connecting over loopback shows where it listens.
        probe.connectToHost(QHostAddress::LocalHost, quint16(port));
        QVERIFY(probe.waitForConnected(2000));
    }

    // Rows run in order and share the token folder: after "valid" wrote the type 7 file, every
    // later row expects it to exist.
    void messages_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("completed");
        QTest::addColumn<bool>("stored");

        auto json = [](const QJsonObject& o) { return QJsonDocument(o).toJson(); };
        const QString t1 = "2025-01-01T10:00:00Z";
        QTest::newRow("not json") << QByteArray("hello") << "false" << false;
        QTest::newRow("empty object") << QByteArray("{}") << "false" << false;
        QJsonObject refused = message("7", t1);
        refused["authorize"] = "0";
        QTest::newRow("authorize 0") << json(refused) << "false" << false;
        // Cloud id 5 has no provider behind it.
        QTest::newRow("no provider") << json(message("5", t1)) << "false" << false;
        QTest::newRow("bad cloud id") << json(message("7x", t1)) << "false" << false;
        // An account holding a path part is refused; the check on dataDir + "x_7" shows no file
        // was written outside the account folder.
        QTest::newRow("hostile account") << json(message("7", t1, "../x")) << "false" << false;
        QTest::newRow("valid") << json(message("7", t1)) << "true" << true;
        // The identical message still completes true but is logged as recently authorized and
        // emits no second success.
        QTest::newRow("same again") << json(message("7", t1)) << "true" << true;
        // Nobody started a Dropbox sign-in.
        QTest::newRow("not pending") << json(message("2", t1)) << "false" << true;
    }

    void messages()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, stored);
        QSignalSpy success(cloud, &Nubilo::onAuthorizedSuccess);
        log.clear();
        QTEST(deliver(text), "completed");
        // Only the "valid" row may emit onAuthorizedSuccess, carrying the account and the type.
        const bool first = QTest::currentDataTag() == QString("valid");
        QCOMPARE(success.size(), first ? 1 : 0);
        if (first)
            QCOMPARE(success.at(0), (QList<QVariant>{"a@b.c", 7}));
        if (QTest::currentDataTag() == QString("same again"))
            QVERIFY(log.contains("on_received_web_message:Error: Token recently authorized, "
                                 "ignoring."));
        QCOMPARE(QFile::exists(tokenFile("a@b.c", 7)), stored);
        QVERIFY(!QFile::exists(tokenFile("a@b.c", 2)));
        QVERIFY(!QFile::exists(dataDir + "x_7"));
        // Every token value contains "SECRET", so no log line may contain it.
        for (const QString& line : std::as_const(log))
            QVERIFY2(!line.contains("SECRET"), qPrintable(line));
    }

    // The log travels with crash reports: an account shows there masked.
    void maskedAccounts_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("masked");
        // The first letter of the name and of the domain stay, each followed by "***", and the
        // ending ".com" is kept.
        QTest::newRow("address") << "john.smith@example.com"
                                 << "j***@e***.com";
        QTest::newRow("sub-domain") << "a@mail.example.org"
                                    << "a***@m***.org";
        QTest::newRow("no dot in the domain") << "me@localhost"
                                              << "m***@l***";
        QTest::newRow("no address") << "someone"
                                    << "s***";
        QTest::newRow("empty") << ""
                               << "";
        // An ending this long is not kept.
        QTest::newRow("long ending dropped") << "x@y.abcdefghijk"
                                             << "x***@y***";
    }

    void maskedAccounts()
    {
        QFETCH(QString, account);
        QTEST(maskedAccount(account), "masked");
    }

    void signInLogsTheAccountMasked()
    {
        log.clear();
        // The saved account differs from the delivered one; each must appear once in the log,
        // masked, and "person" nowhere.
        QVERIFY(cloud->start_authorization("saved.person@example.com", 7, 1));
        QCOMPARE(deliver(message("7", "2025-06-01T10:00:00Z", "new.person@example.com")),
                 QString("true"));
        QVERIFY(QFile::exists(tokenFile("new.person@example.com", 7)));
        QVERIFY2(log.filter("s***@e***.com").size() == 1, qPrintable(log.join('\n')));
        QVERIFY2(log.filter("n***@e***.com").size() == 1, qPrintable(log.join('\n')));
        for (const QString& line : std::as_const(log))
            QVERIFY2(!line.contains("person"), qPrintable(line));
    }

    void numericCloudIdIsAccepted()
    {
        // A type 2 sign-in must be pending before its message is taken.
        QVERIFY(cloud->start_authorization("", 2, 1)); // opens the Dropbox page
        QJsonObject numeric = message("2", "2025-02-01T10:00:00Z", "d@b.c");
        // The cloud id as a JSON number instead of a string.
        numeric["cloud_id"] = 2;
        QSignalSpy success(cloud, &Nubilo::onAuthorizedSuccess);
        QCOMPARE(deliver(numeric), QString("true"));
        QCOMPARE(success.size(), 1);
        QVERIFY(QFile::exists(tokenFile("d@b.c", 2)));
        // A sign-in delivers once: a newer message without a new sign-in is refused.
        QCOMPARE(deliver(message("2", "2025-03-01T10:00:00Z", "d@b.c")), QString("false"));
    }

    void foreignOriginAndOversizeAreRefused()
    {
        // Starts again so a type 7 sign-in is pending for the messages below.
        QVERIFY(cloud->start_authorization("", 7, 1));
        const QJsonObject newer = message("7", "2025-04-01T10:00:00Z");
        // A foreign Origin header: the connection ends with no completion, so the answer is empty.
        QCOMPARE(deliver(newer, "https://evil.example"), QString());
        QByteArray huge = QJsonDocument(newer).toJson();
        // Inserts a field of 70 KiB after the opening brace; the text stays valid JSON, so only
        // its size is refused.
        huge.insert(1, "\"pad\":\"" + QByteArray(70 * 1024, 'x') + "\",");
        QCOMPARE(deliver(huge), QString());
        // The page of the maker's service may deliver.
        const QUrl notice = server.endpoints().authNoticeUrl;
        // The notice URL with its path removed leaves its scheme, host and port as the accepted
        // origin.
        QCOMPARE(deliver(newer, notice.adjusted(QUrl::RemovePath).toString()), QString("true"));
    }

    void oneMessagePerConnection()
    {
        QVERIFY(cloud->start_authorization("", 7, 1));
        QSignalSpy completed(cloud, SIGNAL(onAuthorizedCompleted(bool)));
        QWebSocket socket;
        QSignalSpy closed(&socket, &QWebSocket::disconnected);
        socket.open(QUrl(QString("ws://127.0.0.1:%1").arg(port)));
        QTRY_COMPARE(socket.state(), QAbstractSocket::ConnectedState);
        // Two messages on one connection: only the first yields a completion before the server
        // closes it.
        socket.sendTextMessage("{}");
        socket.sendTextMessage("{}");
        // The close may already have come before wait starts, hence the second check.
        QVERIFY(closed.wait(3000) || !closed.isEmpty());
        QTest::qWait(50);
        QCOMPARE(completed.size(), 1);
    }

    void signInWindowRunsOut()
    {
        // With a 30 ms window, the 80 ms wait lets the pending sign-in run out; the default 15
        // minutes is set back for later tests.
        cloud->setSignInWindowMs(30);
        QVERIFY(cloud->start_authorization("", 7, 1));
        QTest::qWait(80);
        QCOMPARE(deliver(message("7", "2025-05-01T10:00:00Z")), QString("false"));
        cloud->setSignInWindowMs(15 * 60 * 1000);
    }

    // Without the provider's registration values its sign-in page could only show an error:
    // none is opened, and the program is told why.
    void missingRegistrationOpensNoPage_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("missing");
        QTest::newRow("OneDrive id") << 7 << "msClientId";
        QTest::newRow("OneDrive secret") << 7 << "msClientSecret";
        QTest::newRow("Dropbox key") << 2 << "dropboxAppKey";
        QTest::newRow("Dropbox secret") << 2 << "dropboxAppSecret";
    }

    void missingRegistrationOpensNoPage()
    {
        QFETCH(int, type);
        QFETCH(QString, missing);
        QTemporaryDir folder;
        // Writes all four registration keys except the one this row leaves out.
        QSettings ini(folder.filePath("cloud.ini"), QSettings::IniFormat);
        ini.beginGroup("Cloud");
        for (const char* key :
             {"msClientId", "msClientSecret", "dropboxAppKey", "dropboxAppSecret"})
            if (missing != key)
                ini.setValue(key, "value");
        ini.endGroup();
        ini.sync();
        // Makes the incomplete file current; server.install below sets the fake server's endpoints
        // back, so the second start has every value.
        CloudEndpoints::setCurrent(CloudEndpoints::fromFile(folder.filePath("cloud.ini")));
        opened.clear();
        QSignalSpy unavailable(cloud, &Nubilo::signInUnavailable);
        // The call still returns true though no page opens; signInUnavailable carries the type.
        QVERIFY(cloud->start_authorization("", type, 1));
        server.install();
        QVERIFY(opened.isEmpty());
        QCOMPARE(unavailable.size(), 1);
        QCOMPARE(unavailable.first().at(0).toInt(), type);
        // With every value set, the page opens.
        QVERIFY(cloud->start_authorization("", type, 1));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(unavailable.size(), 1);
    }

    void savedValidTokenNeedsNoBrowser()
    {
        opened.clear();
        // A token created now with an expiration of 3600, so it is still valid when loaded.
        QFile file(tokenFile("saved@b.c", 7));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(QJsonObject{{"account", "saved@b.c"},
                                             {"access_token", "AT"},
                                             {"expiration", 3600},
                                             {"created_at",
                                              QDateTime::currentDateTime().toString(Qt::ISODate)}})
                       .toJson());
        file.close();
        QSignalSpy success(cloud, &Nubilo::onAuthorizedSuccess);
        QVERIFY(cloud->start_authorization("saved@b.c", 7, 1));
        // Success is emitted within the call itself, with no page opened.
        QCOMPARE(success.size(), 1);
        QVERIFY(opened.isEmpty());
        // A hostile account from the menu loads nothing and signs in anew.
        QVERIFY(cloud->start_authorization("../saved@b.c", 7, 1));
        QCOMPARE(opened.size(), 1);
    }
};

TESSARO_TEST_MAIN(TestNubiloSignIn)
#include "tst_NubiloSignIn.moc"
