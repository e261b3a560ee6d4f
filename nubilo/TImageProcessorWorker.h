#pragma once

#include "ImageFeatures.h"
#include "NubiloExport.h"
#include "SimilarGroup.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariant>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

class QThread;

// Groups downloaded thumbnails by visual similarity while the downloads still run: a thread of
// its own takes the queued thumbnails in batches, computes their features on the global pool,
// clusters each batch by leader and folds the clusters into the groups found so far. Only the
// leaders keep their features, so memory grows with the number of groups, not of pictures.
class NUBILO_EXPORT TImageProcessorWorker : public QObject
{
    Q_OBJECT
public:
    enum StopMode { None = 0, Finish = 1, Cancel = 2 };
    Q_ENUM(StopMode)

    // Reads one property of a listed cloud file by its id ("width", "height", "mimeType").
    using PropertyReader = std::function<QVariant(const QString& id, const QString& name)>;

    explicit TImageProcessorWorker(QObject* parent = nullptr);
    // Cancels and joins the processing thread.
    ~TImageProcessorWorker() override;

    // Set before startProcessing().
    int expectedTotal = 0;
    bool useHash = false;
    double threshold = 0.6;
    bool checkAspect = true;
    int aspectLimit = 4;
    bool checkType = false;
    void setPropertyReader(PropertyReader reader) { properties = std::move(reader); }

    // Starts the processing thread; a second call does nothing.
    void startProcessing();
    // Queues one downloaded thumbnail.
    void addPath(const QString& path);

    // Features still held by the groups found so far (leaders and members).
    int heldFeatures() const;

public slots:
    void stopProcessing(TImageProcessorWorker::StopMode mode);

signals:
    void progressUpdated(double progress);
    void finished(QList<SimilarGroup> groups, bool isAbort);

private:
    void run();
    void processBatch(const QList<QString>& paths);
    // The type, aspect and score tests of a picture against a leader; the score when all pass.
    bool joins(const WebImageData& image, const ImageFeatures::PreparedFeature& imageFeature,
               const WebImageData& leader, const ImageFeatures::PreparedFeature& leaderFeature,
               double& score) const;

    // Standard locks rather than Qt's: the thread sanitizer sees these.
    mutable std::mutex mutex;
    std::condition_variable wake;
    QStringList pending;
    StopMode mode = None;
    bool started = false;
    QThread* thread = nullptr;
    int processed = 0;
    QList<SimilarGroup> groups;
    // The group leaders' features made ready for scoring, by group; only this thread uses it.
    std::vector<ImageFeatures::PreparedFeature> leaderFeatures;
    PropertyReader properties;
};
