#include "FakeHttpServer.h"
#include "IKXData.h"
#include "IKXError.h"
#include "IKXHTTPDownload.h"
#include "IKXHTTPFetch.h"
#include "KXHttpNetMgr.h"
#include "TempTree.h"
#include "TestMain.h"

#include <QFile>
#include <QNetworkReply>
#include <QProcess>
#include <QScopeGuard>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <latch>
#include <mutex>
#include <thread>
#include <vector>

using namespace Kolvex;

namespace {
std::string u(const FakeHttpServer& server, const QString& path)
{
    return server.url(path).toString().toStdString();
}

QByteArray b(const std::string& text)
{
    return QByteArray::fromStdString(text);
}

struct FetchResult
{
    bool called = false;
    QByteArray data;
    bool hasData = false;
    std::shared_ptr<const IKXError> error;
};

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
} // namespace

class TestHttpJobs : public QObject
{
    Q_OBJECT
private:
    static IKXHTTPFetch::Completion into(FetchResult& result)
    {
        return [&result](std::shared_ptr<const IKXData> data, std::shared_ptr<const IKXError> e) {
            result.called = true;
            result.hasData = bool(data);
            result.data = data ? QByteArray::fromStdString(data->ToString()) : QByteArray();
            result.error = e;
        };
    }

private slots:
    void requestUrls_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QStringList>("parameters"); // key, value, key, value...
        QTest::addColumn<QString>("expected");
        QTest::newRow("sorted by key")
            << "http://h/p" << QStringList{"b", "2", "a", "1"} << "http://h/p?a=1&b=2";
        QTest::newRow("existing query")
            << "http://h/p?x=0" << QStringList{"a", "1"} << "http://h/p?x=0&a=1";
        QTest::newRow("none") << "http://h/p" << QStringList{} << "http://h/p";
        QTest::newRow("encoded") << "http://h/p" << QStringList{"k&=", "a&b c/é"}
                                 << "http://h/p?k%26%3D=a%26b%20c%2F%C3%A9";
    }

    void requestUrls()
    {
        QFETCH(QString, url);
        QFETCH(QStringList, parameters);
        QFETCH(QString, expected);
        auto fetch = IKXHTTPFetch::MallocHTTPFetch(url.toStdString(), HTTPFetchMethodGet);
        auto download = IKXHTTPDownload::MallocHTTPDownload(url.toStdString(), "/x");
        for (int i = 0; i + 1 < parameters.size(); i += 2) {
            fetch->SetParameter(parameters[i].toStdString(), parameters[i + 1].toStdString());
            download->SetParameter(parameters[i].toStdString(), parameters[i + 1].toStdString());
        }
        QCOMPARE(QString::fromStdString(fetch->GetRequestURL()), expected);
        QCOMPARE(QString::fromStdString(download->GetRequestURL()), expected);
        fetch->RemoveAllParameters();
        QCOMPARE(QString::fromStdString(fetch->GetRequestURL()), url);
    }

    void fetchGetAndPost()
    {
        FakeHttpServer server;
        server.setResponse("GET", "/info", {200, "{\"code\":0}", {}, 0});
        server.setResponse("POST", "/send", {200, "ok", {}, 0});
        FetchResult got;
        auto fetch = IKXHTTPFetch::MallocHTTPFetch(u(server, "/info"), HTTPFetchMethodGet);
        fetch->SetParameter("product_id", "72");
        fetch->SetParameter("version", "4.5.0");
        QVERIFY(fetch->Start(into(got), 60)->Succeed());
        QTRY_VERIFY_WITH_TIMEOUT(got.called, 20000);
        QVERIFY(got.error->Succeed());
        QCOMPARE(got.data, QByteArray("{\"code\":0}"));
        QCOMPARE(server.requests().last().query, QString("product_id=72&version=4.5.0"));

        FetchResult posted;
        auto post = IKXHTTPFetch::MallocHTTPFetch(u(server, "/send"), HTTPFetchMethodPost);
        post->SetPostData(IKXData::MallocDataFromUTF8String("a=1"));
        post->Start(into(posted), 60);
        QTRY_VERIFY_WITH_TIMEOUT(posted.called, 20000);
        QCOMPARE(posted.data, QByteArray("ok"));
        QCOMPARE(server.requests().last().body, QByteArray("a=1"));

        // A job without a handle still reports; an empty callback is allowed.
        FetchResult detached;
        QVERIFY(IKXHTTPFetch::DetachHTTPFetch(u(server, "/info"), into(detached),
                                              HTTPFetchMethodGet, 60)
                    ->Succeed());
        IKXHTTPFetch::DetachHTTPFetch(u(server, "/info"), {}, HTTPFetchMethodGet, 60);
        QTRY_VERIFY_WITH_TIMEOUT(detached.called, 20000);
        QVERIFY(!IKXHTTPUpload::MallocHTTPUpload("x", "y"));
    }

    void answersWithoutData()
    {
        FakeHttpServer server;
        server.setResponse("GET", "/empty", {200, "", {}, 0});
        server.setResponse("GET", "/gone", {404, "not here", {}, 0});
        FetchResult empty, missing;
        auto a = IKXHTTPFetch::MallocHTTPFetch(u(server, "/empty"), HTTPFetchMethodGet);
        auto c = IKXHTTPFetch::MallocHTTPFetch(u(server, "/gone"), HTTPFetchMethodGet);
        a->Start(into(empty), 60);
        c->Start(into(missing), 60);
        QTRY_VERIFY_WITH_TIMEOUT(empty.called && missing.called, 20000);
        QVERIFY(empty.error->Succeed());
        QVERIFY(!empty.hasData);
        QCOMPARE(missing.error->GetCode(), -1);
        QCOMPARE(b(missing.error->GetFunction()), "Finished");
        QVERIFY(!missing.error->GetText().empty());
        QVERIFY(!missing.hasData);
    }

    void secondStartAndTimeOut()
    {
        FakeHttpServer server;
        server.setResponse("GET", "/slow", {200, "late", {}, 4000});
        FetchResult result;
        auto fetch = IKXHTTPFetch::MallocHTTPFetch(u(server, "/slow"), HTTPFetchMethodGet);
        QVERIFY(fetch->Start(into(result), 1)->Succeed());
        auto again = fetch->Start(into(result), 1);
        QCOMPARE(again->GetCode(), -1001);
        QCOMPARE(b(again->GetTitle()), "waring");
        QCOMPARE(b(again->GetText()), "KXHTTPFetchWin has run");
        QTRY_VERIFY_WITH_TIMEOUT(result.called, 3500);
        QVERIFY(result.error->IsTimeout());
        QCOMPARE(b(result.error->GetText()), b("(" + u(server, "/slow") + ")Time out"));
        QVERIFY(!result.hasData);

        // Finished, the job has left the manager: a further start would never complete.
        result = {};
        again = fetch->Start(into(result), 1);
        QCOMPARE(again->GetCode(), -1001);
        QCOMPARE(b(again->GetText()), "KXHTTPFetchWin has run");
        TempTree tree;
        std::shared_ptr<const IKXError> done;
        auto download = IKXHTTPDownload::MallocHTTPDownload(u(server, "/slow"),
                                                            tree.path("missing/f").toStdString());
        download->Start([&](std::shared_ptr<const IKXError> e) { done = e; }, 1);
        QVERIFY(done && done->IOError());
        QCOMPARE(b(download->Start({}, 1)->GetText()), "Current request has run");
    }

    // A signed address carries its key in the query (and an address may carry a password):
    // an error, which is logged, names the address without them.
    void errorsNameNoSecret_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<FakeHttpServer::Response>("response");
        QTest::newRow("refused") << "/denied" << FakeHttpServer::Response{403, "no", {}, 0};
        QTest::newRow("timed out") << "/late" << FakeHttpServer::Response{200, "late", {}, 4000};
    }
    void errorsNameNoSecret()
    {
        QFETCH(QString, path);
        QFETCH(FakeHttpServer::Response, response);
        FakeHttpServer server;
        server.setResponse("GET", path, response);
        QUrl url = server.url(path);
        url.setUserInfo("me:pa55word");
        url.setQuery("X-Signature=s3cr3t");
        FetchResult fetched;
        auto fetch =
            IKXHTTPFetch::MallocHTTPFetch(url.toString().toStdString(), HTTPFetchMethodGet);
        fetch->Start(into(fetched), 1);
        TempTree tree;
        std::shared_ptr<const IKXError> downloaded;
        auto download = IKXHTTPDownload::MallocHTTPDownload(url.toString().toStdString(),
                                                            tree.path("file").toStdString());
        download->Start([&](std::shared_ptr<const IKXError> e) { downloaded = e; }, 1);
        QTRY_VERIFY_WITH_TIMEOUT(fetched.called && downloaded, 3500);
        for (const auto& error : {fetched.error, downloaded}) {
            QVERIFY(!error->Succeed());
            const QByteArray text = b(error->GetText());
            QVERIFY2(text.contains(path.toUtf8()), text.constData());
            QVERIFY2(!text.contains("s3cr3t") && !text.contains("pa55word"), text.constData());
        }
    }

    // Without an event loop the network access still goes at the application's end, through
    // the clean-up that calls the manager by name.
    void releasedWithoutEventLoop()
    {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("KX_HTTP_CHILD", "1");
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(30000));
        const QByteArray errors = child.readAllStandardError();
        QVERIFY2(!errors.contains("No such method"), errors.constData());
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(child.readAllStandardOutput(), QByteArray("made\n"));
    }

    void downloads()
    {
        FakeHttpServer server;
        const QByteArray body(200000, 'd');
        server.setResponse("GET", "/file", {200, body, {}, 0});
        FakeHttpServer::Response unsized{200, "no length here", {}, 0};
        unsized.withoutLength = true;
        server.setResponse("GET", "/unsized", unsized);
        TempTree tree;

        std::shared_ptr<const IKXError> done;
        int progressCalls = 0;
        int64_t lastReceived = 0, lastTotal = 0;
        auto download = IKXHTTPDownload::MallocHTTPDownload(u(server, "/file"),
                                                            tree.path("file.bin").toStdString());
        download->SetProgressCallback([&](int64_t received, int64_t total, int64_t) {
            ++progressCalls;
            lastReceived = received;
            lastTotal = total;
        });
        download->Start([&](std::shared_ptr<const IKXError> e) { done = e; }, 60);
        QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
        QVERIFY(done->Succeed());
        QCOMPARE(readAll(tree.path("file.bin")), body);
        QVERIFY(progressCalls > 0);
        QCOMPARE(lastReceived, int64_t(body.size()));
        QCOMPARE(lastTotal, int64_t(body.size()));

        // Without a length there is no progress to report, but the download completes.
        done.reset();
        progressCalls = 0;
        auto unsizedDownload = IKXHTTPDownload::MallocHTTPDownload(
            u(server, "/unsized"), tree.path("unsized.bin").toStdString());
        unsizedDownload->SetProgressCallback([&](int64_t, int64_t, int64_t) { ++progressCalls; });
        unsizedDownload->Start([&](std::shared_ptr<const IKXError> e) { done = e; }, 60);
        QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
        QVERIFY(done->Succeed());
        QCOMPARE(progressCalls, 0);
        QCOMPARE(readAll(tree.path("unsized.bin")), QByteArray("no length here"));

        // A folder that does not exist: reported inside Start, on this thread.
        done.reset();
        auto nowhere = IKXHTTPDownload::MallocHTTPDownload(
            u(server, "/file"), tree.path("no/such/folder/f").toStdString());
        QVERIFY(
            nowhere->Start([&](std::shared_ptr<const IKXError> e) { done = e; }, 60)->Succeed());
        QVERIFY(done);
        QVERIFY(done->IOError());
        QVERIFY(b(done->GetText()).startsWith("Failed to open file:"));
    }

    // A disk that takes no bytes must not end in a download reported as complete.
    void failedWritesAreNotSuccess()
    {
        FakeHttpServer server;
        server.setResponse("GET", "/file", {200, QByteArray(300000, 'x'), {}, 0});
        std::shared_ptr<const IKXError> done;
        IKXHTTPDownload::DetachHTTPDownload(
            u(server, "/file"), "/dev/full", [&](std::shared_ptr<const IKXError> e) { done = e; },
            60);
        QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
        QVERIFY(done->IOError());
        QVERIFY2(b(done->GetText()).startsWith("Failed to write file:"), done->GetText().c_str());
    }

    // A fetch with a bound cuts off a longer answer as it arrives, whether or not its head
    // announces the length, and hands none of it on; a fetch without one takes any answer.
    void answerPastTheBoundIsCutOff_data()
    {
        QTest::addColumn<FakeHttpServer::Response>("response");
        QTest::addColumn<qint64>("bound");
        QTest::addColumn<bool>("atTheEnd"); // the reply hands its body over only as it ends
        QTest::addColumn<qint64>("whole");  // bytes handed on, or -1 for a cut-off answer
        constexpr qint64 mib = 1 << 20;
        FakeHttpServer::Response big{200, "[0,", {}, 0};
        // The server then holds the connection open: only the client's hang-up ends it, however
        // late a busy machine lets it come.
        big.streamedBytes = 8 * mib;
        big.holdOpen = true;
        FakeHttpServer::Response announced = big;
        announced.headers = {{"Content-Length", QByteArray::number(1024 * mib)}};
        announced.withoutLength = true; // no other Content-Length than that
        QTest::newRow("length announced") << announced << mib << false << qint64(-1);
        // The body would wait for ever: only the head can tell.
        FakeHttpServer::Response headOnly{200, "", {{"Content-Length", "67108864"}}, 0};
        headOnly.withoutLength = headOnly.hang = headOnly.partial = true;
        QTest::newRow("length announced, no body") << headOnly << mib << false << qint64(-1);
        FakeHttpServer::Response unannounced = big;
        unannounced.withoutLength = true;
        QTest::newRow("no length") << unannounced << mib << false << qint64(-1);
        FakeHttpServer::Response atTheBound = unannounced;
        atTheBound.streamedBytes = mib;
        atTheBound.holdOpen = false;
        QTest::newRow("exactly the bound") << atTheBound << mib << false << mib;
        FakeHttpServer::Response justPast = atTheBound;
        justPast.streamedBytes = mib + 1;
        QTest::newRow("one byte past") << justPast << mib << false << qint64(-1);
        // The excess comes with the end of the reply, which no longer runs to be cut off.
        QTest::newRow("one byte past, in the last read") << justPast << mib << true << qint64(-1);
        QTest::newRow("exactly the bound, in the last read") << atTheBound << mib << true << mib;
        FakeHttpServer::Response longer = atTheBound;
        longer.streamedBytes = 3 * mib;
        QTest::newRow("no bound") << longer << qint64(0) << false << 3 * mib;
    }
    void answerPastTheBoundIsCutOff()
    {
        QFETCH(FakeHttpServer::Response, response);
        QFETCH(qint64, bound);
        QFETCH(bool, atTheEnd);
        QFETCH(qint64, whole);
        FakeHttpServer server;
        server.setResponse("GET", "/answer", response);
        qint64 readAhead = -1;
        KXHttpNetMgr::SetReplyHook([&readAhead, atTheEnd](QNetworkReply* reply) {
            readAhead = reply->readBufferSize();
            if (atTheEnd) {
                QObject::disconnect(reply, &QNetworkReply::readyRead, nullptr, nullptr);
                reply->setReadBufferSize(0);
            }
        });
        const auto unhook = qScopeGuard([] { KXHttpNetMgr::SetReplyHook({}); });
        FetchResult result;
        auto fetch = IKXHTTPFetch::MallocHTTPFetch(u(server, "/answer"), HTTPFetchMethodGet);
        fetch->SetMaxAnswerBytes(bound);
        fetch->Start(into(result), 60);
        // A row that fails leaves no job to report into the next one.
        const auto stop = qScopeGuard([&fetch] { fetch->Cancel(); });
        // A bounded answer is read ahead of what the job took by a bounded amount only, so
        // that cutting it off stops the transfer; other fetches are left as they were.
        if (bound > 0)
            QVERIFY2(readAhead > 0 && readAhead <= 64 * 1024,
                     QByteArray::number(readAhead).constData());
        else
            QCOMPARE(readAhead, qint64(0));
        QTRY_VERIFY_WITH_TIMEOUT(result.called, 20000);
        if (whole >= 0) {
            QVERIFY(result.error->Succeed());
            QCOMPARE(result.data.size(), whole);
            return;
        }
        QCOMPARE(result.error->GetCode(), KXErrorCodeTooLarge);
        QVERIFY(!result.hasData);
        if (!response.holdOpen)
            return;
        // The client hung up on the answer it refused.
        QTRY_COMPARE_WITH_TIMEOUT(server.streaming(), 0, 30000);
    }

    // The transfer time-out begins anew with every byte: a bound on the whole answer ends one
    // that drips in, and leaves a prompt one alone.
    void answerPastItsTimeIsCutOff_data()
    {
        QTest::addColumn<FakeHttpServer::Response>("response");
        QTest::addColumn<int>("boundMs");
        QTest::addColumn<bool>("cutOff");
        FakeHttpServer::Response dripping{200, "{\"code\":201}", {}, 0};
        dripping.streamedBytes = 100000;
        dripping.dripMs = 20;
        QTest::newRow("a byte every 20 ms") << dripping << 300 << true;
        QTest::newRow("prompt") << FakeHttpServer::Response{200, "{\"code\":201}", {}, 0} << 60000
                                << false;
    }
    void answerPastItsTimeIsCutOff()
    {
        QFETCH(FakeHttpServer::Response, response);
        QFETCH(int, boundMs);
        QFETCH(bool, cutOff);
        FakeHttpServer server;
        server.setResponse("GET", "/answer", response);
        FetchResult result;
        auto fetch = IKXHTTPFetch::MallocHTTPFetch(u(server, "/answer"), HTTPFetchMethodGet);
        fetch->SetMaxAnswerMilliseconds(boundMs);
        fetch->Start(into(result), 60);
        const auto stop = qScopeGuard([&fetch] { fetch->Cancel(); });
        QTRY_VERIFY_WITH_TIMEOUT(result.called, 20000);
        if (!cutOff) {
            QVERIFY(result.error->Succeed());
            QCOMPARE(result.data, QByteArray("{\"code\":201}"));
            return;
        }
        QVERIFY(result.error->IsTimeout());
        QVERIFY(!result.hasData);
        // The connection is closed: nothing goes on dripping.
        QTRY_COMPARE_WITH_TIMEOUT(server.streaming(), 0, 30000);
        QVERIFY(server.streamedBytes() < response.streamedBytes);
    }

    // A cancelled fetch ends with a cancel and closes its connection; a cancel before the
    // start or after the end does nothing.
    void cancelEndsAFetch()
    {
        FakeHttpServer server;
        FakeHttpServer::Response never;
        never.hang = true;
        server.setResponse("GET", "/never", never);
        FetchResult result;
        auto fetch = IKXHTTPFetch::MallocHTTPFetch(u(server, "/never"), HTTPFetchMethodGet);
        fetch->Cancel();
        QVERIFY(!result.called);
        fetch->Start(into(result), 60);
        QVERIFY(server.waitForRequests(1));
        QCOMPARE(server.waiting(), 1);
        fetch->Cancel();
        QVERIFY(result.called);
        QVERIFY(result.error->UserCancel());
        QVERIFY(!result.hasData);
        QTRY_COMPARE_WITH_TIMEOUT(server.waiting(), 0, 30000);
        result = {};
        fetch->Cancel();
        QVERIFY(!result.called);
    }

    void cancelKeepsThePartialFile()
    {
        FakeHttpServer server;
        server.setResponse("GET", "/slow", {200, "never", {}, 3000});
        TempTree tree;
        const QString path = tree.path("partial.bin");
        std::shared_ptr<const IKXError> done;
        auto download = IKXHTTPDownload::MallocHTTPDownload(u(server, "/slow"), path.toStdString());
        download->Cancel(); // before the start: nothing happens
        download->Start([&](std::shared_ptr<const IKXError> e) { done = e; }, 60);
        QCOMPARE(download->Start({}, 60)->GetText(), std::string("Current request has run"));
        QVERIFY(server.waitForRequests(1));
        download->Cancel();
        QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
        QVERIFY(done->UserCancel());
        QVERIFY(QFile::exists(path));
    }

    // The completion may drop the caller's last handle on the job.
    void callbackDropsTheLastHandle()
    {
        FakeHttpServer server;
        server.setResponse("GET", "/info", {200, "x", {}, 0});
        bool called = false;
        std::shared_ptr<IKXHTTPFetch> fetch =
            IKXHTTPFetch::MallocHTTPFetch(u(server, "/info"), HTTPFetchMethodGet);
        fetch->Start(
            [&](std::shared_ptr<const IKXData>, std::shared_ptr<const IKXError>) {
                fetch.reset();
                called = true;
            },
            60);
        QTRY_VERIFY_WITH_TIMEOUT(called, 20000);
        QVERIFY(!fetch);

        TempTree tree;
        auto download = IKXHTTPDownload::MallocHTTPDownload(u(server, "/info"),
                                                            tree.path("missing/f").toStdString());
        download->Start([&](std::shared_ptr<const IKXError>) { download.reset(); }, 60);
        QVERIFY(!download);
    }

    // Jobs made and started on other threads while the application thread finishes others.
    // The first job added waits inside the job table for a job of another thread, which the
    // table's lock keeps out until the first is in. Additions run one at a time whatever
    // happens, so that a table without its lock fails here rather than breaking the process.
    void jobsMadeOnManyThreads()
    {
        FakeHttpServer server;
        server.setResponse("GET", "/info", {200, "x", {}, 0});
        const std::string url = u(server, "/info");
        const int threads = 4;
        const int perThread = 150;
        // Shared with completions that may come after a failed check.
        struct Tally
        {
            std::mutex oneAtATime;
            std::atomic<int> inside{0};
            std::atomic<int> mostInside{0};
            std::atomic<bool> waited{false};
            std::atomic<int> makersDone{0};
            std::atomic<int> answered{0};
            std::atomic<int> withData{0};
        };
        const auto tally = std::make_shared<Tally>();
        KXHttpNetMgr::SetTableHook([tally](const std::function<void()>& add) {
            const auto note = [&tally](int now) {
                int most = tally->mostInside;
                while (now > most && !tally->mostInside.compare_exchange_weak(most, now)) {
                }
            };
            note(++tally->inside);
            if (!tally->waited.exchange(true)) {
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
                while (tally->inside < 2 && std::chrono::steady_clock::now() < deadline)
                    std::this_thread::yield();
                note(tally->inside);
            }
            {
                const std::lock_guard<std::mutex> lock(tally->oneAtATime);
                add();
            }
            --tally->inside;
        });
        std::latch start(threads);
        std::vector<std::thread> makers;
        const auto joinMakers = [&makers] {
            for (std::thread& maker : makers)
                if (maker.joinable())
                    maker.join();
            KXHttpNetMgr::SetTableHook({});
        };
        const auto joinOnFailure = qScopeGuard(joinMakers);
        for (int t = 0; t < threads; ++t) {
            makers.emplace_back([&start, url, tally] {
                start.arrive_and_wait();
                for (int i = 0; i < perThread; ++i) {
                    IKXHTTPFetch::MallocHTTPFetch(url, HTTPFetchMethodGet)
                        ->Start(
                            [tally](std::shared_ptr<const IKXData> data,
                                    std::shared_ptr<const IKXError>) {
                                ++tally->answered;
                                tally->withData += data && data->ToString() == "x";
                            },
                            60);
                }
                ++tally->makersDone;
            });
        }
        // The application thread meanwhile answers the jobs already handed to it.
        QTRY_COMPARE_WITH_TIMEOUT(tally->makersDone.load(), threads, 30000);
        joinMakers();
        QCOMPARE(tally->mostInside.load(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(tally->answered.load(), threads * perThread, 30000);
        QCOMPARE(tally->withData.load(), threads * perThread);
    }

    // Runs last: the application's quit ends the network access for good.
    void jobsAfterRelease()
    {
        FakeHttpServer server;
        server.setResponse("GET", "/slow", {200, "late", {}, 1500});
        bool runningCalled = false;
        IKXHTTPFetch::DetachHTTPFetch(
            u(server, "/slow"),
            [&](std::shared_ptr<const IKXData>, std::shared_ptr<const IKXError>) {
                runningCalled = true;
            },
            HTTPFetchMethodGet, 60);
        std::shared_ptr<const IKXError> downloaded;
        TempTree tree;
        auto download =
            IKXHTTPDownload::MallocHTTPDownload(u(server, "/slow"), tree.path("d").toStdString());
        download->Start([&](std::shared_ptr<const IKXError> e) { downloaded = e; }, 60);
        QVERIFY(server.waitForRequests(2));
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec(); // emits aboutToQuit on its way out

        FetchResult late;
        auto fetch = IKXHTTPFetch::MallocHTTPFetch(u(server, "/slow"), HTTPFetchMethodGet);
        QVERIFY(fetch->Start(into(late), 60)->Succeed());
        QVERIFY(late.called);
        QCOMPARE(b(late.error->GetText()), "m_netAccessMgr has not create");
        // The quit took the download's request with it: a cancel (a progress window closed
        // late) finds nothing to abort.
        download->Cancel();
        QTest::qWait(2500);
        QVERIFY(!runningCalled);
        QVERIFY(!downloaded);
    }
};

// A program that makes its application object and lets it go without running an event loop.
int runChild(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("KX_HTTP_CHILD"))
        return -1;
    QCoreApplication app(argc, argv);
    auto fetch = IKXHTTPFetch::MallocHTTPFetch("http://127.0.0.1:9/", HTTPFetchMethodGet);
    std::printf("made\n");
    return 0;
}

TESSARO_TEST_MAIN_WITH_CHILD(TestHttpJobs, runChild)
#include "tst_KXHTTPJobs.moc"
