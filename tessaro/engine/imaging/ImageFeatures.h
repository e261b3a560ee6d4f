#pragma once

#include <QString>

#include <opencv2/core.hpp>

#include <vector>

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

// A feature made ready to be scored against many others. A histogram keeps its sum and its
// filled bins, so a pair scores in a fraction of the time. The score is compareFeatures'
// within rounding (sums taken in bin order); identical histograms score exactly 1.
struct PreparedFeature
{
    cv::Mat feature;
    double sum = 0;
    std::vector<int> filledBins;
    std::vector<double> blockSums; // of runs of consecutive bins
};
PreparedFeature prepareFeature(bool usePHash, const cv::Mat& feature);
double compareFeatures(bool usePHash, const PreparedFeature& a, const PreparedFeature& b);
// False only when the two cannot score above threshold, found from the block sums at a
// fraction of a comparison's cost; true otherwise.
bool mayScoreAbove(bool usePHash, const PreparedFeature& a, const PreparedFeature& b,
                   double threshold);

// Share of b's descriptors that find a clear match among a's.
double orbMatchRatio(const cv::Mat& a, const cv::Mat& b);

} // namespace ImageFeatures
