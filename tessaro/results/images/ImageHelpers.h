#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>

// Pictures of files for thumbnails and previews. Both may run on any thread at once and give a
// null image (with a debug line) for what they cannot read. A file is read by our own reads and
// decoded from memory; one larger than ImageFile::qtDecodeBytes is refused (logged).

// The picture at `path`, decoded straight at the size that fits `target` (EXIF orientation
// applied); at its own size when either size is unknown or empty.
QImage readImageScaled(const QString& path, const QSize& target);

// The same, never enlarged: a picture smaller than `target` comes at its own size. A JPEG is
// read reduced by its decoder, so a large photo never exists at full size in memory.
// `fullSize`, when given, receives the picture's own size (upright), or an invalid size.
QImage readImageWithin(const QString& path, const QSize& target, QSize* fullSize = nullptr);
// The same for a task that may be cancelled: the file's bytes stop being read once it is.
QImage readImageWithin(const QString& path, const QSize& target, QSize* fullSize,
                       const std::atomic_bool& cancelled);

// The icon of a file or folder: the type's icon for a path that does not exist (64 x 64),
// the icon of the file itself otherwise (256 x 256). Never null for an existing path.
QImage fileIconImage(const QString& path);
