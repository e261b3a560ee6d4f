#include "AddressSpaceBudget.h"
#include "CloudServiceGate.h"
#include "DropboxCloud.h"
#include "FakeCloudServer.h"
#include "HostilePictures.h"
#include "Nubilo.h"
#include "OneDriver.h"
#include "TCloudThumbnailDownloader.h"
#include "TestEnvironment.h"
#include "TestImages.h"
#include "TestMain.h"
#include "ThumbnailCache.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>

namespace {

using Response = FakeHttpServer::Response;
using Groups = QHash<QString, QStringList>;

Response jpegAnswer(int delayMs = 0)
{
    return {200, FakeCloudServer::jpeg(), {{"Content-Type", "image/jpeg"}}, delayMs};
}

CloudFileInfo picture(const QString& id, const QString& thumbnail)
{
    CloudFileInfo info;
    info.id = id;
    info.rawId = id;
    info.name = id + ".jpg";
    info.thumbnail = thumbnail;
    return info;
}

QJsonObject dropboxPicture(const QString& name, const QString& hash)
{
    return FakeCloudServer::dropboxFile("id:" + name, name + ".jpg", 100, hash,
                                        "/Photos/" + name + ".jpg");
}

} // namespace

class TestTCloudThumbnailDownloader : public QObject
{
    Q_OBJECT
    mutable FakeCloudServer server;
    Nubilo* cloud = nullptr;
    QString folder;

    // A downloader in the test thread, set up as the facade sets it up.
    struct Run
    {
        TCloudThumbnailDownloader downloader;
        QSignalSpy downloaded{&downloader, &TCloudThumbnailDownloader::fileDownloaded};
        QSignalSpy failed{&downloader, &TCloudThumbnailDownloader::fileFailed};
        QSignalSpy progress{&downloader, &TCloudThumbnailDownloader::progressChanged};
        QSignalSpy finished{&downloader, &TCloudThumbnailDownloader::downloadFinished};
        QSignalSpy canceled{&downloader, &TCloudThumbnailDownloader::canceled};

        Run(const QString& folder, const QList<CloudFileInfo>& files, int type = OneDriver::type)
        {
            downloader.prepare(folder, "AT", 10, files, type);
            QMetaObject::invokeMethod(&downloader, "tryStartMore");
        }
        QList<double> values() const
        {
            QList<double> list;
            for (const QVariantList& call : progress)
                list << call.at(0).toDouble();
            return list;
        }
    };

    QString target(const QString& id) const { return folder + "/" + id + ".jpg"; }
    // The picture of a listed Dropbox file.
    QString boxTarget(const QString& name) const
    {
        return target(DropboxCloud::recordId("id:" + name));
    }
    // Thumbnail links over two host names: the client opens at most six connections to one.
    QString link(const QString& name, int i) const
    {
        QUrl url = server.http().url("/thumbs/" + name);
        if (i % 2)
            url.setHost("localhost");
        return url.toString();
    }
    void answerThumbnails(FakeHttpServer::Handler handler)
    {
        server.http().setHandler("POST", "/2/files/get_thumbnail_v2", std::move(handler));
    }

private slots:
    void initTestCase()
    {
        cloud = Nubilo::instance();
        QString dataDir = TestEnvironment::dataFolder() + "/";
        cloud->initialization(dataDir);
        folder = cloud->get_download_dir();
        server.install();
        FakeCloudServer::writeToken(dataDir + "account", "box@b.c", DropboxCloud::type);
        QVERIFY(cloud->start_authorization("box@b.c", DropboxCloud::type, 1));
        TCloudThumbnailDownloader::setTimings({100, 50, 500});
    }

    void init()
    {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        server.http().clearRequests();
        server.http().resetPeak();
        cloud->setFreeSpaceProbe({});
        cloud->set_common_config({});
        cloud->set_similar_config({});
    }

    void withoutLinksNothingIsRequested()
    {
        Run run(folder, {picture("A", {}), picture("B", {})});
        QVERIFY(run.finished.wait(2000));
        QCOMPARE(server.http().requestCount(), 0);
        QVERIFY(run.progress.isEmpty());
        QVERIFY(run.downloaded.isEmpty());
    }

