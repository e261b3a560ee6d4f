#pragma once

#include "ImageItem.h"

#include <QList>
#include <QStringList>

class Nubilo;

// The file rows of one selected group, as the image pane shows them.
class ImageItemBuilder
{
public:
    // The similarity of a group member by the result store's record; 100 for an exact copy.
    static int entrySimilarity(const QString& key, const QString& entry);

    // One row per entry, in entry order; `row` is the group's row in the group list.
    static QList<ImageItem> build(const QString& key, const QStringList& files, int row, int type,
                                  bool isCloud, const Nubilo* cloud);
};
