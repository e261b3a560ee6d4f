#include "CloudFetchWorker.h"
#include "DropboxCloud.h"
#include "FakeCloudServer.h"
#include "Nubilo.h"
#include "TestEnvironment.h"
#include "TestImages.h"
#include "TestMain.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

#include <opencv2/imgproc.hpp>

namespace {

using Groups = QHash<QString, QStringList>;

QJsonObject similarConfig(bool features)
{
    return {{"hasSimilar", true},        {"algorithmHint", 1},  {"SimilarityValue", 40},
            {"isAddFeatures", features}, {"FeaturesValue", 40}, {"isImageType", true},
            {"isImageSize", true},       {"imageMinSize", 4}};
}

cv::Mat resized(const cv::Mat& image, double factor)
{
    cv::Mat out;
    cv::resize(image, out, cv::Size(), factor, factor, cv::INTER_AREA);
    return out;
}

FakeHttpServer::Response jpegOf(const cv::Mat& image, int delayMs = 0)
{
    return {200, TestImages::encode(image, ".jpg"), {{"Content-Type", "image/jpeg"}}, delayMs};
}

} // namespace

// The similar-image stage of a cloud scan: thumbnails downloaded from the fake services are
// grouped, optionally re-checked, and merged into the duplicate groups.
class TestNubiloSimilar : public QObject
{
    Q_OBJECT
    FakeCloudServer server;
    QString dataDir;
    Nubilo* cloud = nullptr;

    QString dl(const QString& id) const { return cloud->get_download_dir() + "/" + id + ".jpg"; }

    // Lists A and A2 (one content) and the lone pictures B (A made smaller) and C. Their
    // thumbnails answer in that order, delayMs apart (the first at once), unless allDelayed.
    void serveOneDrive(int side, int delayMs, bool allDelayed = false)
    {
        const int small = side * 9 / 10;
        const auto picture = [](const QString& id, int width, int height, const QString& hash) {
            QJsonObject item = FakeCloudServer::oneDriveFile(id, id.toLower() + ".jpg", 10, hash);
            item.insert("image", QJsonObject{{"width", width}, {"height", height}});
            return item;
        };
        server.setOneDriveFolder(
            "P", {picture("A", side, side, "h1"), picture("A2", side, side, "h1"),
                  picture("B", small, small, "h2"), picture("C", side, side, "h3")});
        const cv::Mat a = TestImages::photo(side, side, 1);
        const QList<QPair<QString, cv::Mat>> pictures{
            {"A", a}, {"A2", a}, {"B", resized(a, 0.9)}, {"C", TestImages::photo(side, side, 2)}};
        for (int i = 0; i < pictures.size(); ++i)
            server.http().setResponse(
                "GET", "/v1.0/me/drive/items/" + pictures[i].first + "/thumbnails/0/large/content",
                jpegOf(pictures[i].second, allDelayed ? delayMs : i * delayMs));
    }

    // Runs one scan to its end: the groups, the progress shown, whether it was stopped.
    Groups scan(const QString& folder, int type, QList<double>* progress = nullptr,
                bool* aborted = nullptr, bool stopAtThumbnails = false)
    {
        QSignalSpy groups(cloud, &Nubilo::onFindedDuplicateItem);
        QSignalSpy end(cloud, SIGNAL(onAllComplate(bool)));
        QSignalSpy change(cloud, &Nubilo::processChange);
        cloud->start_traversal_files({folder}, type);
        if (stopAtThumbnails) {
            const auto askedForThumbnail = [this] {
                for (const auto& request : server.http().requests())
                    if (request.path.endsWith("/large/content"))
                        return true;
                return false;
            };
            if (!QTest::qWaitFor(askedForThumbnail, 5000))
                return {{"no thumbnails asked for", {}}};
            cloud->stop_all_tasks();
        }
        if (!end.wait(20000) && end.isEmpty())
            return {{"timeout", {}}};
        if (aborted)
            *aborted = end.at(0).at(0).toBool();
        if (progress) {
            for (const auto& call : std::as_const(change))
                *progress << call.at(0).toDouble();
        }
        return groups.isEmpty() ? Groups{{"no groups", {}}} : groups.last().at(0).value<Groups>();
    }

private slots:
    void initTestCase()
    {
        cloud = Nubilo::instance();
        dataDir = TestEnvironment::dataFolder() + "/";
        cloud->initialization(dataDir);
        server.install();
        CloudFetchWorker::setTimings({3000, 10, 2});
        FakeCloudServer::writeToken(dataDir + "account", "one@b.c", 7);
        FakeCloudServer::writeToken(dataDir + "account", "box@b.c", 2);
        QVERIFY(cloud->start_authorization("one@b.c", 7, 1));
        QVERIFY(cloud->start_authorization("box@b.c", 2, 1));
    }

