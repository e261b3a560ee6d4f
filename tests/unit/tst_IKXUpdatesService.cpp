#include "FakeHttpServer.h"
#include "IKXAppSettings.h"
#include "IKXBuildVersion.h"
#include "IKXData.h"
#include "IKXDateTime.h"
#include "IKXError.h"
#include "IKXJsonValue.h"
#include "IKXProductMeta.h"
#include "IKXUpdatesService.h"
#include "KXDebugCapture.h"
#include "KXError.h"
#include "KXUpdatesService.h"
#include "TestMain.h"

#include <QFile>
#include <QUrlQuery>
#include <QUuid>

#include <climits>

using namespace Kolvex;

namespace {
const char* const servicePath = "/API/update_information/";
const std::string lastCheckKey = "KXLastCheckUpdateDateKey";

QByteArray b(const std::string& text)
{
    return QByteArray::fromStdString(text);
}

std::shared_ptr<IKXProductMeta> record(const std::string& company = "Wexlor")
{
    auto meta = IKXProductMeta::MallocProductMeta("72");
    meta->SetVersion("4.5.0");
    meta->SetCompanyName(company);
    return meta;
}

struct Answer
{
    bool called = false;
    int calls = 0;
    std::shared_ptr<const IKXBuildVersion> build;
};

IKXUpdatesService::VersionCallback into(Answer& answer)
{
    return [&answer](std::shared_ptr<const IKXBuildVersion> build) {
        answer.called = true;
        ++answer.calls;
        answer.build = build;
    };
}

// Written with single quotes for readability; sent with double ones.
FakeHttpServer::Response json(QByteArray body, int status = 200)
{
    return {status, body.replace('\'', '"'), {{"Content-Type", "application/json"}}, 0};
}

const QByteArray newer = "{'code':400,'version':'4.6.0','publish_time':'03/01/2026',"
                         "'update_content':'<b>Faster</b> scans',"
                         "'download_url':'https://example.invalid/setup.exe'}";

// A job that cannot be handed over: Start fails; `alsoComplete` makes it report as well.
class UnstartableFetch : public IKXHTTPFetch
{
public:
    explicit UnstartableFetch(bool alsoComplete) : m_alsoComplete(alsoComplete) {}
    std::string GetURL() const override { return {}; }
    std::string GetRequestURL() const override { return {}; }
    void SetParameter(const std::string&, const std::string&) override {}
    void RemoveParameter(const std::string&) override {}
    void RemoveAllParameters() override {}
    void SetPostData(std::shared_ptr<const IKXData>) override {}
    std::shared_ptr<const IKXData> GetPostData() const override { return nullptr; }
    void SetMaxAnswerBytes(int64_t) override {}
    void SetMaxAnswerMilliseconds(int64_t) override {}
    void Cancel() override {}
    std::shared_ptr<const IKXError> Start(Completion completion, int) override
    {
        auto error = KX_ERROR(-1001, "waring", "KXHTTPFetchWin has run");
        if (m_alsoComplete)
            completion(nullptr, error);
        return error;
    }

private:
    bool m_alsoComplete;
};

// The real job, with a short time-out in place of the service's minute.
class ShortTimeoutFetch : public IKXHTTPFetch
{
public:
    explicit ShortTimeoutFetch(const std::string& url)
        : m_fetch(IKXHTTPFetch::MallocHTTPFetch(url, HTTPFetchMethodGet))
    {
    }
    std::string GetURL() const override { return m_fetch->GetURL(); }
    std::string GetRequestURL() const override { return m_fetch->GetRequestURL(); }
    void SetParameter(const std::string& k, const std::string& v) override
    {
        m_fetch->SetParameter(k, v);
    }
    void RemoveParameter(const std::string& k) override { m_fetch->RemoveParameter(k); }
    void RemoveAllParameters() override { m_fetch->RemoveAllParameters(); }
    void SetPostData(std::shared_ptr<const IKXData> d) override { m_fetch->SetPostData(d); }
    std::shared_ptr<const IKXData> GetPostData() const override { return m_fetch->GetPostData(); }
    void SetMaxAnswerBytes(int64_t bytes) override { m_fetch->SetMaxAnswerBytes(bytes); }
    void SetMaxAnswerMilliseconds(int64_t milliseconds) override
    {
        m_fetch->SetMaxAnswerMilliseconds(milliseconds);
    }
    void Cancel() override { m_fetch->Cancel(); }
    std::shared_ptr<const IKXError> Start(Completion completion, int) override
    {
        return m_fetch->Start(std::move(completion), 1);
    }

private:
    std::shared_ptr<IKXHTTPFetch> m_fetch;
};
} // namespace

