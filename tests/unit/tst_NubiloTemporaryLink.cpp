/*
 * Checks the facade's Dropbox temporary-link lookup against the fake service: one POST to
 * get_temporary_link yields the link, while an unknown record, a 409, an answer lacking "link" or
 * a slow server all yield an empty string. One facade, signed-in account and file record, set up
 * once in initTestCase, serve every case, and init clears the recorded requests so each count
 * covers only its own case.
 */
#include "DropboxCloud.h"
#include "FakeCloudServer.h"
#include "Nubilo.h"
#include "TestEnvironment.h"
#include "TestMain.h"

#include <QElapsedTimer>

class TestNubiloTemporaryLink : public QObject
{
    Q_OBJECT
    FakeCloudServer server;
    Nubilo* cloud = nullptr;
    QString id;

private slots:
    void initTestCase()
    {
        cloud = Nubilo::instance();
        QString dataDir = TestEnvironment::dataFolder() + "/";
        cloud->initialization(dataDir);
        server.install();
        FakeCloudServer::writeToken(dataDir + "account", "box@b.c", DropboxCloud::type);
        QVERIFY(cloud->start_authorization("box@b.c", DropboxCloud::type, 1));
        // The facade's record key comes from recordId, while the request body must carry the raw
        // "id:abc" stored as rawId.
        id = DropboxCloud::recordId("id:abc");
        cloud->putFileRecord({{"id", id},
                              {"rawId", "id:abc"},
                              {"thumbnail", "/Photos/a.jpg"},
                              {"cloudPath", "/Photos/a.jpg"}});
    }

    void init() { server.http().clearRequests(); }

    void shortLivedLinkLeavesSharingAlone()
    {
        const QString link = "https://dl.example/apitl/1/AbC?x=1";
        server.http().setResponse("POST", "/2/files/get_temporary_link",
                                  FakeCloudServer::json(200, {{"link", link}, {"metadata", {}}}));
        QCOMPARE(cloud->getDropboxTemporaryLink(id), link);
        QCOMPARE(server.http().requestCount(), 1);
        const FakeHttpServer::Request request = server.http().requests().first();
        // The only call: nothing that would make the file public.
        QCOMPARE(request.path, QString("/2/files/get_temporary_link"));
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer AT"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        // The body uses the rawId field, not the record key held in id.
        QCOMPARE(request.body, QByteArray(R"({"path":"id:abc"})"));
    }

    void noLink_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<FakeHttpServer::Response>("answer");
        QTest::addColumn<int>("requests");
        // Zero requests: an id with no record gets its empty answer before anything is sent.
        QTest::newRow("unknown file") << "nope" << FakeCloudServer::json(200, {{"link", "x"}}) << 0;
        QTest::newRow("not found")
            << QString() << FakeCloudServer::json(409, {{"error_summary", "path/"}}) << 1;
        QTest::newRow("answer without link") << QString() << FakeCloudServer::json(200, {}) << 1;
    }

    void noLink()
    {
        QFETCH(QString, file);
        QFETCH(FakeHttpServer::Response, answer);
        QFETCH(int, requests);
        server.http().setResponse("POST", "/2/files/get_temporary_link", answer);
        // An empty file column stands for the stored record, so only the server's answer differs
        // between those rows.
        QCOMPARE(cloud->getDropboxTemporaryLink(file.isEmpty() ? id : file), QString());
        QCOMPARE(server.http().requestCount(), requests);
    }

    void slowServerGivesUpInTime()
    {
        FakeHttpServer::Response slow = FakeCloudServer::json(200, {{"link", "late"}});
        slow.delayMs = 5000;
        server.http().setResponse("POST", "/2/files/get_temporary_link", slow);
        cloud->setTemporaryLinkTimeoutMs(300);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(cloud->getDropboxTemporaryLink(id), QString());
        // Well under the 5000 ms delay, so only the 300 ms timeout can have ended the wait.
        QVERIFY(clock.elapsed() < 3000);
        // The facade is shared, so later cases need the longer timeout back.
        cloud->setTemporaryLinkTimeoutMs(10000);
    }
};

TESSARO_TEST_MAIN(TestNubiloTemporaryLink)
#include "tst_NubiloTemporaryLink.moc"