    void failFailSucceed()
    {
        const QUrl url = server.http().url("/thumbs/A");
        server.http().setResponse("GET", "/thumbs/A", jpegAnswer());
        server.http().enqueueResponse("GET", "/thumbs/A", {500, "no", {}, 0});
        server.http().enqueueResponse("GET", "/thumbs/A", {503, "no", {}, 0});
        QElapsedTimer clock;
        clock.start();
        // B has no link: it counts as done from the start.
        Run run(folder, {picture("A", url.toString()), picture("B", {})});
        QVERIFY(run.finished.wait(5000));
        QCOMPARE(run.failed.size(), 2);
        QCOMPARE(run.failed.at(0), (QVariantList{url.toString(), 1}));
        QCOMPARE(run.failed.at(1), (QVariantList{url.toString(), 2}));
        QVERIFY(clock.elapsed() >= 100 + 200); // the back-off grows: 100 ms, then 200 ms
        QCOMPARE(run.downloaded.size(), 1);
        QCOMPARE(run.downloaded.first().at(0).toString(), target("A"));
        QFile file(target("A"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), FakeCloudServer::jpeg());
        // Each file counts once, at its end.
        QCOMPARE(run.values(), QList<double>{100.0});
        const auto requests = server.http().requests();
        QCOMPARE(requests.size(), 3);
        QCOMPARE(requests.first().header("Authorization"), QByteArray("Bearer AT"));
    }

    void threeFailuresGiveUp()
    {
        server.http().setResponse("GET", "/thumbs/Z", {500, "no", {}, 0});
        Run run(folder, {picture("Z", server.http().url("/thumbs/Z").toString())});
        QVERIFY(run.finished.wait(5000));
        QCOMPARE(run.failed.size(), 3);
        QCOMPARE(server.http().requestCount(), 3);
        QCOMPARE(run.values(), QList<double>{100.0});
        QVERIFY(!QFile::exists(target("Z")));
    }

    // A picture that never answers is given up after one time-out, not tried again. The client
    // sends at most six requests to one host and keeps the rest queued inside: stalled
    // pictures fill every connection for a time-out per six of them, which is no silent
    // service, so only they are given up and the pictures behind them come, wherever the
    // stalled ones lie in the queue. When nothing at all answers, the pictures still waiting
    // are given up, unasked.
    void stalledPicturesAreGivenUpAfterOneTimeOut_data()
    {
        QTest::addColumn<int>("answeredBefore");
        QTest::addColumn<int>("stalled");
        QTest::addColumn<int>("answeredAfter");
        QTest::addColumn<int>("stalledAfter");
        QTest::addColumn<bool>("silent");
        QTest::newRow("one") << 1 << 1 << 0 << 0 << false;
        QTest::newRow("six ahead of thirty") << 0 << 6 << 30 << 0 << false;
        QTest::newRow("eleven ahead of thirty") << 0 << 11 << 30 << 0 << false;
        QTest::newRow("twelve ahead of thirty") << 0 << 12 << 30 << 0 << false;
        QTest::newRow("thirty ahead of thirty") << 0 << 30 << 30 << 0 << false;
        QTest::newRow("thirty ahead of thirty, after some") << 3 << 30 << 30 << 0 << false;
        QTest::newRow("twenty-four at each end of 241") << 0 << 24 << 193 << 24 << false;
        QTest::newRow("silent service, sixty") << 1 << 60 << 0 << 0 << true;
    }

