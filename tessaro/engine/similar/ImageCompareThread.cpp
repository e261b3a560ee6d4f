/*
 * Runs the similar-image phase on its own thread in a fixed order. loadImages reads every picture
 * on the reading pool and stores its hash or histogram in ImageCacheManager. hashCompare scores
 * every comparable pair once, records each later image's best score and builds groups in which
 * every two members are paired. The cache is then cleared for this run, orbFeatureMatch may narrow
 * each group, and finishGroup writes the groups into TFileData. Pool threads read only the
 * Settings copy `active` and stopRequested, and each store write rechecks stopRequested under
 * writeMutex.
 */
#include "ImageCompareThread.h"

#include "GroupItemAutoSelector.h"
#include "HandOver.h"
#include "ImageCacheManager.h"
#include "ImageFeatures.h"
#include "ImagingLog.h"
#include "PoolTasks.h"
#include "TConstants.h"
#include "TFileData.h"
#include "TLogger.h"
#include "TUtils.h"
#include "TaskPools.h"

#include <QSet>

#include <algorithm>
#include <mutex>
#include <numeric>
#include <set>
#include <vector>

namespace {

// Only used when algorithmHint is automatic: 10001 images choose the perceptual hash, 10000 or
// fewer choose the histogram.
constexpr int imageCountForHash = 10000;
// Loading progress is looked at on every tenth image, and emitted at most once per this many
// milliseconds.
constexpr qint64 loadReportIntervalMs = 100;

// Atomic because it may be set from any thread while reading threads load it.
std::atomic<ImageCompareThread::ImageReadHook> imageReadHook{nullptr};

// The text the store keeps for a member, carrying its similarity value next to its path.
QString similarEntry(const ImageData& image)
{
    return TFileData::makeSimilarEntry(image.path, image.similarValue);
}

} // namespace

ImageCompareThread::ImageCompareThread(QObject* parent) : QThread(parent)
{
    setImagingLogWriter(&splog_d);
}

void ImageCompareThread::setConfig(const QJsonObject& object)
{
    config = object;
    // The configuration holds percentages and the run works with fractions: SimilarityValue 85
    // becomes 0.85.
    similarityThreshold = float(object.value(QStringLiteral("SimilarityValue")).toDouble(0) / 100);
    featuresThreshold = float(object.value(QStringLiteral("FeaturesValue")).toDouble(0) / 100);
    selectedSimilar = object.value(QStringLiteral("selectedSimilar")).toBool(false);
    selectionHint = object.value(QStringLiteral("selectionHint")).toInt(0);
    algorithmHint = object.value(QStringLiteral("algorithmHint")).toInt(0);
    isAddFeatures = object.value(QStringLiteral("isAddFeatures")).toBool(false);
    isImageType = object.value(QStringLiteral("isImageType")).toBool(false);
    isImageSize = object.value(QStringLiteral("isImageSize")).toBool(false);
    imageMinSize = object.value(QStringLiteral("imageMinSize")).toInt(0);
    // Values above 10 fall back to 4, the member default; 10 itself stays.
    if (imageMinSize > 10)
        imageMinSize = 4;
}

void ImageCompareThread::setImageReadHook(ImageReadHook hook)
{
    imageReadHook = hook;
}

void ImageCompareThread::closeWrites()
{
    // The flag is set before the mutex is taken. A write already inside writeMutex finishes before
    // this returns, and any later write sees the flag inside the lock and gives up. The locker is
    // released at once.
    stopRequested = true;
    const QMutexLocker writing(&writeMutex);
}

double ImageCompareThread::compareFeatures(bool usePHash, const cv::Mat& a, const cv::Mat& b)
{
    return ImageFeatures::compareFeatures(usePHash, a, b);
}

double ImageCompareThread::orbMatchRatio(const cv::Mat& a, const cv::Mat& b)
{
    return ImageFeatures::orbMatchRatio(a, b);
}

double ImageCompareThread::effectiveThreshold(double threshold, bool usePHash)
{
    // Only hash scores are capped: a threshold above maxHashScore() is lowered to it, so identical
    // hashes still pair. Histogram thresholds pass through unchanged.
    return usePHash ? std::min(threshold, ImageFeatures::maxHashScore()) : threshold;
}

