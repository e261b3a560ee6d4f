/*
 * Tests the two checks the main window runs at start (the once-a-day analytics event and the
 * notice about a batch deletion that ended abnormally), plus the report sent for such an exit and
 * the notice about files left under hidden names. One FakeHttpServer lives for the whole run and
 * stands in for each remote service, and init() clears the stored client id and date before every
 * test. The same binary doubles as a first copy of the program: abnormalExitOfAnotherCopy starts
 * it with TST_START_CHECKS_CHILD set, and runChild keeps a deletion marker and the stored flag
 * alive until the parent kills it.
 */
#include "AbnormalExitNotice.h"
#include "AppGlobals.h"
#include "AsideJournal.h"
#include "DeletionMarker.h"
#include "DialogScript.h"
#include "FakeHttpServer.h"
#include "KXCrashReporter.h"
#include "LKPreferences.h"
#include "LeftAsides.h"
#include "LogCapture.h"
#include "MainWindow.h"
#include "OtherUser.h"
#include "ServiceSettings.h"
#include "Startup.h"
#include "StrandedFile.h"
#include "TempTree.h"
#include "TestEnvironment.h"
#include "TestMain.h"
#include "UsageAnalytics.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QUrlQuery>

namespace {

const QString secret = QStringLiteral("pL2mSo7RaFv9JbOt0MjDyF");
const QString today = QDate::currentDate().toString(Qt::ISODate);
const QString noticeTitle = QStringLiteral("Abnormal Exit Detected During Last Deletion");

const char childVariable[] = "TST_START_CHECKS_CHILD";

// A first copy of the program inside a bulk deletion: it sets its mark and the stored flag as
// the result window does, says so, and goes on deleting until its input closes.
int runChild(int argc, char** argv)
{
    // Only a copy started by abnormalExitOfAnotherCopy carries this variable; any other start
    // returns -1 here.
    if (qgetenv(childVariable) != "deleting")
        return -1;
    QCoreApplication app(argc, argv);
    // Each failing step ends with its own exit code (2 for the marker, 3 for saving), so a failed
    // setup is not mistaken for a crash.
    if (!DeletionMarker::begin())
        return 2;
    LKPreferences* preferences = LKPreferences::instance();
    preferences->ignoreList->deleteException = 1;
    if (!preferences->save())
        return 3;
    // The line goes out only after both the marker and the saved flag exist, so a parent that has
    // read it can rely on both; without the flush the parent's waitForReadyRead would see nothing.
    QFile out;
    out.open(stdout, QIODevice::WriteOnly);
    out.write("deleting\n");
    out.flush();
    QFile in;
    in.open(stdin, QIODevice::ReadOnly);
    // Blocks until stdin closes; the parent never closes it but kills this copy, so
    // DeletionMarker::end() is not reached and the marker stays behind as after a crash.
    in.readAll();
    DeletionMarker::end();
    return 0;
}

} // namespace

class TestMainWindowStartChecks : public QObject
{
    Q_OBJECT
private:
    // Shared by all tests; init() clears its recorded requests, but each test sets the responses
    // it needs.
    FakeHttpServer server;

    // Default service settings with only the analytics address moved to the local fake server.
    ServiceSettings services() const
    {
        ServiceSettings s = ServiceSettings::defaults();
        s.analyticsUrl = server.url(QString());
        return s;
    }

    // With hang set the fake server leaves the request unanswered, which silentServiceTimesOut
    // uses to force the client's timeout.
    static FakeHttpServer::Response answer(int status, bool hang = false)
    {
        FakeHttpServer::Response response;
        response.status = status;
        response.hang = hang;
        return response;
    }

    // posted is what send() returned, true when a request went out; accepted is the bool the
    // finished signal carried, and stays false when nothing was posted.
    struct Sent
    {
        bool posted = false;
        bool accepted = false;
    };

    // Sends once and waits until the object has gone.
    void send(Sent& sent, int timeout = UsageAnalytics::timeoutMs)
    {
        // Created on the heap and never deleted here: the final QTRY_VERIFY requires the object to
        // delete itself, whether it posted or not.
        auto* analytics = new UsageAnalytics(services());
        analytics->timeout = timeout;
        QSignalSpy finished(analytics, &UsageAnalytics::finished);
        QPointer<UsageAnalytics> alive(analytics);
        sent.posted = analytics->send();
        if (sent.posted) {
            // Waits up to 10 s for the finished signal; its first argument tells whether the
            // service took the event.
            QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
            sent.accepted = finished.first().first().toBool();
        }
        QTRY_VERIFY(alive.isNull());
    }

