#pragma once

#include <QImage>
#include <QObject>
#include <QRunnable>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

// Loads one thumbnail on the loading pool and answers through `finished` (connect it queued).
// Deletes itself after running.
class ImageLoadTask : public QObject, public QRunnable
{
    Q_OBJECT
public:
    // Edges of the picture a group row and a file row ask for; a file row's views may ask for
    // less (the card they show it on), never for more.
    static constexpr int smallEdge = 64;
    static constexpr int largeEdge = 500;

    // `cancelled` is shared with whoever may cancel the task: the task can be gone (it deletes
    // itself) by the time the flag is set, so neither side may own it alone. `edge` is the
    // longer side the thumbnail may have.
    ImageLoadTask(int row, int type, const QString& path, int edge,
                  std::shared_ptr<std::atomic_bool> cancelled);
    ~ImageLoadTask() override;

    void run() override;

    // The thumbnail of a file: decoded for images (category 1), else the file's icon; scaled
    // down to fit the edge. Null when nothing could be had or when cancelled meanwhile.
    // `fullSize`, when given, receives a picture's own size (upright), else an invalid size.
    static QImage loadThumbnail(const QString& path, int type, bool small,
                                const std::atomic_bool& cancelled);
    static QImage loadThumbnailAt(const QString& path, int type, int edge,
                                  const std::atomic_bool& cancelled, QSize* fullSize = nullptr);

    const int row;
    const int type;
    const QString path;
    const int edge;
    const std::shared_ptr<std::atomic_bool> cancelled;

signals:
    // `fullSize`: the picture's own size, read with it so that no one reads the file for it.
    void finished(int row, bool cancel, QString imagefile, QImage image, QSize fullSize);

private:
    // The pool hands the task to its thread through a lock the thread sanitizer cannot see;
    // taking this one on both sides shows it the hand-over.
    std::mutex handOver;
};
