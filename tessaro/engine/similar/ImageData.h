#pragma once

#include <QString>

#include <opencv2/core.hpp>

#include <atomic>

// One image under comparison. Its feature matrix lives in ImageCacheManager, not here; the ORB
// descriptors are computed on first request and kept.
class ImageData
{
public:
    ImageData() = default;
    // groupKey: the store's key of the duplicate group the image stands for; without one the
    // image is keyed by its own path.
    ImageData(const QString& path, bool representsGroup, const QString& groupKey = {});

    QString path;
    QString suffix;
    int width = 0;
    int height = 0;
    QString key;
    bool representsGroup = false;
    cv::Mat descriptors;
    int similarValue = 100;
    bool loaded = false;
    bool cached = false;
    bool invalid = false;

    // Computes the hash (usePHash) or histogram and hands it to the cache. Runs once. Once
    // `cancelled` is set the picture is read no further and the image gets no features.
    void load(bool usePHash, const std::atomic_bool* cancelled = nullptr);
    // The feature matrix from the cache; empty when it was never stored or is gone.
    cv::Mat features() const;
    cv::Mat orbDescriptors(const std::atomic_bool* cancelled = nullptr);
};
