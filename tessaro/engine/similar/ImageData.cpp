/*
 * Holds one picture during the comparison. load() gives it a key, suffix and size, computes its
 * hash or histogram and stores that in ImageCacheManager, with cached telling whether the store
 * took it; features() fetches it back. orbDescriptors() reads the picture again, brought down, and
 * keeps the descriptors in the object. invalid marks a picture that is excluded or could not be
 * read; both kinds of feature request then yield empty matrices.
 */
#include "ImageData.h"

#include "ImageCacheManager.h"
#include "ImageFeatures.h"
#include "TConstants.h"
#include "TImageRead.h"
#include "TLogger.h"
#include "TUtils.h"

#include <QFileInfo>

ImageData::ImageData(const QString& path, bool representsGroup, const QString& groupKey)
    : path(path), key(groupKey), representsGroup(representsGroup)
{
}

void ImageData::load(bool usePHash, const std::atomic_bool* cancelled)
{
    if (loaded)
        return;
    // Single images are keyed by md5HexUpper of their path.
    if (key.isEmpty())
        key = md5HexUpper(path);
    suffix = QFileInfo(path).suffix().toLower();
    // Set before any reading, so a failed or stopped load is never repeated.
    loaded = true;
    cached = false;
    // Excluded suffixes are never read and get no features.
    if (compareExcludedSuffixes.contains(suffix, Qt::CaseInsensitive)) {
        invalid = true;
        return;
    }
    // A hash brings the picture down to a few pixels; a histogram takes it at its size.
    const cv::Mat image = TImageRead::instance()->readComparable(
        path, width, height, cancelled,
        usePHash ? TImageRead::Use::BroughtDown : TImageRead::Use::AtItsSize);
    if (image.empty() || image.cols < 1 || image.rows < 1) {
        invalid = true;
        return;
    }
    const cv::Mat feature = ImageFeatures::imageFeature(image, usePHash, path);
    // In hash mode an empty feature does not mark the image invalid: it only gets no features, so
    // it pairs with nothing but may still get ORB descriptors.
    if (feature.empty() && !usePHash) {
        invalid = true;
        return;
    }
    if (!feature.empty())
        cached = ImageCacheManager::instance().insert(path, feature);
}

cv::Mat ImageData::features() const
{
    cv::Mat m;
    if (cached)
        ImageCacheManager::instance().get(path, m);
    return m;
}

cv::Mat ImageData::orbDescriptors(const std::atomic_bool* cancelled)
{
    if (invalid)
        return {};
    // Only non-empty descriptors are kept, so an empty result is not cached in the object.
    if (!descriptors.empty())
        return descriptors;
    try {
        int w = 0;
        int h = 0;
        const cv::Mat image = TImageRead::instance()->readComparable(path, w, h, cancelled,
                                                                     TImageRead::Use::BroughtDown);
        // A stop returns empty without marking the image invalid.
        if (cancelled && cancelled->load())
            return {};
        if (image.empty() || image.cols < 1 || image.rows < 1) {
            invalid = true;
            splog_d(QStringLiteral("[ImageData] Invalid or empty image: cols=%1, rows=%2")
                        .arg(image.cols)
                        .arg(image.rows));
            return {};
        }
        const cv::Mat working = ImageFeatures::orbWorkingImage(image);
        if (working.empty()) {
            invalid = true;
            return {};
        }
        descriptors = ImageFeatures::orbDescriptors(working, path);
        if (descriptors.empty())
            invalid = true;
        return descriptors;
    } catch (const cv::Exception& e) {
        splog_d(QStringLiteral("[ImageData] OpenCV Exception: %1. path:%2")
                    .arg(QString::fromLocal8Bit(e.what()), path));
    } catch (...) {
        splog_d(QStringLiteral("[ImageData] Unknown Exception"));
    }
    // After an exception the image is not marked invalid, so a later call reads it again.
    return {};
}
