// Cloud listing benchmark.
//
//   tessaro_cloud_bench FILES PAGE WORKDIR
//       Serves FILES OneDrive files (a fifth of them in pairs of equal content) from the
//       loopback fake in a child process, in pages of PAGE, and scans them twice in this
//       process: once through the facade (listing, filtering, grouping) and once with the bare
//       listing worker, its peer, which lists and drops the pages. Prints the facade's time on
//       the GUI thread per page (the target is under 20 ms), the total times, their ratio, and
//       this process's peak memory.
//   tessaro_cloud_bench thumbs COUNT KB LATENCY WORKDIR
//       A scan of COUNT OneDrive pictures in pairs of equal content, each of whose thumbnails
//       (KB kilobytes) the fake answers after LATENCY ms. Prints thumbnails per second against
//       the bounds of the in-flight limit and of the client's connections to one host, and
//       the GUI thread's processor time during the downloads.
//   tessaro_cloud_bench deletes COUNT LATENCY WORKDIR
//       Deletes COUNT OneDrive files through the facade, each answered after LATENCY ms.
//       Prints the time against the bound of five requests in flight, and the GUI load.
//   tessaro_cloud_bench serve FILES PAGE [KB THUMB_LATENCY DELETE_LATENCY]
//       The fake: prints its port, serves until its standard input closes.
#include "CloudFetchWorker.h"
#include "FakeCloudServer.h"
#include "Nubilo.h"
#include "OneDriver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QThread>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Times every queued call the facade receives on the GUI thread.
class TimedApplication : public QCoreApplication
{
public:
    using QCoreApplication::QCoreApplication;
    QObject* watched = nullptr;
    QList<double> callMs;
    QList<double> callCpuMs; // the GUI thread's own processor time, whatever else runs

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (receiver != watched || event->type() != QEvent::MetaCall)
            return QCoreApplication::notify(receiver, event);
        QElapsedTimer clock;
        clock.start();
        const double cpuBefore = threadCpuMs();
        const bool result = QCoreApplication::notify(receiver, event);
        callCpuMs.append(threadCpuMs() - cpuBefore);
        callMs.append(double(clock.nsecsElapsed()) / 1e6);
        return result;
    }
};

QJsonArray files(int count)
{
    QJsonArray items;
    const int paired = count / 5;
    for (int i = 0; i < count; ++i) {
        const QString hash = i < paired ? QString("pair%1").arg(i / 2) : QString("unique%1").arg(i);
        items.append(FakeCloudServer::oneDriveFile(QString("F%1").arg(i, 7, 10, QChar('0')),
                                                   QString("file%1.dat").arg(i), 1000 + i, hash,
                                                   "/drive/root:/bench"));
    }
    return items;
}

QJsonArray pictures(int count)
{
    QJsonArray items;
    for (int i = 0; i < count; ++i) {
        QJsonObject file = FakeCloudServer::oneDriveFile(
            QString("P%1").arg(i, 7, 10, QChar('0')), QString("pic%1.jpg").arg(i), 20000 + i,
            QString("pair%1").arg(i / 2), "/drive/root:/bench");
        file.insert("image", QJsonObject{{"width", 640}, {"height", 480}});
        items.append(file);
    }
    return items;
}

int serve(int count, int page, int kb = -1, int thumbMs = 0, int deleteMs = 0)
{
    FakeCloudServer server;
    if (kb < 0) {
        server.setOneDriveFolder("root", files(count), page);
    } else {
        server.setOneDriveFolder("root", pictures(count), page);
        const QByteArray picture(kb * 1024, 'j');
        server.http().setHandler("GET", "/v1.0/me/drive/items/*", [picture, thumbMs](const auto&) {
            return FakeHttpServer::Response{
                200, picture, {{"Content-Type", "image/jpeg"}}, thumbMs};
        });
        server.http().setResponse("DELETE", "/v1.0/me/drive/items/*", {204, {}, {}, deleteMs});
    }
    std::printf("%d\n", server.http().port());
    std::fflush(stdout);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, qApp, [] {
        char buffer[64];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            qApp->quit();
    });
    return qApp->exec();
}

long peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Starts the fake in a child process; its port, or 0.
int startFake(QProcess& fake, const QStringList& arguments)
{
    fake.start(QCoreApplication::applicationFilePath(), arguments);
    if (!fake.waitForReadyRead(120000))
        return 0;
    return fake.readLine().trimmed().toInt();
}

