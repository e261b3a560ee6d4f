// Cloud listing benchmark.
//
//   tessaro_cloud_bench FILES PAGE WORKDIR
//       Serves FILES OneDrive files (a fifth of them in pairs of equal content) from the
//       loopback fake in a child process, in pages of PAGE, and scans them twice in this
//       process: once through the facade (listing, filtering, grouping) and once with the bare
//       listing worker, its peer, which lists and drops the pages. Prints the facade's time on
//       the GUI thread per page (the target is under 20 ms), the total times, their ratio, and
//       this process's peak memory.
//   tessaro_cloud_bench serve FILES PAGE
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

int serve(int count, int page)
{
    FakeCloudServer server;
    server.setOneDriveFolder("root", files(count), page);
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

} // namespace

int main(int argc, char** argv)
{
    TimedApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args.at(1) == "serve")
        return serve(args.at(2).toInt(), args.at(3).toInt());
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: tessaro_cloud_bench FILES PAGE WORKDIR\n");
        return 2;
    }
    const int count = args.at(1).toInt();
    const int page = args.at(2).toInt();

    QProcess fake;
    fake.start(app.applicationFilePath(), {"serve", args.at(1), args.at(2)});
    if (!fake.waitForReadyRead(120000))
        return 1;
    const int port = fake.readLine().trimmed().toInt();
    CloudFetchWorker::Timings timings;
    timings.timeoutMs = 60000;
    CloudFetchWorker::setTimings(timings);

    Nubilo* cloud = Nubilo::instance();
    QString dataDir = args.at(3) + "/data/";
    cloud->initialization(dataDir);
    CloudEndpoints endpoints = CloudEndpoints::defaults();
    const QUrl base(QString("http://127.0.0.1:%1/").arg(port));
    endpoints.graph = endpoints.identity = base;
    CloudEndpoints::setCurrent(endpoints);
    // A signed-in account, as after a sign-in.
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
