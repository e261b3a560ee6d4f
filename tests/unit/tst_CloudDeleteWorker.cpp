/*
 * Tests CloudDeleteWorker and the Nubilo delete calls that use it, against a FakeCloudServer whose
 * OneDrive DELETE route answers from per-item tables set by each slot. initTestCase prepares the
 * Nubilo singleton once, with tokens for a OneDrive and a Dropbox account and file records A to G
 * (md5 "h1") plus one Dropbox record. init then resets the request log, the peak-concurrency
 * counter, the answer tables and the request timeout before every slot. Files are passed as
 * placeholder paths in the download folder and grouped by hash. The slots check the limit on
 * concurrent requests, how each HTTP status counts, retries, request shapes, group bookkeeping and
 * stopping.
 */
#include "CloudDeleteWorker.h"
#include "DropboxCloud.h"
#include "FakeCloudServer.h"
#include "Nubilo.h"
#include "OneDriver.h"
#include "TestEnvironment.h"
#include "TestMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>

namespace {

using Groups = QHash<QString, QStringList>;

// A response with only a status code and an optional delay before answering.
FakeHttpServer::Response status(int code, int delayMs = 0)
{
    FakeHttpServer::Response response{code, {}, {}, delayMs};
    return response;
}

} // namespace

// Test object that also acts as the fake OneDrive's delete logic, through the handler set up in
// initTestCase.
class TestCloudDeleteWorker : public QObject
{
    Q_OBJECT
    FakeCloudServer server;
    // The Nubilo singleton, set in initTestCase.
    Nubilo* cloud = nullptr;
    // OneDrive client holding only the access token "AT" and no refresh token; tests that need a
    // refresh use their own client.
    OneDriver oneDrive;
    // How the fake answers OneDrive deletions: by item id, else the default.
    QMutex answersLock;
    // Both the route handler and the slots read or change these tables, so every access holds
    // answersLock.
    QHash<QString, FakeHttpServer::Response> answerById;
    QHash<QString, QList<FakeHttpServer::Response>> firstAnswersById; // before answerById
    // Answer for any id without its own entry; init resets it to a plain 204.
    FakeHttpServer::Response answerOthers = status(204);

    // Replaces the default and per-id answers and clears any queued first answers, so no queue
    // survives into the next slot.
    void answerDeletes(const FakeHttpServer::Response& others,
                       const QHash<QString, FakeHttpServer::Response>& byId = {})
    {
        QMutexLocker locker(&answersLock);
        answerOthers = others;
        answerById = byId;
        firstAnswersById.clear();
    }

    // Placeholder path for a file id. The worker maps it back to the file's record, so an id never
    // stored with putFileRecord stays unknown.
    QString placeholder(const QString& id) const
    {
        return cloud->get_download_dir() + "/" + id + ".jpg";
    }

    // One call of the worker on OneDrive; its answer (success, failed, message).
    QVariantList runWorker(const Groups& files)
    {
        CloudDeleteWorker worker;
        QSignalSpy finished(&worker, &CloudDeleteWorker::deleteFinished);
        worker.deleteFiles(&oneDrive, files, CloudDeleteWorker::Trash);
        // Returns an empty list if deleteFinished does not arrive within 5 s.
        if (finished.isEmpty() && !finished.wait(5000))
            return {};
        // The extra 50 ms lets a second, unwanted deleteFinished arrive; a second emission also
        // makes the result empty.
        QTest::qWait(50); // nothing more may follow
        return finished.size() == 1 ? finished.first() : QVariantList{};
    }

private slots:
    void initTestCase()
    {
        cloud = Nubilo::instance();
        QString dataDir = TestEnvironment::dataFolder() + "/";
        cloud->initialization(dataDir);
        server.install();
        FakeCloudServer::writeToken(dataDir + "account", "one@b.c", OneDriver::type);
        FakeCloudServer::writeToken(dataDir + "account", "box@b.c", DropboxCloud::type);
        // Authorizes both accounts from the token files written just above, before any delete
        // call.
        QVERIFY(cloud->start_authorization("one@b.c", OneDriver::type, 1));
        QVERIFY(cloud->start_authorization("box@b.c", DropboxCloud::type, 1));
        QVERIFY(oneDrive.readTokenJson(R"({"access_token":"AT"})", false));
        // The last path segment is the item id. Queued first answers for that id win, one per
        // request, followed by the per-id answer and then the default.
        server.http().setHandler("DELETE", "/v1.0/me/drive/items/*", [this](const auto& request) {
            QMutexLocker locker(&answersLock);
            const QString id = request.path.section('/', -1);
            if (!firstAnswersById.value(id).isEmpty())
                return firstAnswersById[id].takeFirst();
            return answerById.value(id, answerOthers);
        });
        // All seven ids share md5 "h1", so they form one group.
        for (const char* id : {"A", "B", "C", "D", "E", "F", "G"})
            cloud->putFileRecord({{"id", id}, {"md5", "h1"}});
        // A Dropbox file: its record id, its own id and its path at listing time.
        cloud->putFileRecord({{"id", DropboxCloud::recordId("id:box1")},
                              {"rawId", "id:box1"},
                              {"md5", "h2"},
                              {"thumbnail", "/Photos/a.jpg"},
                              {"cloudPath", "/Photos/a.jpg"}});
    }

