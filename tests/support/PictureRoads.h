#pragma once

#include <QSize>
#include <QString>

// What each road that reads a user's picture makes of one file: the scan's (and its fallback's)
// matrix with the picture's own size each reports, the picture's own size as the grid reports it
// (invalid when it shows the file's icon), and the size the preview shows, in `previewBox`.
struct PictureRoads
{
    static constexpr QSize previewBox{800, 600};

    static PictureRoads read(const QString& path);
    // The size the preview shows a picture of `size` at.
    static QSize previewSize(const QSize& size);
    // The roads that did not read a picture of `size` as they should, the scan's brought down
    // to `matrix`, each with what it gave; empty when all did.
    QString mismatches(const QSize& size, const QSize& matrix) const;

    QSize scanned;
    QSize scannedOwn;
    QSize fallback;
    QSize fallbackOwn;
    QSize gridOwn;
    QSize preview;
};
