// Adds hostile images to a folder of pictures, for the peak-memory benchmark.
//
//   tessaro_hostile_images DIR
//       Writes into DIR: two Radiance pictures of 12000 x 12000 named ".jpg" (about 9 MB each,
//       run-length coded), eight files of 510 MB named ".jpg" that hold junk (sparse: they cost
//       no disk), and one JPEG photo of 12000 x 9000 (flat 8 x 8 blocks, a few megabytes).
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdio>

namespace {

// One flat colour, each scan line coded as runs of at most 127 equal bytes per component.
bool writeRadiance(const QString& path, int side)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(
        QStringLiteral("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y %1 +X %1\n").arg(side).toLatin1());
    QByteArray line;
    line.append(char(2)).append(char(2)).append(char(side >> 8)).append(char(side & 0xFF));
    const char rgbe[4] = {char(128), char(96), char(64), char(129)};
    for (const char value : rgbe) {
        for (int left = side; left > 0; left -= 127) {
            line.append(char(128 + std::min(left, 127)));
            line.append(value);
        }
    }
    for (int y = 0; y < side; ++y)
        if (file.write(line) != line.size())
            return false;
    return true;
}

bool writeJunk(const QString& path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray head(4096, '\0');
    QRandomGenerator generator(7);
    for (char& c : head)
        c = char(generator.bounded(256));
    return file.write(head) == head.size() && file.resize(size);
}

bool writeLargePhoto(const QString& path)
{
    cv::Mat small(1125, 1500, CV_8UC3);
    cv::RNG rng(11);
    small.setTo(cv::Scalar(90, 140, 200));
    for (int k = 0; k < 30; ++k)
        cv::circle(
            small, cv::Point(rng.uniform(0, 1500), rng.uniform(0, 1125)), rng.uniform(20, 200),
            cv::Scalar(rng.uniform(0, 256), rng.uniform(0, 256), rng.uniform(0, 256)), cv::FILLED);
    cv::Mat large;
    cv::resize(small, large, cv::Size(12000, 9000), 0, 0, cv::INTER_NEAREST);
    return cv::imwrite(QFile::encodeName(path).toStdString(), large,
                       {cv::IMWRITE_JPEG_QUALITY, 90});
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const QDir dir(args[1]);
    QDir().mkpath(dir.path());
    bool ok = true;
    for (int i = 0; i < 2; ++i)
        ok = ok && writeRadiance(dir.filePath(QStringLiteral("radiance_%1.jpg").arg(i)), 12000);
    for (int i = 0; i < 8; ++i)
        ok = ok && writeJunk(dir.filePath(QStringLiteral("junk_%1.jpg").arg(i)), qint64(510) << 20);
    ok = ok && writeLargePhoto(dir.filePath(QStringLiteral("large_12000x9000.jpg")));
    return ok ? 0 : 1;
}
