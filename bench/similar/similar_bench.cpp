// Driver of the similar-image benchmark.
//
//   tessaro_similar_bench generate DIR COUNT SEED [WIDTHxHEIGHT]
//       Writes COUNT JPEG photos of about 1600 x 1200 (or of the size given) into DIR: four
//       fifths originals, one fifth near-duplicates of distinct originals (resized,
//       recompressed, slightly cropped or brightened), and DIR/pairs.txt with one
//       "original<TAB>copy" line per known pair.
//   tessaro_similar_bench heif DIR PHOTO.jpg...
//       Writes each photo as an HEVC-coded HEIF file as phones write them, twice: without a
//       thumbnail as DIR/plain/NAME.heic, and with a 320-pixel one as DIR/thumb/NAME.heic.
//   tessaro_similar_bench run DIR ALGORITHM SIMILARITY FEATURES ADDFEATURES OUT [PATTERN]
//                             [DELAY_MS]
//       Runs the similar-image comparison over every file of DIR matching PATTERN (default
//       *.jpg) as single images (ALGORITHM 1 histogram, 2 hash) and writes the groups to OUT,
//       one tab-separated line per group. With DELAY_MS, DIR stands for a share whose every
//       file call (open, read...) answers after that many milliseconds (the tests' stand-in).
//       Prints "key value" lines: images, load_s, compare_s, orb_s, total_s, comparisons,
//       groups, read_bytes (what the process read through read calls), peak_kib (its peak
//       resident memory).
//   tessaro_similar_bench scores PAIRS
//       For each "first<TAB>second" line of the file PAIRS, the two pictures' features made as
//       the scan makes them, and a line "pair FIRST SECOND DISTANCE HISTOGRAM": the Hamming
//       distance of their perceptual hashes and the score of their histograms (tab-separated).
#include "ImageCacheManager.h"
#include "ImageCompareThread.h"
#include "ImageData.h"
#include "ImageFeatures.h"
#include "ProcessReads.h"
#include "StallingDisk.h"
#ifdef TESSARO_BENCH_WRITES_HEIF
#include "TestImages.h"
#endif
#include "TFileData.h"
#include "TUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QSize>
#include <QTextStream>
#include <QtConcurrent>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <sys/resource.h>

#include <atomic>
#include <cstdio>

