#include "SelectedTotals.h"

#include "Nubilo.h"
#include "TFileData.h"
#include "TUtils.h"

#include <QFileInfo>

#include <utility>
#include <vector>

SelectedTotals::SelectedTotals(QObject* parent) : QObject(parent) {}

qint64 SelectedTotals::entryBytes(const QString& entry, bool isCloud, const Nubilo* cloud)
{
    if (isCloud)
        return cloud ? cloud->getCFP(QFileInfo(entry).completeBaseName(), QStringLiteral("size"))
                           .toLongLong()
                     : 0;
    const FileFacts known = TFileData::instance()->fileFacts(entry);
    if (known.isFile())
        return known.size;
    // A folder of a folder group: what it holds now.
    const QFileInfo info(entry);
    if (info.isDir()) {
        qint64 size = 0;
        int count = 0;
        folderFileStats(entry, size, count);
        return size;
    }
    return 0;
}

void SelectedTotals::start(const QHash<QString, QStringList>& selected, bool isCloud,
                           const Nubilo* cloud)
{
    std::vector<QStringList> lists(selected.cbegin(), selected.cend());
    recounts.start(
        this,
        [lists = std::move(lists), isCloud, cloud](const LatestAnswer::Stale& stale) {
            std::pair<int, qint64> totals{0, 0};
            for (const QStringList& list : lists) {
                if (stale())
                    break;
                totals.first += int(list.size());
                for (const QString& entry : list)
                    totals.second += entryBytes(entry, isCloud, cloud);
            }
            return totals;
        },
        [this](const std::pair<int, qint64>& totals) { emit ready(totals.first, totals.second); });
}
