#pragma once

#include "NubiloExport.h"

#include <QByteArray>
#include <QtGlobal>

// Tells whether the bytes a service answered for a thumbnail are a picture. A portal's page, an
// error text or a picture cut short is none: kept, it would stand for its file in every later
// scan. Only the kinds the services send (JPEG, PNG, WebP) are pictures; each is sized from its
// header first and decoded from memory, within bounds no thumbnail comes near.
class NUBILO_EXPORT ThumbnailPicture
{
public:
    static constexpr qint64 maxBytes = 16 * 1024 * 1024;
    static constexpr qint64 maxPixels = 16 * 1024 * 1024;

    static bool decodes(const QByteArray& bytes);
    // The bytes begin as a kind of picture the services send.
    static bool isServiceKind(const QByteArray& bytes);
};
