#include "CrashEnvelopeReader.h"
#include "FakeHttpServer.h"
#include "KXCrashHandler.h"
#include "KXCrashReporter.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QTemporaryDir>

#include <csignal>
#include <cstdlib>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

const QString ingestKey = QStringLiteral("k3y-never-in-files");

// The DSN of project 7 on the fake server, with the test's key.
QString dsnOf(const FakeHttpServer& server)
{
    QUrl url = server.url("/7");
    url.setUserName(ingestKey);
    return url.toString();
}

QStringList filesIn(const QString& folder, const QString& pattern)
{
    return QDir(folder).entryList({pattern}, QDir::Files, QDir::Name);
}

QJsonObject readEvent(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

class TestKXCrashReporter : public QObject
{
    Q_OBJECT
private:
    Kolvex::KXCrashReporter& reporter = Kolvex::KXCrashReporter::instance();
    std::unique_ptr<QTemporaryDir> db;
    QMutex logMutex;
    QStringList logLines;

    Kolvex::KXCrashReporter::Options options(const QString& dsn = {})
    {
        Kolvex::KXCrashReporter::Options o;
        o.databasePath = db->path() + "/sentrydb";
        o.release = "9.9.9";
        o.dsn = dsn;
        o.installCrashHandler = false;
        o.logger = [this](const QString& line) {
            QMutexLocker lock(&logMutex);
            logLines.append(line);
        };
        return o;
    }
    QString folder() const { return db->path() + "/sentrydb"; }
    QStringList logged()
    {
        QMutexLocker lock(&logMutex);
        return logLines;
    }

private slots:
    void init()
    {
        db = std::make_unique<QTemporaryDir>();
        QMutexLocker lock(&logMutex);
        logLines.clear();
    }

    void cleanup()
    {
        QTRY_COMPARE(reporter.pendingSends(), 0);
        reporter.close();
    }

    // Runs first: the child is forked before any network thread exists.
    void crashHandlerWritesReport_data()
    {
        QTest::addColumn<int>("how");
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("expected");
        QTest::newRow("raised SIGSEGV") << 0 << SIGSEGV << "signal: 11 (SIGSEGV)";
        QTest::newRow("null pointer write") << 1 << SIGSEGV << "address: 0x0000000000000000";
        QTest::newRow("abort") << 2 << SIGABRT << "signal: 6 (SIGABRT)";
        QTest::newRow("raised SIGBUS") << 0 << SIGBUS << "signal: 7 (SIGBUS)";
    }

    void crashHandlerWritesReport()
    {
        QFETCH(int, how);
        QFETCH(int, signal);
        QFETCH(QString, expected);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            const struct rlimit noCore = {0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            Kolvex::KXCrashReporter::Options o = options();
            o.logger = nullptr;
            o.installCrashHandler = true;
            if (!reporter.start(o))
                ::_exit(3);
            if (how == 1) {
                volatile int* volatile nowhere = nullptr;
                *nowhere = 1;
            } else if (how == 2) {
                std::abort();
            } else {
                ::raise(signal);
            }
            ::_exit(4); // survived: the default action never came
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY2(WIFSIGNALED(status), qPrintable(QString("child status %1").arg(status)));
        QCOMPARE(WTERMSIG(status), signal);

        const QStringList reports =
            filesIn(folder(), QString::fromStdString(Kolvex::KXCrashHandler::ReportPattern()));
        QCOMPARE(reports.size(), 1);
        const QString path = folder() + '/' + reports.first();
        QFile report(path);
        QVERIFY(report.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(report.readAll());
        QVERIFY2(text.contains(expected), qPrintable(text));
        QVERIFY(text.contains("release: 9.9.9"));
        QVERIFY(text.contains("backtrace:\n"));
        QVERIFY(text.section("backtrace:\n", 1).trimmed().size() > 0);
        struct stat info;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        QCOMPARE(info.st_mode & 0777, mode_t(0600));
    }

    void handlerComesAndGoesWithTheReporter()
    {
        struct sigaction before;
        ::sigaction(SIGSEGV, nullptr, &before);
        Kolvex::KXCrashReporter::Options o = options();
        o.installCrashHandler = true;
        QVERIFY(reporter.start(o));
        QVERIFY(Kolvex::KXCrashHandler::IsInstalled());
        struct sigaction during;
        ::sigaction(SIGSEGV, nullptr, &during);
        QVERIFY(during.sa_flags & SA_SIGINFO);
        reporter.close();
        QVERIFY(!Kolvex::KXCrashHandler::IsInstalled());
        struct sigaction after;
        ::sigaction(SIGSEGV, nullptr, &after);
        QCOMPARE(reinterpret_cast<void*>(after.sa_handler),
                 reinterpret_cast<void*>(before.sa_handler));
    }

    void leftoverReportBecomesEvent()
    {
        QDir().mkpath(folder());
        QFile old(folder() + "/crash-20260101T000000000-42.crash");
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("signal: 11 (SIGSEGV)\naddress: 0x10\nbacktrace:\n./tessaro(+0x1234)\n");
        old.close();
        QVERIFY(reporter.start(options()));
        QVERIFY(!old.exists());
        const QStringList events = filesIn(folder(), "*.json");
        QCOMPARE(events.size(), 1);
        const QJsonObject event = readEvent(folder() + '/' + events.first());
        QCOMPARE(event.value("level").toInt(), int(Kolvex::KXCrashReporter::Level::Fatal));
        QCOMPARE(event.value("message").toString(), "Crash: signal: 11 (SIGSEGV)");
        QVERIFY(event.value("extra").toObject().value("report").toString().contains("+0x1234"));
    }

    // A crash adopted a day later carries the log of the day it crashed; an event stored now
    // carries today's.
    void eventsCarryTheLogOfTheirDay()
    {
        const QDate today = QDate::currentDate();
        const QDate crashDay = today.addDays(-1);
        auto logOf = [this](const QDate& day) {
            return db->path() + "/log_" + day.toString("yyyy-MM-dd") + ".log";
        };
        for (const QDate& day : {crashDay, today}) {
            QFile log(logOf(day));
            QVERIFY(log.open(QIODevice::WriteOnly));
            log.write("run of " + day.toString("yyyy-MM-dd").toUtf8() + "\n");
        }
        QDir().mkpath(folder());
        QFile report(folder() + "/crash-20260101T000000000-42.crash");
        QVERIFY(report.open(QIODevice::WriteOnly));
        report.write("signal: 11 (SIGSEGV)\n");
        QVERIFY(report.flush());
        QVERIFY(report.setFileTime(QDateTime(crashDay, QTime(23, 59)),
                                   QFileDevice::FileModificationTime));
        report.close();
        Kolvex::KXCrashReporter::Options o = options();
        o.dailyAttachment = logOf;
        QVERIFY(reporter.start(o));
        const QString now =
            reporter.captureMessage(Kolvex::KXCrashReporter::Level::Error, "a", "b");

        const QStringList events = filesIn(folder(), "*.json");
        QCOMPARE(events.size(), 2);
        QStringList attached;
        for (const QString& name : events) {
            const QJsonObject event = readEvent(folder() + '/' + name);
            const QJsonObject log = event.value("attachments").toArray().at(0).toObject();
            attached << event.value("message").toString() + ": " + log.value("data").toString();
        }
        attached.sort();
        const QString crashLog = "run of " + crashDay.toString("yyyy-MM-dd") + "\n";
        const QString todayLog = "run of " + today.toString("yyyy-MM-dd") + "\n";
        QCOMPARE(attached,
                 (QStringList{"Crash: signal: 11 (SIGSEGV): " + crashLog, "b: " + todayLog}));
        QVERIFY(!now.isEmpty());
    }

    // Removable drives are mounted in a folder named after the user; that name stays here.
    void loginNameOfDriveFoldersStaysHere()
    {
        FakeHttpServer server;
        server.setResponse("POST", "/api/7/envelope/", {200, {}, {}, 0});
        const QString user = QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
        QVERIFY(reporter.start(options(dsnOf(server))));
        reporter.captureMessage(Kolvex::KXCrashReporter::Level::Error, "scan",
                                "/media/" + user + "/USB/a.jpg and /run/media/" + user + "/b");
        reporter.sendPending();
        QVERIFY(server.waitForRequests(1));
        CrashEnvelopeReader envelope;
        QVERIFY(envelope.read(server.requests().first().body));
        const QJsonObject event = QJsonDocument::fromJson(envelope.items[0].payload).object();
        QCOMPARE(event.value("message").toString(), "/media/~/USB/a.jpg and /run/media/~/b");
    }

    void eventsAreStored()
    {
        QVERIFY(reporter.captureMessage(Kolvex::KXCrashReporter::Level::Info, "k", "m")
                    .isEmpty()); // not running
        QVERIFY(reporter.start(options("https://" + ingestKey + "@ingest.invalid/7")));
        reporter.setTag("os", "linux");
        reporter.setUser({{"id", "u1"}});
        const QString path = reporter.captureMessage(
            Kolvex::KXCrashReporter::Level::Warning, "Deleted_Except",
            "User used feature: x. msg: ", {{"feature", "Deleted_Except"}}, {{"message", "ü"}});
        QVERIFY(!path.isEmpty());
        QCOMPARE(QFileInfo(path).path(), folder());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray raw = file.readAll();
        QVERIFY(!raw.contains(ingestKey.toUtf8()));
        const QJsonObject event = QJsonDocument::fromJson(raw).object();
        QCOMPARE(event.value("level").toInt(), 1);
        QCOMPARE(event.value("logger").toString(), "Deleted_Except");
        QCOMPARE(event.value("message").toString(), "User used feature: x. msg: ");
        QCOMPARE(event.value("release").toString(), "9.9.9");
        QCOMPARE(event.value("tags").toObject().value("feature").toString(), "Deleted_Except");
        QCOMPARE(event.value("tags").toObject().value("os").toString(), "linux");
        QCOMPARE(event.value("extra").toObject().value("message").toString(), "ü");
        QCOMPARE(event.value("user").toObject().value("id").toString(), "u1");

        reporter.close();
        QVERIFY(reporter.captureMessage(Kolvex::KXCrashReporter::Level::Info, "k", "m").isEmpty());
    }

    void sendPending_data()
    {
        QTest::addColumn<int>("status"); // 0: nothing registered, the server answers 404
        QTest::addColumn<bool>("removed");
        QTest::newRow("accepted") << 200 << true;
        QTest::newRow("accepted without content") << 204 << true;
        QTest::newRow("server error") << 500 << false;
        QTest::newRow("redirect is not followed") << 302 << false;
        QTest::newRow("unknown path") << 0 << false;
    }

    void sendPending()
    {
        QFETCH(int, status);
        QFETCH(bool, removed);
        FakeHttpServer server;
        if (status != 0) {
            FakeHttpServer::Response answer{status, {}, {}, 0};
            if (status == 302)
                answer.headers = {{"Location", server.url("/elsewhere").toEncoded()}};
            server.setResponse("POST", "/api/7/envelope/", answer);
        }
        server.setResponse("POST", "/elsewhere", {200, {}, {}, 0});
        QVERIFY(reporter.start(options(dsnOf(server))));
        const QString first =
            reporter.captureMessage(Kolvex::KXCrashReporter::Level::Info, "a", "one");
        const QString second =
            reporter.captureMessage(Kolvex::KXCrashReporter::Level::Error, "b", "two");

        reporter.sendPending();
        QVERIFY(server.waitForRequests(2));
        QTRY_COMPARE(reporter.pendingSends(), 0);

        QCOMPARE(QFileInfo::exists(first), !removed);
        QCOMPARE(QFileInfo::exists(second), !removed);
        const QList<FakeHttpServer::Request> requests = server.requests();
        QCOMPARE(requests.size(), 2);
        QStringList messages;
        for (const auto& request : requests) {
            QCOMPARE(request.method, QByteArray("POST"));
            QCOMPARE(request.path, "/api/7/envelope/");
            QCOMPARE(request.header("content-type"), QByteArray("application/x-sentry-envelope"));
            QCOMPARE(request.header("x-sentry-auth"),
                     "Sentry sentry_version=7, sentry_key=" + ingestKey.toUtf8() +
                         ", sentry_client=kolvex-crash/1.0");
            QVERIFY(request.header("authorization").isEmpty());
            CrashEnvelopeReader envelope;
            QVERIFY2(envelope.read(request.body), request.body.constData());
            QCOMPARE(envelope.header.value("dsn").toString(), dsnOf(server));
            QCOMPARE(envelope.items.size(), 1);
            QCOMPARE(envelope.items[0].header.value("type").toString(), "event");
            const QJsonObject event = QJsonDocument::fromJson(envelope.items[0].payload).object();
            QCOMPARE(envelope.header.value("event_id"), event.value("event_id"));
            messages << event.value("level").toString() + " " + event.value("message").toString();
        }
        messages.sort();
        QCOMPARE(messages, (QStringList{"error two", "info one"}));
        for (const QString& line : logged())
            QVERIFY2(!line.contains(ingestKey), qPrintable(line));
    }

    void storingGoesOnWhileSending()
    {
        FakeHttpServer server;
        server.setResponse("POST", "/api/7/envelope/", {200, {}, {}, 400});
        QVERIFY(reporter.start(options(dsnOf(server))));
        const QString sent =
            reporter.captureMessage(Kolvex::KXCrashReporter::Level::Info, "a", "before");
        reporter.sendPending();
        QVERIFY(server.waitForRequests(1));
        QCOMPARE(reporter.pendingSends(), 1);

        QString during;
        std::thread other([&] {
            during = reporter.captureMessage(Kolvex::KXCrashReporter::Level::Info, "b", "during");
        });
        other.join();
        QVERIFY(!during.isEmpty());
        reporter.sendPending(); // the file under way is not sent twice
        QTRY_COMPARE(reporter.pendingSends(), 0);
        QVERIFY(!QFileInfo::exists(sent));
        QVERIFY(!QFileInfo::exists(during)); // the second call sent the new one
        QCOMPARE(server.requestCount(), 2);
        const QList<FakeHttpServer::Request> requests = server.requests();
        QVERIFY(requests.at(0).body.contains("before"));
        QVERIFY(requests.at(1).body.contains("during"));
    }

    // The tail of each attached file goes with the event, cut at a whole line and taken when
    // the event is stored; a file that is not there is left out.
    void attachmentTailTravelsWithTheEvent()
    {
        FakeHttpServer server;
        server.setResponse("POST", "/api/7/envelope/", {200, {}, {}, 0});
        const QString log = db->path() + "/today.log";
        QFile file(log);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old line that does not fit\n" + QByteArray(30, 'a') + "\nlast line\n");
        file.close();
        Kolvex::KXCrashReporter::Options o = options(dsnOf(server));
        o.attachments = {log, db->path() + "/not-written-yet.log"};
        o.attachmentBytes = 45;
        QVERIFY(reporter.start(o));
        reporter.captureMessage(Kolvex::KXCrashReporter::Level::Error, "scan", "failed");
        QVERIFY(file.open(QIODevice::Append));
        file.write("written after the event\n");
        file.close();

        reporter.sendPending();
        QVERIFY(server.waitForRequests(1));
        CrashEnvelopeReader envelope;
        QVERIFY(envelope.read(server.requests().first().body));
        QCOMPARE(envelope.items.size(), 2);
        QCOMPARE(envelope.items[1].header.value("type").toString(), "attachment");
        QCOMPARE(envelope.items[1].header.value("filename").toString(), "today.log");
        QCOMPARE(envelope.items[1].payload, QByteArray(30, 'a') + "\nlast line\n");
    }

    // Events that cannot be delivered stay, but only so many: past the count or the size the
    // oldest go, at every store and at start.
    void pendingFolderIsBounded_data()
    {
        QTest::addColumn<int>("maxEvents");
        QTest::addColumn<qint64>("maxBytes");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("by count") << 3 << qint64(1 << 20) << QStringList{"3", "4", "5"};
        // Each event is a little over 1,000 bytes: two fit into 3,300, three do not.
        QTest::newRow("by size") << 100 << qint64(3300) << QStringList{"4", "5"};
    }
    void pendingFolderIsBounded()
    {
        QFETCH(int, maxEvents);
        QFETCH(qint64, maxBytes);
        QFETCH(QStringList, kept);
        Kolvex::KXCrashReporter::Options o = options();
        o.maxPendingEvents = maxEvents;
        o.maxPendingBytes = maxBytes;
        QVERIFY(reporter.start(o));
        for (int i = 1; i <= 5; ++i)
            QVERIFY(!reporter
                         .captureMessage(Kolvex::KXCrashReporter::Level::Info, QString::number(i),
                                         QString(1000, 'x'))
                         .isEmpty());
        QStringList loggers;
        for (const QString& name : filesIn(folder(), "*.json"))
            loggers << readEvent(folder() + '/' + name).value("logger").toString();
        QCOMPARE(loggers, kept);
        QCOMPARE(logged().filter("dropped: too many events are waiting").size(), 5 - kept.size());

        // A folder filled by an earlier run with looser bounds is trimmed at start.
        reporter.close();
        o.maxPendingEvents = 1;
        QVERIFY(reporter.start(o));
        QCOMPARE(filesIn(folder(), "*.json").size(), 1);
        QCOMPARE(readEvent(folder() + '/' + filesIn(folder(), "*.json").first())
                     .value("logger")
                     .toString(),
                 "5");
    }

    void acceptableAddress_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("https") << "https://ingest.example.com/api/1/store" << true;
        QTest::newRow("http loopback") << "http://127.0.0.1:8080/in" << true;
        QTest::newRow("http loopback range") << "http://127.4.5.6/in" << true;
        QTest::newRow("http IPv6 loopback") << "http://[::1]:9000/in" << true;
        QTest::newRow("http localhost") << "http://LocalHost/in" << true;
        QTest::newRow("http remote") << "http://192.0.2.10/in" << false;
        QTest::newRow("http name") << "http://ingest.example.com/in" << false;
        QTest::newRow("http look-alike") << "http://127.0.0.1.example.com/in" << false;
        QTest::newRow("http localhost look-alike") << "http://localhost.example.com/" << false;
        QTest::newRow("other scheme") << "ftp://127.0.0.1/in" << false;
        QTest::newRow("file") << "file:///tmp/in" << false;
        QTest::newRow("no host") << "https:///in" << false;
    }

    void acceptableAddress()
    {
        QFETCH(QString, url);
        QFETCH(bool, accepted);
        QCOMPARE(Kolvex::KXCrashReporter::isAcceptableIngestUrl(QUrl(url)), accepted);
    }

    void refusedAddressSendsNothing()
    {
        QVERIFY(reporter.start(options("http://agent:pa55@192.0.2.10/in?token=t0ken")));
        const QString event =
            reporter.captureMessage(Kolvex::KXCrashReporter::Level::Info, "a", "kept");
        reporter.sendPending();
        QCOMPARE(reporter.pendingSends(), 0);
        QVERIFY(QFileInfo::exists(event));
        const QString all = logged().join('\n');
        QVERIFY(all.contains("192.0.2.10"));
        QVERIFY(!all.contains("pa55"));
        QVERIFY(!all.contains("t0ken"));
        QVERIFY(!all.contains(ingestKey));
    }
};

TESSARO_TEST_MAIN(TestKXCrashReporter)
#include "tst_KXCrashReporter.moc"
