/*
 * Tests the crash-report service against a local fake HTTP server that refuses every upload with
 * status 500. Each event therefore stays as a JSON file in the sentrydb folder under TMPDIR, where
 * the test reads it. Before each slot a new server is made, the folder emptied and a version 4.5.0
 * record set. Cleanup waits until the crash reporter has no sends pending, then ends the service
 * and clears the record.
 */
#include "FakeHttpServer.h"
#include "IKXAppSettings.h"
#include "IKXError.h"
#include "IKXProductMeta.h"
#include "IKXSentryService.h"
#include "IKXUpdatesService.h"
#include "KXCrashReporter.h"
#include "KXDebugCapture.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Kolvex;

namespace {
// Goes in the user-name part of the address; it must appear in the auth header but never in the
// log.
const QByteArray key = "publ1ckey";

QString database()
{
    return QDir(QString::fromLocal8Bit(qgetenv("TMPDIR"))).filePath("sentrydb");
}

// Oldest first: QDir::Time sorts newest first, and Reversed turns that around.
QStringList events()
{
    return QDir(database()).entryList({"*.json"}, QDir::Files, QDir::Time | QDir::Reversed);
}

// An unreadable or invalid file gives an empty object, so its fields read as empty.
QJsonObject readEvent(const QString& name)
{
    QFile file(QDir(database()).filePath(name));
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object()
                                          : QJsonObject();
}

// The message of the one event stored since `before`; "" when there is none.
QString newEventMessage(const QStringList& before)
{
    QStringList added = events();
    for (const QString& name : before)
        added.removeAll(name);
    return added.size() == 1 ? readEvent(added.first()).value("message").toString() : QString();
}

// Clears the record first, then sets a new one with this version; an empty version leaves no
// record.
void setRecord(const std::string& version)
{
    auto service = IKXUpdatesService::Shared();
    service->SetProductMeta(nullptr, false);
    if (version.empty())
        return;
    auto meta = IKXProductMeta::MallocProductMeta("72");
    meta->SetVersion(version);
    service->SetProductMeta(meta, false);
}
} // namespace

class TestSentryService : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<FakeHttpServer> server;

    // Address of the fake server with path /42 and the given key as its user name.
    std::string dsn(const QByteArray& withKey = key) const
    {
        QUrl url = server->url("/42");
        url.setUserName(withKey);
        return url.toString().toStdString();
    }

