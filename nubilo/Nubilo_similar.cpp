// The facade's similar-image stage.
#include "CloudLog.h"
#include "CloudScanSettings.h"
#include "Nubilo.h"
#include "SimilarGroupMerge.h"
#include "TImageProcessorWorker.h"
#include "TSimilarGroupORBFilter.h"

#include <cmath>

void Nubilo::start_image_worker(int expectedTotal)
{
    // A worker left from an earlier scan is deleted first; the signal guards below compare against
    // imageWorker, so anything it still sends is ignored.
    if (imageWorker) {
        cloudLog(QStringLiteral("Deleting existing TImageProcessorWorker."));
        delete imageWorker;
    }
    const CloudScanSettings& settings = CloudScanSettings::instance();
    auto* worker = new TImageProcessorWorker(this);
    imageWorker = worker;
    worker->expectedTotal = expectedTotal;
    worker->threshold = settings.similarity;
    // Hashing is chosen only when algorithmHint equals 2; any other value leaves useHash false.
    worker->useHash = settings.algorithmHint == 2;
    worker->checkType = settings.isImageType;
    worker->checkAspect = settings.isImageSize;
    worker->aspectLimit = settings.imageMinSize;
    // The worker reads file properties through getCFP, which may be called from any thread, so it
    // never touches the file records directly.
    worker->setPropertyReader(
        [this](const QString& id, const QString& name) { return getCFP(id, name); });
    // A worker deleted before its signals arrive must not end a later scan's stage.
    connect(worker, &TImageProcessorWorker::finished, this,
            [this, worker](const QList<SimilarGroup>& groups, bool isAbort) {
                if (worker == imageWorker)
                    onProcessorWorkerComplated(groups, isAbort);
            });
    connect(worker, &TImageProcessorWorker::progressUpdated, this, [this, worker](double value) {
        if (worker == imageWorker)
            onProcessorWorkerProcess(value);
    });
    worker->startProcessing();
}

void Nubilo::onProcessorWorkerProcess(double value)
{
    // Maps the worker's 0–100 onto 0–80 of the scan's progress, leaving the last 20 for the
    // feature re-check; for example, 50 becomes 40.
    emit processChange(value * 80 / 100);
}

void Nubilo::onProcessorWorkerComplated(const QList<SimilarGroup>& groups, bool isAbort)
{
    // The worker has emitted its last signal: its thread is ending, the join is short.
    delete imageWorker;
    imageWorker = nullptr;
    // A stop drops the similar groups: only the groups already held in the records are built, and
    // then the scan ends as aborted.
    if (isAbort) {
        cloudLog(QStringLiteral("onProcessorWorkerComplated. isAbort=true"));
        build_all_duplicate_groups();
        call_all_complate(true);
        return;
    }
    cloudLog(QStringLiteral("onProcessorWorkerComplated. groups count=%1").arg(groups.size()));
    // isAddFeatures decides whether the groups pass the feature-point re-check first or are merged
    // at once.
    if (CloudScanSettings::instance().isAddFeatures)
        start_obr_filter(groups);
    else
        merge_similar_to_duplicate_groups(groups);
}

void Nubilo::start_obr_filter(const QList<SimilarGroup>& groups)
{
    stage = 4;
    // Any earlier filter is deleted here, and the guards below ignore its late signals because it
    // is no longer orbFilter.
    delete orbFilter;
    auto* filter = new TSimilarGroupORBFilter;
    orbFilter = filter;
    filter->minMatchScore = CloudScanSettings::instance().features;
    connect(filter, &TSimilarGroupORBFilter::progressChanged, this,
            [this, filter](double progress) {
                if (filter == orbFilter)
                    onORBFilterProgress(progress);
            });
    connect(filter, &TSimilarGroupORBFilter::finished, this,
            [this, filter](const QList<SimilarGroup>& checked, bool isAbort) {
                if (filter == orbFilter)
                    onORBFilterCompleted(checked, isAbort);
            });
    filter->runAsync(groups);
}

void Nubilo::onORBFilterProgress(double progress)
{
    // Maps 0–100 onto 80–100, rounded to two decimals; for example, 33.333 gives 6.6666 + 80 =
    // 86.6666, which rounds to 86.67.
    emit processChange(std::round((progress * 20 / 100 + 80) * 100) / 100);
}

void Nubilo::onORBFilterCompleted(const QList<SimilarGroup>& groups, bool isAbort)
{
    cloudLog(QStringLiteral("onORBFilterCompleted.isAbort=%1, groups count=%2")
                 .arg(isAbort ? QStringLiteral("true") : QStringLiteral("false"))
                 .arg(groups.size()));
    // Deletion is deferred because this code runs inside the filter's own finished signal.
    orbFilter->deleteLater();
    orbFilter = nullptr;
    // Also after a stop: the groups confirmed so far are kept.
    merge_similar_to_duplicate_groups(groups);
}

void Nubilo::merge_similar_to_duplicate_groups(const QList<SimilarGroup>& groups)
{
    {
        // The lock is exclusive because the merge rewrites records that pool threads read through
        // getCFP and fileRecord.
        std::unique_lock locker(filesLock);
        SimilarGroupMerge::merge(listedFiles, filesById, filesByMd5, groups);
    }
    // The groups are rebuilt from the merged records before the scan ends as not aborted.
    build_all_duplicate_groups();
    call_all_complate(false);
}