class TestUpdatesService : public QObject
{
    Q_OBJECT
private:
    std::shared_ptr<IKXUpdatesService> service = IKXUpdatesService::Shared();
    std::shared_ptr<IKXAppSettings> settings = IKXAppSettings::Shared();
    std::unique_ptr<FakeHttpServer> server;

    void pointAt(const FakeHttpServer& at)
    {
        settings->SetValueString(at.url(servicePath).toString().toStdString(),
                                 "KXUpdateServiceURLKey");
    }

    std::shared_ptr<const IKXBuildVersion> ask(const FakeHttpServer::Response& response)
    {
        server->setResponse("GET", servicePath, response);
        service->SetProductMeta(record(), false);
        Answer answer;
        service->GetLatestVersion(into(answer));
        [&] { QTRY_VERIFY_WITH_TIMEOUT(answer.called, 8000); }();
        return answer.build;
    }

    bool checkDateStored() const { return settings->HasKey(lastCheckKey); }

private slots:
    void init()
    {
        service->SetProductMeta(nullptr, false);
        KXUpdatesService::SetFetchFactory({});
        settings->SetJsonValue(IKXJsonValue::JsonValueNull());
        server = std::make_unique<FakeHttpServer>();
        pointAt(*server);
    }

    void cleanup()
    {
        service->SetProductMeta(nullptr, false);
        KXUpdatesService::SetFetchFactory({});
    }

    void requestCarriesProductAndDevice()
    {
        QVERIFY(ask(json("{'code':201}")));
        QVERIFY(ask(json("{'code':201}")));
        const QList<FakeHttpServer::Request> requests = server->requests();
        QCOMPARE(requests.size(), 2);
        const QUrlQuery first(requests[0].query);
        QCOMPARE(first.queryItemValue("product_id"), QString("72"));
        QCOMPARE(first.queryItemValue("version"), QString("4.5.0"));
        // A random id made once and kept, never anything read from the machine.
        const QString device = first.queryItemValue("device_id");
        QVERIFY(!QUuid::fromString(device).isNull());
        QCOMPARE(QUrlQuery(requests[1].query).queryItemValue("device_id"), device);
        QCOMPARE(QString::fromStdString(settings->GetValueString("KXDeviceIdKey")), device);

        // A damaged stored id is replaced by a fresh one.
        settings->SetValueString("not an id&x=1", "KXDeviceIdKey");
        QVERIFY(ask(json("{'code':201}")));
        const QString replaced =
            QUrlQuery(server->requests().last().query).queryItemValue("device_id");
        QVERIFY(!QUuid::fromString(replaced).isNull());
        QVERIFY(replaced != device);
    }