    void init()
    {
        // Thumbnails already downloaded are reused: every case downloads its own.
        QDir(cloud->get_download_dir()).removeRecursively();
        QDir().mkpath(cloud->get_download_dir());
        server.http().clearRequests();
        cloud->set_common_config({});
        cloud->set_similar_config(similarConfig(false));
    }

    // A similar picture joins the duplicate group of its original; every copy carries the
    // picture's similarity, and a picture like no other stays out.
    void similarPicturesJoinTheDuplicateGroup()
    {
        serveOneDrive(64, 150);
        QList<double> progress;
        bool aborted = true;
        const Groups groups = scan("P", 7, &progress, &aborted);
        QVERIFY(!aborted);
        QCOMPARE(groups.keys(), QStringList{"h1"});
        QStringList members = groups.value("h1");
        QCOMPARE(members.takeLast(), dl("B")); // the least similar last
        members.sort();
        QCOMPARE(members, (QStringList{dl("A"), dl("A2")}));
        QCOMPARE(cloud->getCFP("A2", "similarValue").toInt(), 100);
        QVERIFY(!cloud->getCFP("A2", "similar").toBool());
        QVERIFY(cloud->getCFP("B", "similar").toBool());
        QVERIFY(cloud->getCFP("B", "similarValue").toInt() < 100);
        QVERIFY(!progress.isEmpty());
        QCOMPARE(progress.last(), 80.0);
        for (double value : std::as_const(progress))
            QVERIFY(value >= 0 && value <= 80);
    }

    // Pictures whose thumbnails never came were not compared: the scan ends with the others'
    // groups and says how many were left out; a scan that compared all says nothing.
    void picturesNotComparedAreCounted_data()
    {
        QTest::addColumn<QStringList>("refused");
        QTest::addColumn<int>("notCompared");
        QTest::newRow("all arrived") << QStringList() << 0;
        QTest::newRow("throttled past the bound, and refused") << QStringList{"C", "A2"} << 2;
    }

    void picturesNotComparedAreCounted()
    {
        QFETCH(QStringList, refused);
        QFETCH(int, notCompared);
        serveOneDrive(64, 0);
        const FakeHttpServer::Response answers[] = {{429, "no", {{"Retry-After", "0"}}, 0},
                                                    {403, "no", {}, 0}};
        for (int i = 0; i < refused.size(); ++i)
            server.http().setResponse(
                "GET", "/v1.0/me/drive/items/" + refused.at(i) + "/thumbnails/0/large/content",
                answers[i % 2]);
        QSignalSpy left(cloud, &Nubilo::picturesNotCompared);
        bool aborted = true;
        const Groups groups = scan("P", 7, nullptr, &aborted);
        QVERIFY(!aborted);
        QCOMPARE(left.size(), notCompared > 0 ? 1 : 0);
        if (notCompared > 0)
            QCOMPARE(left.at(0).at(0).toInt(), notCompared);
        QVERIFY(groups.value("h1").contains(dl("B"))); // the others were compared
    }

    // With the feature-point re-check the worker's progress fills 0-80 and the check 80-100.
    void recheckWithFeaturePoints()
    {
        cloud->set_similar_config(similarConfig(true));
        serveOneDrive(320, 150);
        QList<double> progress;
        const Groups groups = scan("P", 7, &progress);
        QCOMPARE(groups.keys(), QStringList{"h1"});
        QCOMPARE(groups.value("h1").size(), 3);
        QVERIFY(groups.value("h1").contains(dl("B")));
        QVERIFY(progress.contains(80.0));
        QCOMPARE(progress.last(), 100.0);
        for (double value : std::as_const(progress))
            QVERIFY(value >= 0 && value <= 100);
    }

