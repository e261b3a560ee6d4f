#include "ImageHelpers.h"

#include "FileTypeIcons.h"

#include <QDebug>
#include <QFileInfo>
#include <QImageReader>

QImage readImageScaled(const QString& path, const QSize& target)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    if (!reader.canRead()) {
        qDebug() << "QImageReader can't read file:" << path;
        return {};
    }
    const QSize size = reader.size();
    // A reported 0 x 0 or an empty target would ask the decoder for no pixels at all.
    if (size.width() > 0 && size.height() > 0 && !target.isEmpty())
        reader.setScaledSize(size.scaled(target, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    if (image.isNull()) {
        qDebug() << "QImageReader failed to read image:" << reader.errorString();
        return {};
    }
    return image;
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