QList<QList<int>> ImageCompareThread::groupsFromPairs(int count,
                                                      const QList<QPair<int, int>>& pairs)
{
    // Ordered neighbour sets keep the result independent of the order pairs were found in.
    std::vector<std::set<int>> neighbours(size_t(std::max(count, 0)));
    // Out-of-range indices and self-pairs are dropped, and a repeated pair collapses in the set.
    for (const auto& [a, b] : pairs) {
        if (a < 0 || b < 0 || a >= count || b >= count || a == b)
            continue;
        neighbours[size_t(a)].insert(b);
        neighbours[size_t(b)].insert(a);
    }
    std::vector<bool> visited(neighbours.size(), false);
    QList<QList<int>> groups;
    for (int seed = 0; seed < count; ++seed) {
        if (visited[size_t(seed)])
            continue;
        visited[size_t(seed)] = true;
        QList<int> members{seed};
        // Members grow while they are walked, so each member's neighbours are offered in turn. For
        // pairs (0,1),(1,2),(0,2),(2,3) and count 4, seed 0 takes 1 and then 2. Image 3 is refused
        // because it is not paired with 0, and its own seed yields a single member. So the result
        // is [[0,1,2]], and 3 stays ungrouped although paired with 2.
        for (qsizetype head = 0; head < members.size(); ++head) {
            const int current = members[head];
            for (const int candidate : neighbours[size_t(current)]) {
                if (visited[size_t(candidate)])
                    continue;
                const bool pairedWithAll =
                    std::all_of(members.cbegin(), members.cend(), [&](int member) {
                        return neighbours[size_t(member)].count(candidate) > 0;
                    });
                if (pairedWithAll) {
                    visited[size_t(candidate)] = true;
                    members.append(candidate);
                }
            }
        }
        // Seeds that gathered nobody are not groups.
        if (members.size() >= 2)
            groups.append(members);
    }
    return groups;
}

QString ImageCompareThread::seconds() const
{
    // Elapsed time since run() began, with three decimals: 1234 ms gives "1.234".
    return QString::number(double(runTimer.elapsed()) / 1000.0, 'f', 3);
}

