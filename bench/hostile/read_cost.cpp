// Reads one picture on one road and says what came of it, for a measure of what a read costs
// (run it under /usr/bin/time -v for the memory):
//
//   tessaro_read_cost ROAD FILE
//
// ROAD is one of: scan (the similar-image scan's read), grid (the result window's picture,
// through Qt's reader; a RAW or HEIF file takes the full road there), full (the preview's
// fuller read), cloud (the check of a thumbnail a service sent). Prints the road, the picture's
// size or "refused", and the CPU seconds of the read alone; the imaging log goes to standard
// error.
#include "ImageHelpers.h"
#include "ImagingLog.h"
#include "TImageRead.h"
#include "ThumbnailPicture.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <ctime>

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
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: %s scan|grid|full|cloud FILE\n", argv[0]);
        return 2;
    }
    setImagingLogWriter(
        [](const QString& line) { std::fprintf(stderr, "%s\n", qPrintable(line)); });
    const QString road = args[1];
    const QString path = args[2];
    QString outcome;
    const double start = cpuSeconds();
    if (road == "scan" || road == "full") {
        int width = 0;
        int height = 0;
        TImageRead* reader = TImageRead::instance();
        const cv::Mat m = road == "scan" ? reader->readComparable(path, width, height)
                                         : reader->readMat(path, width, height);
        outcome =
            m.empty()
                ? QStringLiteral("refused")
                : QStringLiteral("%1x%2 of %3x%4").arg(m.cols).arg(m.rows).arg(width).arg(height);
    } else if (road == "grid") {
        QSize full;
        const QImage image = readImageWithin(path, QSize(512, 512), &full);
        outcome = image.isNull() ? QStringLiteral("refused")
                                 : QStringLiteral("%1x%2 of %3x%4")
                                       .arg(image.width())
                                       .arg(image.height())
                                       .arg(full.width())
                                       .arg(full.height());
    } else if (road == "cloud") {
        QFile file(path);
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        outcome =
            ThumbnailPicture::decodes(bytes) ? QStringLiteral("kept") : QStringLiteral("refused");
    } else {
        std::fprintf(stderr, "unknown road: %s\n", qPrintable(road));
        return 2;
    }
    std::printf("%s %s %.2f s\n", qPrintable(road), qPrintable(outcome), cpuSeconds() - start);
    return 0;
}
