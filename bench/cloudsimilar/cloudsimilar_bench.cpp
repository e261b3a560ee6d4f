// Cloud similar-image stage benchmark. Each measuring command runs in a process of its own and
// prints its wall time and its peak resident memory.
//
//   tessaro_cloudsimilar_bench draw DIR COUNT SIMILAR_PERCENT SIDE
//       Writes COUNT JPEG thumbnails of SIDE x SIDE into DIR: distinct pictures, and
//       SIMILAR_PERCENT of them noisy copies of an earlier picture.
//   tessaro_cloudsimilar_bench worker DIR hist|hash
//       Groups every thumbnail of DIR with the image worker.
//   tessaro_cloudsimilar_bench orb DIR GROUPS SIZE
//       Re-checks GROUPS groups of SIZE thumbnails (each a picture and its noisy copies) with
//       feature points; draws them into DIR first when missing.
//   tessaro_cloudsimilar_bench merge COUNT
//       Merges one similar group of COUNT files into COUNT duplicate groups.
#include "SimilarGroupMerge.h"
#include "TImageProcessorWorker.h"
#include "TSimilarGroupORBFilter.h"
#include "TestImages.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSemaphore>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <sys/resource.h>

#include <cstdio>
#include <vector>

namespace {

// Reads ru_maxrss, which Linux reports in kilobytes: the process's peak resident size since it
// started, so a report covers everything done before it, drawing and loading included.
long peakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Adds Gaussian noise (mean 0, standard deviation 3) to each channel, seeded so that a given seed
// always gives the same copy; the image must be three-channel, to match the CV_16SC3 noise.
cv::Mat noisy(const cv::Mat& image, int seed)
{
    cv::Mat noise(image.size(), CV_16SC3);
    cv::RNG rng{uint64(seed)};
    rng.fill(noise, cv::RNG::NORMAL, 0, 3);
    // The sum is done in 16-bit signed values so that a pixel pushed below 0 or above 255 does not
    // wrap around.
    cv::Mat wide;
    image.convertTo(wide, CV_16SC3);
    const cv::Mat sum = wide + noise;
    cv::Mat out;
    // convertTo saturates back to 0..255: 254 plus 5 gives 255, and 2 minus 4 gives 0.
    sum.convertTo(out, CV_8UC3);
    return out;
}

// Names the file f plus a six-digit, zero-padded index (index 42 gives f000042.jpg), so sorting by
// name keeps index order, which thumbnails() and orb() depend on.
void write(const QString& dir, int index, const cv::Mat& image)
{
    cv::imwrite(QFile::encodeName(QStringLiteral("%1/f%2.jpg").arg(dir).arg(index, 6, 10,
                                                                             QLatin1Char('0')))
                    .toStdString(),
                image, {cv::IMWRITE_JPEG_QUALITY, 90});
}

int draw(const QString& dir, int count, int similarPercent, int side)
{
    QDir().mkpath(dir);
    // Integer division truncates: 1000 pictures at 30% give 300 copies and 700 distinct pictures.
    const int copies = count * similarPercent / 100;
    const int distinct = count - copies;
    std::vector<cv::Mat> originals;
    for (int i = 0; i < distinct; ++i) {
        // Distinct pictures take indices 0..distinct-1 with seeds 1..distinct, and the copies
        // follow them in the numbering.
        originals.push_back(TestImages::photo(side, side, i + 1));
        write(dir, i, originals.back());
    }
    // The fixed seed chooses the same original for each copy on every run, so equal arguments
    // always draw the same set.
    cv::RNG rng(4242);
    for (int i = 0; i < copies; ++i)
        write(dir, distinct + i, noisy(originals[size_t(rng.uniform(0, distinct))], i));
    return 0;
}

// Only .jpg files are taken, sorted by name, so the list order is the written index order.
QStringList thumbnails(const QString& dir)
{
    QStringList paths;
    for (const QString& name : QDir(dir).entryList({"*.jpg"}, QDir::Files, QDir::Name))
        paths << dir + "/" + name;
    return paths;
}

// Processor time of all threads, so figures can be judged on a loaded machine.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The processor time is the whole process's total since start, not just the measured step's.
void report(const char* what, qint64 ms, const QString& extra)
{
    std::printf("%-40s %7.2f s (cpu %6.2f s)  peak %6.1f MiB  %s\n", what, double(ms) / 1000,
                cpuSeconds(), double(peakKiB()) / 1024, qPrintable(extra));
}

// The hash mode uses a threshold of 0.6 and the histogram mode 0.5; all paths are queued after
// startProcessing, then stopProcessing(Finish) ends the input and this thread waits for the
// finished signal.
int worker(const QString& dir, bool hash)
{
    const QStringList paths = thumbnails(dir);
    TImageProcessorWorker processor;
    processor.useHash = hash;
    processor.threshold = hash ? 0.6 : 0.5;
    processor.expectedTotal = int(paths.size());
    QSemaphore done;
    QList<SimilarGroup> groups;
    int heldAtEnd = 0;
    // Direct connections run the handlers in the emitting thread. This thread never runs an event
    // loop and waits in acquire, so a queued call would never be delivered.
    QObject::connect(
        &processor, &TImageProcessorWorker::progressUpdated, &processor,
        [&](double progress) {
            // The number of held features is sampled at the moment progress reaches 100.
            if (progress >= 100)
                heldAtEnd = processor.heldFeatures();
        },
        Qt::DirectConnection);
    QObject::connect(
        &processor, &TImageProcessorWorker::finished, &processor,
        [&](const QList<SimilarGroup>& result, bool) {
            groups = result;
            done.release();
        },
        Qt::DirectConnection);
    QElapsedTimer clock;
    clock.start();
    processor.startProcessing();
    for (const QString& path : paths)
        processor.addPath(path);
    processor.stopProcessing(TImageProcessorWorker::Finish);
    done.acquire();
    const qint64 ms = clock.elapsed();
    int members = 0;
    // Only groups of two or more are counted: groups of sizes 3, 1 and 2 give 5.
    for (const SimilarGroup& group : std::as_const(groups))
        members += group.items.size() > 1 ? int(group.items.size()) : 0;
    report(qPrintable(QStringLiteral("worker %1 %2").arg(hash ? "hash" : "hist").arg(dir)), ms,
           QStringLiteral("%1 pictures, %2 groups, %3 in groups of 2+, features held %4")
               .arg(paths.size())
               .arg(groups.size())
               .arg(members)
               .arg(heldAtEnd));
    return 0;
}

int orb(const QString& dir, int groupCount, int size)
{
    // Pictures are drawn only when the directory is missing; an existing one is used as it stands.
    if (!QDir(dir).exists()) {
        QDir().mkpath(dir);
        int index = 0;
        for (int g = 0; g < groupCount; ++g) {
            const cv::Mat original = TestImages::photo(320, 240, 100000 + g);
            write(dir, index++, original);
            // Group g's original gets index g*size and its noisy copies follow it, each with noise
            // seed g*1000+k.
            for (int k = 1; k < size; ++k)
                write(dir, index++, noisy(original, g * 1000 + k));
        }
    }
    const QStringList paths = thumbnails(dir);
    QList<SimilarGroup> groups;
    // Each group is a slice of the sorted list: with size 4, group 2 takes paths 8 to 11.
    for (int g = 0; g < groupCount; ++g) {
        SimilarGroup group;
        for (int k = 0; k < size; ++k) {
            WebImageData item;
            item.path = paths.at(g * size + k);
            item.value = k == 0 ? 100 : 90;
            group.items << item;
        }
        // Copies the first member into the group's own WebImageData part, so the group's head
        // matches its first item.
        static_cast<WebImageData&>(group) = group.items.first();
        groups << group;
    }
    TSimilarGroupORBFilter filter;
    filter.minMatchScore = 0.4;
    QSemaphore done;
    int kept = 0;
    QObject::connect(
        &filter, &TSimilarGroupORBFilter::finished, &filter,
        [&](const QList<SimilarGroup>& result, bool) {
            // Sums the items in every group the filter returns, whatever it dropped.
            for (const SimilarGroup& group : result)
                kept += int(group.items.size());
            done.release();
        },
        Qt::DirectConnection);
    QElapsedTimer clock;
    clock.start();
    filter.runAsync(groups);
    done.acquire();
    report(qPrintable(QStringLiteral("orb %1 group(s) of %2 (320x240)").arg(groupCount).arg(size)),
           clock.elapsed(), QStringLiteral("%1 of %2 kept").arg(kept).arg(groupCount * size));
    return 0;
}

int merge(int count)
{
    QList<CloudFileInfo> files;
    QHash<QString, qsizetype> byId;
    QHash<QString, QList<qsizetype>> byKey;
    SimilarGroup group;
    // Each file gets its own md5, so byKey starts with count keys of one entry each, while the
    // single similar group holds all the files.
    for (int i = 0; i < count; ++i) {
        CloudFileInfo file;
        file.id = QStringLiteral("F%1").arg(i);
        file.md5 = QStringLiteral("h%1").arg(i);
        byId.insert(file.id, files.size());
        byKey[file.md5].append(files.size());
        files.append(file);
        WebImageData item;
        item.path = QStringLiteral("/d/%1.jpg").arg(file.id);
        // The first item scores 100 and the rest 50 + i % 50, so i = 7 and i = 57 both give 57.
        item.value = i == 0 ? 100 : 50 + i % 50;
        group.items << item;
    }
    QElapsedTimer clock;
    clock.start();
    SimilarGroupMerge::merge(files, byId, byKey, {group});
    report(qPrintable(QStringLiteral("merge one group of %1").arg(count)), clock.elapsed(),
           QStringLiteral("%1 group(s) left").arg(byKey.size()));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // value(1) gives an empty string when there is no argument; a command given with the wrong
    // number of arguments also falls through to the usage message and exit code 2.
    const QString command = args.value(1);
    if (command == "draw" && args.size() == 6)
        return draw(args[2], args[3].toInt(), args[4].toInt(), args[5].toInt());
    if (command == "worker" && args.size() == 4)
        return worker(args[2], args[3] == "hash");
    if (command == "orb" && args.size() == 5)
        return orb(args[2], args[3].toInt(), args[4].toInt());
    if (command == "merge" && args.size() == 3)
        return merge(args[2].toInt());
    std::fprintf(stderr, "usage: see the head of cloudsimilar_bench.cpp\n");
    return 2;
}
