/*
 * Reads image files scaled to fit a box, and gives an icon image for a path. Every read goes
 * through readFitting: PNG files are decoded by the memory reader's own PNG path, other formats by
 * a QImageReader over bytes read beforehand. readImageScaled also enlarges small pictures, while
 * readImageWithin only shrinks them and can report the upright full size.
 */
#include "ImageHelpers.h"

#include "FileTypeIcons.h"
#include "ImageFile.h"
#include "MemoryImageReader.h"

#include <QDebug>
#include <QFileInfo>
#include <QImageReader>

namespace {

QImage readFitting(const QString& path, const QSize& target, bool enlarge, QSize* fullSize,
                   const std::atomic_bool* cancelled)
{
    // Reset first, so a failed read leaves the full size empty.
    if (fullSize)
        *fullSize = QSize();
    // The bytes come from our own reads, never Qt's reader on the file (see ImageFile).
    MemoryImageReader source(path);
    if (!source.recognised()) {
        qDebug() << "QImageReader can't read file:" << path;
        return {};
    }
    if (source.isPng())
        return source.readPng(ImageFile::qtDecodeBytes, target, enlarge, fullSize, cancelled);
    QImageReader* reader = source.load(ImageFile::qtDecodeBytes, cancelled);
    if (!reader)
        return {};
    reader->setAutoTransform(true);
    QSize size = reader->size();
    // The decoder scales before it turns the picture upright: fit the stored orientation.
    const bool turned = reader->transformation() & QImageIOHandler::TransformationRotate90;
    // A picture stored sideways is fitted to the swapped box: a 200 x 100 target becomes 100 x
    // 200, so it fits 200 x 100 once turned upright.
    const QSize box = turned ? target.transposed() : target;
    // A reported 0 x 0 or an empty target would ask the decoder for no pixels at all.
    if (size.width() > 0 && size.height() > 0 && !box.isEmpty() &&
        (enlarge || size.width() > box.width() || size.height() > box.height()))
        reader->setScaledSize(MemoryImageReader::scaledToFit(size, box));
    const QImage image = reader->read();
    if (image.isNull()) {
        qDebug() << "QImageReader failed to read image:" << reader->errorString();
        return {};
    }
    if (fullSize && size.width() > 0 && size.height() > 0)
        *fullSize = turned ? size.transposed() : size;
    return image;
}

} // namespace

QImage readImageScaled(const QString& path, const QSize& target)
{
    return readFitting(path, target, true, nullptr, nullptr);
}

QImage readImageWithin(const QString& path, const QSize& target, QSize* fullSize)
{
    return readFitting(path, target, false, fullSize, nullptr);
}

QImage readImageWithin(const QString& path, const QSize& target, QSize* fullSize,
                       const std::atomic_bool& cancelled)
{
    return readFitting(path, target, false, fullSize, &cancelled);
}

QImage fileIconImage(const QString& path)
{
    try {
        const QFileInfo info(path);
        if (!info.exists())
            return FileTypeIcons::instance().iconForSuffix(info.completeSuffix(), 64);
        return FileTypeIcons::instance().iconForFile(info, 256);
    } catch (...) {
        qDebug() << "getFolderIcon failed for file:" << path;
        return {};
    }
}
