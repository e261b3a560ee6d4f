/*
 * Tests CloudFetchWorker against FakeCloudServer for the OneDrive and Dropbox providers, covering
 * breadth-first listing with paging, request bodies, retries, token refresh, throttling through
 * CloudServiceGate, bad paging links, paging loops, repeated folders and aborts. Running puts the
 * worker in a QThread of its own and relays its signals into spies owned by the test thread.
 * fetchBatch is invoked as a queued call, and waitEnd spins the event loop until finished arrives.
 * initTestCase installs the shared server and the timings once, and init clears recorded requests
 * and resets the token answer before each test. Tests that need their own answers install a local
 * FakeCloudServer and reinstall the shared one before any check.
 */
#include "CloudFetchWorker.h"
#include "CloudScanSettings.h"
#include "CloudServiceGate.h"
#include "DropboxCloud.h"
#include "FakeCloudServer.h"
#include "OneDriver.h"
#include "TCloudThumbnailDownloader.h"
#include "TestMain.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

namespace {

// Takes the worker's signals into the test thread, queued as the facade takes them, so that
// the spies are only ever touched by one thread.
class Relay : public QObject
{
    Q_OBJECT
signals:
    // Each signal takes the same arguments as the worker signal connected to it, so arguments pass
    // through unchanged. The cross-thread hop needs QList<CloudFileInfo> registered, which
    // initTestCase does.
    void fileBatchReady(QList<CloudFileInfo> batch, QString folderId);
    void folderBatchReady(QList<CloudFileInfo> batch, QString folderId);
    void syncFolderFinished(QList<CloudFileInfo> files, bool isAbort);
    void syncFilesFinished(QList<CloudFileInfo> files, bool isAbort);
    void syncError(QString error, QString folderId);
    void folderIncomplete(QString folderId);
    void finished();
};

// The worker in a thread of its own, as the facade runs it.
struct Running
{
    // Members are built in declaration order, so relay exists before the spies that attach to it.
    // The thread is destroyed last, after the destructor has stopped it.
    QThread thread;
    // The worker has no parent. It is freed only through the deleteLater connected to the thread's
    // finished signal.
    CloudFetchWorker* worker = new CloudFetchWorker;
    Relay relay;
    QSignalSpy batches{&relay, &Relay::fileBatchReady};
    QSignalSpy folderBatches{&relay, &Relay::folderBatchReady};
    QSignalSpy filesDone{&relay, &Relay::syncFilesFinished};
    QSignalSpy foldersDone{&relay, &Relay::syncFolderFinished};
    QSignalSpy errors{&relay, &Relay::syncError};
    QSignalSpy incomplete{&relay, &Relay::folderIncomplete};
    QSignalSpy finished{&relay, &Relay::finished};

    Running()
    {
        // These connections are made before the move and use the default type, which is decided at
        // each emit. Once the worker lives in thread, they are queued into the test thread.
        QObject::connect(worker, &CloudFetchWorker::fileBatchReady, &relay, &Relay::fileBatchReady);
        QObject::connect(worker, &CloudFetchWorker::folderBatchReady, &relay,
                         &Relay::folderBatchReady);
        QObject::connect(worker, &CloudFetchWorker::syncFilesFinished, &relay,
                         &Relay::syncFilesFinished);
        QObject::connect(worker, &CloudFetchWorker::syncFolderFinished, &relay,
                         &Relay::syncFolderFinished);
        QObject::connect(worker, &CloudFetchWorker::syncError, &relay, &Relay::syncError);
        QObject::connect(worker, &CloudFetchWorker::folderIncomplete, &relay,
                         &Relay::folderIncomplete);
        QObject::connect(worker, &CloudFetchWorker::finished, &relay, &Relay::finished);
        worker->moveToThread(&thread);
        // The deferred delete is handled as the thread finishes, so the worker is freed in its own
        // thread.
        QObject::connect(&thread, &QThread::finished, worker, &QObject::deleteLater);
        thread.start();
    }
    // The destructor quits and waits before the members go, so the thread ends before the spies
    // and relay are destroyed.
    ~Running()
    {
        thread.quit();
        thread.wait();
    }
    // The queued call makes fetchBatch run in the worker's thread. The BaseCloud* argument relies
    // on the registration in initTestCase, and mode is an int holding Files or Folders.
    void run(BaseCloud* cloud, const QStringList& folders, int mode)
    {
        QMetaObject::invokeMethod(worker, "fetchBatch", Qt::QueuedConnection,
                                  Q_ARG(BaseCloud*, cloud), Q_ARG(QStringList, folders),
                                  Q_ARG(int, mode));
    }
    // qWaitFor spins the test thread's event loop, which also delivers the relay's queued signals.
    // It returns false after ms milliseconds, 15 seconds by default.
    bool waitEnd(int ms = 15000)
    {
        return QTest::qWaitFor([this] { return !finished.isEmpty(); }, ms);
    }
    // Returns the first argument of the first syncFilesFinished. The list is empty when that
    // signal never came, for example in a Folders run.
    QList<CloudFileInfo> files() const
    {
        return filesDone.isEmpty() ? QList<CloudFileInfo>()
                                   : filesDone.at(0).at(0).value<QList<CloudFileInfo>>();
    }
};

// Builds count OneDrive file entries of size 1. For example ("a", 2) gives ids a0 and a1, names
// a0.txt and a1.txt, and hashes ha0 and ha1.
QJsonArray oneDriveFiles(const QString& prefix, int count)
{
    QJsonArray items;
    for (int i = 0; i < count; ++i)
        items.append(FakeCloudServer::oneDriveFile(QString("%1%2").arg(prefix).arg(i),
                                                   QString("%1%2.txt").arg(prefix).arg(i), 1,
                                                   "h" + prefix + QString::number(i)));
    return items;
}

// Makes a provider that holds a token as if signed in: access token AT, refresh token RT. The
// caller owns the object.
template <class Provider> Provider* signedIn()
{
    auto* cloud = new Provider;
    cloud->readTokenJson(R"({"access_token":"AT","refresh_token":"RT","account":"a@b.c"})", false);
    return cloud;
}

} // namespace

