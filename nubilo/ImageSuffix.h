#pragma once

#include "NubiloExport.h"

#include <QString>

// The image-suffix test of the cloud library: the files that get thumbnails and ".jpg"
// placeholders.
class NUBILO_EXPORT ImageSuffix
{
public:
    // True when the lower-cased text after the last dot of name is an image suffix.
    static bool isImageSuffix(const QString& name);
};