// The facade pointed at the fake, with a signed-in OneDrive account.
Nubilo* signedInFacade(int port, const QString& work)
{
    Nubilo* cloud = Nubilo::instance();
    QString dataDir = work + "/data/";
    cloud->initialization(dataDir);
    CloudEndpoints endpoints = CloudEndpoints::defaults();
    const QUrl base(QString("http://127.0.0.1:%1/").arg(port));
    endpoints.graph = endpoints.identity = base;
    CloudEndpoints::setCurrent(endpoints);
    QDir().mkpath(dataDir + "account");
    QFile token(dataDir + "account/bench@b.c_7");
    token.open(QIODevice::WriteOnly);
    token.write(QString(R"({"account":"bench@b.c","access_token":"AT","expiration":86400,
        "created_at":"%1"})")
                    .arg(QDateTime::currentDateTime().toString(Qt::ISODate))
                    .toUtf8());
    token.close();
    cloud->start_authorization("bench@b.c", 7, 1);
    cloud->set_common_config({});
    cloud->set_similar_config({});
    return cloud;
}

int thumbnails(QCoreApplication& app, int count, int kb, int latencyMs, const QString& work)
{
    QProcess fake;
    const int port = startFake(fake, {"serve", QString::number(count), "2000", QString::number(kb),
                                      QString::number(latencyMs), "0"});
    if (port == 0)
        return 1;
    Nubilo* cloud = signedInFacade(port, work);
    QElapsedTimer clock;
    double downloadStartMs = 0;
    double cpuAtStart = 0;
    QObject::connect(cloud, &Nubilo::logMessage, &app, [&](const QString& line) {
        if (line.startsWith("start_download_thumbnails")) {
            downloadStartMs = double(clock.nsecsElapsed()) / 1e6;
            cpuAtStart = threadCpuMs();
        }
    });
    QSignalSpy done(cloud, SIGNAL(onAllComplate(bool)));
    clock.start();
    cloud->start_traversal_files({""}, 7);
    if (!done.wait(600000))
        return 1;
    const double downloadMs = double(clock.nsecsElapsed()) / 1e6 - downloadStartMs;
    const double guiCpuMs = threadCpuMs() - cpuAtStart;
    const int written = int(QDir(cloud->get_download_dir()).entryList(QDir::Files).size());
    fake.closeWriteChannel();
    fake.waitForFinished(10000);

    const double perSecond = written / (downloadMs / 1000.0);
    const double limitBound = 10.0 * 1000.0 / latencyMs;     // ten requests in flight
    const double connectionBound = 6.0 * 1000.0 / latencyMs; // six connections to one host
    std::printf("%d thumbnails of %d KB at %d ms latency: %d written in %.2f s\n", count, kb,
                latencyMs, written, downloadMs / 1000.0);
    std::printf("thumbnails per second: %.1f; ratio to the in-flight bound (%.0f/s) %.2f, "
                "to the one-host connection bound (%.0f/s) %.2f\n",
                perSecond, limitBound, perSecond / limitBound, connectionBound,
                perSecond / connectionBound);
    std::printf("GUI thread during the downloads: %.1f ms processor time, %.2f%% load, "
                "%.3f ms per thumbnail\n",
                guiCpuMs, 100.0 * guiCpuMs / downloadMs, guiCpuMs / qMax(written, 1));
    return 0;
}

