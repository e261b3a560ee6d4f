#include "ThumbnailCache.h"

#include "ThumbnailPicture.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// A record is one short hash: anything longer is not one.
constexpr qint64 maxRecordBytes = 128;

} // namespace

QString ThumbnailCache::recordPath(const QString& target)
{
    const QFileInfo picture(target);
    return picture.path() + QStringLiteral("/.") + picture.fileName() + QStringLiteral(".key");
}

QByteArray ThumbnailCache::contentKey(const CloudFileInfo& file)
{
    if (file.md5.isEmpty())
        return {};
    // The id goes in too: a record copied beside another picture does not match it.
    return QCryptographicHash::hash((file.id + QLatin1Char('\n') + file.md5).toUtf8(),
                                    QCryptographicHash::Sha256)
        .toHex();
}

bool ThumbnailCache::holds(const QString& target, const CloudFileInfo& file)
{
    const QByteArray key = contentKey(file);
    if (key.isEmpty() || !QFileInfo(target).isFile())
        return false;
    QFile record(recordPath(target));
    if (!record.open(QIODevice::ReadOnly) || record.read(maxRecordBytes) != key)
        return false;
    // A file an earlier version kept, or one changed since, may be no picture.
    QFile picture(target);
    return picture.open(QIODevice::ReadOnly) && picture.size() <= ThumbnailPicture::maxBytes &&
           ThumbnailPicture::decodes(picture.read(ThumbnailPicture::maxBytes));
}

void ThumbnailCache::remember(const QString& target, const CloudFileInfo& file)
{
    const QByteArray key = contentKey(file);
    if (key.isEmpty()) {
        QFile::remove(recordPath(target));
        return;
    }
    QSaveFile record(recordPath(target));
    if (!record.open(QIODevice::WriteOnly) || record.write(key) != key.size() || !record.commit())
        QFile::remove(recordPath(target)); // without its record the picture is fetched again
}

void ThumbnailCache::forget(const QString& target)
{
    QFile::remove(recordPath(target));
    QFile::remove(target);
}
