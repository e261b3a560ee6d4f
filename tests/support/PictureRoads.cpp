/*
 * Reads one picture through each path the program uses: the scan decoder, its fallback, the grid
 * thumbnail and the preview. It records the size each one produces, so a test can compare them
 * against expected sizes. mismatches() pairs each recorded size with its expectation and lists
 * only the ones that differ.
 */
#include "PictureRoads.h"

#include "ImageLoadTask.h"
#include "MemoryImageReader.h"
#include "PreviewPicture.h"
#include "TConstants.h"
#include "TImageRead.h"

#include <QList>
#include <QStringList>

#include <atomic>
#include <tuple>

PictureRoads PictureRoads::read(const QString& path)
{
    PictureRoads roads;
    TImageRead* reader = TImageRead::instance();
    int w = 0;
    int h = 0;
    cv::Mat m = reader->decodeFromFile(path, w, h);
    roads.scanned = QSize(m.cols, m.rows);
    // An invalid QSize marks a failed decode, so the size a failed read reports is never compared
    // as if it were real.
    roads.scannedOwn = m.empty() ? QSize() : QSize(w, h);
    m = reader->readWithFallbacks(path, w, h);
    roads.fallback = QSize(m.cols, m.rows);
    roads.fallbackOwn = m.empty() ? QSize() : QSize(w, h);
    // A flag that stays false for the whole read, passed where the loaders take an atomic flag.
    const std::atomic_bool running{false};
    QSize full;
    ImageLoadTask::loadThumbnailAt(path, 1, 500, running, &full);
    roads.gridOwn = full;
    roads.preview = PreviewPicture::decode(path, CategoryImage, previewBox, running).image.size();
    return roads;
}

QSize PictureRoads::previewSize(const QSize& size)
{
    // Only a picture larger than 800x600 on either side is scaled; 640x480 is returned as it is.
    return size.width() > previewBox.width() || size.height() > previewBox.height()
               ? MemoryImageReader::scaledToFit(size, previewBox)
               : size;
}

QString PictureRoads::mismatches(const QSize& size, const QSize& matrix) const
{
    // Matrix sizes are compared with `matrix`, own sizes with `size`, and the preview with `size`
    // fitted to the box.
    const QList<std::tuple<const char*, QSize, QSize>> roads{
        {"scan", scanned, matrix},          {"scan's own size", scannedOwn, size},
        {"fallback", fallback, matrix},     {"fallback's own size", fallbackOwn, size},
        {"grid's own size", gridOwn, size}, {"preview", preview, previewSize(size)}};
    QStringList wrong;
    for (const auto& [road, got, expected] : roads)
        if (got != expected)
            wrong << QStringLiteral("%1 %2x%3, not %4x%5")
                         .arg(QLatin1String(road))
                         .arg(got.width())
                         .arg(got.height())
                         .arg(expected.width())
                         .arg(expected.height());
    return wrong.join(QStringLiteral("; "));
}
