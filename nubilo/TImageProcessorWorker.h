#pragma once

#include "ImageFeatures.h"
#include "NubiloExport.h"
#include "SimilarGroup.h"

#include <QHash>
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

    // The thumbnails expected, in the order they are compared (set before startProcessing).
    // Pictures arrive in any order; each is compared only once all before it arrived or were
    // given up, and in batches of a fixed size, so one set of pictures gives one result. Without
    // an order they are compared as they arrive.
    void setOrder(const QStringList& paths);
    // Starts the processing thread; a second call does nothing.
    void startProcessing();
    // Queues one downloaded thumbnail.
    void addPath(const QString& path);
    // No thumbnail will come for this expected path.
    void skipPath(const QString& path);

    // Features still held by the groups found so far (leaders and members).
    int heldFeatures() const;

public slots:
    void stopProcessing(TImageProcessorWorker::StopMode mode);

signals:
    void progressUpdated(double progress);
    // A queued thumbnail is no picture that can be compared (the service answered with
    // something else): it is left out, before finished.
    void pictureUnreadable(QString path);
    void finished(QList<SimilarGroup> groups, bool isAbort);

private:
    void run();
    // Moves the pictures whose turn has come to the queue; all of them when finishing.
    // Caller holds the mutex.
    void releaseInOrder(bool all);
    // True when a batch may be taken from the queue. Caller holds the mutex.
    bool batchReady() const;
    void processBatch(const QList<QString>& paths);
    // The type, aspect and score tests of a picture against a leader; the score when all pass.
    bool joins(const WebImageData& image, const ImageFeatures::PreparedFeature& imageFeature,
               const WebImageData& leader, const ImageFeatures::PreparedFeature& leaderFeature,
               double& score) const;

    // Standard locks rather than Qt's: the thread sanitizer sees these.
    mutable std::mutex mutex;
    std::condition_variable wake;
    QStringList pending;
    // The expected order, the position of the next picture in it, and what came (true) or was
    // given up (false) ahead of its turn.
    QStringList order;
    QHash<QString, qsizetype> positions; // in order
    qsizetype nextInOrder = 0;
    QHash<QString, bool> waiting;
    QStringList unexpected; // arrived but not in the order: compared at the end, sorted
    int batchSize = 8;
    StopMode mode = None;
    bool started = false;
    QThread* thread = nullptr;
    int processed = 0;
    QList<SimilarGroup> groups;
    // The group leaders' features made ready for scoring, by group; only this thread uses it.
    std::vector<ImageFeatures::PreparedFeature> leaderFeatures;
    PropertyReader properties;
};