void ImageCompareThread::run()
{
    runTimer.start();
    foundCount = 0;
    foundSize = 0;
    // Taken once per run, so every phase and pool thread sees the same settings even if the public
    // members change meanwhile.
    active = {similarityThreshold, featuresThreshold, selectedSimilar, selectionHint, algorithmHint,
              isAddFeatures,       isImageType,       isImageSize,     imageMinSize,  mapPriority};
    try {
        ImageCacheManager& cache = ImageCacheManager::instance();
        // The run number lets clear(cacheRun) leave the cache alone when a later run has already
        // begun.
        const quint64 cacheRun = cache.setMaxCache();
        QList<ImageData> images;
        loadImages(images);
        QList<QList<ImageData>> groups;
        hashCompare(images, groups);
        // The stored features are only needed for the pairwise scores; the ORB step and the store
        // writes read the pictures or files again.
        cache.clear(cacheRun);
        if (active.isAddFeatures)
            orbFeatureMatch(groups);
        // Groups are written in parallel; the store writes inside finishGroup are serialised by
        // writeMutex.
        PoolTasks::blockingMap(TaskPools::reading(), groups,
                               [this](const QList<ImageData>& group) { finishGroup(group); });
    } catch (const std::exception& e) {
        // A failing phase skips the rest, but finished is still emitted with whatever was counted
        // so far.
        splog_d(QStringLiteral("[TImageCompareThread]: std::exception: [%1].")
                    .arg(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        splog_d(QStringLiteral("[TImageCompareThread]: Unknown exception."));
    }
    emit finished(foundCount.load(), foundSize.load());
}

void ImageCompareThread::loadImages(QList<ImageData>& images)
{
    images.clear();
    // Each non-empty duplicate group takes part through its first file, carrying the group's key.
    // Single images follow without a key, and load() gives them one.
    for (auto it = imageGroups.cbegin(); it != imageGroups.cend(); ++it)
        if (!it.value().isEmpty())
            images.append(ImageData(it.value().first(), true, it.key()));
    for (const QString& path : std::as_const(singleImages))
        images.append(ImageData(path, false));

    const int count = int(images.size());
    // Hint 2 forces the hash and hint 1 the histogram; any other value decides by the image count.
    usePHash = active.algorithmHint == 2   ? true
               : active.algorithmHint == 1 ? false
                                           : count > imageCountForHash;
    splog_d(
        QStringLiteral("[TImageCompareThread]: Start loading image data, number of images [%1]...")
            .arg(count));

    std::atomic<int> loaded{0};
    std::mutex reportMutex;
    QElapsedTimer sinceReport;
    sinceReport.start();
    const bool hash = usePHash;
    PoolTasks::blockingMap(TaskPools::reading(), images, [&](ImageData& image) {
        if (stopRequested)
            return;
        if (const ImageReadHook hook = imageReadHook.load())
            hook(image.path);
        // Passing stopRequested lets a read already under way end early; the image then gets no
        // features.
        image.load(hash, &stopRequested);
        // Every load ends before the comparison starts (the pool's latch); the sanitizer is
        // told so on the list, which each comparison takes.
        HandOver::give(&images);
        const int done = ++loaded;
        // Example: with 1000 images, done = 250 reports 25 when at least 100 ms passed since the
        // last report. count is never zero here, because the lambda only runs for existing images.
        if (done % 10 != 0)
            return;
        const std::lock_guard locker(reportMutex);
        if (sinceReport.elapsed() > loadReportIntervalMs) {
            sinceReport.restart();
            emit progressChanged(2, done * 100 / count);
        }
    });
    // Sent even when the load was stopped or there were no images, so the progress bar always ends
    // full.
    emit progressChanged(2, 100);
    splog_d(QStringLiteral("[TImageCompareThread]: Image data loading completed. Time taken: [%1] "
                           "seconds. Quantity: [%2]")
                .arg(seconds())
                .arg(count));
}

bool ImageCompareThread::comparable(const ImageData& a, const ImageData& b) const
{
    // Two duplicate-group representatives are never paired. Every two members of a group must be
    // paired, so a group holds at most one representative, which finishGroup relies on for its
    // key.
    if (a.representsGroup && b.representsGroup)
        return false;
    // Suffixes are lower-cased in load(), so "JPG" and "jpg" match; different spellings of one
    // format do not.
    if (active.isImageType && a.suffix != b.suffix)
        return false;
    if (active.isImageSize && !ImageFeatures::aspectsComparable(a.width, a.height, b.width,
                                                                b.height, active.imageMinSize))
        return false;
    return true;
}

void ImageCompareThread::hashCompare(QList<ImageData>& images, QList<QList<ImageData>>& groups)
{
    groups.clear();
    const int count = int(images.size());
    const double threshold = effectiveThreshold(active.similarityThreshold, usePHash);

    // Matrices held in memory are shared for the whole phase instead of copied per pair; the
    // rest are read from their files when needed.
    const QList<ImageData>& list = images;
    ImageCacheManager& cache = ImageCacheManager::instance();
    // Matrices in memory are fetched once, shared rather than copied. Entries stay empty for
    // images on disk or not cached, and featuresOf then goes to the cache every time the image is
    // needed.
    std::vector<cv::Mat> inMemory(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        if (list[i].cached)
            cache.getShared(list[i].path, inMemory[size_t(i)]);
    const auto featuresOf = [&](int i) {
        return inMemory[size_t(i)].empty() ? list[i].features() : inMemory[size_t(i)];
    };

    std::mutex pairMutex;
    QList<QPair<int, int>> pairs;
    // Written under pairMutex; 100 = never the later image of a pair.
    std::vector<int> similarValues(static_cast<size_t>(count), 100);
    std::atomic<int> done{0};
    std::vector<int> indices(static_cast<size_t>(count));
    std::iota(indices.begin(), indices.end(), 0);
    // Each index compares only with the later ones, so every unordered pair is scored once, and
    // the work per index shrinks as i grows.
    PoolTasks::blockingMap(indices, [&](int i) {
        if (stopRequested)
            return;
        HandOver::take(&images);
        const cv::Mat a = featuresOf(i);
        QList<QPair<int, int>> found;
        QList<int> values;
        // An image without features skips the whole row. A stop is noticed between any two
        // comparisons.
        for (int j = i + 1; j < count && !stopRequested && !a.empty(); ++j) {
            if (!comparable(list[i], list[j]))
                continue;
            // An image without features is similar to nothing, whatever the threshold.
            const cv::Mat b = featuresOf(j);
            if (b.empty())
                continue;
            const double score = ImageFeatures::compareFeatures(usePHash, a, b);
            if (score >= threshold) {
                const double percent = score * 100;
                found.append({i, j});
                // Example: a score of 0.873 gives 87. A perfect 1.0 would give 100, the marker for
                // "never a later image", so it is stored as 99.
                values.append(percent == 100 ? 99 : int(percent));
            }
        }
        // Pairs are gathered locally and merged once per index, keeping pairMutex held briefly.
        if (!found.isEmpty()) {
            const std::lock_guard locker(pairMutex);
            pairs.append(found);
            // Several earlier images may pair with j: j keeps the best value.
            for (qsizetype k = 0; k < found.size(); ++k) {
                int& value = similarValues[size_t(found[k].second)];
                // Example: j paired with one earlier image at 87 and another at 91 ends with 91,
                // whichever index finished first.
                if (value == 100 || values[k] > value)
                    value = values[k];
            }
        }
        // Counts finished indices, stopped ones included.
        emit progressChanged(3, ++done * 100 / count);
    });

    for (int i = 0; i < count; ++i)
        images[i].similarValue = similarValues[size_t(i)];
    for (const QList<int>& members : groupsFromPairs(count, pairs)) {
        QList<ImageData> group;
        for (const int index : members)
            group.append(images[index]);
        // Images that were never the later side of a pair (100) come first, then the rest by
        // descending score, e.g. [100, 87, 91] becomes [100, 91, 87]. Ties keep the order they
        // joined the group.
        std::stable_sort(group.begin(), group.end(), [](const ImageData& a, const ImageData& b) {
            return a.similarValue > b.similarValue;
        });
        groups.append(group);
    }

    // The groups hold their own copies of the images, so the list can go.
    images.clear();
    emit progressChanged(3, 100);
    splog_d(QStringLiteral("[TImageCompareThread]: %1 matching process completed. Time taken: [%2] "
                           "seconds. Quantity: [%3]")
                .arg(usePHash ? QStringLiteral("Hash") : QStringLiteral("Histogram"), seconds())
                .arg(groups.size()));
}

void ImageCompareThread::orbFeatureMatch(QList<QList<ImageData>>& groups)
{
    splog_d(QStringLiteral("[TImageCompareThread]: Start OBR special symptom point deduplication. "
                           "Quantity: [%1]...")
                .arg(groups.size()));
    // Progress counts images, not groups, and advances only for images whose descriptors were
    // obtained.
    int total = 0;
    for (const QList<ImageData>& group : std::as_const(groups))
        total += int(group.size());
    std::atomic<int> processed{0};
    const auto report = [&] {
        const int n = ++processed;
        emit progressChanged(4, total > 0 ? n * 100 / total : 100);
    };

    PoolTasks::blockingMap(TaskPools::reading(), groups, [&](QList<ImageData>& group) {
        if (group.isEmpty() || stopRequested)
            return;
        try {
            // The first member is the one the sort put first. Without its descriptors the group is
            // returned untouched.
            const cv::Mat reference = group.first().orbDescriptors(&stopRequested);
            if (reference.empty())
                return;
            report();
            // The reference always stays. A member without descriptors is dropped, and a stop
            // returns before the assignment, leaving the group as it was.
            QList<ImageData> kept{group.first()};
            for (qsizetype k = 1; k < group.size(); ++k) {
                if (stopRequested)
                    return;
                const cv::Mat d = group[k].orbDescriptors(&stopRequested);
                if (d.empty())
                    continue;
                report();
                // Example: with FeaturesValue 30, a member stays when its match ratio against the
                // reference is at least 0.3.
                if (ImageFeatures::orbMatchRatio(reference, d) >= active.featuresThreshold)
                    kept.append(group[k]);
            }
            // A group may shrink to one image here; finishGroup then writes nothing for it.
            group = kept;
        } catch (const std::exception& e) {
            splog_d(QStringLiteral("[TImageCompareThread]: std::exception: [%1].")
                        .arg(QString::fromLocal8Bit(e.what())));
        } catch (...) {
            splog_d(QStringLiteral("[TImageCompareThread]: Unknown exception."));
        }
    });
    emit progressChanged(4, 100);
    splog_d(QStringLiteral("[TImageCompareThread]: OBR special point deduplication completed. Time "
                           "taken: [%1] seconds. Quantity: [%2]")
                .arg(seconds())
                .arg(groups.size()));
}

void ImageCompareThread::finishGroup(const QList<ImageData>& group)
{
    // A stopped comparison adds nothing: the store may already serve the next scan.
    if (group.size() < 2 || stopRequested)
        return;
    try {
        TFileData* store = TFileData::instance();
        QStringList paths;
        for (const ImageData& image : group)
            paths.append(image.path);
        // One look at each file the store does not know yet; a known one keeps the record the
        // window shows, and the rules weigh that.
        QHash<QString, FileFacts> measured = store->factsOf(paths);
        QStringList unknown;
        for (const QString& path : std::as_const(paths))
            if (!measured.contains(path))
                unknown.append(path);
        // The facts read from disk fill in only the paths the store did not know.
        measured.insert(TFileData::factsOnDisk(unknown));

        // A group of single images is stored under its first image's key. When the group's one
        // representative takes part, the images join that duplicate group's key instead.
        QString key = group.first().key;
        bool mergesIntoGroup = false;
        int count = 0;
        qint64 size = 0;
        for (const ImageData& image : group) {
            if (image.representsGroup) {
                key = image.key;
                mergesIntoGroup = true;
            } else {
                // The representative is neither counted nor sized; negative sizes count as zero.
                ++count;
                size += std::max<qint64>(measured.value(image.path).size, 0);
            }
        }
        // Selections name the files themselves, never the entry texts. The rules may look at
        // the files, so they run outside the store writes, which never wait on a disk; they
        // weigh the facts the store records, not a later look.
        const auto preselect = [&](const QStringList& files) {
            return GroupItemAutoSelector::selectByHint(
                files, active.selectionHint, &active.mapPriority, nullptr, false, &measured);
        };
        if (!mergesIntoGroup) {
            QStringList entries;
            for (const ImageData& image : group)
                entries.append(similarEntry(image));
            // The rule may look at files, so it runs before writeMutex is taken.
            const QStringList chosen = active.selectedSimilar ? preselect(paths) : QStringList();
            const QMutexLocker writing(&writeMutex);
            // Rechecked inside the lock: once closeWrites() has returned, no write gets past this
            // point.
            if (stopRequested)
                return;
            // A deletion compares the pictures again by what made the group.
            store->setSimilarBasis(key, {double(active.similarityThreshold), usePHash});
            // For a new group, every entry is also an added one.
            store->setGroup(key, entries, entries, measured);
            if (active.selectedSimilar)
                store->setSelected(key, chosen);
            foundCount += count;
            foundSize += size;
            return;
        }

        QStringList previous;
        QSet<QString> chosen;
        QStringList all;
        {
            const QMutexLocker writing(&writeMutex);
            if (stopRequested)
                return;
            store->setSimilarBasis(key, {double(active.similarityThreshold), usePHash});
            // Existing members are turned into paths, so images already in the duplicate group are
            // not added a second time.
            QStringList files = store->groupsForKeys({key}).value(key);
            QSet<QString> present;
            for (const QString& member : std::as_const(files))
                present.insert(store->entryPath(key, member));
            QStringList added;
            for (const ImageData& image : group) {
                if (present.contains(image.path))
                    continue;
                present.insert(image.path);
                added.append(similarEntry(image));
            }
            files.append(added);
            store->setGroup(key, files, added, measured);
            foundCount += count;
            foundSize += size;
            // Counts are recorded before this return, so they hold with or without preselection.
            if (!active.selectedSimilar)
                return;
            // The current selection and members are copied under the lock; the rule runs outside
            // it.
            previous = store->selectedFiles(key);
            for (const QString& member : std::as_const(previous))
                chosen.insert(store->entryPath(key, member));
            for (const QString& member : store->groupFiles(key))
                all.append(store->entryPath(key, member));
        }

        // The copies already selected in the duplicate group stay selected; the rule only
        // picks among the others, and never so that no file of the group would be kept.
        QStringList candidates;
        for (const QString& path : std::as_const(all))
            if (!chosen.contains(path))
                candidates.append(path);
        QStringList selection = previous;
        for (const QString& pick : preselect(candidates)) {
            if (!chosen.contains(pick)) {
                chosen.insert(pick);
                selection.append(pick);
            }
        }
        // Example: members A, B, C with A selected, and the rule picks B and C. Then every file
        // would be chosen, so keepsOne is false and only A stays selected.
        const bool keepsOne = std::any_of(
            all.cbegin(), all.cend(), [&](const QString& path) { return !chosen.contains(path); });
        const QMutexLocker writing(&writeMutex);
        if (stopRequested)
            return;
        store->setSelected(key, keepsOne ? selection : previous);
    } catch (const std::exception& e) {
        // Any step that threw is logged; writes already made stay in the store.
        splog_d(QStringLiteral("[TImageCompareThread]: std::exception: [%1].")
                    .arg(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        splog_d(QStringLiteral("[TImageCompareThread]: Unknown exception."));
    }
}
