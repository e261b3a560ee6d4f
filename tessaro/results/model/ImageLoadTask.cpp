#include "ImageLoadTask.h"

#include "ImageHelpers.h"
#include "TImageRead.h"

#include <algorithm>

ImageLoadTask::ImageLoadTask(int row, int type, const QString& path, int edge,
                             std::shared_ptr<std::atomic_bool> cancelled)
    : row(row), type(type), path(path), edge(edge), cancelled(std::move(cancelled))
{
    const std::lock_guard lock(handOver);
    setAutoDelete(true);
}

ImageLoadTask::~ImageLoadTask() = default;

void ImageLoadTask::run()
{
    const std::lock_guard lock(handOver);
    if (cancelled->load()) {
        emit finished(row, true, path, QImage(), QSize());
        return;
    }
    QSize fullSize;
    const QImage image = loadThumbnailAt(path, type, edge, *cancelled, &fullSize);
    if (cancelled->load())
        emit finished(row, true, path, QImage(), QSize());
    else
        emit finished(row, false, path, image, fullSize);
}

QImage ImageLoadTask::loadThumbnail(const QString& path, int type, bool small,
                                    const std::atomic_bool& cancelled)
{
    return loadThumbnailAt(path, type, small ? smallEdge : largeEdge, cancelled);
}

QImage ImageLoadTask::loadThumbnailAt(const QString& path, int type, int edge,
                                      const std::atomic_bool& cancelled, QSize* fullSize)
{
    if (fullSize)
        *fullSize = QSize();
    edge = std::clamp(edge, 1, largeEdge);
    const QSize target(edge, edge);
    QImage image;
    if (type == 1) {
        // Qt's reader decodes a JPEG reduced, straight at the card's size; the fuller reader
        // (RAW, HEIF and what Qt cannot read) is the fallback, and decodes the whole picture.
        // A RAW or HEIF file goes to it alone: it reads only the preview the file embeds.
        QSize own;
        if (!TImageRead::embedsPreview(path))
            image = readImageWithin(path, target, &own, cancelled);
        if (image.isNull() && !cancelled.load()) {
            // Its picture is capped in size: the picture's own size is the one it reports.
            int width = 0;
            int height = 0;
            image = TImageRead::instance()->readQImage(path, width, height, &cancelled,
                                                       TImageRead::Use::BroughtDown);
            own = QSize(width, height);
        }
        if (fullSize && !image.isNull() && own.width() > 0 && own.height() > 0)
            *fullSize = own;
    }
    if (cancelled.load())
        return {};
    if (image.isNull())
        image = fileIconImage(path);
    // A grid picture is never shown larger than its card: keeping it at the card's edge bounds
    // what the model's cache holds.
    if (!image.isNull() && (image.width() > edge || image.height() > edge))
        image = image.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}
