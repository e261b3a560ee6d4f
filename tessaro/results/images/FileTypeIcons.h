#pragma once

#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QString>

#include <mutex>

// Icons of files and folders from the desktop's icon theme, found by MIME type: the type's
// icon, its generic icon, Qt's file icon provider's icon of a file or folder, then a plain page
// drawn here, so an answer is never null. Any thread may ask; the icon machinery underneath is not
// thread-safe, so every lookup is serialised and each type's picture is made once.
class FileTypeIcons
{
public:
    static FileTypeIcons& instance();

    // The icon of the type a file with that suffix (text after the first dot) would have.
    QImage iconForSuffix(const QString& suffix, int edge);
    // The icon of an existing file or folder.
    QImage iconForFile(const QFileInfo& info, int edge);

    // The page drawn when no theme and no provider has an icon.
    static QImage drawnFallback(int edge);

private:
    FileTypeIcons() = default;
    QImage lookUp(const QString& mimeName, bool folder, int edge);

    std::mutex mutex;
    QHash<QString, QImage> cache;
};