    void init()
    {
        server.http().clearRequests();
        server.http().resetPeak();
        answerDeletes(status(204));
        // Undoes hungRequestTimesOutAsAFailure's 200 ms timeout.
        CloudDeleteWorker::setRequestTimeoutMs(CloudDeleteWorker::defaultTimeoutMs);
    }

    void atMostFiveInFlight()
    {
        // Every delete takes 300 ms, so the first five are still open when the test checks the
        // request count.
        answerDeletes(status(204, 300));
        CloudDeleteWorker worker;
        QSignalSpy progress(&worker, &CloudDeleteWorker::progressChanged);
        QSignalSpy finished(&worker, &CloudDeleteWorker::deleteFinished);
        QStringList files;
        for (const char* id : {"A", "B", "C", "D", "E", "F", "G"})
            files << placeholder(id);
        worker.deleteFiles(&oneDrive, {{"h1", files}}, CloudDeleteWorker::Trash);
        QVERIFY(server.http().waitForRequests(5));
        // After 100 ms nothing has finished, so a sixth request now would break the limit of five.
        QTest::qWait(100);
        QCOMPARE(server.http().requestCount(), 5); // the sixth waits for a free place
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 5000);
        QCOMPARE(server.http().peakConcurrent(), 5);
        QCOMPARE(server.http().requestCount(), 7);
        QCOMPARE(finished.first().at(0).value<Groups>().value("h1").size(), 7);
        // The last progress report is 7 of 7.
        QCOMPARE(progress.last(), (QVariantList{7, 7}));
    }

    void statusTable_data()
    {
        QTest::addColumn<FakeHttpServer::Response>("response");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("204") << status(204) << true;
        QTest::newRow("200") << status(200) << true;
        // A 404 means the item is already gone and is counted as deleted.
        QTest::newRow("404 gone already") << status(404) << true;
        QTest::newRow("409") << status(409) << false;
        QTest::newRow("500") << status(500) << false;
        FakeHttpServer::Response dropped;
        dropped.drop = true;
        QTest::newRow("dropped") << dropped << false;
    }

    void statusTable()
    {
        QFETCH(FakeHttpServer::Response, response);
        QFETCH(bool, deleted);
        answerDeletes(status(204), {{"A", response}});
        const QVariantList answer = runWorker({{"h1", {placeholder("A")}}});
        QCOMPARE(answer.size(), 3);
        const Groups success = answer.at(0).value<Groups>();
        const Groups failed = answer.at(1).value<Groups>();
        QCOMPARE(success.value("h1"), deleted ? QStringList{placeholder("A")} : QStringList{});
        QCOMPARE(failed.value("h1"), deleted ? QStringList{} : QStringList{placeholder("A")});
        // The failure message is empty exactly when the file was deleted.
        QCOMPARE(answer.at(2).toString().isEmpty(), deleted);
    }

    // A token that ran out is refreshed and the file deleted; a throttled answer is waited out
    // as the service says. Only a refused refresh fails the file, and says why.
    void refusalsOfTheServiceAreWaitedOut_data()
    {
        QTest::addColumn<FakeHttpServer::Response>("first");
        QTest::addColumn<int>("tokenStatus");
        QTest::addColumn<int>("minMs");
        QTest::addColumn<bool>("deleted");
        // Only A gets the refusal first; afterwards A, and B throughout, receive the default 204.
        QTest::newRow("401, refreshed") << status(401) << 200 << 0 << true;
        QTest::newRow("401, refresh refused") << status(401) << 400 << 0 << false;
        FakeHttpServer::Response throttled = status(429);
        throttled.headers = {{"Retry-After", "1"}};
        // Retry-After 1 means at least one second of waiting; 950 ms leaves a little slack for
        // timer precision.
        QTest::newRow("429, Retry-After 1") << throttled << 200 << 950 << true;
    }

    void refusalsOfTheServiceAreWaitedOut()
    {
        QFETCH(FakeHttpServer::Response, first);
        QFETCH(int, tokenStatus);
        QFETCH(int, minMs);
        QFETCH(bool, deleted);
        // The token endpoint either issues AT2 or refuses the refresh, depending on the row.
        server.setOneDriveToken(FakeCloudServer::json(
            tokenStatus, tokenStatus == 200
                             ? QJsonObject{{"access_token", "AT2"}, {"expires_in", 3600}}
                             : QJsonObject{{"error", "invalid_grant"}}));
        {
            QMutexLocker locker(&answersLock);
            firstAnswersById.insert("A", {first});
        }
        OneDriver account;
        // Unlike the shared oneDrive, this client has a refresh token, so a 401 can lead to a
        // refresh.
        QVERIFY(account.readTokenJson(R"({"access_token":"AT","refresh_token":"RT"})", false));
        CloudDeleteWorker worker;
        QSignalSpy finished(&worker, &CloudDeleteWorker::deleteFinished);
        QElapsedTimer clock;
        clock.start();
        worker.deleteFiles(&account, {{"h1", {placeholder("A"), placeholder("B")}}},
                           CloudDeleteWorker::Trash);
        QVERIFY(finished.wait(5000));
        QVERIFY2(clock.elapsed() >= minMs, qPrintable(QString::number(clock.elapsed())));
        const Groups success = finished.first().at(0).value<Groups>();
        const Groups failed = finished.first().at(1).value<Groups>();
        QCOMPARE(success.value("h1").contains(placeholder("A")), deleted);
        QCOMPARE(failed.value("h1").contains(placeholder("A")), !deleted);
        int toA = 0;
        QByteArray lastToken;
        for (const auto& request : server.http().requests()) {
            if (request.path.endsWith("/A")) {
                ++toA;
                lastToken = request.header("Authorization");
            }
        }
        // A retried file is requested twice (refusal, then success); a refused refresh stops after
        // the first request.
        QCOMPARE(toA, deleted ? 2 : 1);
        if (first.status == 401 && deleted)
            QCOMPARE(lastToken, QByteArray("Bearer AT2"));
        if (!deleted)
            QCOMPARE(finished.first().at(2).toString(), QString("Sign-in needed"));
    }

    void goneAlready_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("gone");
        const int one = OneDriver::type;
        const int box = DropboxCloud::type;
        QTest::newRow("OneDrive 404") << one << 404 << QByteArray() << true;
        QTest::newRow("OneDrive 409") << one << 409 << QByteArray() << false;
        QTest::newRow("Dropbox not found")
            << box << 409 << QByteArray(R"({"error_summary":"path_lookup/not_found/.."})") << true;
        QTest::newRow("Dropbox other conflict")
            << box << 409 << QByteArray(R"({"error_summary":"path_write/conflict/.."})") << false;
        QTest::newRow("Dropbox 409 without JSON") << box << 409 << QByteArray("oops") << false;
        // Not an answer of the delete route: the address was wrong, nothing was looked up.
        QTest::newRow("Dropbox 404") << box << 404 << QByteArray() << false;
    }

    void goneAlready()
    {
        QFETCH(int, type);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QTEST(CloudDeleteWorker::isGoneAlready(type, status, body), "gone");
    }

    // A Dropbox file someone removed since the scan counts as deleted, like OneDrive's 404.
    void dropboxFileGoneAlreadyCountsAsDeleted()
    {
        // Queues a single answer for the next Dropbox delete call.
        server.http().enqueueResponse(
            "POST", "/2/files/delete_v2",
            FakeCloudServer::json(409, {{"error_summary", "path_lookup/not_found/."}}));
        QSignalSpy done(cloud, &Nubilo::onDLLDeletedOneComplated);
        QSignalSpy failed(cloud, &Nubilo::ondeletedFailed);
        const QString box = placeholder(DropboxCloud::recordId("id:box1"));
        cloud->start_delete_one_file(box, {}, DropboxCloud::type);
        // ondeletedFailed is emitted at the end of every run, even with zero failures, so the test
        // waits on it and then reads the completion signal.
        QVERIFY(failed.wait(5000));
        QCOMPARE(done.first().at(0).toStringList(), QStringList{box});
        QCOMPARE(failed.first().at(0).toInt(), 0);
    }

    // A placeholder the scan never listed names no cloud file: no request goes out for it,
    // on either service, and it is reported as not deleted.
    void fileWithoutRecordIsNeverSent()
    {
        // A 404 would count as deleted if a request were sent, so the empty success group below
        // also shows that nothing was sent.
        answerDeletes(status(404));
        const QVariantList answer = runWorker({{"h1", {placeholder("UNLISTED")}}});
        QCOMPARE(answer.size(), 3);
        QCOMPARE(answer.at(0).value<Groups>(), Groups{});
        QCOMPARE(answer.at(1).value<Groups>().value("h1"), QStringList{placeholder("UNLISTED")});
        QCOMPARE(answer.at(2).toString(), QString("Unknown cloud file"));

        QSignalSpy failed(cloud, &Nubilo::ondeletedFailed);
        cloud->start_delete_one_file(placeholder("UNLISTED"), {}, DropboxCloud::type);
        QVERIFY(failed.wait(5000));
        // One failed file on the Dropbox path as well, with no request logged for either call.
        QCOMPARE(failed.first().at(0).toInt(), 1);
        QCOMPARE(server.http().requestCount(), 0);
    }

    void hungRequestTimesOutAsAFailure()
    {
        // With a 200 ms timeout, the hanging A fails quickly while B still succeeds.
        CloudDeleteWorker::setRequestTimeoutMs(200);
        FakeHttpServer::Response hang;
        hang.hang = true;
        answerDeletes(status(204), {{"A", hang}});
        const QVariantList answer = runWorker({{"h1", {placeholder("A"), placeholder("B")}}});
        QCOMPARE(answer.size(), 3);
        QCOMPARE(answer.at(0).value<Groups>().value("h1"), QStringList{placeholder("B")});
        QCOMPARE(answer.at(1).value<Groups>().value("h1"), QStringList{placeholder("A")});
    }

    void requestShapes()
    {
        // OneDrive: DELETE of the item, with the bearer token.
        runWorker({{"h1", {placeholder("A")}}});
        QCOMPARE(server.http().requestCount(), 1);
        FakeHttpServer::Request request = server.http().requests().first();
        QCOMPARE(request.method, QByteArray("DELETE"));
        QCOMPARE(request.path, QString("/v1.0/me/drive/items/A"));
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer AT"));

        // Dropbox: by the file's id, never by a path another file may hold by now.
        server.http().clearRequests();
        QSignalSpy done(cloud, &Nubilo::onDLLDeletedOneComplated);
        const QString box = placeholder(DropboxCloud::recordId("id:box1"));
        cloud->start_delete_one_file(box, {}, DropboxCloud::type);
        QVERIFY(done.wait(5000));
        QCOMPARE(done.first().at(0).toStringList(), QStringList{box});
        request = server.http().requests().first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, QString("/2/files/delete_v2"));
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer AT"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        // The body names the file by its raw id "id:box1", not by its listing path.
        QCOMPARE(request.body, QByteArray(R"({"path":"id:box1"})"));
    }

    void deleteAllShrinksGroups_data()
    {
        // Groups h1 {A, B, C}, h2 {D, E} and h3 {F, G}; deleting E fails.
        QTest::addColumn<Groups>("selected");
        QTest::addColumn<Groups>("groupsLeft");
        QTest::addColumn<Groups>("selectionLeft");
        QTest::addColumn<int>("failedGroups");
        const Groups untouched{{"h1", {"A", "B", "C"}}, {"h2", {"D", "E"}}, {"h3", {"F", "G"}}};
        QTest::newRow("one of three")
            << Groups{{"h1", {"A"}}}
            << Groups{{"h1", {"B", "C"}}, {"h2", {"D", "E"}}, {"h3", {"F", "G"}}} << Groups{} << 0;
        QTest::newRow("two of three")
            << Groups{{"h1", {"A", "B"}}} << Groups{{"h2", {"D", "E"}}, {"h3", {"F", "G"}}}
            << Groups{} << 0;
        QTest::newRow("all three")
            << Groups{{"h1", {"A", "B", "C"}}} << Groups{{"h2", {"D", "E"}}, {"h3", {"F", "G"}}}
            << Groups{} << 0;
        QTest::newRow("a failure keeps its file selected")
            << Groups{{"h1", {"A"}}, {"h2", {"D", "E"}}}
            << Groups{{"h1", {"B", "C"}}, {"h3", {"F", "G"}}} << Groups{{"h2", {"E"}}} << 1;
        QTest::newRow("nothing deleted")
            << Groups{{"h2", {"E"}}} << untouched << Groups{{"h2", {"E"}}} << 1;
    }

    void deleteAllShrinksGroups()
    {
        QFETCH(Groups, selected);
        QFETCH(Groups, groupsLeft);
        QFETCH(Groups, selectionLeft);
        QFETCH(int, failedGroups);
        answerDeletes(status(204), {{"E", status(500)}});
        // Turns groups of ids into groups of placeholder paths, since the calls take paths.
        auto paths = [this](const Groups& ids) {
            Groups groups;
            for (auto it = ids.cbegin(); it != ids.cend(); ++it) {
                for (const QString& id : it.value())
                    groups[it.key()] << placeholder(id);
            }
            return groups;
        };
        const Groups all{{"h1", {"A", "B", "C"}}, {"h2", {"D", "E"}}, {"h3", {"F", "G"}}};
        QSignalSpy done(cloud, &Nubilo::onDLLDeletedComplated);
        QSignalSpy failed(cloud, &Nubilo::ondeletedFailed);
        cloud->start_delete_all_files(paths(all), paths(selected), OneDriver::type);
        QVERIFY(failed.wait(5000));
        QCOMPARE(done.size(), 1);
        QCOMPARE(done.first().at(0).value<Groups>(), paths(groupsLeft));
        // The second argument of the completion signal is expected to be empty in every row.
        QCOMPARE(done.first().at(1).value<Groups>(), Groups{});
        QCOMPARE(done.first().at(2).value<Groups>(), paths(selectionLeft));
        QCOMPARE(failed.first().at(0).toInt(), failedGroups);
    }

    void failuresCountByGroup()
    {
        answerDeletes(status(500));
        QSignalSpy done(cloud, &Nubilo::onDLLDeletedGroupComplated);
        QSignalSpy failed(cloud, &Nubilo::ondeletedFailed);
        cloud->start_delete_group_files({{"h1", {placeholder("A"), placeholder("B")}}}, {},
                                        OneDriver::type);
        QVERIFY(failed.wait(5000));
        QCOMPARE(done.size(), 1);
        QCOMPARE(done.first().at(0).toStringList(), QStringList{});
        // Failures are counted per group, not per file.
        QCOMPARE(failed.first().at(0).toInt(), 1); // two files, one group
        QVERIFY(!failed.first().at(1).toString().isEmpty());
    }

    void emptySelectionAnswersAtOnce()
    {
        QSignalSpy done(cloud, &Nubilo::onDLLDeletedGroupComplated);
        QSignalSpy failed(cloud, &Nubilo::ondeletedFailed);
        cloud->start_delete_group_files({}, {}, OneDriver::type);
        QVERIFY(failed.wait(2000));
        QCOMPARE(done.size(), 1);
        QCOMPARE(done.first().at(0).toStringList(), QStringList{});
        // An empty selection answers with zero failures and a null message, without any request.
        QCOMPARE(failed.first(), (QVariantList{0, QString()}));
        QCOMPARE(server.http().requestCount(), 0);
    }

    void stoppedBeforeItBeganStillAnswers()
    {
        CloudDeleteWorker worker;
        QSignalSpy finished(&worker, &CloudDeleteWorker::deleteFinished);
        // Stopping before deleteFiles makes the worker answer at once: the signal is already there
        // without waiting, and every file is reported as failed.
        worker.abort();
        worker.deleteFiles(&oneDrive, {{"h1", {placeholder("A"), placeholder("B")}}},
                           CloudDeleteWorker::Trash);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().at(0).value<Groups>(), Groups{});
        QCOMPARE(finished.first().at(1).value<Groups>(),
                 (Groups{{"h1", {placeholder("A"), placeholder("B")}}}));
        QTest::qWait(50);
        QCOMPARE(server.http().requestCount(), 0); // nothing reached the provider
    }

    void stopMidFlightEndsOnce()
    {
        // Two-second answers keep five requests open while the stop arrives.
        answerDeletes(status(204, 2000));
        QStringList files;
        for (const char* id : {"A", "B", "C", "D", "E", "F", "G"})
            files << placeholder(id);
        QSignalSpy done(cloud, &Nubilo::onDLLDeletedGroupComplated);
        QSignalSpy failed(cloud, &Nubilo::ondeletedFailed);
        cloud->start_delete_group_files({{"h1", files}}, {}, OneDriver::type);
        QVERIFY(server.http().waitForRequests(5));
        cloud->stop_deleted();
        QVERIFY(failed.wait(2000));
        // Waits a little longer so a late second completion or failure signal would be counted.
        QTest::qWait(300);
        QCOMPARE(done.size(), 1);
        QCOMPARE(failed.size(), 1);
        QCOMPARE(done.first().at(0).toStringList(), QStringList{});
        QCOMPARE(failed.first().at(0).toInt(), 1);
        // Stopping prevents the two queued requests from ever being sent.
        QCOMPARE(server.http().requestCount(), 5); // the queued two were never sent
    }

    void eachCallKeepsItsParametersAndWorker()
    {
        // A's 300 ms delay keeps the group call running while the single-file call starts, so the
        // two overlap.
        answerDeletes(status(204), {{"A", status(204, 300)}});
        QSignalSpy group(cloud, &Nubilo::onDLLDeletedGroupComplated);
        QSignalSpy one(cloud, &Nubilo::onDLLDeletedOneComplated);
        DelParams first{"h1", 11, {}, 3, 1};
        DelParams second{"h1", 22, {}, 4, 1};
        cloud->start_delete_group_files({{"h1", {placeholder("A")}}}, first, OneDriver::type);
        cloud->start_delete_one_file(placeholder("B"), second, OneDriver::type);
        QVERIFY(QTest::qWaitFor([&] { return group.size() == 1 && one.size() == 1; }, 5000));
        const auto back = [](const QSignalSpy& spy) {
            return spy.first().at(1).value<DelParams>();
        };
        // Each completion signal carries the DelParams of its own call, 11 and 3 for the group
        // call, 22 and 4 for the single file, even though the calls overlapped.
        QCOMPARE(back(group).value, 11);
        QCOMPARE(back(group).firstRow, 3);
        QCOMPARE(back(one).value, 22);
        QCOMPARE(back(one).firstRow, 4);
        QCOMPARE(one.first().at(0).toStringList(), QStringList{placeholder("B")});
        // Workers that answered are released.
        QTRY_COMPARE(cloud->findChildren<CloudDeleteWorker*>().size(), 0);
    }

    void unsupportedCloudTypeFailsEveryFile()
    {
        QSignalSpy failed(cloud, &Nubilo::ondeletedFailed);
        // Type 5 is neither OneDriver::type nor DropboxCloud::type as used here. Both groups fail
        // without any request.
        cloud->start_delete_group_files({{"h1", {placeholder("A")}}, {"h3", {placeholder("F")}}},
                                        {}, 5);
        QVERIFY(failed.wait(2000));
        QCOMPARE(failed.first(), (QVariantList{2, QString("Unsupported cloud type")}));
        QCOMPARE(server.http().requestCount(), 0);
    }
};

TESSARO_TEST_MAIN(TestCloudDeleteWorker)
#include "tst_CloudDeleteWorker.moc"