    // Opens the settings anew on each call, so it sees what the analytics code wrote in the
    // meantime.
    QString stored(const char* key) { return makeUserSettings()->value(key).toString(); }

private slots:
    void initTestCase()
    {
        QVERIFY(server.isListening());
        TestEnvironment::ensureLogger();
    }

    void init()
    {
        // Without a client id or last-success date, every test begins as the first start of a day.
        auto settings = makeUserSettings();
        settings->remove("ClientID");
        settings->remove("LastRunSuccessDate");
        server.clearRequests();
    }

    void firstRunSendsTheEventOnce()
    {
        server.setResponse("POST", "/mp/collect", answer(204));
        LogCapture log;
        Sent sent;
        send(sent);
        QVERIFY(sent.posted && sent.accepted);

        const QString clientId = stored("ClientID");
        // The generated id must be uppercase hex in 8-4-4-4-12 groups, with no braces.
        QVERIFY(QRegularExpression("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$")
                    .match(clientId)
                    .hasMatch());
        QCOMPARE(stored("LastRunSuccessDate"), today);

        QCOMPARE(server.requestCount(), 1);
        const FakeHttpServer::Request request = server.requests().first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, QString("/mp/collect"));
        const QUrlQuery query(request.query);
        QCOMPARE(query.queryItemValue("measurement_id"), QString("G-4QK7TRW2XP"));
        QCOMPARE(query.queryItemValue("api_secret"), secret);
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        QCOMPARE(body.value("client_id").toString(), clientId);
        const QJsonObject event = body.value("events").toArray().first().toObject();
        QCOMPARE(event.value("name").toString(), QString("run_success"));
        QCOMPARE(event.value("params").toObject().value("installer_version").toString(),
                 QString("4.5.0"));
        QCOMPARE(event.value("params").toObject().value("product_name").toString(),
                 QString("Tessaro"));
        // The success line carries the client id, so a log can be matched to what the service
        // received.
        QVERIFY(log.contains(QString("[MainWindows]: send_ga4_run_log:: run_success event sent "
                                     "successfully. clientId:[%1]")
                                 .arg(clientId)));