private slots:
    void init()
    {
        server = std::make_unique<FakeHttpServer>();
        // Refused: every event stays in the folder, and the refusal is logged.
        server->setResponse("POST", "/api/42/envelope/", {500, "no", {}, 0});
        // Each slot starts with no stored events, so the counts below are exact.
        QDir(database()).removeRecursively();
        setRecord("4.5.0");
    }

    void cleanup()
    {
        // QTRY_COMPARE polls until the sends finish, so no upload is still running when the
        // service ends.
        QTRY_COMPARE(KXCrashReporter::instance().pendingSends(), 0);
        IKXSentryService::EndSentry();
        setRecord("");
    }

    void startAndFatalEvents()
    {
        KXDebugCapture log;
        const auto started = IKXSentryService::StartSentryWith(dsn());
        QVERIFY(started->Succeed());
        QCOMPARE(QByteArray::fromStdString(started->GetFunction()), "StartSentryWith");
        QVERIFY(QFileInfo(database()).isDir());

        IKXSentryService::Fatal("Scan", "disk full");
        QVERIFY(server->waitForRequests(1));
        // The upload carries the key in its x-sentry-auth header.
        QVERIFY(server->requests().first().header("x-sentry-auth").contains("sentry_key=" + key));
        const QStringList stored = events();
        QCOMPARE(stored.size(), 1);
        const QJsonObject first = readEvent(stored.first());
        // A Fatal event has level 3, and its first argument is used as both the logger and the
        // feature tag.
        QCOMPARE(first.value("level").toInt(), 3);
        QCOMPARE(first.value("logger").toString(), "Scan");
        QCOMPARE(first.value("message").toString(), "disk full");
        QCOMPARE(first.value("tags").toObject().value("feature").toString(), "Scan");
        QCOMPARE(first.value("extra").toObject().value("message").toString(), "disk full");
        // The release comes from the product record's version, and the user id from the stored
        // device id.
        QCOMPARE(first.value("release").toString(), "4.5.0");
        QCOMPARE(first.value("user").toObject().value("id").toString(),
                 QString::fromStdString(IKXAppSettings::Shared()->GetValueString("KXDeviceIdKey")));
        QVERIFY(!first.value("user").toObject().value("id").toString().isEmpty());
        // No debug log is set up, so nothing is attached.
        QCOMPARE(first.value("attachments").toArray().size(), 0);

        QStringList before = events();
        // Format arguments are applied: %d with 3 gives "3 files".
        IKXSentryService::Fatal("Scan", "%d files", 3);
        QCOMPARE(newEventMessage(before), "3 files");

        // A report text that looks like a format goes out as it stands.
        const auto error =
            IKXError::MallocError("f.cpp", 7, "Load", -1, "Error", "%s", "100%s sure");
        before = events();
        IKXSentryService::Fatal("Scan", error);
        QCOMPARE(newEventMessage(before), QString::fromStdString(error->GetFormatText()));

        // Nothing to send: no event.
        before = events();
        // A null format, a format that gives an empty message and a null error each store nothing.
        const char* noFormat = nullptr;
        IKXSentryService::Fatal("Scan", noFormat);
        IKXSentryService::Fatal("Scan", "%s", "");
        IKXSentryService::Fatal("Scan", std::shared_ptr<const IKXError>());
        QCOMPARE(events(), before);

        QTRY_COMPARE(KXCrashReporter::instance().pendingSends(), 0);
        // The 500 refusal is logged, yet no line shows the key, the server's host or its port.
        QVERIFY(log.contains("the server answered 500"));
        for (const QString& line : log.pieces()) {
            QVERIFY2(!line.contains(QString::fromLatin1(key)), qPrintable(line));
            QVERIFY2(!line.contains("127.0.0.1"), qPrintable(line));
            QVERIFY2(!line.contains(QString::number(server->port())), qPrintable(line));
        }

        // After EndSentry, Fatal stores nothing.
        IKXSentryService::EndSentry();
        before = events();
        IKXSentryService::Fatal("Scan", "after the end");
        QCOMPARE(events(), before);
    }

    void refusedDsn_data()
    {
        QTest::addColumn<QString>("dsn"); // %1: the test server's host and port
        QTest::newRow("empty") << "";
        QTest::newRow("not an address") << "no dsn here";
        // An address without a user name has no key and is refused.
        QTest::newRow("no key") << "http://%1/42";
        // http is accepted for the local test server but refused for this other host.
        QTest::newRow("plain http elsewhere") << "http://key@192.0.2.10/42";
        // An ftp address is refused even with a key and the local host.
        QTest::newRow("other scheme") << "ftp://key@%1/42";
    }

    void refusedDsn()
    {
        QFETCH(QString, dsn);
        KXDebugCapture log;
        const auto result = IKXSentryService::StartSentryWith(
            QString(dsn).replace("%1", QString("127.0.0.1:%1").arg(server->port())).toStdString());
        // A refusal returns code -1 with a fixed title and text, leaves the crash reporter stopped
        // and keeps the refused host out of the log.
        QVERIFY(!result->Succeed());
        QCOMPARE(result->GetCode(), -1);
        QCOMPARE(QByteArray::fromStdString(result->GetTitle()), "sentry init");
        QCOMPARE(QByteArray::fromStdString(result->GetText()), "[Main]: sentry_init failed!");
        QVERIFY(!KXCrashReporter::instance().isRunning());
        QVERIFY(!log.contains("192.0.2.10"));
    }

    void withoutProductRecord()
    {
        // Without a product record the event is still stored, with an empty release.
        setRecord("");
        QVERIFY(IKXSentryService::StartSentryWith(dsn())->Succeed());
        IKXSentryService::Fatal("Scan", "no record");
        const QStringList stored = events();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(readEvent(stored.first()).value("release").toString(), "");
    }
};

TESSARO_TEST_MAIN(TestSentryService)
#include "tst_IKXSentryService.moc"
