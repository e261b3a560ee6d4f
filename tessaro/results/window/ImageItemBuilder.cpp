/*
 * Turns one group's member entries into table rows. Local rows take name, size, modification time
 * and similarity from the views the store recorded for the group, all fetched in one call. Cloud
 * rows take everything but the path from the provider's properties for the id in the file's base
 * name. A row is checked when its path is in the store's selection for the key.
 */
#include "ImageItemBuilder.h"

#include "Nubilo.h"
#include "TFileData.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

int ImageItemBuilder::entrySimilarity(const QString& key, const QString& entry)
{
    TFileData* store = TFileData::instance();
    // An entry the store does not mark similar counts as 100.
    return store->isSimilarEntry(key, entry) ? store->entrySimilarity(key, entry) : 100;
}

QList<ImageItem> ImageItemBuilder::build(const QString& key, const QStringList& files, int row,
                                         int type, bool isCloud, const Nubilo* cloud)
{
    TFileData* store = TFileData::instance();
    QList<ImageItem> items;
    items.reserve(files.size());
    // What the scan recorded, never a new look: the share may have stopped answering. Asked
    // for the whole group at once, so that a group of thousands takes the store's lock twice.
    QList<std::pair<QString, QString>> members;
    members.reserve(files.size());
    for (const QString& entry : files)
        members.append({key, entry});
    const QList<TFileData::MemberView> views = store->memberViews(members);
    const QStringList selectedList = store->selectedFiles(key);
    // A set, so that each row's lookup avoids scanning the whole list.
    const QSet<QString> selected(selectedList.cbegin(), selectedList.cend());
    for (qsizetype i = 0; i < files.size(); ++i) {
        const TFileData::MemberView& view = views.at(i);
        const QString& path = view.path;
        ImageItem item;
        if (isCloud) {
            const QString id = QFileInfo(path).baseName();
            const auto property = [&](const char* name) {
                // Without a provider every property is empty, which leaves 0, empty strings and
                // false.
                return cloud ? cloud->getCFP(id, QLatin1String(name)) : QVariant();
            };
            item.similarity = property("similarValue").toInt();
            item.date = property("createdTime").toString();
            item.name = property("name").toString();
            item.size = property("size").toLongLong();
            item.similar = property("similar").toBool();
            item.cloudPath = property("cloudPath").toString();
        } else {
            item.similar = view.similar;
            item.similarity = view.similarity;
            item.name = QFileInfo(path).fileName();
            // A negative recorded size, such as -1, is shown as 0.
            item.size = std::max<qint64>(view.facts.size, 0);
            item.modifiedMs = view.facts.modifiedMs;
        }
        // The path comes from the recorded view, not from the entry string in files.
        item.path = path;
        item.checked = selected.contains(path);
        item.key = key;
        item.groupIndex = row;
        item.type = type;
        items << item;
    }
    return items;
}