    void answers_data()
    {
        QTest::addColumn<FakeHttpServer::Response>("response");
        QTest::addColumn<bool>("hasResult");
        QTest::addColumn<QByteArray>("version");

        QTest::newRow("newer version") << json(newer) << true << QByteArray("4.6.0");
        QTest::newRow("same version") << json("{'code':201}") << true << QByteArray("4.5.0");
        QTest::newRow("other code") << json("{'code':200}") << false << QByteArray();
        QTest::newRow("code as text") << json("{'code':'400'}") << false << QByteArray();
        QTest::newRow("empty body") << json("") << false << QByteArray();
        QTest::newRow("malformed JSON") << json("{\"code\":400,") << false << QByteArray();
        QTest::newRow("array root") << json("[1]") << false << QByteArray();
        QTest::newRow("server error") << json("{'code':400}", 500) << false << QByteArray();
        FakeHttpServer::Response dropped = json(newer);
        dropped.drop = true;
        QTest::newRow("connection dropped") << dropped << false << QByteArray();
        FakeHttpServer::Response cut = json(newer);
        cut.partial = true;
        QTest::newRow("closed mid-answer") << cut << false << QByteArray();

        // The installer comes from the download address and is then run.
        const auto withDownload = [](const QByteArray& url) {
            return json("{'code':400,'version':'4.6.0','download_url':'" + url + "\"}");
        };
        QTest::newRow("download over http")
            << withDownload("http://example.invalid/setup.exe") << false << QByteArray();
        QTest::newRow("download over ftp")
            << withDownload("ftp://example.invalid/setup.exe") << false << QByteArray();
        QTest::newRow("no download address")
            << json("{'code':400,'version':'4.6.0'}") << false << QByteArray();
        QTest::newRow("download from this computer")
            << withDownload("http://127.0.0.1:9/setup.exe") << true << QByteArray("4.6.0");
        QTest::newRow("checksum not SHA-256")
            << json("{'code':400,'version':'4.6.0','sha256':'abc',"
                    "'download_url':'https://example.invalid/s.exe'}")
            << false << QByteArray();
        // Within the byte bound, but the reader would spend seconds on the GUI thread.
        QTest::newRow("a megabyte of small values")
            << json("{'code':400,'version':'4.6.0','download_url':'https://example.invalid/s.exe',"
                    "'list':[" +
                    QByteArray("0,").repeated(500000) + "0]}")
            << false << QByteArray();
        QTest::newRow("many values in a string")
            << json("{'code':400,'version':'4.6.0','download_url':'https://example.invalid/s.exe',"
                    "'update_content':'" +
                    QByteArray(",[{\\\\\\'").repeated(500) + "'}")
            << true << QByteArray("4.6.0");
        QTest::newRow("checksum not text")
            << json("{'code':400,'version':'4.6.0','sha256':12,"
                    "'download_url':'https://example.invalid/s.exe'}")
            << false << QByteArray();
    }

    void answers()
    {
        QFETCH(FakeHttpServer::Response, response);
        QFETCH(bool, hasResult);
        QFETCH(QByteArray, version);
        const auto build = ask(response);
        QCOMPARE(bool(build), hasResult);
        if (build)
            QCOMPARE(b(build->GetVersion()), version);
    }

    void newerVersionFields()
    {
        const auto build = ask(json(newer));
        QVERIFY(build);
        QCOMPARE(b(build->GetUpdateContent()), "<b>Faster</b> scans");
        QCOMPARE(b(build->GetDownloadURL()), "https://example.invalid/setup.exe");
        QVERIFY(build->GetPublishTime());
        QCOMPARE(build->GetPublishTime()->GetYear(), 2026);
        QCOMPARE(build->GetPublishTime()->GetMonth(), 3);
        QCOMPARE(b(build->GetSha256()), "");
        QVERIFY(!build->IsUpdateToDate("4.5.0"));

        const QByteArray sum(64, 'A');
        const auto checked = ask(json("{'code':400,'version':'4.6.0','sha256':'" + sum +
                                      "','download_url':'https://example.invalid/s.exe',"
                                      "'publish_time':'whenever'}"));
        QVERIFY(checked);
        QCOMPARE(b(checked->GetSha256()), QByteArray(64, 'a'));
        QVERIFY(!checked->GetPublishTime());

        const auto same = ask(json("{'code':201,'version':'9.9.9'}"));
        QVERIFY(same);
        QCOMPARE(b(same->GetVersion()), "4.5.0");
        QCOMPARE(b(same->GetDownloadURL()), "");
        QVERIFY(same->IsUpdateToDate("4.5.0"));
    }

