// Reads one picture on one road and says what came of it, for a measure of what a read costs
// (run it under /usr/bin/time -v for the memory):
//
//   tessaro_read_cost ROAD FILE [CANCEL_MS]
//
// ROAD is one of: scan (the similar-image scan's read), fallback (the scan's read once the
// first failed), grid (the result window's picture, through Qt's reader; a RAW or HEIF file
// takes the full road there), task (the grid's loading task), full (the preview's fuller read),
// preview (the preview's picture), cloud (the check of a thumbnail a service sent). Prints the
// road, the picture's size or "refused", and the CPU seconds of the read alone; the imaging log
// goes to standard error. With CANCEL_MS, the read is cancelled that many milliseconds after it
// starts (the cloud's check hears none), and a second line says how long it went on after the
// cancel.
#include "ImageHelpers.h"
#include "ImageLoadTask.h"
#include "ImagingLog.h"
#include "PreviewPicture.h"
#include "TConstants.h"
#include "TImageRead.h"
#include "ThumbnailPicture.h"

#include <QCoreApplication>
#include <QFile>

#include <QElapsedTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <thread>

namespace {

double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 && args.size() != 4) {
        std::fprintf(stderr,
                     "usage: %s scan|fallback|grid|task|full|preview|cloud FILE [CANCEL_MS]\n",
                     argv[0]);
        return 2;
    }
    setImagingLogWriter(
        [](const QString& line) { std::fprintf(stderr, "%s\n", qPrintable(line)); });
    const QString road = args[1];
    const QString path = args[2];
    QString outcome;
    std::atomic_bool cancelled{false};
    QElapsedTimer sinceCancel;
    std::mutex mutex;
    std::condition_variable ended;
    bool readEnded = false;
    std::thread canceller;
    if (args.size() == 4)
        canceller = std::thread([&, after = args[3].toInt()] {
            std::unique_lock lock(mutex);
            if (ended.wait_for(lock, std::chrono::milliseconds(after), [&] { return readEnded; }))
                return;
            sinceCancel.start();
            cancelled = true;
        });
    const double start = cpuSeconds();
    if (road == "scan" || road == "full" || road == "fallback") {
        int width = 0;
        int height = 0;
        TImageRead* reader = TImageRead::instance();
        const cv::Mat m = road == "scan" ? reader->readComparable(path, width, height, &cancelled)
                          : road == "full"
                              ? reader->readMat(path, width, height, &cancelled)
                              : reader->readWithFallbacks(path, width, height, &cancelled);
        outcome =
            m.empty()
                ? QStringLiteral("refused")
                : QStringLiteral("%1x%2 of %3x%4").arg(m.cols).arg(m.rows).arg(width).arg(height);
    } else if (road == "grid") {
        QSize full;
        const QImage image = readImageWithin(path, QSize(512, 512), &full, cancelled);
        outcome = image.isNull() ? QStringLiteral("refused")
                                 : QStringLiteral("%1x%2 of %3x%4")
                                       .arg(image.width())
                                       .arg(image.height())
                                       .arg(full.width())
                                       .arg(full.height());
    } else if (road == "task" || road == "preview") {
        const QImage image =
            road == "task"
                ? ImageLoadTask::loadThumbnailAt(path, CategoryImage, 500, cancelled)
                : PreviewPicture::decode(path, CategoryImage, QSize(800, 600), cancelled).image;
        outcome = image.isNull() ? QStringLiteral("refused")
                                 : QStringLiteral("%1x%2").arg(image.width()).arg(image.height());
    } else if (road == "cloud") {
        QFile file(path);
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        outcome =
            ThumbnailPicture::decodes(bytes) ? QStringLiteral("kept") : QStringLiteral("refused");
    } else {
        std::fprintf(stderr, "unknown road: %s\n", qPrintable(road));
        return 2;
    }
    const double cpu = cpuSeconds() - start;
    double after = -1;
    {
        const std::lock_guard lock(mutex);
        readEnded = true;
        if (cancelled)
            after = double(sinceCancel.nsecsElapsed()) / 1e9;
    }
    ended.notify_all();
    std::printf("%s %s %.2f s\n", qPrintable(road), qPrintable(outcome), cpu);
    if (canceller.joinable()) {
        canceller.join();
        if (after >= 0)
            std::printf("went on %.2f s after the cancel\n", after);
        else
            std::printf("ended before the cancel\n");
    }
    return 0;
}
