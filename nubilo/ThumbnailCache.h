#pragma once

#include "CloudFileInfo.h"
#include "NubiloExport.h"

#include <QString>

// The downloaded thumbnails kept for the session: each is kept with a record of the content
// (the provider's hash) it shows, and stands for its file only while the file has that
// content. A picture replaced in the cloud is fetched again, never compared as it was.
class NUBILO_EXPORT ThumbnailCache
{
public:
    // The picture at target shows the file as it is listed now, and is a picture.
    static bool holds(const QString& target, const CloudFileInfo& file);
    // Records the picture just written at target as showing the file as listed.
    static void remember(const QString& target, const CloudFileInfo& file);
    // Removes the picture at target and its record.
    static void forget(const QString& target);

    // The record beside a picture: hidden, so the folder's pictures stay what they were.
    static QString recordPath(const QString& target);
    // What the record holds for a file; empty for a file without a content hash, whose
    // picture is never reused.
    static QByteArray contentKey(const CloudFileInfo& file);
};
