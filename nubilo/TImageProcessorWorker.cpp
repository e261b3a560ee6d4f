/*
 * Runs the comparison on a thread of its own, fed from other threads: addPath and skipPath put
 * paths in the queue under the mutex, holding back pictures that came ahead of their turn in the
 * order, and wake the thread. The thread takes batches while unlocked, so arrivals keep coming
 * during the work. Each batch is decoded on the shared pool and clustered around the first picture
 * of each cluster. Each cluster's leader is then matched against the leaders of the groups found
 * so far. On stop, the features are dropped and the groups go out with the finished signal.
 */
#include "TImageProcessorWorker.h"

#include "CloudLog.h"
#include "ImageFeatures.h"
#include "NubiloPool.h"
#include "TImageRead.h"

#include <QFileInfo>
#include <QThread>
#include <QtConcurrent>

#include <algorithm>
#include <vector>

namespace {

// A decoded thumbnail with the size it was decoded at.
struct Loaded
{
    WebImageData image;
    // Filled by the reader; used when the listing gives no dimensions for the picture.
    int decodedWidth = 0;
    int decodedHeight = 0;
};

// Batches of pictures compared in order are cut at this size on every computer, so that one
// set of pictures gives one result everywhere.
constexpr int orderedBatchSize = 16;

// Truncates toward zero: a score of 0.876 gives 87.
int percentOf(double score)
{
    return int(score * 100);
}

} // namespace

// At least 8, or one per ideal thread when there are more: 12 threads give 12. setOrder replaces
// it with the fixed size.
TImageProcessorWorker::TImageProcessorWorker(QObject* parent)
    : QObject(parent), batchSize(std::max(QThread::idealThreadCount(), 8))
{
    // Registered so these types can travel through queued connections between threads.
    qRegisterMetaType<WebImageData>("WebImageData");
    qRegisterMetaType<SimilarGroup>("SimilarGroup");
    qRegisterMetaType<QList<SimilarGroup>>("QList<SimilarGroup>");
    qRegisterMetaType<TImageProcessorWorker::StopMode>("TImageProcessorWorker::StopMode");
}

TImageProcessorWorker::~TImageProcessorWorker()
{
    // Cancel empties the queues and wakes run so it leaves its loop; the wait then joins before
    // the thread is deleted. The thread is null if processing never started.
    stopProcessing(Cancel);
    if (thread) {
        thread->wait();
        delete thread;
    }
}

void TImageProcessorWorker::startProcessing()
{
    const std::lock_guard locker(mutex);
    if (started)
        return;
    started = true;
    // run() executes in the new thread, so finished and progressUpdated are emitted from there and
    // reach receivers in other threads through queued connections.
    thread = QThread::create([this] { run(); });
    thread->start(QThread::InheritPriority);
}

void TImageProcessorWorker::setOrder(const QStringList& paths)
{
    const std::lock_guard locker(mutex);
    order = paths;
    if (!order.isEmpty())
        batchSize = orderedBatchSize;
    positions.clear();
    // A path listed twice keeps its last position, since insert overwrites.
    for (qsizetype i = 0; i < order.size(); ++i)
        positions.insert(order.at(i), i);
    nextInOrder = 0;
    waiting.clear();
}

void TImageProcessorWorker::addPath(const QString& path)
{
    const std::lock_guard locker(mutex);
    if (order.isEmpty()) {
        pending.append(path);
    } else if (positions.value(path, -1) >= nextInOrder) {
        waiting.insert(path, true);
        releaseInOrder(false);
    } else {
        unexpected.append(path);
    }
    wake.notify_one();
}

void TImageProcessorWorker::skipPath(const QString& path)
{
    const std::lock_guard locker(mutex);
    // Ignored for paths outside the order (-1 is below any position), paths whose turn has passed,
    // and paths already reported. Without an order, it is always ignored.
    if (positions.value(path, -1) < nextInOrder || waiting.contains(path))
        return;
    waiting.insert(path, false);
    releaseInOrder(false);
    wake.notify_one();
}

void TImageProcessorWorker::releaseInOrder(bool all)
{
    for (; nextInOrder < order.size(); ++nextInOrder) {
        const auto it = waiting.constFind(order.at(nextInOrder));
        // Stops at the first path not yet reported, unless all is set, which steps over missing
        // paths. Given-up paths (false) are dropped without being queued.
        if (it == waiting.cend() && !all)
            return;
        if (it != waiting.cend()) {
            if (*it)
                pending.append(it.key());
            waiting.erase(it);
        }
    }
    if (all) {
        // Sorted so the batches do not depend on the order of arrival.
        unexpected.sort();
        pending.append(unexpected);
        unexpected.clear();
    }
}

