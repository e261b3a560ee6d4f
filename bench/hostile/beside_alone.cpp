// Times what ordinary photos wait beside a picture whose decoder holds more than the whole
// decoders' budget, and so runs alone:
//
//   tessaro_beside_alone LARGE PHOTO [THREADS [READS]]
//
// PHOTO is first read alone, three times, on the scan's road. Then THREADS - 1 threads (7 by
// default) each read it READS times (6 by default) on that road while one more thread reads
// LARGE once, a moment after they start. Prints the photo's read alone (median), its reads
// beside the large one (median and longest), the large one's read, and how much longer the
// longest photo read took than the photo alone.
#include "ImagingLog.h"
#include "TImageRead.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace {

double readSeconds(const QString& path, bool* read = nullptr)
{
    QElapsedTimer clock;
    clock.start();
    int width = 0;
    int height = 0;
    const cv::Mat m = TImageRead::instance()->readComparable(path, width, height);
    if (read)
        *read = !m.empty();
    return double(clock.nsecsElapsed()) / 1e9;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3 || args.size() > 5) {
        std::fprintf(stderr, "usage: %s LARGE PHOTO [THREADS [READS]]\n", argv[0]);
        return 2;
    }
    setImagingLogWriter([](const QString&) {});
    const QString large = args[1];
    const QString photo = args[2];
    const int threads = args.size() > 3 ? std::max(2, args[3].toInt()) : 8;
    const int reads = args.size() > 4 ? std::max(1, args[4].toInt()) : 6;

    std::vector<double> alone;
    for (int i = 0; i < 3; ++i)
        alone.push_back(readSeconds(photo));

    std::mutex mutex;
    std::vector<double> beside;
    std::vector<std::thread> readers;
    for (int t = 0; t + 1 < threads; ++t)
        readers.emplace_back([&] {
            for (int i = 0; i < reads; ++i) {
                const double seconds = readSeconds(photo);
                const std::lock_guard lock(mutex);
                beside.push_back(seconds);
            }
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    bool largeRead = false;
    const double largeSeconds = readSeconds(large, &largeRead);
    for (std::thread& reader : readers)
        reader.join();

    const double longest = *std::max_element(beside.begin(), beside.end());
    std::printf("photo alone %.2f s; beside: median %.2f s, longest %.2f s; large %s in %.2f s; "
                "longest photo read beyond its own %.2f s\n",
                median(alone), median(beside), longest, largeRead ? "read" : "refused",
                largeSeconds, longest - median(alone));
    return 0;
}
