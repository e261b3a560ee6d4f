#include "SelectedTotals.h"

#include "Nubilo.h"
#include "TFileData.h"
#include "TUtils.h"

#include <QFileInfo>
#include <QSet>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// The folders being read right now. A folder on a share that stopped answering holds one
// reading thread; a later recount waits for that read (while it is still the newest) instead
// of losing another thread of the pool to the same folder at every check.
struct FoldersInRead
{
    std::mutex mutex;
    std::condition_variable done;
    QSet<QString> paths;
};

FoldersInRead& foldersInRead()
{
    static FoldersInRead reads;
    return reads;
}

// The bytes of the plain files directly inside `folder` (0 for what is no folder); false when
// the job went stale first.
bool readFolder(const QString& folder, const LatestAnswer::Stale& stale, qint64& bytes)
{
    FoldersInRead& reads = foldersInRead();
    {
        std::unique_lock lock(reads.mutex);
        while (reads.paths.contains(folder)) {
            if (stale())
                return false;
            reads.done.wait_for(lock, std::chrono::milliseconds(50));
        }
        reads.paths.insert(folder);
    }
    int count = 0;
    if (QFileInfo(folder).isDir())
        folderFileStats(folder, bytes, count);
    {
        const std::lock_guard lock(reads.mutex);
        reads.paths.remove(folder);
    }
    reads.done.notify_all();
    return true;
}

struct StoreTotals
{
    int count = 0;
    qint64 bytes = 0;
    // Entries the store holds no file for: folders of folder groups, or what is gone.
    QStringList others;
};

} // namespace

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
    folderReads.abandon();
    std::vector<QStringList> lists(selected.cbegin(), selected.cend());
    recounts.start(
        this,
        [lists = std::move(lists), isCloud, cloud](const LatestAnswer::Stale& stale) {
            StoreTotals totals;
            TFileData* store = TFileData::instance();
            for (const QStringList& list : lists) {
                if (stale())
                    break;
                totals.count += int(list.size());
                for (const QString& entry : list) {
                    if (isCloud) {
                        totals.bytes += entryBytes(entry, isCloud, cloud);
                        continue;
                    }
                    const FileFacts known = store->fileFacts(entry);
                    if (known.isFile())
                        totals.bytes += known.size;
                    else
                        totals.others << entry;
                }
            }
            return totals;
        },
        [this](const StoreTotals& totals) {
            emit counted(totals.count);
            if (totals.others.isEmpty()) {
                emit ready(totals.count, totals.bytes);
                return;
            }
            const int count = totals.count;
            folderReads.startReading(
                this,
                [others = totals.others](const LatestAnswer::Stale& stale) {
                    qint64 bytes = 0;
                    for (const QString& entry : others) {
                        qint64 folder = 0;
                        if (!readFolder(entry, stale, folder))
                            break;
                        bytes += folder;
                    }
                    return bytes;
                },
                [this, count, known = totals.bytes](qint64 bytes) {
                    emit ready(count, known + bytes);
                },
                [this, count] { emit bytesUnknown(count); });
        });
}
