#pragma once

#include "NubiloExport.h"
#include "SimilarGroup.h"

#include <QFuture>
#include <QList>
#include <QObject>

#include <atomic>

// Re-checks similar groups with ORB feature points on the global thread pool: a member stays
// when enough of its points match its leader's; a group left with fewer than two is dropped.
class NUBILO_EXPORT TSimilarGroupORBFilter : public QObject
{
    Q_OBJECT
public:
    explicit TSimilarGroupORBFilter(QObject* parent = nullptr);
    // Cancels and waits for a running check.
    ~TSimilarGroupORBFilter() override;

    double minMatchScore = 0.75;
    // Ends the check early; the groups confirmed so far are still delivered.
    void cancel();

    // Starts the check as one task on the global pool; ends with finished().
    void runAsync(const QList<SimilarGroup>& groups);

    // The ORB descriptors of one thumbnail, enlarged first so both sides reach 32 pixels;
    // empty when it does not decode or yields none.
    static cv::Mat descriptorsOf(const QString& path);

signals:
    void progressChanged(double percent);
    void finished(QList<SimilarGroup> groups, bool isAbort);

private:
    void orbFeatureMatch(const QList<SimilarGroup>& groups);

    std::atomic<bool> cancelled{false};
    QFuture<void> task;
};