namespace {

cv::Mat photo(int width, int height, int seed)
{
    cv::RNG rng(uint64(seed) * 104729 + 7);
    const cv::Scalar from(rng.uniform(0, 256), rng.uniform(0, 256), rng.uniform(0, 256));
    const cv::Scalar to(rng.uniform(0, 256), rng.uniform(0, 256), rng.uniform(0, 256));
    cv::Mat image(height, width, CV_8UC3);
    for (int y = 0; y < height; ++y) {
        const double t = double(y) / (height - 1);
        image.row(y).setTo(from * (1 - t) + to * t);
    }
    const int unit = std::min(width, height) / 12;
    for (int k = 0; k < 40; ++k) {
        const cv::Point c(rng.uniform(0, width), rng.uniform(0, height));
        const cv::Scalar colour(rng.uniform(0, 256), rng.uniform(0, 256), rng.uniform(0, 256));
        switch (k % 3) {
        case 0:
            cv::circle(image, c, rng.uniform(unit / 3, 2 * unit), colour, cv::FILLED, cv::LINE_AA);
            break;
        case 1:
            cv::rectangle(image,
                          cv::Rect(c.x, c.y, rng.uniform(unit / 2, 3 * unit),
                                   rng.uniform(unit / 2, 3 * unit)),
                          colour, cv::FILLED);
            break;
        default:
            cv::line(image, c, cv::Point(rng.uniform(0, width), rng.uniform(0, height)), colour,
                     rng.uniform(2, 12), cv::LINE_AA);
        }
    }
    // Sensor-like grain, so the files have the size and texture of photos.
    cv::Mat noise(image.size(), CV_16SC3);
    rng.fill(noise, cv::RNG::NORMAL, 0, 6);
    cv::Mat grainy;
    image.convertTo(grainy, CV_16SC3);
    grainy += noise;
    grainy.convertTo(image, CV_8UC3);
    return image;
}

bool writeJpeg(const QString& path, const cv::Mat& image, int quality)
{
    return cv::imwrite(QFile::encodeName(path).toStdString(), image,
                       {cv::IMWRITE_JPEG_QUALITY, quality});
}

cv::Mat variant(const cv::Mat& original, int kind, cv::RNG& rng, int& quality)
{
    cv::Mat out;
    quality = 85;
    switch (kind % 4) {
    case 0: { // resized
        const double f = rng.uniform(0.5, 0.8);
        cv::resize(original, out, cv::Size(), f, f, cv::INTER_AREA);
        break;
    }
    case 1: // recompressed
        out = original;
        quality = 50;
        break;
    case 2: { // slightly cropped
        const int dx = original.cols * rng.uniform(2, 6) / 100;
        const int dy = original.rows * rng.uniform(2, 6) / 100;
        out = original(cv::Rect(dx, dy, original.cols - 2 * dx, original.rows - 2 * dy)).clone();
        break;
    }
    default: // brightened
        original.convertTo(out, -1, 1.0, rng.uniform(15, 35));
    }
    return out;
}

int generate(const QString& dir, int count, int seed, const QSize& size)
{
    QDir().mkpath(dir);
    const int copies = count / 5;
    const int originals = count - copies;
    QList<int> indices(originals);
    std::iota(indices.begin(), indices.end(), 0);
    std::atomic<bool> ok{true};
    QtConcurrent::blockingMap(indices, [&](int i) {
        cv::RNG rng(uint64(seed) * 31 + uint64(i));
        const int w = size.isValid() ? size.width() : 1600 + rng.uniform(-64, 65);
        const int h = size.isValid() ? size.height() : 1200 + rng.uniform(-48, 49);
        const cv::Mat original = photo(w, h, seed * 100003 + i);
        const QString name = QStringLiteral("%1/img_%2.jpg").arg(dir).arg(i, 5, 10, QChar('0'));
        if (!writeJpeg(name, original, 90))
            ok = false;
        if (i < copies) {
            int quality = 85;
            const cv::Mat copy = variant(original, i, rng, quality);
            const QString copyName =
                QStringLiteral("%1/dup_%2.jpg").arg(dir).arg(i, 5, 10, QChar('0'));
            if (!writeJpeg(copyName, copy, quality))
                ok = false;
        }
    });
    QFile pairs(dir + QStringLiteral("/pairs.txt"));
    if (!ok || !pairs.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    QTextStream out(&pairs);
    for (int i = 0; i < copies; ++i)
        out << QStringLiteral("%1/img_%2.jpg\t%1/dup_%2.jpg\n")
                   .arg(QDir(dir).absolutePath())
                   .arg(i, 5, 10, QChar('0'));
    return 0;
}

int heif(const QString& dir, const QStringList& photos)
{
#ifdef TESSARO_BENCH_WRITES_HEIF
    QDir().mkpath(dir + QStringLiteral("/plain"));
    QDir().mkpath(dir + QStringLiteral("/thumb"));
    std::atomic<bool> ok{true};
    QtConcurrent::blockingMap(photos, [&](const QString& photo) {
        const cv::Mat picture = cv::imread(QFile::encodeName(photo).toStdString());
        const QString name = QFileInfo(photo).completeBaseName() + QStringLiteral(".heic");
        if (picture.empty() ||
            !TestImages::writeHeif(dir + QStringLiteral("/plain/") + name, picture, {}, 90) ||
            !TestImages::writeHeif(dir + QStringLiteral("/thumb/") + name, picture, {320}, 90))
            ok = false;
    });
    if (!ok)
        std::fprintf(stderr, "no HEIF written (no HEVC encoder?)\n");
    return ok ? 0 : 1;
#else
    // Older trees' picture generator writes no HEIF: their drivers only scan.
    Q_UNUSED(dir);
    Q_UNUSED(photos);
    std::fprintf(stderr, "this driver writes no HEIF\n");
    return 1;
#endif
}

int run(const QString& dir, int algorithm, double similarity, double features, bool addFeatures,
        const QString& outPath, const QString& pattern, int delayMs)
{
    QStringList images;
    const QDir folder(dir);
    for (const QString& name : folder.entryList({pattern}, QDir::Files, QDir::Name))
        images.append(folder.absoluteFilePath(name));

    ImageCompareThread thread;
    thread.setConfig(QJsonObject{{"SimilarityValue", similarity},
                                 {"FeaturesValue", features},
                                 {"selectedSimilar", false},
                                 {"selectionHint", 2},
                                 {"algorithmHint", algorithm},
                                 {"isAddFeatures", addFeatures},
                                 {"isImageType", true},
                                 {"isImageSize", true},
                                 {"imageMinSize", 4}});
    thread.singleImages = images;

    if (delayMs > 0)
        StallingDisk::stall(folder.absolutePath(), StallingDisk::Mode::Slow, delayMs);
    QElapsedTimer clock;
    std::atomic<qint64> loaded{-1};
    std::atomic<qint64> compared{-1};
    QObject::connect(
        &thread, &ImageCompareThread::progressChanged, &thread,
        [&](int type, int value) {
            if (value != 100)
                return;
            if (type == 2 && loaded < 0)
                loaded = clock.elapsed();
            if (type == 3 && compared < 0)
                compared = clock.elapsed();
        },
        Qt::DirectConnection);
    clock.start();
    thread.start();
    thread.wait();
    const qint64 total = clock.elapsed();
    StallingDisk::stall(QString(), StallingDisk::Mode::Answering);

    QFile out(outPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    QTextStream stream(&out);
    const QList<GroupRecord> groups = TFileData::instance()->groupList();
    for (GroupRecord group : groups) {
        stripSimilarSuffixes(group.items);
        stream << group.items.join(QLatin1Char('\t')) << '\n';
    }

    const qint64 n = images.size();
    std::printf("images %lld\n", n);
    std::printf("load_s %.3f\n", loaded / 1000.0);
    std::printf("compare_s %.3f\n", (compared - loaded) / 1000.0);
    std::printf("orb_s %.3f\n", addFeatures ? (total - compared) / 1000.0 : 0.0);
    std::printf("total_s %.3f\n", total / 1000.0);
    std::printf("comparisons %lld\n", n * (n - 1) / 2);
    std::printf("groups %lld\n", qint64(groups.size()));
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("read_bytes %lld\n", ProcessReads::bytesSoFar());
    std::printf("peak_kib %ld\n", usage.ru_maxrss);
    return 0;
}

// Each picture's feature as the scan makes it, with the hash (usePHash) or the histogram.
QList<cv::Mat> featuresOf(const QStringList& paths, bool usePHash)
{
    QList<cv::Mat> features;
    for (const QString& path : paths) {
        ImageData image(path, false);
        image.load(usePHash);
        features.append(image.features());
    }
    // Features are kept by path: the next algorithm's must not find these.
    ImageCacheManager::instance().clear();
    return features;
}

int scores(const QString& pairsPath)
{
    QFile file(pairsPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 1;
    QStringList paths;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QStringList pair = in.readLine().split(QLatin1Char('\t'));
        if (pair.size() == 2)
            paths << pair;
    }
    const QList<cv::Mat> hashes = featuresOf(paths, true);
    const QList<cv::Mat> histograms = featuresOf(paths, false);
    for (qsizetype k = 0; k + 1 < paths.size(); k += 2) {
        if (hashes[k].empty() || hashes[k + 1].empty() || histograms[k].empty() ||
            histograms[k + 1].empty()) {
            std::fprintf(stderr, "not read: %s %s\n", qPrintable(paths[k]),
                         qPrintable(paths[k + 1]));
            return 1;
        }
        std::printf("pair\t%s\t%s\t%d\t%.6f\n", qPrintable(paths[k]), qPrintable(paths[k + 1]),
                    int(cv::norm(hashes[k], hashes[k + 1], cv::NORM_HAMMING)),
                    ImageFeatures::compareFeatures(false, histograms[k], histograms[k + 1]));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if ((args.size() == 5 || args.size() == 6) && args[1] == "generate") {
        const QStringList size = args.value(5).split(QLatin1Char('x'));
        return generate(args[2], args[3].toInt(), args[4].toInt(),
                        size.size() == 2 ? QSize(size[0].toInt(), size[1].toInt()) : QSize());
    }
    if (args.size() >= 4 && args[1] == "heif")
        return heif(args[2], args.mid(3));
    if (args.size() == 3 && args[1] == "scores")
        return scores(args[2]);
    if (args.size() >= 8 && args.size() <= 10 && args[1] == "run")
        return run(args[2], args[3].toInt(), args[4].toDouble(), args[5].toDouble(), args[6] == "1",
                   args[7], args.value(8, QStringLiteral("*.jpg")), args.value(9).toInt());
    std::fprintf(
        stderr,
        "usage: %s generate DIR COUNT SEED [WIDTHxHEIGHT] | heif DIR PHOTO.jpg... | run "
        "DIR ALGORITHM SIMILARITY FEATURES ADDFEATURES OUT [PATTERN] [DELAY_MS] | scores PAIRS\n",
        argv[0]);
    return 2;
}
