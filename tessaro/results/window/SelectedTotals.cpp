#include "SelectedTotals.h"

#include "Nubilo.h"
#include "PoolTasks.h"
#include "TUtils.h"

#include <QFileInfo>

#include <atomic>
#include <mutex>
#include <vector>

struct SelectedTotals::Run
{
    std::vector<QStringList> lists;
    const Nubilo* cloud = nullptr;
    bool isCloud = false;
    std::atomic<bool> cancelled{false};
    std::mutex lock;
    int count = 0;
    qint64 bytes = 0;
};

SelectedTotals::SelectedTotals(QObject* parent) : QObject(parent) {}

SelectedTotals::~SelectedTotals()
{
    stopWorker();
}

void SelectedTotals::stopWorker()
{
    if (run)
        run->cancelled = true;
    if (worker.joinable())
        worker.join();
}

qint64 SelectedTotals::entryBytes(const QString& entry, bool isCloud, const Nubilo* cloud)
{
    if (isCloud)
        return cloud ? cloud->getCFP(QFileInfo(entry).completeBaseName(), QStringLiteral("size"))
                           .toLongLong()
                     : 0;
    const QFileInfo info(entry);
    if (info.isDir()) {
        qint64 size = 0;
        int count = 0;
        folderFileStats(entry, size, count);
        return size;
    }
    return info.exists() ? info.size() : 0;
}

void SelectedTotals::start(const QHash<QString, QStringList>& selected, bool isCloud,
                           const Nubilo* cloud)
{
    stopWorker();
    run = std::make_shared<Run>();
    run->lists.assign(selected.cbegin(), selected.cend());
    run->cloud = cloud;
    run->isCloud = isCloud;

    // The destructor and the next start join the worker, so `this` outlives it.
    worker = std::thread([this, state = run] {
        PoolTasks::blockingMap(state->lists, [&state](const QStringList& list) {
            if (state->cancelled)
                return;
            qint64 bytes = 0;
            for (const QString& entry : list)
                bytes += entryBytes(entry, state->isCloud, state->cloud);
            std::lock_guard guard(state->lock);
            state->count += int(list.size());
            state->bytes += bytes;
        });
        if (state->cancelled)
            return;
        QMetaObject::invokeMethod(
            this,
            [this, state] {
                // A newer recount replaced this one meanwhile: its answer is the one to show.
                if (state != run)
                    return;
                if (worker.joinable())
                    worker.join();
                int count = 0;
                qint64 bytes = 0;
                {
                    std::lock_guard guard(state->lock);
                    count = state->count;
                    bytes = state->bytes;
                }
                emit ready(count, bytes);
            },
            Qt::QueuedConnection);
    });
}
