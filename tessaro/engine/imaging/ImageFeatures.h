#pragma once

#include <QString>

#include <opencv2/core.hpp>

// Feature recipes and scores of the similar-image search, shared by the local comparison and
// the cloud pipeline. None of them throws: failures log and give an empty matrix or 0.
namespace ImageFeatures {

// Fits a size into bound x bound keeping the aspect ratio (each side at least 1); a size that
// already fits is returned unchanged.
cv::Size fitWithin(const cv::Size& size, int bound);

// 64-bit perceptual hash (one row of 8 bytes) of the equalised grey image.
cv::Mat perceptualHash(const cv::Mat& image);

// The image fitted into 1024 x 1024 for the histogram; empty (and logged) when invalid.
cv::Mat resizeForHistogram(const cv::Mat& image, const QString& path);

// Hue-saturation histogram (50 x 60, one channel: 256 bins), min-max normalised to [0, 1].
void computeHistogram(const cv::Mat& image, cv::Mat& histogram);

// The feature of a decoded image the scores compare: its perceptual hash (usePHash) or the
// histogram of the image fitted for it. Empty when the image or the feature fails.
cv::Mat imageFeature(const cv::Mat& image, bool usePHash, const QString& path);

// Whether two pictures' shapes are close enough to compare: the quotient of their aspect
// ratios lies within [1 / limit, limit]. A picture without a size matches nothing.
bool aspectsComparable(int width1, int height1, int width2, int height2, double limit);

// The image ORB works on: tiny images enlarged five times, large ones fitted into 512 x 512.
// Empty when the fitted image would be 5 pixels or less on a side.
cv::Size orbWorkingSize(const cv::Size& size);
cv::Mat orbWorkingImage(const cv::Mat& image);

// ORB descriptors (at most 500 rows of 32 bytes) of a prepared image; empty on failure.
cv::Mat orbDescriptors(const cv::Mat& workingImage, const QString& path);

// Score of a Hamming distance between two 64-bit hashes.
double hashScore(int distance);
// The best score two hashes can reach (identical hashes).
double maxHashScore();

// Similarity in [0, 1] of two hashes (usePHash) or two histograms.
double compareFeatures(bool usePHash, const cv::Mat& a, const cv::Mat& b);

// Share of b's descriptors that find a clear match among a's.
double orbMatchRatio(const cv::Mat& a, const cv::Mat& b);

} // namespace ImageFeatures