class TestCloudFetchWorker : public QObject
{
    Q_OBJECT
    FakeCloudServer server;

private slots:
    void initTestCase()
    {
        // Both types cross threads as arguments of queued calls and signals.
        qRegisterMetaType<BaseCloud*>("BaseCloud*");
        qRegisterMetaType<QList<CloudFileInfo>>("QList<CloudFileInfo>");
        server.install();
        CloudFetchWorker::setTimings({2000, 20, 3});
        // Resets the shared scan settings to a default-built value, so no state left by other
        // tests reaches these runs.
        CloudScanSettings::instance() = CloudScanSettings();
    }

    // Runs before each test, so every request count starts at zero. It restores a token answer of
    // AT2/RT2, which some tests replace with their own.
    void init()
    {
        server.http().clearRequests();
        server.setOneDriveToken(FakeCloudServer::json(
            200, {{"access_token", "AT2"}, {"refresh_token", "RT2"}, {"expires_in", 3600}}));
    }

    // Counts the recorded requests whose path contains part; each bool adds 0 or 1.
    int countTo(const QString& part)
    {
        int count = 0;
        for (const auto& request : server.http().requests())
            count += request.path.contains(part);
        return count;
    }
    // Returns the Authorization header of the last matching request, or an empty array if none
    // matched.
    QByteArray lastTokenTo(const QString& part)
    {
        QByteArray token;
        for (const auto& request : server.http().requests())
            if (request.path.contains(part))
                token = request.header("Authorization");
        return token;
    }

    void oneDriveBreadthFirstWithPages()
    {
        // A holds 120 files plus the sub-folder C, so the run lists 120 + 3 + 2 = 125 files.
        QJsonArray a = oneDriveFiles("a", 120);
        a.append(FakeCloudServer::oneDriveFolder("C", "sub"));
        server.setOneDriveFolder("A", a);
        server.setOneDriveFolder("B", oneDriveFiles("b", 3));
        server.setOneDriveFolder("C", oneDriveFiles("c", 2));
        std::unique_ptr<OneDriver> cloud(signedIn<OneDriver>());
        Running r;
        r.run(cloud.get(), {"A", "B"}, CloudFetchWorker::Files);
        QVERIFY(r.waitEnd());

        QStringList order;
        QStringList tops;
        for (const auto& request : server.http().requests()) {
            // Splitting "/v1.0/me/drive/items/A/children" on '/' gives "", "v1.0", "me", "drive",
            // "items", "A", so section 5 is the folder id.
            order.append(request.path.section('/', 5, 5));
            tops.append(QUrlQuery(request.query).queryItemValue("$top"));
            // No refresh happens here, so every request carries the signed-in token AT.
            QCOMPARE(request.header("Authorization"), QByteArray("Bearer AT"));
        }
        // A in three pages of 50 (its own paging), then B, then C found inside A.
        QCOMPARE(order, (QStringList{"A", "A", "A", "B", "C"}));
        // Doubling per request built: 50, 100, 200 for A's pages, then 400 and 800.
        QCOMPARE(tops, (QStringList{"50", "50", "50", "400", "800"}));
        QCOMPARE(r.files().size(), 125);
        // Five batches for five answered requests: three pages of A, then B, then C.
        QCOMPARE(r.batches.size(), 5);
        // The second argument is isAbort, false for a run that ended on its own.
        QCOMPARE(r.filesDone.at(0).at(1).toBool(), false);
        QCOMPARE(r.errors.size(), 0);
        QCOMPARE(r.finished.size(), 1);
    }

