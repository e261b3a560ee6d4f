#include "CloudFetchWorker.h"
#include "DropboxCloud.h"
#include "FakeCloudServer.h"
#include "LKGenernalPreferences.h"
#include "Nubilo.h"
#include "SimilarStageProgress.h"
#include "TCloudThumbnailDownloader.h"
#include "TestEnvironment.h"
#include "TestImages.h"
#include "TestMain.h"
#include "ThumbnailCache.h"
#include "ThumbnailPicture.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QSignalSpy>

#include <opencv2/imgcodecs.hpp>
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

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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

    // Lists `count` pictures, each of its own content: OneDrive's T000... in folder "T",
    // Dropbox's below "id:t". The thumbnail of the i-th is answered with answers[i].
    QString servePictures(int type, const QList<FakeHttpServer::Response>& answers)
    {
        QJsonArray items;
        QHash<QString, FakeHttpServer::Response> byPath;
        for (int i = 0; i < answers.size(); ++i) {
            const QString id = QString("T%1").arg(i, 3, 10, QLatin1Char('0'));
            const QString name = id.toLower() + ".jpg";
            if (type == 7) {
                QJsonObject item = FakeCloudServer::oneDriveFile(id, name, 10, "h" + id);
                item.insert("image", QJsonObject{{"width", 32}, {"height", 32}});
                items.append(item);
                server.http().setResponse(
                    "GET", "/v1.0/me/drive/items/" + id + "/thumbnails/0/large/content",
                    answers.at(i));
            } else {
                items.append(
                    FakeCloudServer::dropboxFile("id:" + id, name, 10, "h" + id, "/T/" + name));
                byPath.insert("/T/" + name, answers.at(i));
            }
        }
        if (type == 7) {
            server.setOneDriveFolder("T", items);
            return "T";
        }
        server.setDropboxFolder("id:t", items);
        server.http().setHandler("POST", "/2/files/get_thumbnail_v2",
                                 [byPath](const FakeHttpServer::Request& request) {
                                     return byPath.value(thumbnailOf(request));
                                 });
        return "id:t";
    }

    // The picture each thumbnail request that reached the server was for, in order: "T007".
    QStringList thumbnailsAsked()
    {
        QStringList asked;
        for (const auto& request : server.http().requests()) {
            if (request.path.endsWith("/large/content"))
                asked << request.path.section('/', 5, 5);
            else if (request.path == "/2/files/get_thumbnail_v2")
                asked << QFileInfo(thumbnailOf(request)).completeBaseName().toUpper();
        }
        return asked;
    }

    static QString thumbnailOf(const FakeHttpServer::Request& request)
    {
        const QJsonObject arg = QJsonDocument::fromJson(request.header("Dropbox-API-Arg")).object();
        return arg.value("resource").toObject().value("path").toString();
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
        // The program's pauses before another attempt and before a run ends are longer than
        // any case needs, and with many scans they took most of this test's time.
        TCloudThumbnailDownloader::setTimings({100, 50, 500});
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

    // Pictures whose thumbnails never came, or came as no picture, were not compared: the
    // scan ends with the others' groups and says how many were left out; a scan that compared
    // all says nothing.
    void picturesNotComparedAreCounted_data()
    {
        QTest::addColumn<QStringList>("refused");
        QTest::addColumn<QList<FakeHttpServer::Response>>("answers");
        QTest::addColumn<int>("notCompared");
        QTest::newRow("all arrived") << QStringList() << QList<FakeHttpServer::Response>() << 0;
        QTest::newRow("throttled past the bound, and refused")
            << QStringList{"C", "A2"}
            << QList<FakeHttpServer::Response>{{429, "no", {{"Retry-After", "0"}}, 0},
                                               {403, "no", {}, 0}}
            << 2;
        QTest::newRow("answered with no picture")
            << QStringList{"C", "A2"}
            << QList<FakeHttpServer::Response>{{200,
                                                "<html><body>Sign in</body></html>",
                                                {{"Content-Type", "text/html"}},
                                                0},
                                               {200,
                                                FakeCloudServer::jpeg().left(13),
                                                {{"Content-Type", "image/jpeg"}},
                                                0}}
            << 2;
    }

    void picturesNotComparedAreCounted()
    {
        QFETCH(QStringList, refused);
        QFETCH(QList<FakeHttpServer::Response>, answers);
        QFETCH(int, notCompared);
        serveOneDrive(64, 0);
        for (int i = 0; i < refused.size(); ++i)
            server.http().setResponse(
                "GET", "/v1.0/me/drive/items/" + refused.at(i) + "/thumbnails/0/large/content",
                answers.at(i));
        QSignalSpy left(cloud, &Nubilo::picturesNotCompared);
        bool aborted = true;
        const Groups groups = scan("P", 7, nullptr, &aborted);
        QVERIFY(!aborted);
        QCOMPARE(left.size(), notCompared > 0 ? 1 : 0);
        if (notCompared > 0)
            QCOMPARE(left.at(0).at(0).toInt(), notCompared);
        QVERIFY(groups.value("h1").contains(dl("B"))); // the others were compared
    }

    // A thumbnail answered with no picture is not kept: the next scan, in the same session or
    // after a restart (a file left from before that is no picture), asks for it again and
    // compares what the service now sends.
    void answerThatWasNoPictureIsAskedForAgain_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("leftFromBefore");
        QTest::addColumn<bool>("cutOff"); // a picture's start, else a page of text
        QTest::newRow("OneDrive, same session") << 7 << false << false;
        QTest::newRow("OneDrive, left from before") << 7 << true << false;
        QTest::newRow("Dropbox, same session") << 2 << false << false;
        QTest::newRow("Dropbox, left from before") << 2 << true << false;
        QTest::newRow("OneDrive, a picture cut off") << 7 << false << true;
        QTest::newRow("Dropbox, a picture cut off, left from before") << 2 << true << true;
    }

    void answerThatWasNoPictureIsAskedForAgain()
    {
        QFETCH(int, type);
        QFETCH(bool, leftFromBefore);
        QFETCH(bool, cutOff);
        QList<FakeHttpServer::Response> pictures;
        for (int i = 0; i < 12; ++i)
            pictures << jpegOf(TestImages::photo(32, 32, 40 + i));
        // Cut inside its compressed data, a picture still decodes, its lower part grey.
        const auto cut = [](const QByteArray& jpeg) {
            const qsizetype scan = jpeg.indexOf("\xff\xda");
            return jpeg.left(scan + (jpeg.size() - scan) / 2);
        };
        QList<FakeHttpServer::Response> answers{pictures.first()};
        for (int i = 1; i < 12; ++i)
            answers << (cutOff ? FakeHttpServer::Response{200,
                                                          cut(pictures.at(i).body),
                                                          {{"Content-Type", "image/jpeg"}},
                                                          0}
                               : FakeHttpServer::Response{200,
                                                          "<html><body>Service busy</body></html>",
                                                          {{"Content-Type", "text/html"}},
                                                          0});
        if (cutOff) {
            const QByteArray& bytes = answers.last().body;
            QVERIFY(!cv::imdecode(
                         cv::Mat(1, int(bytes.size()), CV_8U, const_cast<char*>(bytes.constData())),
                         cv::IMREAD_COLOR)
                         .empty());
        }
        const QString folder = servePictures(type, answers);
        QSignalSpy left(cloud, &Nubilo::picturesNotCompared);
        scan(folder, type);
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.at(0).at(0).toInt(), 11);
        for (const QString& file : QDir(cloud->get_download_dir()).entryList(QDir::Files))
            QVERIFY2(ThumbnailPicture::decodes(bytesOf(cloud->get_download_dir() + "/" + file)),
                     qPrintable(file));
        // None of the answers that were no whole picture was kept.
        for (int i = 1; i < 12; ++i) {
            const QString id = QString("T%1").arg(i, 3, 10, QLatin1Char('0'));
            const QString record = type == 7 ? id : DropboxCloud::recordId("id:" + id);
            QVERIFY2(!QFileInfo::exists(dl(cloud->fileRecord(record).id)), qPrintable(id));
        }
        if (leftFromBefore) {
            // What an earlier version kept, with its record, for every picture.
            for (int i = 1; i < 12; ++i) {
                const QString id = QString("T%1").arg(i, 3, 10, QLatin1Char('0'));
                const CloudFileInfo file =
                    cloud->fileRecord(type == 7 ? id : DropboxCloud::recordId("id:" + id));
                QVERIFY(!file.id.isEmpty());
                const QString target = dl(file.id);
                QFile kept(target);
                QVERIFY(kept.open(QIODevice::WriteOnly));
                kept.write(answers.at(i).body);
                kept.close();
                ThumbnailCache::remember(target, file);
            }
        }
        servePictures(type, pictures);
        server.http().clearRequests();
        left.clear();
        scan(folder, type);
        QVERIFY(left.isEmpty()); // every picture was compared
        QStringList asked = thumbnailsAsked();
        asked.sort();
        QCOMPARE(asked.size(), 11);
        QCOMPARE(asked.first(), QString("T001"));
    }

    // A thumbnail that drips gets a bound on its whole time: then it is given up and counted,
    // and the scan ends with the others compared.
    void drippingThumbnailIsGivenUp_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("endless");
        QTest::newRow("OneDrive, a picture one byte at a time") << 7 << false;
        QTest::newRow("OneDrive, a drip that never ends") << 7 << true;
        QTest::newRow("Dropbox, a picture one byte at a time") << 2 << false;
        QTest::newRow("Dropbox, a drip that never ends") << 2 << true;
    }

    void drippingThumbnailIsGivenUp()
    {
        QFETCH(int, type);
        QFETCH(bool, endless);
        QList<FakeHttpServer::Response> answers;
        for (int i = 0; i < 6; ++i)
            answers << jpegOf(TestImages::photo(32, 32, 60 + i));
        FakeHttpServer::Response& drip = answers[2];
        drip.dripMs = 40; // never 5 s without a byte, so it never stalls
        drip.streamedBytes = endless ? qint64(1) << 40 : drip.body.size();
        // The longer bound as much longer as the program's: the drip's pace would not end it.
        TCloudThumbnailDownloader::setTimings({100, 50, 500, 5000, 3000, 12000});
        QSignalSpy left(cloud, &Nubilo::picturesNotCompared);
        bool aborted = true;
        scan(servePictures(type, answers), type, nullptr, &aborted);
        TCloudThumbnailDownloader::setTimings({});
        QVERIFY(!aborted);
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.at(0).at(0).toInt(), 1);
        QCOMPARE(thumbnailsAsked().count("T002"), 1); // given up, not asked again
        // The client hung up on the drip.
        QVERIFY(QTest::qWaitFor([this] { return server.http().streaming() == 0; }, 5000));
    }

    // Stalled thumbnails give up only themselves, even when they hold every connection to the
    // host for several time-outs: a service is silent only when nothing at all answers, and
    // then the pictures still waiting are given up unasked.
    void stalledThumbnailsGiveUpOnlyThemselves_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("stalled"); // the first ones, by id
        QTest::addColumn<int>("notCompared");
        QTest::newRow("OneDrive, twenty of 241") << 7 << 20 << 20;
        QTest::newRow("Dropbox, twenty of 241") << 2 << 20 << 20;
        // Thirty stalled pictures in a row hold the connections for five time-outs.
        QTest::newRow("OneDrive, thirty of 241") << 7 << 30 << 30;
        QTest::newRow("OneDrive, a silent service") << 7 << 241 << 241;
        QTest::newRow("Dropbox, a silent service") << 2 << 241 << 241;
    }

    void stalledThumbnailsGiveUpOnlyThemselves()
    {
        QFETCH(int, type);
        QFETCH(int, stalled);
        QFETCH(int, notCompared);
        FakeHttpServer::Response hang;
        hang.hang = true;
        const FakeHttpServer::Response picture = jpegOf(TestImages::photo(32, 32, 70));
        QList<FakeHttpServer::Response> answers;
        for (int i = 0; i < 241; ++i)
            answers << (i < stalled ? hang : picture);
        // A stall is 1.5 s without a byte: long enough that no answer of the fake is taken for
        // one on a busy machine.
        TCloudThumbnailDownloader::setTimings({100, 50, 500, 1500});
        QSignalSpy left(cloud, &Nubilo::picturesNotCompared);
        bool aborted = true;
        scan(servePictures(type, answers), type, nullptr, &aborted);
        TCloudThumbnailDownloader::setTimings({});
        QVERIFY(!aborted);
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.at(0).at(0).toInt(), notCompared);
        const QStringList asked = thumbnailsAsked();
        QCOMPARE(QSet<QString>(asked.cbegin(), asked.cend()).size(), asked.size()); // once each
        if (stalled < 241)
            QCOMPARE(asked.size(), 241);
        else
            QVERIFY2(asked.size() < 100, qPrintable(QString::number(asked.size())));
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

    // B, a smaller copy of A, is replaced in the cloud by another picture between two scans of
    // one session: the second scan compares the new picture, so B no longer joins A's group
    // (where it could be chosen for deletion as a copy).
    void pictureReplacedBetweenScansIsComparedAnew()
    {
        serveOneDrive(64, 0);
        const Groups before = scan("P", 7);
        QVERIFY(before.value("h1").contains(dl("B")));
        const auto picture = [](const QString& id, const QString& hash) {
            QJsonObject item = FakeCloudServer::oneDriveFile(id, id.toLower() + ".jpg", 10, hash);
            item.insert("image", QJsonObject{{"width", 64}, {"height", 64}});
            return item;
        };
        server.setOneDriveFolder("P", {picture("A", "h1"), picture("A2", "h1"),
                                       picture("B", "h2-new"), picture("C", "h3")});
        server.http().setResponse("GET", "/v1.0/me/drive/items/B/thumbnails/0/large/content",
                                  jpegOf(TestImages::photo(64, 64, 9)));
        server.http().clearRequests();
        const Groups after = scan("P", 7);
        QStringList members = after.value("h1");
        members.sort();
        QCOMPARE(members, (QStringList{dl("A"), dl("A2")}));
        QVERIFY(!cloud->getCFP("B", "similar").toBool());
        // Only the replaced picture was fetched again.
        QStringList fetched;
        for (const auto& request : server.http().requests())
            if (request.path.endsWith("/large/content"))
                fetched << request.path.section('/', 5, 5);
        QCOMPARE(fetched, QStringList{"B"});
    }

    // The bar of the stage: downloads fill three quarters of its 80 %, comparisons the rest;
    // it never goes back and takes no value outside 0-100.
    void similarStageProgress_data()
    {
        QTest::addColumn<QList<double>>("downloads");
        QTest::addColumn<QList<double>>("comparisons");
        QTest::addColumn<double>("shown");
        QTest::newRow("nothing yet") << QList<double>{} << QList<double>{} << 0.0;
        QTest::newRow("all downloaded, none compared")
            << QList<double>{100} << QList<double>{} << 60.0;
        QTest::newRow("both done") << QList<double>{100} << QList<double>{100} << 80.0;
        QTest::newRow("never back") << QList<double>{50, 10} << QList<double>{40, 0} << 38.0;
        QTest::newRow("out of range") << QList<double>{250, qQNaN()} << QList<double>{-5} << 60.0;
    }

    void similarStageProgress()
    {
        QFETCH(QList<double>, downloads);
        QFETCH(QList<double>, comparisons);
        SimilarStageProgress progress;
        progress.downloaded(30);
        progress.reset();
        for (const double value : std::as_const(downloads))
            progress.downloaded(value);
        for (const double value : std::as_const(comparisons))
            progress.compared(value);
        QTEST(progress.shown(), "shown");
    }

    // The progress moves as the thumbnails arrive, even while the comparison waits for the
    // first picture in its order, which comes last; and the thumbnails are fetched in the
    // order they are compared in (ids), not in that of their content hashes.
    void progressMovesAsThumbnailsArrive()
    {
        constexpr int count = 15;
        QJsonArray items;
        for (int i = 0; i < count; ++i) {
            const QString id = QString("P%1").arg(i, 2, 10, QLatin1Char('0'));
            // Hashes sort the other way round from the ids.
            QJsonObject item = FakeCloudServer::oneDriveFile(id, id.toLower() + ".jpg", 10,
                                                             QString("h%1").arg(99 - i));
            item.insert("image", QJsonObject{{"width", 48}, {"height", 48}});
            items.append(item);
            server.http().setResponse(
                "GET", "/v1.0/me/drive/items/" + id + "/thumbnails/0/large/content",
                jpegOf(TestImages::photo(48, 48, 20 + i), i == 0 ? 1500 : 20 * i));
        }
        server.setOneDriveFolder("R", items);
        double beforeFirst = 0;
        const auto connection = connect(cloud, &Nubilo::processChange, this, [&](double value) {
            if (!QFile::exists(dl("P00")))
                beforeFirst = std::max(beforeFirst, value);
        });
        QList<double> progress;
        scan("R", 7, &progress);
        disconnect(connection);
        QVERIFY2(beforeFirst >= 40, qPrintable(QString::number(beforeFirst)));
        QCOMPARE(progress.last(), 80.0);
        QVERIFY(std::is_sorted(progress.cbegin(), progress.cend()));
        QStringList asked;
        for (const auto& request : server.http().requests())
            if (request.path.endsWith("/large/content"))
                asked << request.path.section('/', 5, 5);
        QCOMPARE(asked.size(), count);
        // Ten go at once; which of them the server sees first is up to the connections.
        QStringList firstTen = asked.mid(0, 10);
        firstTen.sort();
        QCOMPARE(firstTen.first(), QString("P00"));
        QCOMPARE(firstTen.last(), QString("P09"));
    }

    // With the settings a new user has (the feature-point re-check on), two scans of one
    // unchanged drive give one result. Each pair here is an original and a changed copy whose
    // feature points match about as often as not at the re-check's threshold, so a re-check
    // that scored a pair differently from call to call would keep or drop it at random.
    void twoScansWithTheDefaultSettingsGiveTheSameGroups()
    {
        cloud->set_similar_config(LKGenernalPreferences().toJson());
        struct Pair
        {
            int side;
            int seed;
            double factor;
            int blur;
        };
        const QList<Pair> pairs{{160, 3, 0.9, 0},
                                {160, 5, 0.75, 0},
                                {240, 4, 0.75, 0},
                                {160, 1, 0.9, 5},
                                {160, 2, 0.9, 5}};
        QJsonArray items;
        for (int i = 0; i < pairs.size(); ++i) {
            const Pair& pair = pairs.at(i);
            const cv::Mat original = TestImages::photo(pair.side, pair.side, pair.seed);
            cv::Mat copy = resized(original, pair.factor);
            if (pair.blur > 0)
                cv::GaussianBlur(copy, copy, cv::Size(pair.blur, pair.blur), 0);
            for (const auto& [suffix, picture] :
                 {std::pair{QString("a"), original}, std::pair{QString("b"), copy}}) {
                const QString id = QString("G%1%2").arg(i).arg(suffix);
                QJsonObject item = FakeCloudServer::oneDriveFile(id, id.toLower() + ".jpg", 10,
                                                                 "h" + id.toLower());
                item.insert("image",
                            QJsonObject{{"width", picture.cols}, {"height", picture.rows}});
                items.append(item);
                server.http().setResponse(
                    "GET", "/v1.0/me/drive/items/" + id + "/thumbnails/0/large/content",
                    jpegOf(picture));
            }
        }
        server.setOneDriveFolder("D", items);
        const Groups first = scan("D", 7);
        QDir(cloud->get_download_dir()).removeRecursively();
        QDir().mkpath(cloud->get_download_dir());
        const Groups second = scan("D", 7);
        QVERIFY(!first.contains("timeout") && !second.contains("timeout"));
        QVERIFY(!first.isEmpty() && !first.contains("no groups"));
        QCOMPARE(second, first);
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