        // The same day again: nothing is posted.
        log.reset();
        // A second send on the same day must not post, must not add a request, and must leave
        // exactly one log line.
        Sent again;
        send(again);
        QVERIFY(!again.posted);
        QCOMPARE(server.requestCount(), 1);
        QCOMPARE(log.messages(),
                 QStringList{"[MainWindows]: send_ga4_run_log:: Already sent today. clientId: " +
                             clientId});
    }

    void failedSendLeavesTheDayOpen_data()
    {
        // Covers an HTTP 500, an HTTP 400 and a refused connection; the status column is unused in
        // the last row, since the request never reaches the fake server.
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("closedPort");
        QTest::newRow("server error") << 500 << false;
        QTest::newRow("refused") << 400 << false;
        QTest::newRow("nobody listening") << 0 << true;
    }

    // The failure is logged with the error text, whose address would carry the secret.
    void failedSendLeavesTheDayOpen()
    {
        QFETCH(int, status);
        QFETCH(bool, closedPort);
        server.setResponse("POST", "/mp/collect", answer(status));
        ServiceSettings s = services();
        if (closedPort)
            s.analyticsUrl = QUrl("http://127.0.0.1:9");
        LogCapture log;
        auto* analytics = new UsageAnalytics(s);
        QSignalSpy finished(analytics, &UsageAnalytics::finished);
        QVERIFY(analytics->send());
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
        QCOMPARE(finished.first().first().toBool(), false);
        // No date is stored after a failure, which is what lets the next start try again.
        QVERIFY(stored("LastRunSuccessDate").isEmpty());
        QVERIFY(log.contains("run_success event sent failed. clientId: " + stored("ClientID")));
        // The error text quotes the request address, whose query holds the secret, so the whole
        // captured log is searched for it.
        QVERIFY(!log.messages().join('\n').contains(secret));

        // The next start tries again.
        server.setResponse("POST", "/mp/collect", answer(200));
        Sent sent;
        send(sent);
        QVERIFY(sent.posted && sent.accepted);
        QCOMPARE(stored("LastRunSuccessDate"), today);
    }

    // A service that never answers does not keep the request for ever.
    void silentServiceTimesOut()
    {
        // The server never answers and the timeout is cut to 300 ms: the request is posted, but
        // finished reports false and no date is kept.
        server.setResponse("POST", "/mp/collect", answer(200, true));
        Sent sent;
        send(sent, 300);
        QVERIFY(sent.posted && !sent.accepted);
        QVERIFY(stored("LastRunSuccessDate").isEmpty());
    }

    void bracedClientIdIsSentWithoutBraces()
    {
        server.setResponse("POST", "/mp/collect", answer(200));
        // A stored id in braces goes out stripped of them, while the stored value itself is left
        // unchanged.
        const QString braced = "{0A1B2C3D-0000-4000-8000-00000000ABCD}";
        makeUserSettings()->setValue("ClientID", braced);
        Sent sent;
        send(sent);
        QVERIFY(sent.posted);
        const QJsonObject body = QJsonDocument::fromJson(server.requests().last().body).object();
        QCOMPARE(body.value("client_id").toString(),
                 QString("0A1B2C3D-0000-4000-8000-00000000ABCD"));
        QCOMPARE(stored("ClientID"), braced);
    }

    void maskSecret_data()
    {
        // Traced: in the error text everything after "api_secret=" up to the following space is
        // replaced by ***; in "a?api_secret=zzz&b=1" the unknown value up to '&' is masked too, so
        // the masking does not depend on knowing the secret.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("masked");
        QTest::newRow("error text") << "Error transferring http://h/mp/collect?measurement_id=G-1&"
                                       "api_secret=" +
                                           secret + " - server replied: Bad Request"
                                    << "Error transferring http://h/mp/collect?measurement_id=G-1&"
                                       "api_secret=*** - server replied: Bad Request";
        QTest::newRow("secret alone") << "key " + secret << "key ***";
        QTest::newRow("other secret in the address") << "a?api_secret=zzz&b=1"
                                                     << "a?api_secret=***&b=1";
        QTest::newRow("nothing secret") << "Connection refused"
                                        << "Connection refused";
    }

    void maskSecret()
    {
        QFETCH(QString, text);
        QFETCH(QString, masked);
        QCOMPARE(UsageAnalytics::maskSecret(text, secret), masked);
    }

    // Only the value 1 counts as "inside a deletion"; 0, 2 and -1 must all be left alone.
    void abnormalExit_data()
    {
        QTest::addColumn<int>("marker");
        QTest::addColumn<bool>("shown");
        QTest::newRow("clean exit") << 0 << false;
        QTest::newRow("inside a deletion") << 1 << true;
        QTest::newRow("unknown value 2") << 2 << false;
        QTest::newRow("negative") << -1 << false;
    }

    void abnormalExit()
    {
        QFETCH(int, marker);
        QFETCH(bool, shown);
        LKPreferences* preferences = LKPreferences::instance();
        preferences->ignoreList->deleteException = marker;
        QVERIFY(preferences->save());
        // Read before the call, so the check below sees exactly one new report when the notice is
        // shown, and none otherwise.
        const int reports = makeUserSettings()->value("sentry/Deleted_Except", 0).toInt();

        // Records the boxes shown while it exists, so the number of notices can be counted.
        DialogScript script;
        QCOMPARE(AbnormalExitNotice::showIfMarked(nullptr), shown);
        QCOMPARE(script.boxes().size(), shown ? 1 : 0);
        QCOMPARE(makeUserSettings()->value("sentry/Deleted_Except", 0).toInt(),
                 reports + (shown ? 1 : 0));
        // When shown, the flag is reset to 0; otherwise even the unknown values 2 and -1 stay as
        // they were.
        QCOMPARE(preferences->ignoreList->deleteException, shown ? 0 : marker);
        if (shown) {
            // Loads the preferences file afresh to prove the reset was saved, not only changed in
            // memory.
            const LKPreferences onDisk(LKPreferences::preferencesFilePath());
            QCOMPARE(onDisk.ignoreList->deleteException, 0);
            QCOMPARE(script.boxes().first().kind, QString("information"));
            QCOMPARE(script.boxes().first().title, noticeTitle);
            // The box wraps the text itself; no advice meant for another system.
            const QString text = script.boxes().first().text;
            QVERIFY(text.startsWith("The program exited unexpectedly during the last batch "
                                    "deletion. "));
            QVERIFY2(!text.contains("<br>") && !text.contains("antivirus"), qPrintable(text));
        }
    }

    // A second copy started while the first deletes neither shows the notice nor clears
    // anything; once the first is killed inside its deletion, the next start reports it.
    void abnormalExitOfAnotherCopy()
    {
        // Runs this binary again as the first copy; its stdout line says it is inside a deletion.
        LKPreferences* preferences = LKPreferences::instance();
        QProcess first;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(childVariable, "deleting");
        first.setProcessEnvironment(environment);
        first.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(first.waitForReadyRead(10000));
        QCOMPARE(first.readAll(), QByteArray("deleting\n"));
        // This copy starts now and reads the flag the first one stored.
        preferences->ignoreList->deleteException =
            LKPreferences(LKPreferences::preferencesFilePath()).ignoreList->deleteException;
        QCOMPARE(preferences->ignoreList->deleteException, 1);
        {
            DialogScript script;
            // The child's marker is still alive, so the notice must stay hidden and the flag must
            // stay set for the running copy.
            QVERIFY(!AbnormalExitNotice::showIfMarked(nullptr));
            QVERIFY(script.boxes().isEmpty());
        }
        QCOMPARE(preferences->ignoreList->deleteException, 1);
        // Exactly one marker file exists: the live copy's.
        QCOMPARE(QDir(DeletionMarker::folder()).entryList(QDir::Files).size(), 1);

        // Killing the child leaves its marker behind, the same state an abnormal exit leaves.
        first.kill();
        QVERIFY(first.waitForFinished(10000));
        {
            DialogScript script;
            QVERIFY(AbnormalExitNotice::showIfMarked(nullptr));
            QCOMPARE(script.boxes().size(), 1);
            QCOMPARE(script.boxes().first().title, noticeTitle);
        }
        // Showing the notice removes the stale marker file and saves the flag as 0, so the third
        // call shows nothing.
        QCOMPARE(QDir(DeletionMarker::folder()).entryList(QDir::Files).size(), 0);
        QCOMPARE(LKPreferences(LKPreferences::preferencesFilePath()).ignoreList->deleteException,
                 0);
        DialogScript script;
        QVERIFY(!AbnormalExitNotice::showIfMarked(nullptr));
    }

    // The report of an abnormal exit reaches the ingestion service with the day's log in it,
    // and with the user's home folder nowhere in what leaves the machine.
    void abnormalExitReportCarriesTheLogNotTheHome()
    {
        // The DSN's user part is the public key and its path the project number, which gives the
        // envelope path /api/42/envelope/ and sentry_key=publ1c in the auth header.
        server.setResponse("POST", "/api/42/envelope/", answer(200));
        ServiceSettings settings = services();
        QUrl dsn = server.url("/42");
        dsn.setUserName("publ1c");
        settings.crashReportDsn = dsn.toString();
        ServiceSettings::setCurrent(settings);
        const QString data = TestEnvironment::dataFolder();
        // Emptied first so the only queued report is this test's; the check at the end relies on
        // it.
        QDir(data + "/sentrydb").removeRecursively();
        // A path under the home folder is written into today's log; the report must carry it as
        // ~/... and never the home path itself.
        const QString picture = QDir::homePath() + "/Pictures/2019/beach.jpg";
        {
            QDir().mkpath(QFileInfo(TestEnvironment::logFile()).path());
            QFile log(TestEnvironment::logFile());
            QVERIFY(log.open(QIODevice::Append));
            log.write(("[deletion] moving " + picture + " to the trash\n").toUtf8());
        }
        // Drops the stored crash-report group so earlier tests leave no counters behind.
        makeUserSettings()->remove("sentry");
        // Set in memory only: showIfMarked reads the shared instance, so nothing needs to be
        // saved.
        LKPreferences::instance()->ignoreList->deleteException = 1;
        QVERIFY(Startup::startCrashReporting(data));

        DialogScript script;
        QVERIFY(AbnormalExitNotice::showIfMarked(nullptr));
        // Pushes the queued report out now instead of at the next start, then waits until no send
        // is pending.
        Kolvex::KXCrashReporter::instance().sendPending();
        QVERIFY(server.waitForRequests(1));
        QTRY_COMPARE(Kolvex::KXCrashReporter::instance().pendingSends(), 0);
        Kolvex::KXCrashReporter::instance().close();
        // Back to plain settings without a DSN, so later tests do not report crashes.
        ServiceSettings::setCurrent(services());

        const FakeHttpServer::Request sent = server.requests().first();
        QCOMPARE(sent.path, QString("/api/42/envelope/"));
        QVERIFY(sent.header("x-sentry-auth").contains("sentry_key=publ1c"));
        QVERIFY2(sent.body.contains("[deletion] moving ~/Pictures/2019/beach.jpg to the trash"),
                 sent.body.constData());
        QVERIFY2(!sent.body.contains(QDir::homePath().toUtf8()), sent.body.constData());
        // The day's log travels as an attachment named log_<ISO date>.log.
        QVERIFY(sent.body.contains("\"filename\":\"log_" + today.toUtf8() + ".log\""));
        // Delivered, so nothing waits for the next start.
        QVERIFY(QDir(data + "/sentrydb").entryList({"*.json"}, QDir::Files).isEmpty());
    }

    // The window runs both checks at the first turn of its event loop.
    void windowRunsTheChecksOnceStarted()
    {
        // Points the analytics at the fake server and sets the flag, so both checks have something
        // to do.
        server.setResponse("POST", "/mp/collect", answer(200));
        ServiceSettings::setCurrent(services());
        LKPreferences::instance()->ignoreList->deleteException = 1;
        DialogScript script;
        {
            MainWindow window({QStringLiteral("tessaro")});
            // Nothing is shown while the constructor runs; the notice comes only once the event
            // loop turns, which QTRY_COMPARE allows.
            QVERIFY(script.boxes().isEmpty());
            QTRY_COMPARE(script.boxes().size(), 1);
            QCOMPARE(script.boxes().first().title, noticeTitle);
            QVERIFY(server.waitForRequests(1));
            QTRY_COMPARE(stored("LastRunSuccessDate"), today);
        }
        // The test requires the shared preferences to be gone once the window is destroyed.
        QCOMPARE(LKPreferences::instance(), nullptr);
    }

    // A file an earlier run left under a hidden name and could not give back, or one that a
    // record of another user's names (a run with sudo that kept the home), is told about at
    // start, with where it lies.
    void aFileLeftAsideIsToldAtStart_data()
    {
        QTest::addColumn<bool>("anotherUsers");
        QTest::newRow("not put back") << false;
        QTest::newRow("named by another user's record") << true;
    }
    void aFileLeftAsideIsToldAtStart()
    {
        QFETCH(bool, anotherUsers);
        server.setResponse("POST", "/mp/collect", answer(200));
        ServiceSettings::setCurrent(services());
        TempTree tree;
        // The file starts under its own name; each row then moves it under a hidden name in its
        // own way.
        const QString left = tree.file("left.txt", "left");
        const QByteArray id = "anotherUser1";
        // The record's name carries the other user's id, as AsideJournal::asideName() does below.
        const QString record = AsideJournal::folder() + QStringLiteral("/journal-") + id;
        OtherUser others;
        // Runs on every exit from the test, failures included: removes both files and lets
        // LeftAsides give back whatever is left.
        const auto giveBack = qScopeGuard([&] {
            QFile::remove(left);
            QFile::remove(record);
            LeftAsides::giveBack(LeftAsides::Occasion::Start);
        });
        QString keptAs;
        if (anotherUsers) {
            // Moves the file to the aside name and writes a one-entry record naming its folder, in
            // percent-encoded form, together with its own name and its aside name.
            const QByteArray aside = AsideJournal::asideName(id, "12345678", "left.txt", false);
            keptAs = tree.path(QString::fromLatin1(aside));
            QVERIFY(QFile::rename(left, keptAs));
            const QByteArray folder = QFile::encodeName(tree.root()).toPercentEncoding();
            QVERIFY(QDir().mkpath(AsideJournal::folder()));
            QFile journal(record);
            QVERIFY(journal.open(QIODevice::WriteOnly));
            journal.write("F\t" + folder + "\n+\t1\tuser\t" + folder + "\tleft.txt\t" + aside +
                          '\n');
            journal.close();
            // Handing the record to another user needs rights the test run may lack, so the test
            // is skipped instead of failing.
            if (!others.give({record}))
                QSKIP(qPrintable(others.error()));
        } else {
            // An aside that an earlier run could not give back; the returned path is where the
            // file now lies.
            keptAs = StrandedFile::make(left);
        }
        QVERIFY(!keptAs.isEmpty());
        DialogScript script;
        {
            MainWindow window({QStringLiteral("tessaro")});
            // Picks out the box with the left-aside title among all the boxes shown, since the
            // window may show others too; an empty string means it has not appeared yet.
            const auto told = [&script] {
                const QList<DialogScript::Asked> boxes = script.boxes();
                const auto box = std::find_if(boxes.cbegin(), boxes.cend(), [](const auto& asked) {
                    return asked.title == LeftAsides::title();
                });
                return box == boxes.cend() ? QString() : box->text;
            };
            QTRY_VERIFY(!told().isEmpty());
            // The message must say where the file lies, not only that one was left.
            QVERIFY2(told().contains(keptAs), qPrintable(told()));
        }
    }
};

// Registers runChild with the test main, so the binary started by abnormalExitOfAnotherCopy can
// act as the first copy.
TESSARO_TEST_MAIN_WITH_CHILD(TestMainWindowStartChecks, runChild)
#include "tst_MainWindowStartChecks.moc"
