#include "ImageItemBuilder.h"

#include "Nubilo.h"
#include "TFileData.h"

#include <QFileInfo>

#include <algorithm>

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
    // What the scan recorded, never a new look: the share may have stopped answering.
    QStringList paths;
    for (const QString& entry : files)
        paths << store->entryPath(key, entry);
    const QHash<QString, FileFacts> facts =
        isCloud ? QHash<QString, FileFacts>() : store->factsOf(paths);
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString& entry = files.at(i);
        const QString& path = paths.at(i);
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
            const FileFacts known = facts.value(path);
            item.size = std::max<qint64>(known.size, 0);
            item.modified = known.modified;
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