    void stalledPicturesAreGivenUpAfterOneTimeOut()
    {
        QFETCH(int, answeredBefore);
        QFETCH(int, stalled);
        QFETCH(int, answeredAfter);
        QFETCH(int, stalledAfter);
        QFETCH(bool, silent);
        TCloudThumbnailDownloader::setTimings({100, 50, 500, 400});
        Response hang;
        hang.hang = true;
        server.http().setResponse("GET", "/thumbs/S*", hang);
        server.http().setResponse("GET", "/thumbs/G*", jpegAnswer());
        QList<CloudFileInfo> files;
        const auto add = [&](const QString& id) {
            files << picture(id, server.http().url("/thumbs/" + id).toString());
        };
        for (int i = 0; i < answeredBefore; ++i)
            add(QString("G%1").arg(i));
        for (int i = 0; i < stalled; ++i)
            add(QString("S%1").arg(i));
        for (int i = answeredBefore; i < answeredBefore + answeredAfter; ++i)
            add(QString("G%1").arg(i));
        for (int i = stalled; i < stalled + stalledAfter; ++i)
            add(QString("S%1").arg(i));
        Run run(folder, files);
        QSignalSpy givenUp(&run.downloader, &TCloudThumbnailDownloader::fileGivenUp);
        const bool ended = run.finished.wait(30000);
        TCloudThumbnailDownloader::setTimings({100, 50, 500});
        QVERIFY(ended);
        QCOMPARE(givenUp.size(), stalled + stalledAfter);
        QCOMPARE(run.downloaded.size(), answeredBefore + answeredAfter);
        QVERIFY(QFile::exists(target("G0")));
        QVERIFY(!QFile::exists(target("S0")));
        int asked = 0;
        for (const auto& request : server.http().requests())
            asked += request.path.startsWith("/thumbs/S");
        // None asked twice. A silent service is found out by probes: those that stall after the
        // first stall, with nothing answered in between; the first ones fill the client, each
        // answer starts the count anew, and six more may be on the wire when it is reached.
        using D = TCloudThumbnailDownloader;
        const int mostAsked = silent
                                  ? 10 + answeredBefore + (answeredBefore + 1) * D::silentProbes +
                                        D::connectionsPerHost
                                  : stalled + stalledAfter;
        QVERIFY2(asked <= mostAsked, qPrintable(QString::number(asked)));
        if (silent)
            QVERIFY2(asked < stalled, qPrintable(QString::number(asked)));
        QCOMPARE(run.values().last(), 100.0);
    }

    // A picture past its whole bound that keeps coming at a pace that ends it within the longer
    // bound is let finish; one that drips slower, or whose length is not known, is given up at
    // the whole bound, not the longer one, and not asked again.
    void slowPictureThatKeepsComingFinishes_data()
    {
        QTest::addColumn<int>("dripMs");
        QTest::addColumn<bool>("withoutLength");
        QTest::addColumn<int>("longerMs");
        QTest::addColumn<bool>("kept");
        // The longer bound far past what the slow one needs, and far short of the drip.
        QTest::newRow("slow, alive") << 1 << false << 24000 << true;
        QTest::newRow("a drip") << 40 << false << 6000 << false;
        QTest::newRow("slow, alive, length unknown") << 1 << true << 24000 << false;
    }

