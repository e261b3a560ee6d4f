#pragma once

#include "WebImageData.h"

// One group of similar thumbnails: the leader's own fields, and every member in items, the
// leader first.
struct SimilarGroup : WebImageData
{
    QList<WebImageData> items;
};

Q_DECLARE_METATYPE(SimilarGroup)
