#include "ImageLoadTask.h"

#include "ImageHelpers.h"
#include "TImageRead.h"

ImageLoadTask::ImageLoadTask(int row, int type, const QString& path, bool small,
                             std::shared_ptr<std::atomic_bool> cancelled)
    : row(row), type(type), path(path), small(small), cancelled(std::move(cancelled))
{
    const std::lock_guard lock(handOver);
    setAutoDelete(true);
}

ImageLoadTask::~ImageLoadTask() = default;

void ImageLoadTask::run()
{
    const std::lock_guard lock(handOver);
    if (cancelled->load()) {
        emit finished(row, true, path, QImage());
        return;
    }
    const QImage image = loadThumbnail(path, type, small, *cancelled);
    if (cancelled->load())
        emit finished(row, true, path, QImage());
    else
        emit finished(row, false, path, image);
}

QImage ImageLoadTask::loadThumbnail(const QString& path, int type, bool small,
                                    const std::atomic_bool& cancelled)
{
    const int edge = small ? smallEdge : largeEdge;
    const QSize target(edge, edge);
    QImage image;
    if (type == 1) {
        if (small) {
            image = readImageScaled(path, target);
            if (image.isNull() && !cancelled.load())
                image = TImageRead::instance()->readQImage(path);
        } else {
            image = TImageRead::instance()->readQImage(path);
            if (image.isNull() && !cancelled.load())
                image = readImageScaled(path, target);
        }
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
