/*
 * Counts the found results by file category for the statistics chart. statisticsInput() copies the
 * store's groups and folder groups under a read lock. start() splits each group into exact and
 * similar entries, runs groupStats() for each group on a pool, and merges the partial StatResults
 * with StatResult::add() under a mutex. Cloud results are counted from the facade's recorded
 * properties. Local ones read the disk on the reading pool and can answer early with partial
 * totals, in which the categories of unfinished groups are marked not known; only a complete
 * answer deletes the object.
 */
#include "TPieChart.h"

#include "Nubilo.h"
#include "PoolTasks.h"
#include "RwLocker.h"
#include "TConstants.h"
#include "TFileData.h"
#include "TUtils.h"
#include "TaskPools.h"

#include <QFileInfo>

#include <memory>
#include <mutex>
#include <vector>

// A category absent here is created before it is added to. It stays known only if both sides know
// it, and the result is complete only if both parts are.
void StatResult::add(const StatResult& other)
{
    for (auto it = other.byCategory.cbegin(); it != other.byCategory.cend(); ++it) {
        FileCategoryStat& stat = byCategory[it.key()];
        stat.count += it.value().count;
        stat.size += it.value().size;
        stat.known = stat.known && it.value().known;
    }
    totalCount += other.totalCount;
    totalSize += other.totalSize;
    complete = complete && other.complete;
}

namespace {

// A directory counts as a folder whatever its suffix; anything else goes by its suffix.
int categoryOf(const QFileInfo& info)
{
    return info.isDir() ? int(CategoryFolder) : categoryOfSuffix(info.suffix());
}

// Adds `copies` times what one entry holds: a file's size, or a folder's direct files.
void addEntry(StatResult& result, const QFileInfo& info, int copies, bool createEmpty)
{
    qint64 size = 0;
    int count = 0;
    // With 3 copies of a 2 MiB file, the category and the totals each gain 3 files and 6 MiB. A
    // missing file with `createEmpty` set adds 0 and 0 but still makes its suffix's category
    // appear.
    if (info.isDir()) {
        folderFileStats(info.filePath(), size, count);
    } else if (info.exists()) {
        size = info.size();
        count = 1;
    } else if (!createEmpty) {
        return;
    }
    // An entry that exists goes by categoryOf(); a missing one can only go by its suffix.
    FileCategoryStat& stat =
        result.byCategory[info.exists() ? categoryOf(info) : categoryOfSuffix(info.suffix())];
    stat.count += copies * count;
    stat.size += copies * size;
    result.totalCount += copies * count;
    result.totalSize += copies * size;
}

} // namespace

TPieChart::TPieChart(QObject* parent) : QObject(parent)
{
    // The registration lets the category map travel through queued signal connections.
    qRegisterMetaType<FileCategoryStatsMap>("FileCategoryStatsMap");
}

TPieChart::GroupEntries TPieChart::splitGroup(const QString& key, const QStringList& entries)
{
    TFileData* store = TFileData::instance();
    GroupEntries group;
    group.folders = store->isFolderGroup(key);
    for (const QString& entry : entries) {
        // Similar entries are reduced by the store to their file path; plain entries are kept as
        // stored.
        if (store->isSimilarEntry(key, entry))
            group.similar << store->entryPath(key, entry);
        else
            group.plain << entry;
    }
    return group;
}

StatResult TPieChart::groupStats(const GroupEntries& group, const Nubilo* cloud, bool isCloud)
{
    StatResult result;
    // An empty group adds nothing, not even an empty category.
    if (group.plain.isEmpty() && group.similar.isEmpty())
        return result;

    // For cloud results every entry is read from `plain`. Without a facade each property is an
    // empty QVariant, so the sizes come out as 0.
    if (isCloud) {
        const QStringList& entries = group.plain;
        const auto property = [cloud](const QString& entry, const char* name) {
            return cloud ? cloud->getCFP(QFileInfo(entry).completeBaseName(),
                                         QString::fromLatin1(name))
                         : QVariant();
        };
        // The first entry's mime type sets the category of the whole group.
        const int category = categoryOfSuffix(property(entries.first(), "mimeType").toString());
        qint64 size = 0;
        for (const QString& entry : entries)
            size += property(entry, "size").toLongLong();
        FileCategoryStat& stat = result.byCategory[category];
        stat.count = int(entries.size());
        stat.size = size;
        result.totalCount = stat.count;
        result.totalSize = size;
        return result;
    }

    // Exact copies are alike, so the first one stands for all of them: one disk look-up a group.
    if (!group.plain.isEmpty())
        addEntry(result, QFileInfo(group.plain.first()), int(group.plain.size()), true);
    else
        result.byCategory[categoryOf(QFileInfo(group.similar.first()))];
    // Similar files differ, so each one is looked up. One that is gone adds nothing, though the
    // branch above has already made its category appear.
    for (const QString& path : group.similar)
        addEntry(result, QFileInfo(path), 1, false);
    return result;
}

