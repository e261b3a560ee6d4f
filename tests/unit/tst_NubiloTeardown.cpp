#include "CloudDeleteWorker.h"
#include "CloudFetchWorker.h"
#include "FakeCloudServer.h"
#include "Nubilo.h"
#include "OneDriver.h"
#include "TCloudThumbnailDownloader.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QJsonArray>
#include <QProcess>
#include <QTest>

// The facade goes away (the main window closes) while its workers are under way. It is gone
// for good once destroyed, so each case runs in a child process of this program; the child
// fails by crashing, or by a sanitizer's report, when a worker outlives what it uses.

namespace {

constexpr const char* caseVariable = "TESSARO_TEARDOWN_CASE";

// Sets the facade up against the fake services, signed in to OneDrive.
Nubilo* startFacade(const FakeCloudServer& server)
{
    Nubilo* cloud = Nubilo::instance();
    QString dataDir = TestEnvironment::dataFolder() + "/";
    cloud->initialization(dataDir);
    server.install();
    FakeCloudServer::writeToken(dataDir + "account", "one@b.c", OneDriver::type);
    cloud->start_authorization("one@b.c", OneDriver::type, 1);
    cloud->set_common_config({});
    cloud->set_similar_config({});
    return cloud;
}

QJsonObject picture(const QString& id, const QString& hash)
{
    QJsonObject item = FakeCloudServer::oneDriveFile(id, id.toLower() + ".jpg", 10, hash);
    item.insert("image", QJsonObject{{"width", 64}, {"height", 64}});
    return item;
}

// Each returns the child's exit code; the work is under way when the facade goes.
int closeDuringListing()
{
    FakeCloudServer server;
    Nubilo* cloud = startFacade(server);
    CloudFetchWorker::setTimings({3000, 10, 2});
    // The page comes after the facade is gone; the worker must not be there to read it.
    FakeHttpServer::Response late = FakeCloudServer::json(
        200, {{"value", QJsonArray{FakeCloudServer::oneDriveFile("A", "a.txt", 1, "h")}}});
    late.delayMs = 300;
    server.http().setResponse("GET", "/v1.0/me/drive/items/L/children", late);
    cloud->start_traversal_files({"L"}, OneDriver::type);
    if (!server.http().waitForRequests(1))
        return 2;
    Nubilo::destroyInstance();
    QTest::qWait(600);
    return 0;
}

int closeDuringThumbnails()
{
    FakeCloudServer server;
    Nubilo* cloud = startFacade(server);
    cloud->set_similar_config({{"hasSimilar", true}, {"SimilarityValue", 40}});
    server.setOneDriveFolder("P", {picture("A", "h1"), picture("A2", "h1"), picture("B", "h2")});
    const FakeHttpServer::Response late{200, FakeCloudServer::jpeg(), {}, 300};
    for (const char* id : {"A", "A2", "B"})
        server.http().setResponse(
            "GET", QString("/v1.0/me/drive/items/%1/thumbnails/0/large/content").arg(id), late);
    cloud->start_traversal_files({"P"}, OneDriver::type);
    const auto thumbnailAsked = [&server] {
        for (const auto& request : server.http().requests())
            if (request.path.endsWith("/large/content"))
                return true;
        return false;
    };
    if (!QTest::qWaitFor(thumbnailAsked, 5000))
        return 2;
    Nubilo::destroyInstance();
    QTest::qWait(600);
    return 0;
}

int closeDuringDeletion()
{
    FakeCloudServer server;
    Nubilo* cloud = startFacade(server);
    FakeHttpServer::Response late{204, {}, {}, 300};
    server.http().setResponse("DELETE", "/v1.0/me/drive/items/*", late);
    QStringList files;
    for (const char* id : {"A", "B", "C", "D", "E", "F", "G"}) {
        cloud->putFileRecord({{"id", id}, {"md5", "h1"}});
        files << cloud->get_download_dir() + "/" + id + ".jpg";
    }
    cloud->start_delete_group_files({{"h1", files}}, {}, OneDriver::type);
    if (!server.http().waitForRequests(5))
        return 2;
    Nubilo::destroyInstance();
    QTest::qWait(600);
    return server.http().requestCount() == 5 ? 0 : 3; // nothing more was sent
}

} // namespace

class TestNubiloTeardown : public QObject
{
    Q_OBJECT

private slots:
    void facadeGoesWhileWorkRuns_data()
    {
        QTest::addColumn<QString>("work");
        QTest::newRow("listing") << "listing";
        QTest::newRow("thumbnails") << "thumbnails";
        QTest::newRow("deletion") << "deletion";
    }

    void facadeGoesWhileWorkRuns()
    {
        QFETCH(QString, work);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(caseVariable, work);
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(60000));
        const QByteArray errors = child.readAllStandardError();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit, errors.right(4000).constData());
        QVERIFY2(!errors.contains("Sanitizer"), errors.right(4000).constData());
        QCOMPARE(child.exitCode(), 0);
    }
};

int main(int argc, char** argv)
{
    const QByteArray work = qgetenv(caseVariable);
    if (work.isEmpty())
        TestEnvironment::prepare();
    QApplication app(argc, argv);
    if (work == "listing")
        return closeDuringListing();
    if (work == "thumbnails")
        return closeDuringThumbnails();
    if (work == "deletion")
        return closeDuringDeletion();
    TestNubiloTeardown tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_NubiloTeardown.moc"
