/*
 * Turns a file, folder or bare suffix into an icon image of a requested edge. The public methods
 * find a MIME type name, from the name alone when that decides it and from the file's first bytes
 * otherwise, and hand it to lookUp. lookUp tries the type's theme icon, its generic icon, a folder
 * icon for folder types, the provider's plain file or folder icon, the theme's "unknown" icon and
 * last a page drawn here. Each result is cached by type name and edge under one mutex, which is
 * held through the whole lookup, so each pair is rendered once and the icon machinery is used by
 * one thread at a time.
 */
#include "FileTypeIcons.h"

#include "ImageFile.h"

#include <QFileIconProvider>
#include <QIcon>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>

namespace {

// What the type database looks at in a file's content.
constexpr qint64 contentBytes = 16384;

QImage render(const QIcon& icon, int edge)
{
    if (icon.isNull())
        return {};
    // Asks for a square of the given edge; the icon may give back a smaller pixmap.
    const QPixmap pixmap = icon.pixmap(QSize(edge, edge));
    if (pixmap.isNull())
        return {};
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    if (image.width() != edge || image.height() != edge) {
        // Themes may only hold smaller sizes: centre the picture on a canvas of the asked edge.
        QImage canvas(edge, edge, QImage::Format_ARGB32);
        canvas.fill(Qt::transparent);
        // Only a picture too big is scaled down; a smaller one keeps its size: a 48 x 48 icon for
        // edge 64 is drawn at (8, 8) on a transparent canvas.
        const QImage fitted =
            image.width() > edge || image.height() > edge
                ? image.scaled(edge, edge, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                : image;
        QPainter painter(&canvas);
        painter.drawImage((edge - fitted.width()) / 2, (edge - fitted.height()) / 2, fitted);
        painter.end();
        image = canvas;
    }
    return image;
}

} // namespace

FileTypeIcons& FileTypeIcons::instance()
{
    static FileTypeIcons icons;
    return icons;
}

QImage FileTypeIcons::iconForSuffix(const QString& suffix, int edge)
{
    // The made-up name is matched by extension only, so no file is read.
    const QString dummy = QStringLiteral("dummy.") + suffix;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(dummy, QMimeDatabase::MatchExtension);
    return lookUp(type.isValid() ? type.name() : QString(), false, edge);
}

QImage FileTypeIcons::iconForFile(const QFileInfo& info, int edge)
{
    const QMimeDatabase types;
    QMimeType type;
    if (info.isDir()) {
        type = types.mimeTypeForName(QStringLiteral("inode/directory"));
    } else if (info.isFile()) {
        // The content only when the name leaves the type open, read here and handed over: the
        // database would read the file under a lock of the whole process, which the window's
        // own type lookups wait for. Only a regular file is opened: a pipe would block the read.
        const QList<QMimeType> byName = types.mimeTypesForFileName(info.fileName());
        // Exactly one type from the name decides it; none or several fall through to reading the
        // head of the file.
        if (byName.size() == 1)
            type = byName.first();
        else
            type = types.mimeTypeForFileNameAndData(
                info.fileName(), ImageFile(info.filePath()).readHead(contentBytes));
    } else {
        // Neither a folder nor a regular file, as for a missing path or a special file: the name's
        // extension alone is used, and nothing is opened.
        type = types.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    }
    return lookUp(type.isValid() ? type.name() : QString(), info.isDir(), edge);
}

QImage FileTypeIcons::lookUp(const QString& mimeName, bool folder, int edge)
{
    // Keyed by type name and edge, so "image/png@64" and "image/png@256" are rendered and cached
    // apart; an unknown type gives the key "@64".
    const QString cacheKey = mimeName + QLatin1Char('@') + QString::number(edge);
    // Held through rendering as well, so two threads asking for the same key do not both render
    // it.
    const std::lock_guard lock(mutex);
    const auto cached = cache.constFind(cacheKey);
    if (cached != cache.cend())
        return *cached;

    QImage image;
    const QMimeType type = QMimeDatabase().mimeTypeForName(mimeName);
    if (type.isValid()) {
        QStringList names{type.iconName(), type.genericIconName()};
        // A folder type also tries the theme's plain "folder" icon after its own names.
        if (type.inherits(QStringLiteral("inode/directory")))
            names << QStringLiteral("folder");
        for (const QString& name : names) {
            if (!name.isEmpty() && QIcon::hasThemeIcon(name))
                image = render(QIcon::fromTheme(name), edge);
            if (!image.isNull())
                break;
        }
    }
    // The kind's icon, never the file's own: the provider would look at the file.
    if (image.isNull())
        image = render(
            QFileIconProvider().icon(folder ? QFileIconProvider::Folder : QFileIconProvider::File),
            edge);
    if (image.isNull() && QIcon::hasThemeIcon(QStringLiteral("unknown")))
        image = render(QIcon::fromTheme(QStringLiteral("unknown")), edge);
    if (image.isNull())
        image = drawnFallback(edge);
    // Even the drawn fallback is cached, so a type without icons is not looked up again.
    cache.insert(cacheKey, image);
    return image;
}

QImage FileTypeIcons::drawnFallback(int edge)
{
    QImage image(edge, edge, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 16-unit grid: for edge 64 a unit is 4, the page spans (12, 4) to (52, 60), the
    // fold is 12 and the pen width 2.4.
    const qreal unit = edge / 16.0;
    const QRectF page(3 * unit, 1 * unit, 10 * unit, 14 * unit);
    const qreal fold = 3 * unit;
    QPainterPath outline;
    outline.moveTo(page.topLeft());
    outline.lineTo(page.right() - fold, page.top());
    outline.lineTo(page.right(), page.top() + fold);
    outline.lineTo(page.bottomRight());
    outline.lineTo(page.bottomLeft());
    outline.closeSubpath();
    // The pen is never thinner than one pixel, so small edges still show an outline.
    painter.setPen(QPen(QColor(120, 120, 120), std::max(1.0, unit * 0.6)));
    painter.setBrush(QColor(250, 250, 250));
    painter.drawPath(outline);
    painter.drawLine(QPointF(page.right() - fold, page.top()),
                     QPointF(page.right() - fold, page.top() + fold));
    painter.drawLine(QPointF(page.right() - fold, page.top() + fold),
                     QPointF(page.right(), page.top() + fold));
    painter.end();
    return image;
}