    void failedRequestsStillAnswer()
    {
        // A server that stops talking: the request gives up and says so.
        KXUpdatesService::SetFetchFactory(
            [](const std::string& url) { return std::make_shared<ShortTimeoutFetch>(url); });
        FakeHttpServer::Response stalled = json(newer);
        stalled.hang = true;
        QVERIFY(!ask(stalled));

        // Nobody listening.
        KXUpdatesService::SetFetchFactory({});
        settings->SetValueString("http://127.0.0.1:1/API/update_information/",
                                 "KXUpdateServiceURLKey");
        QVERIFY(!ask(json(newer)));

        // An address in the settings that is not https is not asked at all.
        settings->SetValueString("http://example.invalid/API/update_information/",
                                 "KXUpdateServiceURLKey");
        KXDebugCapture log;
        QVERIFY(!ask(json(newer)));
        QVERIFY(log.contains("the update address in the settings is not https"));
        QVERIFY(!log.contains("example.invalid"));
        pointAt(*server);

        // A company without a service.
        server->setResponse("GET", servicePath, json(newer));
        service->SetProductMeta(record("Other"), false);
        Answer other;
        QVERIFY(service->GetLatestVersion(into(other))->Succeed());
        QTRY_VERIFY(other.called);
        QVERIFY(!other.build);
        QCOMPARE(server->requestCount(), 1); // only the stalled one reached the server
    }

    void jobThatCannotStartStillAnswers_data()
    {
        QTest::addColumn<bool>("alsoCompletes");
        QTest::newRow("silent") << false;
        QTest::newRow("completes as well") << true;
    }

    void jobThatCannotStartStillAnswers()
    {
        QFETCH(bool, alsoCompletes);
        KXUpdatesService::SetFetchFactory([alsoCompletes](const std::string&) {
            return std::make_shared<UnstartableFetch>(alsoCompletes);
        });
        service->SetProductMeta(record(), false);
        Answer answer;
        service->GetLatestVersion(into(answer));
        QCoreApplication::processEvents();
        QCOMPARE(answer.calls, 1);
        QVERIFY(!answer.build);
    }

    void withoutRecord()
    {
        server->setResponse("GET", servicePath, json(newer));
        Answer answer;
        const auto error = service->GetLatestVersion(into(answer));
        QVERIFY(!error->Succeed());
        QCOMPARE(error->GetCode(), -1);
        QCOMPARE(b(error->GetTitle()), "Error");
        QCOMPARE(b(error->GetFunction()), "GetLatestVersion");
        QTest::qWait(100);
        QVERIFY(!answer.called);
        QCOMPARE(server->requestCount(), 0);

        // An empty record handed over first is no reason to check, and no crash.
        KXDebugCapture log;
        service->SetProductMeta(nullptr, true);
        QVERIFY(!service->GetProductMeta());
        QVERIFY(!log.contains("KXUpdatesService"));
        service->SetProductMeta(record(), true);
        QVERIFY(server->waitForRequests(1));
    }

    void recordDroppedWhileAsking()
    {
        FakeHttpServer::Response late = json("{'code':201}");
        late.delayMs = 200;
        server->setResponse("GET", servicePath, late);
        service->SetProductMeta(record(), true); // the automatic check starts
        Answer answer;
        service->GetLatestVersion(into(answer));
        service->SetProductMeta(nullptr, false);
        QTRY_VERIFY(answer.called);
        QVERIFY(!answer.build);
    }

    void startUpRules()
    {
        server->setResponse("GET", servicePath, json("{'code':201}"));
        auto first = record();
        service->SetProductMeta(first, true);
        QVERIFY(server->waitForRequests(1));
        QTRY_VERIFY(checkDateStored());
        settings->SetJsonValue(IKXJsonValue::JsonValueNull()); // due again
        pointAt(*server);

        service->SetProductMeta(first->Clone(), true);
        QCOMPARE(service->GetProductMeta()->GetVersion(), std::string("4.5.0"));
        service->SetProductMeta(nullptr, false);
        service->SetProductMeta(record(), false);
        service->SetProductMeta(record(), true);
        QTest::qWait(200);
        QCOMPARE(server->requestCount(), 1);

        service->SetProductMeta(nullptr, false);
        service->SetProductMeta(record(), true);
        QVERIFY(server->waitForRequests(2));
    }