// Gives the categories a group can add to, without touching the disk, so the early answer can mark
// unfinished groups at once.
QList<int> TPieChart::groupCategories(const GroupEntries& group)
{
    QList<int> categories;
    if (!group.plain.isEmpty())
        categories << (group.folders ? int(CategoryFolder)
                                     : categoryOfSuffix(QFileInfo(group.plain.first()).suffix()));
    for (const QString& path : group.similar) {
        const int category = categoryOfSuffix(QFileInfo(path).suffix());
        if (!categories.contains(category))
            categories << category;
    }
    return categories;
}

QHash<QString, QStringList> TPieChart::statisticsInput()
{
    TFileData* store = TFileData::instance();
    RwLocker locker(store->lock, RwLocker::Read);
    // The copy is taken under the lock. A key found in both maps gets its files followed by its
    // folder paths.
    QHash<QString, QStringList> input = store->groups;
    for (auto it = store->dirGroups.cbegin(); it != store->dirGroups.cend(); ++it) {
        QStringList& entries = input[it.key()];
        for (const DirGroupEntry& folder : it.value())
            entries << folder.folderPath;
    }
    return input;
}

void TPieChart::start(const QHash<QString, QStringList>& groups, Nubilo* cloud, bool isCloud)
{
    // The last result is cleared so that nothing from an earlier run remains in it.
    lastResult = {};
    std::vector<GroupEntries> entries;
    entries.reserve(groups.size());
    for (auto it = groups.cbegin(); it != groups.cend(); ++it)
        entries.push_back(isCloud ? GroupEntries{it.value(), {}}
                                  : splitGroup(it.key(), it.value()));
    const Nubilo* facade = cloud;
    // Each answer is stored and emitted. Only a complete one schedules deletion, so partial
    // answers leave the object alive for the final one.
    const auto answer = [this](const StatResult& result) {
        lastResult = result;
        emit statsReady(lastResult.byCategory, lastResult.totalCount, lastResult.totalSize,
                        lastResult.complete);
        if (result.complete)
            deleteLater();
    };
    if (isCloud) {
        // The facade's records: no disk to wait for.
        counts.start(
            this,
            [entries = std::move(entries), facade](const LatestAnswer::Stale& stale) {
                std::mutex lock;
                StatResult total;
                PoolTasks::blockingMap(entries, [&](const GroupEntries& group) {
                    // Once stale, the remaining groups are skipped and the partial total is still
                    // returned.
                    if (stale())
                        return;
                    const StatResult partial = groupStats(group, facade, true);
                    const std::lock_guard guard(lock);
                    total.add(partial);
                });
                return total;
            },
            answer);
        return;
    }

    // What the count has so far, for an answer given before it ends.
    struct Progress
    {
        std::mutex lock;
        StatResult total;
        std::vector<bool> done;
    };
    // Shared by the reading task and the early-answer callback; `done[i]` marks that group i has
    // been added to the total.
    auto progress = std::make_shared<Progress>();
    progress->done.assign(entries.size(), false);
    auto shared = std::make_shared<const std::vector<GroupEntries>>(std::move(entries));
    counts.startReading(
        this,
        [shared, progress](const LatestAnswer::Stale& stale) {
            // Mapping over indices lets each task mark its own group in `done`.
            std::vector<size_t> order(shared->size());
            for (size_t i = 0; i < order.size(); ++i)
                order[i] = i;
            PoolTasks::blockingMap(TaskPools::reading(), order, [&](size_t i) {
                if (stale())
                    return;
                const StatResult partial = groupStats((*shared)[i], nullptr, false);
                const std::lock_guard guard(progress->lock);
                progress->total.add(partial);
                progress->done[i] = true;
            });
            // The lock is taken again because the early-answer callback may still be reading the
            // total.
            const std::lock_guard guard(progress->lock);
            return progress->total;
        },
        answer,
        [shared, progress, answer] {
            // Callback for an early answer: it copies the total so far, then makes every category
            // an unfinished group can reach read as not known. A pending video group, for example,
            // makes the video figures show "unknown".
            StatResult sofar;
            {
                const std::lock_guard guard(progress->lock);
                sofar = progress->total;
                for (size_t i = 0; i < shared->size(); ++i)
                    if (!progress->done[i])
                        for (int category : groupCategories((*shared)[i]))
                            sofar.byCategory[category].known = false;
            }
            // Marked incomplete so that this answer neither draws slices nor deletes the object.
            sofar.complete = false;
            answer(sofar);
        });
}
