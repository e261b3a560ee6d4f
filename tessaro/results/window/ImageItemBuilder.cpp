#include "ImageItemBuilder.h"

#include "Nubilo.h"
#include "TFileData.h"

#include <QFileInfo>

int ImageItemBuilder::entrySimilarity(const QString& key, const QString& entry)
{
    TFileData* store = TFileData::instance();
    return store->isSimilarEntry(key, entry) ? store->entrySimilarity(key, entry) : 100;
}

QList<ImageItem> ImageItemBuilder::build(const QString& key, const QStringList& files, int row,
                                         int type, bool isCloud, const Nubilo* cloud)
{
    TFileData* store = TFileData::instance();
    QList<ImageItem> items;
    items.reserve(files.size());
    for (const QString& entry : files) {
        const QString path = store->entryPath(key, entry);
        ImageItem item;
        if (isCloud) {
            const QString id = QFileInfo(path).baseName();
            const auto property = [&](const char* name) {
                return cloud ? cloud->getCFP(id, QLatin1String(name)) : QVariant();
            };
            item.similarity = property("similarValue").toInt();
            item.date = property("createdTime").toString();
            item.name = property("name").toString();
            item.size = property("size").toLongLong();
            item.similar = property("similar").toBool();
            item.cloudPath = property("cloudPath").toString();
        } else {
            item.similar = store->isSimilarEntry(key, entry);
            item.similarity = item.similar ? store->entrySimilarity(key, entry) : 100;
            item.name = QFileInfo(path).fileName();
            item.size = QFileInfo(path).size();
        }
        item.path = path;
        item.checked = store->isSelected(key, path);
        item.key = key;
        item.groupIndex = row;
        item.type = type;
        items << item;
    }
    return items;
}
