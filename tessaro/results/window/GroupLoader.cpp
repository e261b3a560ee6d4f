/*
 * start copies the store's groups, folder groups and selections into a new State under a read
 * lock. It folds each folder group's paths into the list of the same key, then calls step. step
 * builds one chunk on the work pool and posts the result to the GUI thread. There the chunk is
 * counted, chunkLoaded is emitted and step runs again, so a run has at most one chunk in flight.
 * Queued tasks hold the State by shared pointer. A stop, a new start or the loader's destruction
 * makes them drop their work.
 */
#include "GroupLoader.h"

#include "RwLocker.h"
#include "TFileData.h"
#include "TImageModel.h"
#include "TaskPools.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <atomic>

struct GroupLoader::State
{
    // Becomes null when the loader is destroyed, while the State lives on in any queued task.
    QPointer<GroupLoader> owner;
    QStringList keys;
    QHash<QString, QStringList> merged;
    QHash<QString, QList<DirGroupEntry>> folders;
    QHash<QString, QStringList> selected;
    bool isCloud = false;
    const Nubilo* cloud = nullptr;
    int chunkCount = 0;
    int nextChunk = 0;
    // Atomic because chunks add to these on the pool while the GUI thread reads them.
    std::atomic<qint64> selectedBytes{0};
    std::atomic<int> selectedFiles{0};
    std::atomic<bool> stopped{false};
};

namespace {
std::atomic<GroupLoader::ChunkHook> chunkHook{nullptr};
} // namespace

void GroupLoader::setChunkHook(ChunkHook hook)
{
    chunkHook = hook;
}

int GroupLoader::chunkCount(int groups)
{
    // Rounds up: 250 groups give (250 + 99) / 100 = 3 chunks, and zero or fewer groups give none.
    return groups <= 0 ? 0 : (groups + chunkSize - 1) / chunkSize;
}

int GroupLoader::progressAfter(int chunksDone, int chunkCount)
{
    // Integer percentage: 1 of 3 chunks gives 33, and 3 of 3 gives 100.
    return chunkCount <= 0 ? 100 : chunksDone * 100 / chunkCount;
}

bool GroupLoader::showsProgressBar(int chunkCount)
{
    return chunkCount > 5;
}

GroupLoader::GroupLoader(QObject* parent) : QObject(parent) {}

GroupLoader::~GroupLoader()
{
    stop();
}

void GroupLoader::stop()
{
    if (state)
        state->stopped = true;
}

int GroupLoader::start(bool isCloud, const Nubilo* cloud)
{
    // Marks any earlier run stopped before state is replaced.
    stop();
    auto run = std::make_shared<State>();
    run->owner = this;
    run->isCloud = isCloud;
    run->cloud = cloud;
    TFileData* store = TFileData::instance();
    {
        RwLocker locker(store->lock, RwLocker::Read);
        run->merged = store->groups;
        run->folders = store->dirGroups;
        run->selected = store->selected;
    }
    for (auto it = run->folders.cbegin(); it != run->folders.cend(); ++it) {
        QStringList& entries = run->merged[it.key()];
        for (const DirGroupEntry& folder : it.value())
            entries << folder.folderPath;
    }
    run->keys = run->merged.keys();
    run->chunkCount = chunkCount(int(run->keys.size()));
    state = run;
    step(run);
    return run->chunkCount;
}

void GroupLoader::step(const std::shared_ptr<State>& run)
{
    if (run->stopped)
        return;
    if (run->nextChunk >= run->chunkCount) {
        // The last chunk already said 100; an empty store has had no chunk to say it.
        if (run->chunkCount == 0)
            emit chunkLoaded({}, 0, 0, 100);
        return;
    }
    const int first = run->nextChunk * chunkSize;
    // Chunk 2 of 250 keys covers keys 200 up to, not including, 250.
    const int last = std::min(first + chunkSize, int(run->keys.size()));
    TaskPools::work()->start([run, first, last] {
        if (const ChunkHook hook = chunkHook.load())
            hook(first / chunkSize);
        QList<GroupItem> items;
        items.reserve(last - first);
        qint64 bytes = 0;
        int files = 0;
        // The store's lock once for the chunk, not once a group.
        const QList<TFileData::MemberView> leads =
            TImageModel::leadsOf(run->keys.mid(first, last - first), run->merged);
        // Checking stopped for each group cuts a stopped chunk short; its partial result is then
        // dropped on the GUI thread.
        for (int i = first; i < last && !run->stopped; ++i) {
            const QString& key = run->keys.at(i);
            GroupItem item =
                TImageModel::buildGroupItem(key, run->merged.value(key), run->isCloud, run->cloud,
                                            run->folders.value(key), &leads.at(i - first));
            item.selectedCount = int(run->selected.value(key).size());
            if (item.count > 0)
                bytes += item.size / item.count * item.selectedCount;
            files += item.selectedCount;
            items << item;
        }
        run->selectedBytes += bytes;
        run->selectedFiles += files;
        // The owner is checked on the GUI thread, where it can only go away between events.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [run, items] {
                GroupLoader* owner = run->owner;
                if (!owner || run->stopped || owner->state != run)
                    return;
                // Advanced only on the GUI thread, so the next chunk's range never races with this
                // one.
                run->nextChunk += 1;
                emit owner->chunkLoaded(items, run->selectedFiles, run->selectedBytes,
                                        progressAfter(run->nextChunk, run->chunkCount));
                // A slot of chunkLoaded may have deleted the loader, so the pointer is read again
                // before the next step.
                if (run->owner)
                    owner->step(run);
            },
            Qt::QueuedConnection);
    });
}