    void slowPictureThatKeepsComingFinishes()
    {
        QFETCH(int, dripMs);
        QFETCH(bool, withoutLength);
        QFETCH(int, longerMs);
        QFETCH(bool, kept);
        const QByteArray body = TestImages::encode(TestImages::photo(40, 40, 5), ".jpg");
        QVERIFY(body.size() > 1000); // longer than the whole bound at a byte a millisecond
        Response slow{200, body, {{"Content-Type", "image/jpeg"}}, 0};
        slow.streamedBytes = body.size();
        slow.dripMs = dripMs;
        slow.withoutLength = withoutLength;
        server.http().setResponse("GET", "/thumbs/slow", slow);
        TCloudThumbnailDownloader::setTimings({100, 50, 500, 5000, 600, longerMs});
        QElapsedTimer clock;
        clock.start();
        Run run(folder, {picture("slow", server.http().url("/thumbs/slow").toString())});
        const bool ended = run.finished.wait(40000);
        const qint64 took = clock.elapsed();
        TCloudThumbnailDownloader::setTimings({100, 50, 500});
        QVERIFY(ended);
        QFile file(target("slow"));
        QCOMPARE(file.exists(), kept);
        if (!kept)
            QVERIFY2(took < longerMs / 2, qPrintable(QString::number(took)));
        if (kept) {
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), body);
        }
        QCOMPARE(server.http().requestCount(), 1);
    }

    // The longer bound is earned once: an answer slow enough to get it that turns out to be no
    // picture is tried again within the whole bound only, not given the longer one each time.
    void longerBoundIsEarnedOnce()
    {
        const QByteArray junk(3000, 'x');
        Response slow{200, junk, {{"Content-Type", "image/jpeg"}}, 0};
        slow.streamedBytes = junk.size();
        slow.dripMs = 1;
        server.http().setResponse("GET", "/thumbs/junk", slow);
        const qint64 before = server.http().streamedBytes();
        TCloudThumbnailDownloader::setTimings({100, 50, 500, 5000, 600, 24000});
        Run run(folder, {picture("junk", server.http().url("/thumbs/junk").toString())});
        const bool ended = run.finished.wait(60000);
        TCloudThumbnailDownloader::setTimings({100, 50, 500});
        QVERIFY(ended);
        QVERIFY(!QFile::exists(target("junk")));
        // The first attempt came whole; the next was cut at the whole bound and given up.
        const qint64 streamed = server.http().streamedBytes() - before;
        QVERIFY2(streamed < 2 * junk.size(), qPrintable(QString::number(streamed)));
    }

    // A thumbnail answered 401 waits for the provider's refresh and comes with the new token;
    // a throttled one waits as the service says. Neither counts as a failed attempt.
    void refusalsAreWaitedOut_data()
    {
        QTest::addColumn<Response>("first");
        QTest::addColumn<int>("minMs");
        QTest::newRow("401, refreshed") << Response{401, "no", {}, 0} << 0;
        QTest::newRow("429, Retry-After 1")
            << Response{429, "no", {{"Retry-After", "1"}}, 0} << 950;
    }

    void refusalsAreWaitedOut()
    {
        QFETCH(Response, first);
        QFETCH(int, minMs);
        server.setOneDriveToken(
            FakeCloudServer::json(200, {{"access_token", "AT2"}, {"expires_in", 3600}}));
        OneDriver account;
        QVERIFY(account.readTokenJson(R"({"access_token":"AT","refresh_token":"RT"})", false));
        server.http().setResponse("GET", "/thumbs/A", jpegAnswer());
        server.http().enqueueResponse("GET", "/thumbs/A", first);
        QElapsedTimer clock;
        clock.start();
        TCloudThumbnailDownloader downloader;
        QSignalSpy finished(&downloader, &TCloudThumbnailDownloader::downloadFinished);
        QSignalSpy failed(&downloader, &TCloudThumbnailDownloader::fileFailed);
        downloader.setGate(account.gate());
        downloader.prepare(folder, "AT", 10,
                           {picture("A", server.http().url("/thumbs/A").toString())},
                           OneDriver::type);
        QMetaObject::invokeMethod(&downloader, "tryStartMore");
        QVERIFY(finished.wait(5000));
        QVERIFY(clock.elapsed() >= minMs);
        QVERIFY(QFile::exists(target("A")));
        QVERIFY(failed.isEmpty());
        QByteArrayList tokens;
        for (const auto& request : server.http().requests())
            if (request.path == "/thumbs/A")
                tokens << request.header("Authorization");
        QCOMPARE(tokens.size(), 2);
        QCOMPARE(tokens.last(),
                 first.status == 401 ? QByteArray("Bearer AT2") : QByteArray("Bearer AT"));
    }

    // The service may answer with a redirect to its file host: the picture is fetched there,
    // but the bearer token and every other header of the service (Dropbox's argument names the
    // file) stay with the service's own origin.
    void redirectKeepsTheServiceHeadersHome_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("sameOrigin");
        QTest::newRow("OneDrive, same origin keeps the token") << OneDriver::type << true;
        QTest::newRow("OneDrive, other origin gets none") << OneDriver::type << false;
        QTest::newRow("Dropbox, same origin keeps its headers") << DropboxCloud::type << true;
        QTest::newRow("Dropbox, other origin gets none") << DropboxCloud::type << false;
    }

    void redirectKeepsTheServiceHeadersHome()
    {
        QFETCH(int, type);
        QFETCH(bool, sameOrigin);
        FakeHttpServer fileHost;
        fileHost.setResponse("GET", "/files/R", jpegAnswer());
        server.http().setResponse("GET", "/files/R", jpegAnswer());
        const QUrl landing =
            (sameOrigin ? server.http().url("/files/R") : fileHost.url("/files/R"));
        const Response redirect{302, {}, {{"Location", landing.toString().toUtf8()}}};
        const bool dropbox = type == DropboxCloud::type;
        if (dropbox)
            server.http().enqueueResponse("POST", "/2/files/get_thumbnail_v2", redirect);
        else
            server.http().setResponse("GET", "/thumbs/R", redirect);
        Run run(
            folder,
            {picture("R", dropbox ? "/Photos/R.jpg" : server.http().url("/thumbs/R").toString())},
            type);
        QVERIFY(run.finished.wait(5000));
        QCOMPARE(run.downloaded.size(), 1);
        QFile file(target("R"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), FakeCloudServer::jpeg());
        const QList<FakeHttpServer::Request> landed =
            sameOrigin ? server.http().requests().mid(1) : fileHost.requests();
        QCOMPARE(landed.size(), 1);
        QCOMPARE(landed.first().path, QString("/files/R"));
        QCOMPARE(landed.first().header("Authorization"),
                 sameOrigin ? QByteArray("Bearer AT") : QByteArray());
        QCOMPARE(landed.first().header("Dropbox-API-Arg").contains("/Photos/R.jpg"),
                 dropbox && sameOrigin);
    }

    // A failure is logged by the picture's id and the status: the address, which may be a
    // signed link, never reaches the log (it travels with crash reports).
    void failureLogNamesNoAddress()
    {
        FakeHttpServer fileHost;
        fileHost.setResponse("GET", "/files/F", {403, "expired", {}, 0});
        const QUrl signedLink = fileHost.url("/files/F?sig=SECRET");
        server.http().setResponse("GET", "/thumbs/F",
                                  {302, {}, {{"Location", signedLink.toString().toUtf8()}}});
        QStringList log;
        const auto connection =
            connect(cloud, &Nubilo::logMessage, this, [&log](const QString& line) { log << line; });
        Run run(folder, {picture("F", server.http().url("/thumbs/F").toString())});
        const bool ended = run.finished.wait(5000);
        disconnect(connection);
        QVERIFY(ended);
        QCOMPARE(fileHost.requestCount(), TCloudThumbnailDownloader::maxAttempts);
        QVERIFY2(log.contains("Download failed: F, attempts=1, status=HTTP 403"),
                 qPrintable(log.join('\n')));
        for (const QString& line : std::as_const(log)) {
            QVERIFY2(!line.contains("SECRET"), qPrintable(line));
            QVERIFY2(!line.contains("/files/F"), qPrintable(line));
        }
    }

    // A redirect that goes round in circles is given up, not followed for ever.
    void endlessRedirectIsGivenUp()
    {
        server.http().setResponse(
            "GET", "/thumbs/L",
            {302, {}, {{"Location", server.http().url("/thumbs/L").toString().toUtf8()}}});
        Run run(folder, {picture("L", server.http().url("/thumbs/L").toString())});
        QVERIFY(run.finished.wait(5000));
        QCOMPARE(server.http().requestCount(), 1 + TCloudThumbnailDownloader::maxRedirects);
        QVERIFY(run.downloaded.isEmpty());
        QCOMPARE(run.values(), QList<double>{100.0});
    }

    // A thumbnail is kept only as a kind of picture the services send, sized from its header
    // before it is decoded. A compressed drawing would be unpacked whole by Qt's decoder (a
    // megabyte of it to a gigabyte) and, kept, decoded again by every later scan: it is refused
    // unread at each attempt and never kept; so is any other kind. The memory the test may take
    // is bounded: unpacking the bomb would fail here, not fill the machine.
    void onlyTheServicesKindsOfPictureAreKept_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("kept");
        const cv::Mat photo = TestImages::photo(64, 48, 3);
        QTest::newRow("JPEG") << TestImages::encode(photo, ".jpg") << true;
        QTest::newRow("progressive JPEG of 66 scans")
            << TestImages::progressiveJpeg(photo, 66) << true;
        QTest::newRow("PNG") << TestImages::encode(photo, ".png") << true;
        QTest::newRow("WebP") << TestImages::encode(photo, ".webp") << true;
        QTest::newRow("compressed drawing") << TestImages::svgzBomb(64 << 20) << false;
        QTest::newRow("compressed drawing of a gigabyte")
            << TestImages::svgzBomb(qint64(1) << 30) << false;
        QTest::newRow("drawing") << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                               "width=\"8\" height=\"8\"><rect width=\"8\" "
                                               "height=\"8\" fill=\"red\"/></svg>")
                                 << false;
        QTest::newRow("GIF") << TestImages::redGif() << false;
        QTest::newRow("BMP") << TestImages::encode(photo, ".bmp") << false;
        // A few kilobytes for 17.6 million pixels: no thumbnail is that large.
        QTest::newRow("PNG over the pixel bound") << HostilePictures::blackPng(4200, 4200) << false;
        // Walked as their decoders walk them: each would be decoded within the memory the
        // test allows, and kept, were it only sized by its header.
        QTest::newRow("JPEG whose frame hides behind a stuffed zero")
            << HostilePictures::frameBehindStuffedZero(5000, 5000, false) << false;
        QTest::newRow("JPEG of a thousand scans")
            << HostilePictures::progressiveWithScans(1000) << false;
        QTest::newRow("PNG whose text unpacks to 32 MB")
            << HostilePictures::pngWithText("zTXt", 32, 1 << 20) << false;
    }

    void onlyTheServicesKindsOfPictureAreKept()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, kept);
        server.http().setResponse("GET", "/thumbs/P",
                                  {200, body, {{"Content-Type", "image/jpeg"}}, 0});
        AddressSpaceBudget budget(qint64(768) << 20);
        QVERIFY(budget.isSet());
        Run run(folder, {picture("P", server.http().url("/thumbs/P").toString())});
        QVERIFY(run.finished.wait(10000));
        QFile file(target("P"));
        QCOMPARE(file.exists(), kept);
        if (kept) {
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), body);
            QCOMPARE(run.downloaded.size(), 1);
        } else {
            QVERIFY(!QFile::exists(ThumbnailCache::recordPath(target("P"))));
            QVERIFY(run.downloaded.isEmpty());
            QCOMPARE(run.failed.size(), TCloudThumbnailDownloader::maxAttempts);
        }
        QCOMPARE(server.http().requestCount(), kept ? 1 : TCloudThumbnailDownloader::maxAttempts);
    }

    // A picture fetched earlier in the session is reused only for the content it shows: a file
    // replaced in the cloud (another hash) is fetched again, and so is one without a hash, and
    // one whose file is no picture (left by an earlier version, or changed since).
    void earlierPictureIsReusedForItsContentOnly_data()
    {
        QTest::addColumn<QString>("earlierHash");
        QTest::addColumn<QString>("listedHash");
        QTest::addColumn<QByteArray>("earlierBytes");
        QTest::addColumn<bool>("reused");
        const QByteArray earlier = TestImages::encode(TestImages::photo(16, 16, 3), ".jpg");
        QTest::newRow("same content") << "h1"
                                      << "h1" << earlier << true;
        QTest::newRow("content replaced") << "h1"
                                          << "h2" << earlier << false;
        QTest::newRow("no hash listed") << ""
                                        << "" << earlier << false;
        QTest::newRow("no record of the earlier content") << "-"
                                                          << "h1" << earlier << false;
        QTest::newRow("same content, no picture")
            << "h1"
            << "h1" << QByteArray("<html><body>Service busy</body></html>") << false;
        QTest::newRow("same content, picture cut short")
            << "h1"
            << "h1" << earlier.left(earlier.size() / 2) << false;
        QTest::newRow("same content, compressed drawing")
            << "h1"
            << "h1" << TestImages::svgzBomb(64 << 20) << false;
    }

    void earlierPictureIsReusedForItsContentOnly()
    {
        QFETCH(QString, earlierHash);
        QFETCH(QString, listedHash);
        QFETCH(QByteArray, earlierBytes);
        QFETCH(bool, reused);
        CloudFileInfo file = picture("A", server.http().url("/thumbs/A").toString());
        server.http().setResponse("GET", "/thumbs/A", jpegAnswer());
        QFile earlier(target("A"));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write(earlierBytes);
        earlier.close();
        if (earlierHash != "-") {
            file.md5 = earlierHash;
            ThumbnailCache::remember(target("A"), file);
        }
        file.md5 = listedHash;
        Run run(folder, {file});
        QVERIFY(run.finished.wait(2000));
        QCOMPARE(server.http().requestCount(), reused ? 0 : 1);
        QCOMPARE(run.downloaded.size(), 1);
        QCOMPARE(run.downloaded.first().at(0).toString(), target("A"));
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), reused ? earlierBytes : FakeCloudServer::jpeg());
        QCOMPARE(run.values(), QList<double>{100.0});
        // The next run reuses what this one fetched, when it can be told apart.
        Run again(folder, {file});
        QVERIFY(again.finished.wait(2000));
        QCOMPARE(server.http().requestCount(), (reused ? 0 : 1) + (listedHash.isEmpty() ? 1 : 0));
    }

    // A replaced picture that cannot be fetched again leaves no picture of the earlier content
    // behind to stand for it.
    void replacedPictureThatFailsLeavesNothing()
    {
        server.http().setResponse("GET", "/thumbs/A", {500, "no", {}, 0});
        CloudFileInfo file = picture("A", server.http().url("/thumbs/A").toString());
        QFile earlier(target("A"));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
        earlier.close();
        file.md5 = "h1";
        ThumbnailCache::remember(target("A"), file);
        file.md5 = "h2";
        Run run(folder, {file});
        QVERIFY(run.finished.wait(5000));
        QVERIFY(run.downloaded.isEmpty());
        QVERIFY(!QFile::exists(target("A")));
        QVERIFY(!QFile::exists(ThumbnailCache::recordPath(target("A"))));
    }

    void pictureKeepsTheIdsName()
    {
        // A file of the target's name appears while the request is under way: the picture
        // still lands under the id, whole, so that it maps back to its cloud file.
        server.http().setResponse("GET", "/thumbs/S", jpegAnswer(300));
        Run run(folder, {picture("S", server.http().url("/thumbs/S").toString())});
        QVERIFY(server.http().waitForRequests(1));
        QFile file(target("S"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("stale");
        file.close();
        QVERIFY(run.finished.wait(3000));
        QCOMPARE(run.downloaded.first().at(0).toString(), target("S"));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"S.jpg"});
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), FakeCloudServer::jpeg());
    }

    void oversizedReplyIsDropped()
    {
        Response huge = jpegAnswer();
        huge.body = QByteArray(TCloudThumbnailDownloader::maxReplyBytes + 1024, 'x');
        server.http().setResponse("GET", "/thumbs/H", huge);
        Run run(folder, {picture("H", server.http().url("/thumbs/H").toString())});
        QVERIFY(run.finished.wait(10000));
        QCOMPARE(server.http().requestCount(), 1); // no second try for the same answer
        QCOMPARE(run.failed.size(), 1);
        QVERIFY(run.downloaded.isEmpty());
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{});
    }

    void doubleCancel()
    {
        Response hang;
        hang.hang = true;
        server.http().setResponse("GET", "/thumbs/*", hang);
        QList<CloudFileInfo> files;
        for (int i = 0; i < 12; ++i)
            files << picture(QString("C%1").arg(i), link(QString("C%1").arg(i), i));
        Run run(folder, files);
        QVERIFY(server.http().waitForRequests(10));
        run.downloader.cancel();
        run.downloader.cancel();
        QTest::qWait(300);
        QCOMPARE(run.canceled.size(), 1);
        QCOMPARE(run.finished.size(), 0);
        QCOMPARE(run.failed.size(), 0);
        QCOMPARE(server.http().requestCount(), 10); // nothing new, nothing retried
    }

    void peakConcurrencyIsTen()
    {
        server.http().setResponse("GET", "/thumbs/*", jpegAnswer(100));
        QList<CloudFileInfo> files;
        for (int i = 0; i < 30; ++i)
            files << picture(QString("P%1").arg(i), link(QString("P%1").arg(i), i));
        Run run(folder, files);
        QVERIFY(run.finished.wait(10000));
        QCOMPARE(run.downloaded.size(), 30);
        QCOMPARE(server.http().peakConcurrent(), 10);
        QCOMPARE(run.values().last(), 100.0);
    }

    void dropboxRequestShape()
    {
        CloudFileInfo file = picture("d1", QString::fromUtf8("/Fotos/日本 \"x\".jpg"));
        Run run(folder, {file}, DropboxCloud::type);
        QVERIFY(run.finished.wait(3000));
        QCOMPARE(server.http().requestCount(), 1);
        const FakeHttpServer::Request request = server.http().requests().first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, QString("/2/files/get_thumbnail_v2"));
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer AT"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/octet-stream"));
        QCOMPARE(request.header("Dropbox-API-Arg"),
                 QByteArray("{\"format\":\"jpeg\",\"mode\":\"fitone_bestfit\",\"resource\":"
                            "{\".tag\":\"path\",\"path\":\"/Fotos/\\u65e5\\u672c \\\"x\\\".jpg\"},"
                            "\"size\":\"w640h480\"}"));
        QCOMPARE(run.downloaded.size(), 1);
    }

    // The facade: a scan with pictures in a group downloads them, then ends.
    void scanEndsAfterTheDownloads()
    {
        answerThumbnails([](const auto&) { return jpegAnswer(); });
        server.setDropboxFolder("", {dropboxPicture("A", "h1"), dropboxPicture("B", "h1"),
                                     dropboxPicture("L", "lone")});
        QSignalSpy progress(cloud, &Nubilo::processChange);
        QSignalSpy groups(cloud, &Nubilo::onFindedDuplicateItem);
        QSignalSpy end(cloud, SIGNAL(onAllComplate(bool)));
        cloud->start_traversal_files({"root"}, DropboxCloud::type);
        QVERIFY(end.wait(5000));
        QTest::qWait(100);
        QCOMPARE(end.size(), 1);
        QCOMPARE(end.first().at(0).toBool(), false);
        QCOMPARE(groups.size(), 1);
        QCOMPARE(groups.first().at(0).value<Groups>().value("h1"),
                 (QStringList{boxTarget("A"), boxTarget("B")}));
        // Pictures of groups only; the lone one is not fetched without similar images.
        QVERIFY(QFile::exists(boxTarget("A")));
        QVERIFY(QFile::exists(boxTarget("B")));
        QVERIFY(!QFile::exists(boxTarget("L")));
        QCOMPARE(progress.last().at(0).toDouble(), 100.0);
    }

    void stopDuringDownloadsEndsAborted()
    {
        answerThumbnails([](const auto&) {
            Response hang;
            hang.hang = true;
            return hang;
        });
        server.setDropboxFolder("", {dropboxPicture("A", "h1"), dropboxPicture("B", "h1")});
        QSignalSpy end(cloud, SIGNAL(onAllComplate(bool)));
        cloud->start_traversal_files({"root"}, DropboxCloud::type);
        QVERIFY(QTest::qWaitFor([this] { return server.http().requestCount() >= 3; }, 5000));
        cloud->stop_all_tasks();
        cloud->stop_all_tasks();
        QVERIFY(end.wait(3000));
        QTest::qWait(300);
        QCOMPARE(end.size(), 1);
        QCOMPARE(end.first().at(0).toBool(), true);
    }

    void diskGuardFiresOncePerScan()
    {
        // The second picture arrives later: the guard fires at 50 %.
        answerThumbnails([](const auto& request) {
            return jpegAnswer(request.header("Dropbox-API-Arg").contains("/B.jpg") ? 400 : 0);
        });
        server.setDropboxFolder("", {dropboxPicture("A", "h1"), dropboxPicture("B", "h1")});
        QStringList probed;
        cloud->setFreeSpaceProbe([&probed](const QString& path) {
            probed << path;
            return qint64(100) * 1024 * 1024;
        });
        for (int scan = 0; scan < 2; ++scan) {
            QDir(folder).removeRecursively();
            probed.clear();
            QSignalSpy low(cloud, &Nubilo::diskSpaceLow);
            QSignalSpy end(cloud, SIGNAL(onAllComplate(bool)));
            cloud->start_traversal_files({"root"}, DropboxCloud::type);
            QVERIFY(end.wait(5000));
            QTest::qWait(100);
            QCOMPARE(low.size(), 1);
            QCOMPARE(end.first().at(0).toBool(), true); // the scan stopped at the first picture
            QVERIFY(!QFile::exists(boxTarget("B")));
            // The volume the pictures go to, not the system's root.
            QVERIFY(!probed.isEmpty());
            QCOMPARE(probed.first(), folder);
        }
        cloud->setFreeSpaceProbe({});
    }
};

TESSARO_TEST_MAIN(TestTCloudThumbnailDownloader)
#include "tst_TCloudThumbnailDownloader.moc"