    // Dropbox states no picture sizes: with the aspect check on, the thumbnails' own sizes let
    // the pictures group.
    void dropboxPicturesWithoutSizesGroup()
    {
        server.setDropboxFolder(
            "id:p", {FakeCloudServer::dropboxFile("id:x", "x.png", 5, "H1", "/p/x.png"),
                     FakeCloudServer::dropboxFile("id:y", "y.png", 6, "H2", "/p/y.png"),
                     FakeCloudServer::dropboxFile("id:z", "z.png", 7, "H3", "/p/z.png")});
        const cv::Mat x = TestImages::photo(96, 64, 3);
        const QHash<QString, cv::Mat> pictures{{"/p/x.png", x},
                                               {"/p/y.png", resized(x, 0.75)},
                                               {"/p/z.png", TestImages::photo(96, 64, 4)}};
        server.http().setHandler(
            "POST", "/2/files/get_thumbnail_v2",
            [pictures](const FakeHttpServer::Request& request) {
                const QJsonObject arg =
                    QJsonDocument::fromJson(request.header("Dropbox-API-Arg")).object();
                const QString path = arg.value("resource").toObject().value("path").toString();
                return jpegOf(pictures.value(path));
            });
        const Groups groups = scan("id:p", 2);
        QCOMPARE(groups.size(), 1);
        QStringList ids;
        for (const QString& path : groups.cbegin().value())
            ids << QFileInfo(path).completeBaseName();
        ids.sort();
        QCOMPARE(ids,
                 (QStringList{DropboxCloud::recordId("id:x"), DropboxCloud::recordId("id:y")}));
    }

    // One unchanged drive gives one result, whatever order its thumbnails arrive in. M is the
    // left half of A beside the right half of C: like each of them, while they are not like
    // each other, so the groups depend on which of the three leads.
    void twoScansOfOneDriveGiveTheSameGroups()
    {
        const int side = 64;
        const cv::Mat a = TestImages::photo(side, side, 5);
        const cv::Mat c = TestImages::photo(side, side, 6);
        cv::Mat m = a.clone();
        const cv::Rect right(side / 2, 0, side / 2, side);
        c(right).copyTo(m(right));
        const QHash<QString, cv::Mat> pictures{{"A", a}, {"C", c}, {"M", m}};
        QJsonObject config = similarConfig(false);
        config.insert("SimilarityValue", 20); // half a picture is like it, another one is not
        cloud->set_similar_config(config);
        const auto picture = [side](const QString& id) {
            QJsonObject item =
                FakeCloudServer::oneDriveFile(id, id.toLower() + ".jpg", 10, "h" + id.toLower());
            item.insert("image", QJsonObject{{"width", side}, {"height", side}});
            return item;
        };
        server.setOneDriveFolder("Q", {picture("A"), picture("C"), picture("M")});
        // Each scan gets its thumbnails in the given order, 250 ms apart.
        const auto scanArriving = [&](const QStringList& arrival) {
            QDir(cloud->get_download_dir()).removeRecursively();
            QDir().mkpath(cloud->get_download_dir());
            for (int i = 0; i < arrival.size(); ++i)
                server.http().setResponse(
                    "GET", "/v1.0/me/drive/items/" + arrival.at(i) + "/thumbnails/0/large/content",
                    jpegOf(pictures.value(arrival.at(i)), i * 250));
            return scan("Q", 7);
        };
        const Groups first = scanArriving({"M", "A", "C"});
        const Groups second = scanArriving({"A", "C", "M"});
        QCOMPARE(second, first);
        QCOMPARE(first.keys(), QStringList{"ha"});
        QStringList members = first.value("ha");
        members.sort();
        QCOMPARE(members, (QStringList{dl("A"), dl("M")}));
    }

    // A stop while the thumbnails download ends the scan as stopped with the duplicate groups
    // alone.
    void stopWhileGrouping()
    {
        serveOneDrive(64, 400, true);
        bool aborted = false;
        const Groups groups = scan("P", 7, nullptr, &aborted, true);
        QVERIFY(aborted);
        QCOMPARE(groups.keys(), QStringList{"h1"});
        QStringList members = groups.value("h1");
        members.sort();
        QCOMPARE(members, (QStringList{dl("A"), dl("A2")}));
        QCOMPARE(cloud->getCFP("B", "similar").toBool(), false);
    }
};

TESSARO_TEST_MAIN(TestNubiloSimilar)
#include "tst_NubiloSimilar.moc"
