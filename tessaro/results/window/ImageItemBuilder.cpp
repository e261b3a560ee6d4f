#include "ImageItemBuilder.h"

#include "Nubilo.h"
#include "TConstants.h"
#include "TFileData.h"
#include "TUtils.h"

#include <QFileInfo>
#include <QRegularExpression>

int ImageItemBuilder::entrySimilarity(const QString& entry)
{
    static const QRegularExpression score(
        QStringLiteral("^.*%1_(\\d+)$").arg(QRegularExpression::escape(similarMarker)));
    const QRegularExpressionMatch match = score.match(entry);
    return match.hasMatch() ? match.captured(1).toInt() : 100;
}

QList<ImageItem> ImageItemBuilder::build(const QString& key, const QStringList& files, int row,
                                         int type, bool isCloud, const Nubilo* cloud)
{
    TFileData* store = TFileData::instance();
    QList<ImageItem> items;
    items.reserve(files.size());
    for (const QString& entry : files) {
        const QString path = stripSimilarSuffix(entry);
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
            item.similarity = entrySimilarity(entry);
            item.name = QFileInfo(path).fileName();
            item.size = QFileInfo(path).size();
            item.similar = path != entry;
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
