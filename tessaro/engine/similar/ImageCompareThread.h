#pragma once

#include "ImageData.h"

#include <QElapsedTimer>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPair>
#include <QStringList>
#include <QThread>

#include <atomic>

// Last phase of a local scan: finds visually similar images among the single images and the
// first files of the duplicate groups, groups images that are all similar to each other,
// optionally confirms each group with ORB feature points, and writes the groups into
// TFileData (merging into a duplicate group where one of its first files takes part).
class ImageCompareThread : public QThread
{
    Q_OBJECT
public:
    explicit ImageCompareThread(QObject* parent = nullptr);

    // Reads the similar configuration object; missing keys take their defaults.
    void setConfig(const QJsonObject& config);

    static double compareFeatures(bool usePHash, const cv::Mat& a, const cv::Mat& b);
    static double orbMatchRatio(const cv::Mat& a, const cv::Mat& b);

    // The threshold a pair's score is held against. Two hashes never score above identical
    // ones, so in hash mode a higher threshold counts as that best score.
    static double effectiveThreshold(double threshold, bool usePHash);

    // Groups in which every two members are paired, seeded in index order; a neighbour that is
    // not paired with every member so far stays free for a later group. Only groups of two or
    // more are returned, members in the order they joined.
    static QList<QList<int>> groupsFromPairs(int count, const QList<QPair<int, int>>& pairs);

    // Inputs, set by the controller before start().
    QStringList singleImages;
    QHash<QString, QStringList> imageGroups;
    QMap<QString, int> mapPriority;
    // Set to stop a running comparison; cleared by the caller before start().
    std::atomic<bool> stopRequested{false};

    // Called before every picture the comparison reads, on the reading thread; tests stand in
    // a slow or stuck disk with it. Null removes it.
    using ImageReadHook = void (*)(const QString& path);
    static void setImageReadHook(ImageReadHook hook);

    // Stops the run and closes its writes: once this returns the run writes nothing more into
    // the result store. It waits only for a store write under way, and those never touch a
    // disk, so a run stuck in a read does not hold the caller.
    void closeWrites();

    // From setConfig().
    QJsonObject config;
    float similarityThreshold = 0;
    float featuresThreshold = 0;
    bool selectedSimilar = false;
    int selectionHint = 0;
    int algorithmHint = 0;
    bool isAddFeatures = true;
    bool isImageType = true;
    bool isImageSize = true;
    int imageMinSize = 4;

    // Decided by loadImages(): perceptual hash (true) or colour histogram.
    bool usePHash = true;

    std::atomic<int> foundCount{0};
    std::atomic<qint64> foundSize{0};

signals:
    void finished(int count, qlonglong size);
    void progressChanged(int progressType, int progress);

protected:
    void run() override;

private:
    // What a run works by, copied when it starts: the GUI may set the public members for the
    // next scan while pool threads still read these.
    struct Settings
    {
        float similarityThreshold = 0;
        float featuresThreshold = 0;
        bool selectedSimilar = false;
        int selectionHint = 0;
        int algorithmHint = 0;
        bool isAddFeatures = true;
        bool isImageType = true;
        bool isImageSize = true;
        int imageMinSize = 4;
        QMap<QString, int> mapPriority;
    };

    void loadImages(QList<ImageData>& images);
    void hashCompare(QList<ImageData>& images, QList<QList<ImageData>>& groups);
    void orbFeatureMatch(QList<QList<ImageData>>& groups);
    void finishGroup(const QList<ImageData>& group);
    bool comparable(const ImageData& a, const ImageData& b) const;
    QString seconds() const;

    Settings active;
    QElapsedTimer runTimer;
    // Held for every write into the result store, with stopRequested checked inside.
    QMutex writeMutex;
};
