/*
 * Re-checks groups of similar thumbnails off the GUI thread. runAsync starts orbFeatureMatch as
 * one pool task, and that task checks groups of two or more in parallel. Each member's ORB
 * descriptors come from descriptorsOf, and a member stays when its match ratio against the first
 * item reaches minMatchScore. The atomic cancelled flag is polled between items, and the
 * destructor sets it and then waits, so the task never outlives the object.
 */
#include "TSimilarGroupORBFilter.h"

#include "CloudLog.h"
#include "ImageFeatures.h"
#include "NubiloPool.h"
#include "TImageRead.h"

#include <QDebug>
#include <QtConcurrent>

#include <opencv2/imgproc.hpp>

#include <cmath>

namespace {

constexpr int minSide = 32;

} // namespace

TSimilarGroupORBFilter::TSimilarGroupORBFilter(QObject* parent) : QObject(parent)
{
    // Registered so that both types can travel through queued connections, since finished is
    // emitted from a pool thread.
    qRegisterMetaType<SimilarGroup>("SimilarGroup");
    qRegisterMetaType<QList<SimilarGroup>>("QList<SimilarGroup>");
}

TSimilarGroupORBFilter::~TSimilarGroupORBFilter()
{
    // Set before waiting, so the running check stops at its next poll instead of finishing every
    // group.
    cancelled = true;
    task.waitForFinished();
}

void TSimilarGroupORBFilter::cancel()
{
    qDebug() << "[TSimilarGroupORBFilter] Stop requested";
    cancelled = true;
}

void TSimilarGroupORBFilter::runAsync(const QList<SimilarGroup>& groups)
{
    task = QtConcurrent::run(NubiloPool::instance(), [this, groups] { orbFeatureMatch(groups); });
}

cv::Mat TSimilarGroupORBFilter::descriptorsOf(const QString& path)
{
    // Any exception ends in a log line and empty descriptors, which the caller treats as a member
    // that does not match.
    try {
        int width = 0;
        int height = 0;
        cv::Mat picture = TImageRead::instance()->readMat(path, width, height);
        if (picture.empty())
            return {};
        if (picture.channels() == 4)
            cv::cvtColor(picture, picture, cv::COLOR_BGRA2BGR);
        if (picture.cols < minSide || picture.rows < minSide) {
            // The larger ratio scales the shorter side to 32: a picture 20 wide and 40 high gets
            // max(0.8, 1.6) = 1.6 and becomes about 32 by 64.
            const double factor =
                std::max(double(minSide) / picture.rows, double(minSide) / picture.cols);
            cv::Mat enlarged;
            cv::resize(picture, enlarged, cv::Size(), factor, factor, cv::INTER_LINEAR);
            picture = enlarged;
        }
        return ImageFeatures::orbDescriptors(picture, path);
    } catch (const cv::Exception& e) {
        cloudLog(QStringLiteral("[TSimilarGroupORBFilter] OpenCV Exception: %1")
                     .arg(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        cloudLog(QStringLiteral("[TSimilarGroupORBFilter] Unknown Exception"));
    }
    return {};
}

void TSimilarGroupORBFilter::orbFeatureMatch(const QList<SimilarGroup>& groups)
{
    QList<SimilarGroup> work;
    int total = 0;
    for (const SimilarGroup& group : groups) {
        if (group.items.size() > 1) {
            work.append(group);
            total += int(group.items.size());
        }
    }
    if (total == 0) {
        emit finished({}, cancelled.load());
        return;
    }

    std::atomic<int> processed{0};
    const auto countOne = [&] {
        // Counts one descriptor computation. With 7 items, progress is sent at 5 and 7, rounded to
        // two decimals, so 5 of 7 gives 71.43.
        const int n = ++processed;
        if (n % 5 == 0 || n == total)
            emit progressChanged(std::round(n * 100.0 / total * 100) / 100);
    };
    // Read once, so every group of this run is judged by the same threshold.
    const double minimum = minMatchScore;
    const auto check = [&](const SimilarGroup& group) {
        // Starts from an empty copy, so a cancelled or failed group comes back empty and is
        // removed after the reduce.
        SimilarGroup checked = group;
        checked.items.clear();
        if (cancelled)
            return checked;
        const cv::Mat reference = descriptorsOf(group.items.first().path);
        countOne();
        if (reference.empty())
            return checked; // no leader to check against: the group goes
        QList<WebImageData> kept{group.items.first()};
        for (qsizetype k = 1; k < group.items.size(); ++k) {
            if (cancelled)
                return checked;
            const cv::Mat descriptors = descriptorsOf(group.items.at(k).path);
            countOne();
            if (!descriptors.empty() &&
                ImageFeatures::orbMatchRatio(reference, descriptors) >= minimum)
                kept.append(group.items.at(k));
        }
        if (kept.size() >= 2)
            checked.items = kept;
        return checked;
    };
    QList<SimilarGroup> result = QtConcurrent::blockingMappedReduced<QList<SimilarGroup>>(
        NubiloPool::instance(), work, check,
        [](QList<SimilarGroup>& all, const SimilarGroup& one) { all.append(one); },
        QtConcurrent::OrderedReduce);

    if (!cancelled)
        emit progressChanged(100.0);
    result.removeIf([](const SimilarGroup& group) { return group.items.isEmpty(); });
    emit finished(result, cancelled.load());
}