int deletions(QCoreApplication&, int count, int latencyMs, const QString& work)
{
    QProcess fake;
    const int port = startFake(fake, {"serve", "0", "2000", "1", "0", QString::number(latencyMs)});
    if (port == 0)
        return 1;
    Nubilo* cloud = signedInFacade(port, work);
    QHash<QString, QStringList> groups;
    QHash<QString, QStringList> selected;
    for (int i = 0; i < count; ++i) {
        const QString id = QString("D%1").arg(i, 7, 10, QChar('0'));
        const QString key = QString("pair%1").arg(i / 2);
        cloud->putFileRecord({{"id", id}, {"md5", key}});
        const QString path = cloud->get_download_dir() + "/" + id + ".jpg";
        groups[key] << path;
        selected[key] << path;
    }
    QSignalSpy done(cloud, &Nubilo::onDLLDeletedComplated);
    QSignalSpy failed(cloud, &Nubilo::ondeletedFailed);
    QElapsedTimer clock;
    clock.start();
    const double cpuAtStart = threadCpuMs();
    cloud->start_delete_all_files(groups, selected, 7);
    if (!failed.wait(600000))
        return 1;
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    const double guiCpuMs = threadCpuMs() - cpuAtStart;
    fake.closeWriteChannel();
    fake.waitForFinished(10000);
    const double bound = double(count) / 5.0 * latencyMs; // five requests in flight
    std::printf("%d deletions at %d ms latency: %.2f s, %d groups failed; bound of five in "
                "flight %.2f s, ratio %.2f\n",
                count, latencyMs, ms / 1000.0, failed.first().at(0).toInt(), bound / 1000.0,
                ms / bound);
    std::printf("GUI thread during the deletions: %.1f ms processor time, %.2f%% load\n", guiCpuMs,
                100.0 * guiCpuMs / ms);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    TimedApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args.at(1) == "serve")
        return serve(args.at(2).toInt(), args.at(3).toInt());
    if (args.size() == 7 && args.at(1) == "serve")
        return serve(args.at(2).toInt(), args.at(3).toInt(), args.at(4).toInt(), args.at(5).toInt(),
                     args.at(6).toInt());
    if (args.size() == 6 && args.at(1) == "thumbs")
        return thumbnails(app, args.at(2).toInt(), args.at(3).toInt(), args.at(4).toInt(),
                          args.at(5));
    if (args.size() == 5 && args.at(1) == "deletes")
        return deletions(app, args.at(2).toInt(), args.at(3).toInt(), args.at(4));
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: tessaro_cloud_bench FILES PAGE WORKDIR\n");
        return 2;
    }
    const int count = args.at(1).toInt();
    const int page = args.at(2).toInt();

    QProcess fake;
    const int port = startFake(fake, {"serve", args.at(1), args.at(2)});
    if (port == 0)
        return 1;
    CloudFetchWorker::Timings timings;
    timings.timeoutMs = 60000;
    CloudFetchWorker::setTimings(timings);
    Nubilo* cloud = signedInFacade(port, args.at(3));

    // The facade: listing, filtering and grouping.
    app.watched = cloud;
    QSignalSpy done(cloud, SIGNAL(onAllComplate(bool)));
    QSignalSpy groups(cloud, &Nubilo::onFindedDuplicateItem);
    QElapsedTimer clock;
    clock.start();
    cloud->start_traversal_files({"root"}, 7);
    if (!done.wait(600000))
        return 1;
    const double facadeS = double(clock.nsecsElapsed()) / 1e9;
    app.watched = nullptr;
    const long facadeKb = peakKb();
    // The last call builds the groups; the ones before it are pages.
    struct Figures
    {
        double mean = 0, median = 0, max = 0, last = 0;
        qsizetype pages = 0;
    };
    auto figures = [](QList<double> calls) {
        Figures f;
        f.last = calls.isEmpty() ? 0 : calls.takeLast();
        std::sort(calls.begin(), calls.end());
        f.pages = calls.size();
        if (calls.isEmpty())
            return f;
        for (double ms : calls)
            f.mean += ms / double(calls.size());
        f.median = calls.at(calls.size() / 2);
        f.max = calls.last();
        return f;
    };
    const Figures wall = figures(app.callMs);
    if (qEnvironmentVariableIsSet("BENCH_CLOUD_CALLS")) {
        for (qsizetype i = 0; i < app.callCpuMs.size(); ++i)
            std::printf("call %lld: %.2f ms\n", static_cast<long long>(i), app.callCpuMs.at(i));
    }
    const Figures cpu = figures(app.callCpuMs);
    const int groupCount =
        int(groups.value(0).value(0).value<QHash<QString, QStringList>>().size());

    // The peer: the listing worker alone.
    OneDriver bare;
    bare.readTokenJson(R"({"access_token":"AT"})", false);
    QThread thread;
    auto* worker = new CloudFetchWorker;
    worker->moveToThread(&thread);
    QObject::connect(&thread, &QThread::finished, worker, &QObject::deleteLater);
    thread.start();
    QSignalSpy listed(worker, &CloudFetchWorker::finished);
    clock.restart();
    QMetaObject::invokeMethod(worker, "fetchBatch", Qt::QueuedConnection, Q_ARG(BaseCloud*, &bare),
                              Q_ARG(QStringList, {"root"}), Q_ARG(int, CloudFetchWorker::Files));
    if (!listed.wait(600000))
        return 1;
    const double bareS = double(clock.nsecsElapsed()) / 1e9;
    thread.quit();
    thread.wait();
    fake.closeWriteChannel();
    fake.waitForFinished(10000);

    std::printf("%d files in pages of up to %d, %d duplicate groups\n", count, page, groupCount);
    std::printf("GUI thread per page (%lld pages), processor time: mean %.2f ms, median %.2f ms, "
                "max %.2f ms (target under 20 ms: %s)\n",
                static_cast<long long>(cpu.pages), cpu.mean, cpu.median, cpu.max,
                cpu.pages > 0 && cpu.max < 20 ? "met" : "missed");
    std::printf("GUI thread per page, wall time: mean %.2f ms, median %.2f ms, max %.2f ms\n",
                wall.mean, wall.median, wall.max);
    std::printf("GUI thread for the final grouping: %.2f ms processor, %.2f ms wall\n", cpu.last,
                wall.last);
    std::printf("facade scan total: %.2f s; bare listing worker: %.2f s; ratio %.2f\n", facadeS,
                bareS, bareS > 0 ? facadeS / bareS : 0.0);
    std::printf("peak memory after the facade scan: %.1f MiB\n", facadeKb / 1024.0);
    return 0;
}