    void schedule_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("period");         // -1: not set (one day)
        QTest::addColumn<QVariant>("lastCheck"); // seconds before now; invalid: not stored
        QTest::addColumn<bool>("due");

        const qint64 hour = 3600;
        QTest::newRow("never checked") << true << -1 << QVariant() << true;
        QTest::newRow("23 hours ago") << true << 1 << QVariant(23 * hour) << false;
        QTest::newRow("24 hours ago") << true << 1 << QVariant(24 * hour) << true;
        QTest::newRow("clock turned back") << true << 1 << QVariant(-48 * hour) << true;
        QTest::newRow("default period, yesterday") << true << -1 << QVariant(25 * hour) << true;
        QTest::newRow("period 0") << true << 0 << QVariant(qint64(0)) << true;
        QTest::newRow("period 7, 6 days ago") << true << 7 << QVariant(6 * 24 * hour) << false;
        QTest::newRow("disabled, never checked") << false << -1 << QVariant() << false;
        // An edited or damaged settings file: the check is due, never stopped for good.
        QTest::newRow("date as text") << true << 1 << QVariant(QString("yesterday")) << true;
        QTest::newRow("date beyond 64 bits") << true << 1 << QVariant(1e30) << true;
        QTest::newRow("date beyond 64 bits, long period")
            << true << 100000 << QVariant(1e30) << true;
        QTest::newRow("smallest 64-bit date") << true << 1 << QVariant(QString("min")) << true;
        QTest::newRow("largest 64-bit date") << true << 1 << QVariant(QString("max")) << true;
    }

    void schedule()
    {
        QFETCH(bool, enabled);
        QFETCH(int, period);
        QFETCH(QVariant, lastCheck);
        QFETCH(bool, due);
        server->setResponse("GET", servicePath, json("{'code':201}"));
        if (!enabled)
            service->SetAutoUpdateEnable(false);
        if (period >= 0)
            service->SetAutoUpdatePeriod(period);
        QCOMPARE(service->IsAutoUpdateEnable(), enabled);
        QCOMPARE(service->GetAutoUpdatePeriod(), period >= 0 ? period : 1);
        const long long now = IKXDateTime::Now()->GetUnixTime();
        if (lastCheck == QVariant(QString("min")))
            settings->SetValueInt64(LLONG_MIN, lastCheckKey);
        else if (lastCheck == QVariant(QString("max")))
            settings->SetValueInt64(LLONG_MAX, lastCheckKey);
        else if (lastCheck.typeId() == QMetaType::QString)
            settings->SetValueString(lastCheck.toString().toStdString(), lastCheckKey);
        else if (lastCheck.typeId() == QMetaType::Double)
            settings->SetValueDouble(lastCheck.toDouble(), lastCheckKey);
        else if (lastCheck.isValid())
            settings->SetValueInt64(now - lastCheck.toLongLong(), lastCheckKey);

        KXDebugCapture log;
        service->SetProductMeta(record(), true);
        QVERIFY(log.contains("KXUpdatesService: Current Version:4.5.0"));
        if (!enabled) {
            QVERIFY(log.contains("KXUpdatesService::Don't open auto check update"));
        } else if (!due) {
            QVERIFY(log.contains("KXUpdatesService:Auto check update time has not arrived!"));
        } else {
            QVERIFY(log.contains("KXUpdatesService: Auto check update start....."));
            QTRY_VERIFY(log.contains("KXUpdatesService: Auto check update end!"));
            QVERIFY(log.contains("KXUpdatesService: Current Version is newest!"));
            // The answer moves the date to now.
            QVERIFY(qAbs(settings->GetValueInt64(lastCheckKey) - now) < 5);
        }
        QTest::qWait(due ? 0 : 150);
        QCOMPARE(server->requestCount(), due ? 1 : 0);
    }

    void automaticCheckFindsNewerVersion()
    {
        server->setResponse("GET", servicePath, json(newer));
        KXDebugCapture log;
        service->SetProductMeta(record(), true);
        QTRY_VERIFY(log.contains("KXUpdatesService: Auto check update end!"));
        QVERIFY(log.contains("KXUpdatesService: Has new version:4.6.0"));
        QVERIFY(!log.contains("IS skip this new version!"));
        QVERIFY(checkDateStored());
    }

    void skippedVersion()
    {
        const auto offered = ask(json(newer));
        QVERIFY(offered);
        QVERIFY(!offered->IsSkipped());
        offered->Skip();
        QVERIFY(offered->IsSkipped());
        QVERIFY(ask(json(newer))->IsSkipped());
        QVERIFY(!ask(json("{'code':400,'version':'4.6.1',"
                          "'download_url':'https://example.invalid/s.exe'}"))
                     ->IsSkipped());
        // The choice is in the file at once, for the next run.
        QFile file(QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) +
                   "/tst_IKXUpdatesService/configure.kxcfg");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("\"KXSkipVersionKey\" : \"4.6.0\""));

        server->setResponse("GET", servicePath, json(newer));
        service->SetProductMeta(nullptr, false);
        KXDebugCapture log;
        service->SetProductMeta(record(), true);
        QTRY_VERIFY(log.contains("KXUpdatesService: Auto check update end!"));
        QVERIFY(log.contains("KXUpdatesService: Has new version:4.6.0"));
        QVERIFY(log.contains("KXUpdatesService: IS skip this new version!"));
        QVERIFY(checkDateStored());
    }

    void failedAutomaticCheckStoresNoDate()
    {
        server->setResponse("GET", servicePath, json("{}", 500));
        KXDebugCapture log;
        service->SetProductMeta(record(), true);
        QTRY_VERIFY(log.contains("KXUpdatesService: Auto check update end!"));
        QVERIFY(
            log.contains("KXUpdatesService: Net work Access Faild! Don't Get The latest version"));
        QVERIFY(!checkDateStored());
    }

    void versionComparison_data()
    {
        QTest::addColumn<QByteArray>("released");
        QTest::addColumn<QByteArray>("running");
        QTest::addColumn<bool>("upToDate");
        QTest::newRow("newer patch") << QByteArray("4.6.0") << QByteArray("4.5.9") << false;
        QTest::newRow("same text") << QByteArray("4.5.0") << QByteArray("4.5.0") << true;
        QTest::newRow("missing components") << QByteArray("4.5") << QByteArray("4.5.0.0") << true;
        QTest::newRow("numbers, not text") << QByteArray("4.10") << QByteArray("4.9") << false;
        QTest::newRow("running is newer") << QByteArray("3.9") << QByteArray("4.0") << true;
        QTest::newRow("build component") << QByteArray("4.6.0.1") << QByteArray("4.6") << false;
        QTest::newRow("words") << QByteArray("beta") << QByteArray("4.5.0") << true;
        QTest::newRow("empty piece") << QByteArray("4..1") << QByteArray("4.0.0") << false;
        QTest::newRow("huge") << QByteArray("99999999999") << QByteArray("4.5.0") << false;
    }

    void versionComparison()
    {
        QFETCH(QByteArray, released);
        QFETCH(QByteArray, running);
        QFETCH(bool, upToDate);
        const auto build = ask(json("{'code':400,'version':'" + released +
                                    "','download_url':'https://example.invalid/s.exe'}"));
        QVERIFY(build);
        QCOMPARE(build->IsUpdateToDate(running.toStdString()), upToDate);
    }

    void emptyVersionCountsAsSkippedUntilOneIs()
    {
        const auto empty = ask(json("{'code':400,'version':'',"
                                    "'download_url':'https://example.invalid/s.exe'}"));
        QVERIFY(empty);
        QVERIFY(empty->IsSkipped());
    }
};

TESSARO_TEST_MAIN(TestUpdatesService)
#include "tst_IKXUpdatesService.moc"