    void dropboxRequests_data()
    {
        // The same listing runs in both modes, so recursion and the folder batches can be
        // compared.
        QTest::addColumn<int>("mode");
        QTest::newRow("files") << int(CloudFetchWorker::Files);
        QTest::newRow("folders") << int(CloudFetchWorker::Folders);
    }

    void dropboxRequests()
    {
        QFETCH(int, mode);
        QJsonArray entries;
        for (int i = 0; i < 5; ++i)
            entries.append(FakeCloudServer::dropboxFile(QString("id:f%1").arg(i),
                                                        QString("f%1.jpg").arg(i), 1, "h",
                                                        QString("/f%1.jpg").arg(i)));
        entries.append(FakeCloudServer::dropboxFolder("id:d", "Sub", "/Sub"));
        // The fake serves the six root entries over the two requests checked below.
        server.setDropboxFolder("", entries, 4);
        std::unique_ptr<DropboxCloud> cloud(signedIn<DropboxCloud>());
        Running r;
        // The folder id "root" must become the empty path in the first request body.
        r.run(cloud.get(), {"root"}, mode);
        QVERIFY(r.waitEnd());
        const auto requests = server.http().requests();
        QCOMPARE(requests.size(), 2); // nothing queued: the listing is recursive
        const QJsonObject first = QJsonDocument::fromJson(requests.at(0).body).object();
        QCOMPARE(requests.at(0).path, QString("/2/files/list_folder"));
        QCOMPARE(first.value("path").toString(), QString(""));
        // Only Files mode lists recursively. In Folders mode Sub is reported but not listed, so
        // both modes make exactly two requests.
        QCOMPARE(first.value("recursive").toBool(), mode == CloudFetchWorker::Files);
        QCOMPARE(first.value("include_media_info").toBool(), true);
        QCOMPARE(first.value("include_deleted").toBool(), false);
        QCOMPARE(first.value("include_non_downloadable_files").toBool(), true);
        QCOMPARE(requests.at(1).path, QString("/2/files/list_folder/continue"));
        QCOMPARE(QJsonDocument::fromJson(requests.at(1).body).object().value("cursor").toString(),
                 QString("|1"));
        QCOMPARE(requests.at(1).header("Authorization"), QByteArray("Bearer AT"));
        if (mode == CloudFetchWorker::Files) {
            QCOMPARE(r.files().size(), 5);
        } else {
            // Folders mode reports one folder batch per answered request, and the finished list
            // holds the one folder, Sub.
            QCOMPARE(r.folderBatches.size(), 2);
            QCOMPARE(r.foldersDone.at(0).at(0).value<QList<CloudFileInfo>>().size(), 1);
        }
    }

    void retries_data()
    {
        // Each row gives the answers queued for R, each used once ahead of the folder's normal
        // answer. It also gives how many requests R must receive and whether R must be reported as
        // failed.
        QTest::addColumn<QList<FakeHttpServer::Response>>("answers");
        QTest::addColumn<int>("requests");
        QTest::addColumn<bool>("failed");

        const FakeHttpServer::Response error{500, "oops", {}, 0};
        FakeHttpServer::Response hang;
        hang.hang = true;
        const FakeHttpServer::Response unauthorized{401, "no", {}, 0};
        QTest::newRow("500, 500, 200")
            << QList<FakeHttpServer::Response>{error, error} << 2 + 1 << false;
        QTest::newRow("three hangs")
            << QList<FakeHttpServer::Response>{hang, hang, hang} << 3 << true;
        // A token that ran out: one refresh, and the same request again with the new token.
        QTest::newRow("401 answered by a refresh")
            << QList<FakeHttpServer::Response>{unauthorized} << 2 << false;
        // A refreshed token refused again is no reason to refresh once more.
        QTest::newRow("401 after the refresh too")
            << QList<FakeHttpServer::Response>{unauthorized, unauthorized, unauthorized,
                                               unauthorized}
            << 4 << true;
    }

    void retries()
    {
        QFETCH(QList<FakeHttpServer::Response>, answers);
        QFETCH(bool, failed);
        server.setOneDriveFolder("R", oneDriveFiles("r", 2));
        server.setOneDriveFolder("N", oneDriveFiles("n", 1));
        for (const auto& answer : answers)
            server.http().enqueueResponse("GET", "/v1.0/me/drive/items/R/children", answer);
        std::unique_ptr<OneDriver> cloud(signedIn<OneDriver>());
        Running r;
        r.run(cloud.get(), {"R", "N"}, CloudFetchWorker::Files);
        QVERIFY(r.waitEnd());
        QTEST(countTo("/R/"), "requests");
        const bool unauthorized = !answers.isEmpty() && answers.first().status == 401;
        // A refresh happens exactly when the first queued answer is 401, and then only once.
        QCOMPARE(countTo("/oauth2/"), unauthorized ? 1 : 0);
        if (unauthorized)
            QCOMPARE(lastTokenTo("/R/"), QByteArray("Bearer AT2"));
        QCOMPARE(r.errors.size(), failed ? 1 : 0);
        if (failed) {
            // The error names R with a fixed message. N's single file is the only one listed,
            // since R contributed nothing.
            QCOMPARE(r.errors.at(0), (QList<QVariant>{"Network request failed.", "R"}));
            QCOMPARE(r.files().size(), 1); // the next folder is still listed
        } else {
            QCOMPARE(r.files().size(), 3);
        }
    }

