#pragma once

#include "NubiloExport.h"

#include <QByteArray>
#include <QtGlobal>

// Tells whether the bytes a service answered for a thumbnail are a picture. A portal's page, an
// error text or a picture cut short is none: kept, it would stand for its file in every later
// scan. Decoded from memory as the similar-image stage decodes it, within bounds no thumbnail
// comes near.
class NUBILO_EXPORT ThumbnailPicture
{
public:
    static constexpr qint64 maxBytes = 16 * 1024 * 1024;
    static constexpr qint64 maxPixels = 16 * 1024 * 1024;

    static bool decodes(const QByteArray& bytes);
};