bool TImageProcessorWorker::batchReady() const
{
    if (pending.isEmpty())
        return false;
    // In order, batches are cut at fixed places, or the groups would depend on arrival times.
    return order.isEmpty() || pending.size() >= batchSize || nextInOrder >= order.size();
}

void TImageProcessorWorker::stopProcessing(TImageProcessorWorker::StopMode stopMode)
{
    const std::lock_guard locker(mutex);
    mode = stopMode;
    // Before the thread starts, the queues are kept.
    if (stopMode == Cancel && started) {
        pending.clear();
        waiting.clear();
        unexpected.clear();
    }
    wake.notify_all();
}

int TImageProcessorWorker::heldFeatures() const
{
    const std::lock_guard locker(mutex);
    int held = 0;
    // Read under the lock, because processBatch appends groups under it.
    for (const SimilarGroup& group : groups) {
        held += group.feature.empty() ? 0 : 1;
        for (const WebImageData& item : group.items)
            held += item.feature.empty() ? 0 : 1;
    }
    return held;
}

void TImageProcessorWorker::run()
{
    std::unique_lock locker(mutex);
    for (;;) {
        // The loop guards against spurious wake-ups; any stop mode ends the wait even when no
        // batch is ready.
        while (!batchReady() && mode == None)
            wake.wait(locker);
        if (mode == Finish)
            releaseInOrder(true); // what never came is not waited for
        if (mode == Cancel) {
            cloudLog(QStringLiteral("Image processing canceled by user."));
            break;
        }
        if (mode == Finish && pending.isEmpty()) {
            cloudLog(QStringLiteral("Image processing finished."));
            break;
        }
        // A final batch may be smaller than batchSize once finishing.
        const qsizetype count = std::min<qsizetype>(batchSize, pending.size());
        const QList<QString> batch = pending.mid(0, count);
        pending.remove(0, count);
        locker.unlock();
        processBatch(batch);
        locker.lock();
    }
    const bool isAbort = mode == Cancel;
    // Cleared under the lock, after the last batch.
    leaderFeatures.clear();
    // Only paths and numbers leave the worker.
    for (SimilarGroup& group : groups) {
        group.feature.release();
        for (WebImageData& item : group.items)
            item.feature.release();
    }
    const QList<SimilarGroup> result = groups;
    locker.unlock();
    emit finished(result, isAbort);
}

bool TImageProcessorWorker::joins(const WebImageData& image,
                                  const ImageFeatures::PreparedFeature& imageFeature,
                                  const WebImageData& leader,
                                  const ImageFeatures::PreparedFeature& leaderFeature,
                                  double& score) const
{
    // The cheap tests come first; mayScoreAbove can rule out a pair before the full comparison.
    // The score must strictly exceed the threshold.
    if (checkType && image.mimeType.compare(leader.mimeType, Qt::CaseInsensitive) != 0)
        return false;
    if (checkAspect && !ImageFeatures::aspectsComparable(image.width, image.height, leader.width,
                                                         leader.height, aspectLimit))
        return false;
    if (!ImageFeatures::mayScoreAbove(useHash, imageFeature, leaderFeature, threshold))
        return false;
    score = ImageFeatures::compareFeatures(useHash, imageFeature, leaderFeature);
    return score > threshold;
}