    // A revoked refresh token: nothing more can be listed, so the run stops at once. A scan's
    // run names no failed folder (the facade asks for a new sign-in instead); the folder picker
    // is told its folder failed.
    void refusedRefreshEndsTheRun_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("files") << int(CloudFetchWorker::Files);
        QTest::newRow("folders") << int(CloudFetchWorker::Folders);
    }

    void refusedRefreshEndsTheRun()
    {
        QFETCH(int, mode);
        // R's first answer is 401, and the token endpoint then refuses the refresh with 400
        // invalid_grant.
        server.setOneDriveFolder("R", oneDriveFiles("r", 2));
        server.setOneDriveFolder("N", oneDriveFiles("n", 1));
        server.http().enqueueResponse("GET", "/v1.0/me/drive/items/R/children", {401, "no", {}, 0});
        server.setOneDriveToken(FakeCloudServer::json(400, {{"error", "invalid_grant"}}));
        std::unique_ptr<OneDriver> cloud(signedIn<OneDriver>());
        // The spy watches the cloud's own gate, which reports the failed renewal once.
        QSignalSpy refused(cloud->gate(), &CloudServiceGate::renewalFailed);
        Running r;
        r.run(cloud.get(), {"R", "N"}, mode);
        QVERIFY(r.waitEnd());
        // After the refused refresh, R is not requested again and N is never requested.
        QCOMPARE(countTo("/R/"), 1);
        QCOMPARE(countTo("/N/"), 0);
        QCOMPARE(countTo("/oauth2/"), 1);
        QCOMPARE(refused.size(), 1);
        if (mode == CloudFetchWorker::Files) {
            QVERIFY(r.errors.isEmpty());
            // The run ends as an abort, with no error signal.
            QCOMPARE(r.filesDone.at(0).at(1).toBool(), true);
        } else {
            QCOMPARE(r.errors.size(), 1);
            QCOMPARE(r.errors.at(0), (QList<QVariant>{"Sign-in needed", "R"}));
            QCOMPARE(r.foldersDone.at(0).at(1).toBool(), true);
        }
        QVERIFY(!cloud->isTokenValid()); // the next sign-in asks the provider again
    }

    // Two listings of one account meet the expired token at once: one refresh serves both.
    void requestsInFlightShareOneRefresh()
    {
        // Two workers in two threads share one cloud. Each folder's first answer is 401, and the
        // token answer is delayed by 300 ms.
        server.setOneDriveFolder("R", oneDriveFiles("r", 2));
        server.setOneDriveFolder("S", oneDriveFiles("s", 3));
        const FakeHttpServer::Response unauthorized{401, "no", {}, 0};
        server.http().enqueueResponse("GET", "/v1.0/me/drive/items/R/children", unauthorized);
        server.http().enqueueResponse("GET", "/v1.0/me/drive/items/S/children", unauthorized);
        FakeHttpServer::Response slowToken = FakeCloudServer::json(
            200, {{"access_token", "AT2"}, {"refresh_token", "RT2"}, {"expires_in", 3600}});
        // The delay keeps the refresh pending long enough for both listings to meet their 401
        // before it answers.
        slowToken.delayMs = 300;
        server.setOneDriveToken(slowToken);
        std::unique_ptr<OneDriver> cloud(signedIn<OneDriver>());
        Running first;
        Running second;
        first.run(cloud.get(), {"R"}, CloudFetchWorker::Files);
        second.run(cloud.get(), {"S"}, CloudFetchWorker::Files);
        QVERIFY(first.waitEnd());
        QVERIFY(second.waitEnd());
        // One token request serves both, and both folders' later requests carry AT2.
        QCOMPARE(countTo("/oauth2/"), 1);
        QCOMPARE(first.files().size(), 2);
        QCOMPARE(second.files().size(), 3);
        QCOMPARE(lastTokenTo("/R/"), QByteArray("Bearer AT2"));
        QCOMPARE(lastTokenTo("/S/"), QByteArray("Bearer AT2"));
    }

    // A throttled answer is waited out as the service says, and the folder is listed whole;
    // a service that keeps refusing is given up at last, and the folder is reported.
    void throttledRequestWaits_data()
    {
        // Each row gives the refusal status and its Retry-After value, how many refusals are
        // queued for R, the least time the run must take, and whether R must fail.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("retryAfter");
        QTest::addColumn<int>("times");
        QTest::addColumn<int>("minMs");
        QTest::addColumn<bool>("failed");
        // A one-second hold must make the run last at least 950 ms; the margin allows for timer
        // slack.
        QTest::newRow("429, Retry-After 1") << 429 << QByteArray("1") << 1 << 950 << false;
        QTest::newRow("503, Retry-After 1") << 503 << QByteArray("1") << 1 << 950 << false;
        QTest::newRow("429 past the bound")
            << 429 << QByteArray("0") << CloudServiceGate::maxThrottled + 3 << 0 << true;
    }

    void throttledRequestWaits()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, retryAfter);
        QFETCH(int, times);
        QFETCH(int, minMs);
        QFETCH(bool, failed);
        server.setOneDriveFolder("R", oneDriveFiles("r", 2));
        server.setOneDriveFolder("N", oneDriveFiles("n", 1));
        for (int i = 0; i < times; ++i)
            server.http().enqueueResponse("GET", "/v1.0/me/drive/items/R/children",
                                          {status, "slow down", {{"Retry-After", retryAfter}}, 0});
        std::unique_ptr<OneDriver> cloud(signedIn<OneDriver>());
        QElapsedTimer clock;
        clock.start();
        Running r;
        r.run(cloud.get(), {"R", "N"}, CloudFetchWorker::Files);
        QVERIFY(r.waitEnd());
        // On failure the message shows the elapsed milliseconds.
        QVERIFY2(clock.elapsed() >= minMs, qPrintable(QString::number(clock.elapsed())));
        // Every queued refusal is sent. When R succeeds, one more request fetches its real answer.
        QCOMPARE(countTo("/R/"), failed ? times : times + 1);
        QCOMPARE(r.errors.size(), failed ? 1 : 0);
        // When R fails, only N's file is listed; otherwise 2 + 1 files.
        QCOMPARE(r.files().size(), failed ? 1 : 3);
    }

    // The service holds every request while a Retry-After it gave runs, whichever request it
    // was given to: a listing started meanwhile waits it out rather than meet a refusal.
    void listingWaitsOutAHoldAnotherRequestWasGiven()
    {
        server.setOneDriveFolder("R", oneDriveFiles("r", 2));
        std::unique_ptr<OneDriver> cloud(signedIn<OneDriver>());
        // Builds a file whose thumbnail URL points at the shared fake server's thumbnail path for
        // the given id.
        const auto thumbnail = [this](const QString& id) {
            CloudFileInfo file;
            file.id = file.rawId = id;
            file.thumbnail = server.http()
                                 .url("/v1.0/me/drive/items/" + id + "/thumbnails/0/large/content")
                                 .toString();
            return file;
        };
        // The second thumbnail is told to wait a second, and so is everything the service
        // gets until then.
        server.throttleEvery(2, "1");
        QTemporaryDir folder;
        TCloudThumbnailDownloader downloader;
        // The downloader shares the cloud's gate, so a hold it meets is seen by the listing too.
        downloader.setGate(cloud->gate());
        downloader.prepare(folder.path(), "AT", 1, {thumbnail("X"), thumbnail("Y")},
                           OneDriver::type);
        // The downloader lives in the test thread, so this call runs directly.
        QMetaObject::invokeMethod(&downloader, "tryStartMore");
        // Waits until the gate reports time left on a hold, which means the throttled thumbnail
        // answer has arrived.
        const bool held = QTest::qWaitFor([&] { return cloud->gate()->waitMs() > 0; }, 5000);
        downloader.cancel(); // no thumbnail goes after the hold
        Running r;
        // The listing starts only during the hold. If the hold never came, waitEnd just times out
        // and QVERIFY(held) reports it.
        if (held)
            r.run(cloud.get(), {"R"}, CloudFetchWorker::Files);
        const bool ended = r.waitEnd();
        // Throttling is switched off before any QVERIFY, because a failed check returns at once
        // and would leave the shared server throttling later tests.
        server.throttleEvery(0);
        QVERIFY(held);
        QVERIFY(ended);
        QCOMPARE(countTo("/thumbnails/"), 2);
        // One request to R proves that the listing waited out the other request's hold instead of
        // being refused itself.
        QCOMPARE(countTo("/R/"), 1); // sent once, after the hold: no refusal of its own
        QCOMPARE(r.files().size(), 2);
        QVERIFY(r.errors.isEmpty());
    }

    void throttleMs_data()
    {
        // Each row gives a status, a Retry-After value and the expected hold in ms, with -1
        // meaning the answer is not treated as throttling.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("retryAfter");
        QTest::addColumn<int>("ms");
        QTest::newRow("429 seconds") << 429 << QByteArray("3") << 3000;
        // Spaces around the seconds are ignored: " 2 " gives 2000.
        QTest::newRow("503 seconds") << 503 << QByteArray(" 2 ") << 2000;
        // An HTTP date five seconds after the fixed now gives 5000. A date already past gives 0.
        QTest::newRow("429 date") << 429 << QByteArray("Wed, 01 Jan 2025 10:00:05 GMT") << 5000;
        QTest::newRow("date passed") << 429 << QByteArray("Wed, 01 Jan 2025 09:59:00 GMT") << 0;
        // A day's worth of seconds is cut to maxHoldMs.
        QTest::newRow("bounded") << 429 << QByteArray("86400") << CloudServiceGate::maxHoldMs;
        // A 429 with no value, or a value that is not a usable number of seconds, gets
        // defaultHoldMs.
        QTest::newRow("429 without") << 429 << QByteArray() << CloudServiceGate::defaultHoldMs;
        QTest::newRow("429 garbage")
            << 429 << QByteArray("soon") << CloudServiceGate::defaultHoldMs;
        QTest::newRow("429 negative") << 429 << QByteArray("-5") << CloudServiceGate::defaultHoldMs;
        // Only 429 holds without a header; a 503 without one, or a 500 even with one, is an
        // ordinary failure.
        QTest::newRow("503 without: an ordinary failure") << 503 << QByteArray() << -1;
        QTest::newRow("500 with one") << 500 << QByteArray("3") << -1;
    }

    void throttleMs()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, retryAfter);
        // A fixed now makes the date rows give exact numbers.
        const QDateTime now(QDate(2025, 1, 1), QTime(10, 0), Qt::UTC);
        QTEST(CloudServiceGate::throttleMs(status, retryAfter, now), "ms");
    }

    // A page whose paging link may not be followed (the token goes with it) is a page that
    // cannot be read: tried again, then its own entries are kept, the folder is said
    // incomplete, and the next one is listed. Nothing goes to the link.
    void pagingLinkThatCannotBeFollowedMakesTheFolderIncomplete_data()
    {
        QTest::addColumn<QString>("link");
        QTest::newRow("another host") << "http://localhost:PORT/elsewhere";
        // A link with no scheme or host, even though its path names X again.
        QTest::newRow("no host") << "/elsewhere/v1.0/me/drive/items/X/children?$skiptoken=1";
    }

    void pagingLinkThatCannotBeFollowedMakesTheFolderIncomplete()
    {
        QFETCH(QString, link);
        // Only the first row contains PORT. Replacing it points the link at the fake's own port,
        // so only the host name differs from the server's.
        link.replace("PORT", QString::number(server.http().port()));
        // setResponse, unlike enqueueResponse, answers every request to X the same way, so each
        // retry meets the same bad link.
        server.http().setResponse("GET", "/v1.0/me/drive/items/X/children",
                                  FakeCloudServer::json(200, {{"value", oneDriveFiles("x", 1)},
                                                              {"@odata.nextLink", link}}));
        server.setOneDriveFolder("Y", oneDriveFiles("y", 1));
        std::unique_ptr<OneDriver> cloud(signedIn<OneDriver>());
        Running r;
        r.run(cloud.get(), {"X", "Y"}, CloudFetchWorker::Files);
        QVERIFY(r.waitEnd());
        // Three requests to X, one first and two more tries, and none to the link.
        QCOMPARE(countTo("/items/X/"), 3);
        QCOMPARE(countTo("/elsewhere"), 0);
        QVERIFY(r.errors.isEmpty());
        QCOMPARE(r.incomplete.size(), 1);
        QCOMPARE(r.incomplete.at(0).at(0).toString(), QString("X"));
        QCOMPARE(r.files().size(), 2);
        // X's own entry is kept before Y's, in listing order.
        QCOMPARE(r.files().at(0).name, QString("x0.txt"));
        QCOMPARE(r.files().at(1).name, QString("y0.txt"));
    }

    // A service that leads back to a page it gave would be listed for ever: that folder fails
    // after one round and the next one is listed. The loop folder's answers run out after a
    // test-side cap, so the listing ends even where nothing stops it.
    void pagingThatGoesRoundEnds_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QJsonObject>("first");
        QTest::addColumn<QJsonObject>("later");
        QTest::addColumn<int>("requests");
        // Each OneDrive row's later page repeats the link it was reached by, and each Dropbox
        // row's later page repeats cursor C. So the second answer points back at itself, and the
        // loop folder gets exactly two requests.
        QTest::addColumn<QStringList>("listed"); // files, or in the picker folders

        const QJsonArray one{FakeCloudServer::oneDriveFile("l1", "l1.txt", 1, "h1"),
                             FakeCloudServer::oneDriveFolder("LF", "Sub")};
        const QJsonArray two{FakeCloudServer::oneDriveFile("l2", "l2.txt", 1, "h2")};
        const QString again = "http://127.0.0.1:PORT/v1.0/me/drive/items/L/children?$skiptoken=1";
        for (const int mode : {int(CloudFetchWorker::Files), int(CloudFetchWorker::Folders)}) {
            const bool files = mode == CloudFetchWorker::Files;
            const QString where = files ? "" : ", folder picker";
            const QStringList both =
                files ? QStringList{"l1.txt", "l2.txt", "n.txt"} : QStringList{"Sub", "Sub"};
            QTest::addRow("OneDrive link given again%s", qPrintable(where))
                << int(OneDriver::type) << mode
                << QJsonObject{{"value", one}, {"@odata.nextLink", again}}
                << QJsonObject{{"value", two}, {"@odata.nextLink", again}} << 2 << both;
            const QJsonObject firstEntries{
                {"entries",
                 QJsonArray{FakeCloudServer::dropboxFile("id:l1", "l1.txt", 1, "h1", "/L/l1.txt"),
                            FakeCloudServer::dropboxFolder("id:LF", "Sub", "/L/Sub")}},
                {"cursor", "C"},
                {"has_more", true}};
            QTest::addRow("Dropbox cursor given again%s", qPrintable(where))
                << int(DropboxCloud::type) << mode << firstEntries
                << QJsonObject{{"entries", QJsonArray{FakeCloudServer::dropboxFile(
                                               "id:l2", "l2.txt", 1, "h2", "/L/l2.txt")}},
                               {"cursor", "C"},
                               {"has_more", true}}
                << 2 << both;
        }
    }

    void pagingThatGoesRoundEnds()
    {
        QFETCH(int, type);
        QFETCH(int, mode);
        QFETCH(QJsonObject, first);
        QFETCH(QJsonObject, later);
        QFETCH(int, requests);
        constexpr int cap = 30;
        FakeCloudServer local;
        local.install();
        // Serializes a page and puts the local server's port in place of PORT, so the link leads
        // back to that server.
        const auto page = [&local](const QJsonObject& object) {
            const QString port = QString::number(local.http().port());
            return FakeHttpServer::Response{
                200,
                QJsonDocument(object).toJson(QJsonDocument::Compact).replace("PORT", port.toUtf8()),
                {{"Content-Type", "application/json"}},
                0};
        };
        const bool dropbox = type == DropboxCloud::type;
        // Dropbox names folders by path, OneDrive by item id.
        const QString loop = dropbox ? "/L" : "L";
        const QString next = dropbox ? "/N" : "N";
        if (dropbox) {
            local.http().enqueueResponse("POST", "/2/files/list_folder", page(first));
            for (int i = 0; i < cap; ++i)
                local.http().enqueueResponse("POST", "/2/files/list_folder/continue", page(later));
            local.setDropboxFolder(
                "/N", {FakeCloudServer::dropboxFile("id:n", "n.txt", 1, "hn", "/N/n.txt"),
                       FakeCloudServer::dropboxFolder("id:NF", "Sub", "/N/Sub")});
        } else {
            local.http().enqueueResponse("GET", "/v1.0/me/drive/items/L/children", page(first));
            for (int i = 0; i < cap; ++i)
                local.http().enqueueResponse("GET", "/v1.0/me/drive/items/L/children", page(later));
            // The sub-folders have empty listings, so in Files mode they are listed without adding
            // files or errors.
            local.setOneDriveFolder("LF", {});
            local.setOneDriveFolder("N", {FakeCloudServer::oneDriveFile("n", "n.txt", 1, "hn"),
                                          FakeCloudServer::oneDriveFolder("NF", "Sub")});
            local.setOneDriveFolder("NF", {});
        }
        std::unique_ptr<BaseCloud> cloud(dropbox ? static_cast<BaseCloud*>(signedIn<DropboxCloud>())
                                                 : signedIn<OneDriver>());
        Running r;
        r.run(cloud.get(), {loop, next}, mode);
        const bool ended = r.waitEnd();
        // The shared server is reinstalled before any check, because a failed QVERIFY would return
        // at once and leave the local one installed.
        server.install();
        QVERIFY(ended);
        int toLoop = 0;
        for (const auto& request : local.http().requests())
            toLoop += dropbox ? !request.body.contains("/N") : request.path.contains("/L/");
        QCOMPARE(toLoop, requests);
        QCOMPARE(r.errors.size(), 1);
        // The one error names the loop folder.
        QCOMPARE(r.errors.at(0).at(1).toString(), loop);
        // The pages before the circle count, and the next folder is listed.
        QStringList names;
        const QList<CloudFileInfo> listed =
            mode == CloudFetchWorker::Files
                ? r.files()
                : r.foldersDone.at(0).at(0).value<QList<CloudFileInfo>>();
        for (const CloudFileInfo& item : listed)
            names << item.name;
        QTEST(names, "listed");
    }

    // A folder found inside itself, or inside its own sub-folder, is listed once: its files
    // are there once, and nothing failed. The test-side cap ends the listing where nothing
    // stops it.
    void folderListedBeforeIsNotListedAgain_data()
    {
        QTest::addColumn<bool>("throughSubFolder");
        QTest::newRow("a folder inside itself") << false;
        QTest::newRow("two folders inside each other") << true;
    }

    void folderListedBeforeIsNotListedAgain()
    {
        QFETCH(bool, throughSubFolder);
        constexpr int cap = 30;
        FakeCloudServer local;
        local.install();
        // In the first row S lists itself. In the second, S lists T and T lists S.
        const QString inner = throughSubFolder ? "T" : "S";
        // Both folders have cap answers queued, so a run that kept following the cycle would still
        // end once they run out.
        for (int i = 0; i < cap; ++i) {
            local.http().enqueueResponse(
                "GET", "/v1.0/me/drive/items/S/children",
                FakeCloudServer::json(
                    200, {{"value", QJsonArray{FakeCloudServer::oneDriveFile("s", "s.txt", 1, "hs"),
                                               FakeCloudServer::oneDriveFolder(inner, "Inner")}}}));
            local.http().enqueueResponse(
                "GET", "/v1.0/me/drive/items/T/children",
                FakeCloudServer::json(
                    200, {{"value", QJsonArray{FakeCloudServer::oneDriveFile("t", "t.txt", 1, "ht"),
                                               FakeCloudServer::oneDriveFolder("S", "Outer")}}}));
        }
        std::unique_ptr<OneDriver> cloud(signedIn<OneDriver>());
        Running r;
        r.run(cloud.get(), {"S"}, CloudFetchWorker::Files);
        const bool ended = r.waitEnd();
        server.install();
        QVERIFY(ended);
        // Each folder is requested once: one request, or two when T is in the cycle.
        QCOMPARE(local.http().requestCount(), throughSubFolder ? 2 : 1);
        QCOMPARE(r.errors.size(), 0);
        QStringList names;
        for (const CloudFileInfo& file : r.files())
            names << file.name;
        QCOMPARE(names, throughSubFolder ? QStringList({"s.txt", "t.txt"}) : QStringList{"s.txt"});
    }

    void abortDuringFirstRequest()
    {
        // The queued answer below is used for the first request to S. Its link leads back to S's
        // regular pages, which must never be requested.
        server.setOneDriveFolder("S", oneDriveFiles("s", 120), 50);
        server.setOneDriveFolder("T", oneDriveFiles("t", 1));
        std::unique_ptr<OneDriver> cloud(signedIn<OneDriver>());
        // The first page is slow; the stop comes while it is in flight.
        QJsonArray first;
        for (int i = 0; i < 50; ++i)
            first.append(oneDriveFiles("s", 50).at(i));
        FakeHttpServer::Response page = FakeCloudServer::json(
            200, {{"value", first},
                  {"@odata.nextLink",
                   server.http().url("/v1.0/me/drive/items/S/children?$skiptoken=50").toString()}});
        page.delayMs = 200;
        server.http().enqueueResponse("GET", "/v1.0/me/drive/items/S/children", page);
        Running r;
        r.run(cloud.get(), {"S", "T"}, CloudFetchWorker::Files);
        // Waiting until the server has the request makes the abort arrive while that request is in
        // flight.
        QVERIFY(server.http().waitForRequests(1));
        // abort is called straight from the test thread while fetchBatch runs in the worker's
        // thread.
        r.worker->abort();
        QVERIFY(r.waitEnd());
        QCOMPARE(r.batches.size(), 1); // that page is still reported
        QCOMPARE(r.files().size(), 50);
        QCOMPARE(r.filesDone.at(0).at(1).toBool(), true);
        // Only the in-flight request was made: neither S's next page nor T was requested.
        QCOMPARE(server.http().requestCount(), 1);
    }

    void abortedBeforeRunStillEnds()
    {
        std::unique_ptr<OneDriver> cloud(signedIn<OneDriver>());
        Running r;
        // The abort comes before the run starts. The run still ends, sends nothing and reports
        // isAbort true.
        r.worker->abort();
        r.run(cloud.get(), {"A"}, CloudFetchWorker::Files);
        QVERIFY(r.waitEnd());
        QCOMPARE(server.http().requestCount(), 0);
        QCOMPARE(r.filesDone.size(), 1);
        QCOMPARE(r.filesDone.at(0).at(1).toBool(), true);
    }

    void noProviderStillEnds()
    {
        Running r;
        // With no provider, each of the two folders gets an error, and the Folders run still
        // finishes once with no request sent.
        r.run(nullptr, {"A", "B"}, CloudFetchWorker::Folders);
        QVERIFY(r.waitEnd());
        QCOMPARE(r.errors.size(), 2);
        QCOMPARE(r.foldersDone.size(), 1);
        QCOMPARE(server.http().requestCount(), 0);
    }
};

TESSARO_TEST_MAIN(TestCloudFetchWorker)
#include "tst_CloudFetchWorker.moc"