void TImageProcessorWorker::processBatch(const QList<QString>& paths)
{
    // Copied so the pool tasks read a value of their own instead of the member.
    const bool hash = useHash;
    // blockingMapped keeps the input order, so decoded[i] belongs to paths[i] and clustering stays
    // deterministic.
    const QList<Loaded> decoded = QtConcurrent::blockingMapped<QList<Loaded>>(
        NubiloPool::instance(), paths, [hash](const QString& path) {
            Loaded loaded;
            loaded.image.path = path;
            // Through the shared reader: it opens only regular files and bounds what it decodes.
            const cv::Mat picture =
                TImageRead::instance()->readMat(path, loaded.decodedWidth, loaded.decodedHeight);
            if (picture.empty()) {
                cloudLog(QStringLiteral("Failed to load image: %1").arg(path));
                return loaded;
            }
            loaded.image.feature = ImageFeatures::imageFeature(picture, hash, path);
            return loaded;
        });

    QList<WebImageData> images;
    images.reserve(decoded.size());
    for (const Loaded& loaded : decoded) {
        // An unreadable picture is still counted in processed below, so progress can reach 100.
        if (loaded.image.feature.empty()) {
            emit pictureUnreadable(loaded.image.path);
            continue;
        }
        WebImageData image = loaded.image;
        // The cloud id is the name without its last extension: "abc.jpg" gives "abc".
        const QString id = QFileInfo(image.path).completeBaseName();
        if (properties) {
            image.width = properties(id, QStringLiteral("width")).toInt();
            image.height = properties(id, QStringLiteral("height")).toInt();
            image.mimeType = properties(id, QStringLiteral("mimeType")).toString();
        }
        // Some listings state no dimensions; the thumbnail keeps the picture's shape.
        if (image.width <= 0 || image.height <= 0) {
            image.width = loaded.decodedWidth;
            image.height = loaded.decodedHeight;
        }
        images.append(image);
    }

    // Clusters of this batch, each led by its first picture.
    std::vector<ImageFeatures::PreparedFeature> prepared;
    prepared.reserve(size_t(images.size()));
    for (const WebImageData& image : std::as_const(images))
        prepared.push_back(ImageFeatures::prepareFeature(useHash, image.feature));
    QList<QList<WebImageData>> clusters;
    std::vector<size_t> clusterLeaders; // index into images
    // Greedy clustering: each picture joins the first leader it matches, in the order the clusters
    // were made. Example: A leads with 100; B matches A at 0.8 and gets 80; C fails A and leads a
    // new cluster.
    for (qsizetype i = 0; i < images.size(); ++i) {
        WebImageData& image = images[i];
        bool placed = false;
        for (qsizetype c = 0; c < clusters.size() && !placed; ++c) {
            const size_t leader = clusterLeaders[size_t(c)];
            double score = 0;
            if (joins(image, prepared[size_t(i)], images.at(leader), prepared[leader], score)) {
                image.value = percentOf(score);
                // Members drop their features at once, so only leaders keep theirs.
                image.feature.release(); // never compared again
                prepared[size_t(i)] = {};
                clusters[c].append(image);
                placed = true;
            }
        }
        if (!placed) {
            image.value = 100;
            clusters.append({image});
            clusterLeaders.push_back(size_t(i));
        }
    }

    // Only this thread changes the groups, so it may read them unlocked.
    std::vector<int> targets(size_t(clusters.size()), -1);
    std::vector<double> scores(size_t(clusters.size()), 0);
    std::vector<int> indices(size_t(clusters.size()));
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = int(i);
    // Each task writes only its own slot of targets and scores, so they need no lock. Groups are
    // scanned in the order they were created, so the first match is the same on every run.
    QtConcurrent::blockingMap(NubiloPool::instance(), indices, [&](int i) {
        const size_t leader = clusterLeaders[size_t(i)];
        for (qsizetype g = 0; g < groups.size(); ++g) {
            if (leaderFeatures[size_t(g)].feature.empty())
                continue;
            double score = 0;
            if (joins(images.at(leader), prepared[leader], groups.at(g), leaderFeatures[size_t(g)],
                      score)) {
                targets[size_t(i)] = int(g);
                scores[size_t(i)] = score;
                return;
            }
        }
    });

    {
        const std::lock_guard locker(mutex);
        for (qsizetype i = 0; i < clusters.size(); ++i) {
            QList<WebImageData>& cluster = clusters[i];
            const int target = targets[size_t(i)];
            if (target >= 0) {
                // The merged leader's value becomes its score against the group leader; the other
                // members keep their scores against the cluster leader.
                cluster.first().value = percentOf(scores[size_t(i)]);
                cluster.first().feature.release();
                groups[target].items.append(cluster);
                continue;
            }
            SimilarGroup group;
            // The group's own fields take the leader, feature included. Releasing the copy in
            // items keeps one feature per group.
            static_cast<WebImageData&>(group) = cluster.first();
            cluster.first().feature.release(); // the group's own fields hold it
            group.items = cluster;
            groups.append(group);
            // Kept parallel to groups: index g in both is the same group.
            leaderFeatures.push_back(prepared[clusterLeaders[size_t(i)]]);
        }
        processed += int(paths.size());
    }
    // Example: 30 processed of 40 expected gives 75. The value is capped at 100, and it is 100
    // when no total was set.
    const double progress =
        expectedTotal > 0 ? std::min(100.0, processed * 100.0 / expectedTotal) : 100.0;
    emit progressUpdated(progress);
}
