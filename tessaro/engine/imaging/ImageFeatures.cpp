/*
 * Turns a decoded picture into one of two features and scores pairs of them. The first is a
 * perceptual hash, scored by Hamming distance. The second is a histogram, over hue and saturation
 * for colour and over grey levels for one channel, scored by Bhattacharyya distance. ORB
 * descriptors are scored separately, by nearest-neighbour matching in an LSH index. prepareFeature
 * computes a histogram's sum, its 32-bin block sums and its filled bins once. The prepared
 * compareFeatures then walks only filled bins, and mayScoreAbove can drop a pair on an upper bound
 * before any scoring. OpenCV errors are logged and give an empty result or a score of 0.
 */
#include "ImageFeatures.h"

#include "ImagingLog.h"

#include <opencv2/features2d.hpp>
#include <opencv2/flann.hpp>
#include <opencv2/img_hash.hpp>
#include <opencv2/imgproc.hpp>

#include <cfloat>
#include <cmath>

namespace ImageFeatures {

namespace {

constexpr int histogramBound = 1024;
constexpr int orbBound = 512;
constexpr int orbMinSide = 5;
constexpr double orbRatio = 0.9;
// Bins per block sum: a 50×60 hue-saturation histogram of 3000 bins gives 94 blocks, the last of
// 24 bins; a 256-bin grey one gives 8.
constexpr int histogramBlock = 32;
// The feature-point index draws its hash functions from the calling thread's generator: a
// fixed seed (the one a fresh thread starts with) gives one pair one score on every call and
// thread, so one drive gives one result.
constexpr uint64 orbIndexSeed = 0xffffffffULL;

// Seeds the thread's generator for as long as it lives, then gives the thread its own back.
class SeededGenerator
{
public:
    // Copies the thread's generator state, then replaces it with a fresh one seeded by `seed`. The
    // destructor puts the copy back, on normal exit and on an exception alike.
    explicit SeededGenerator(uint64 seed) : saved(cv::theRNG()) { cv::theRNG() = cv::RNG(seed); }
    ~SeededGenerator() { cv::theRNG() = saved; }
    SeededGenerator(const SeededGenerator&) = delete;
    SeededGenerator& operator=(const SeededGenerator&) = delete;

private:
    cv::RNG saved;
};

QString what(const std::exception& e)
{
    return QString::fromLocal8Bit(e.what());
}

} // namespace

// Shrinks only, keeping the aspect. Example: 6000×4000 at 1024 gives 1024×682 (4000·1024/6000 =
// 682.7, truncated).
cv::Size fitWithin(const cv::Size& size, int bound)
{
    if (size.width <= bound && size.height <= bound)
        return size;
    // Exact integer arithmetic: the longer side lands on the bound, never one below.
    const qint64 longer = std::max(size.width, size.height);
    // Each side is at least 1: 10000×3 at 512 gives 512×1, not 512×0.
    return {int(std::max<qint64>(1, qint64(size.width) * bound / longer)),
            int(std::max<qint64>(1, qint64(size.height) * bound / longer))};
}

cv::Mat perceptualHash(const cv::Mat& image)
{
    if (image.empty())
        return {};
    try {
        cv::Mat grey;
        // Cloned so the in-place equalization below does not alter the caller's image. Four
        // channels are taken as BGRA, any other count as BGR.
        if (image.channels() == 1)
            grey = image.clone();
        else
            cv::cvtColor(image, grey,
                         image.channels() == 4 ? cv::COLOR_BGRA2GRAY : cv::COLOR_BGR2GRAY);
        cv::equalizeHist(grey, grey);
        // The hasher keeps scratch buffers: one per thread.
        thread_local cv::Ptr<cv::img_hash::PHash> hasher = cv::img_hash::PHash::create();
        cv::Mat hash;
        hasher->compute(grey, hash);
        return hash;
    } catch (const cv::Exception& e) {
        imagingLog(QStringLiteral("[ImageData] perceptualHash() OpenCV error: %1").arg(what(e)));
    } catch (...) {
        imagingLog(QStringLiteral("[ImageData] perceptualHash() Unknown exception."));
    }
    return {};
}

cv::Mat resizeForHistogram(const cv::Mat& image, const QString& path)
{
    if (image.empty() || image.cols < 1 || image.rows < 1) {
        imagingLog(QStringLiteral("[ImageData] resizeForHistogram(): Invalid image size.file:%1.")
                       .arg(path));
        return {};
    }
    try {
        const cv::Size target = fitWithin(image.size(), histogramBound);
        // The result never shares data with the caller's image, whether or not it was resized.
        if (target == image.size())
            return image.clone();
        cv::Mat fitted;
        // INTER_AREA averages source pixels, and fitWithin only ever shrinks.
        cv::resize(image, fitted, target, 0, 0, cv::INTER_AREA);
        return fitted;
    } catch (const cv::Exception& e) {
        imagingLog(QStringLiteral("[ImageData] resizeForHistogram() OpenCV error: %1. file:%2")
                       .arg(what(e), path));
        return {};
    }
}

void computeHistogram(const cv::Mat& image, cv::Mat& histogram)
{
    // Released first, so every failure path below leaves it empty.
    histogram.release();
    if (image.empty() || image.cols < 1 || image.rows < 1) {
        imagingLog(QStringLiteral("[ImageData] computeHistogram(): Invalid image for histogram."));
        return;
    }
    try {
        cv::Mat hist;
        if (image.channels() == 1) {
            const int channels[] = {0};
            const int bins[] = {256};
            const float range[] = {0, 256};
            const float* ranges[] = {range};
            // One channel: 256 uniform bins over [0, 256), computed fresh (accumulate is false).
            cv::calcHist(&image, 1, channels, cv::Mat(), hist, 1, bins, ranges, true, false);
        } else {
            // Shares the input's data unless an alpha channel has to be dropped.
            cv::Mat bgr = image;
            if (image.channels() == 4)
                cv::cvtColor(image, bgr, cv::COLOR_BGRA2BGR);
            cv::Mat hsv;
            cv::cvtColor(bgr, hsv, cv::COLOR_BGR2HSV);
            const int channels[] = {0, 1};
            // 50 hue bins over [0, 180), OpenCV's 8-bit hue range, by 60 saturation bins; the
            // value channel is left out.
            const int bins[] = {50, 60};
            const float hueRange[] = {0, 180};
            const float satRange[] = {0, 256};
            const float* ranges[] = {hueRange, satRange};
            cv::calcHist(&hsv, 1, channels, cv::Mat(), hist, 2, bins, ranges, true, false);
        }
        if (hist.empty()) {
            imagingLog(QStringLiteral(
                "[ImageData] computeHistogram(): Histogram is empty after calculation."));
            return;
        }
        // Min-max: the smallest bin becomes 0 and the largest 1. calcHist gives CV_32F, which
        // floatHistogram accepts.
        cv::normalize(hist, histogram, 0, 1, cv::NORM_MINMAX);
    } catch (const cv::Exception& e) {
        histogram.release();
        imagingLog(QStringLiteral("[ImageData] computeHistogram() OpenCV error: %1").arg(what(e)));
    } catch (...) {
        histogram.release();
        imagingLog(QStringLiteral("[ImageData] computeHistogram() Unknown exception."));
    }
}

cv::Mat imageFeature(const cv::Mat& image, bool usePHash, const QString& path)
{
    if (usePHash)
        return perceptualHash(image);
    // Histogram route: fit to 1024, then bin; an empty matrix on any failure.
    const cv::Mat fitted = resizeForHistogram(image, path);
    cv::Mat histogram;
    if (!fitted.empty())
        computeHistogram(fitted, histogram);
    return histogram;
}

// Compares the two width/height ratios. Example: 4000×3000 against 3000×2000 gives 1.333/1.5 =
// 0.889, within a limit of 1.2. 3000×4000 against 4000×3000 gives 0.5625 and is refused. A
// non-positive side is never comparable.
bool aspectsComparable(int width1, int height1, int width2, int height2, double limit)
{
    if (width1 <= 0 || height1 <= 0 || width2 <= 0 || height2 <= 0)
        return false;
    const double quotient = (double(width1) / height1) / (double(width2) / height2);
    return quotient >= 1.0 / limit && quotient <= limit;
}

// A side under 5 enlarges the picture fivefold: 3×100 becomes 15×500. Otherwise it is fitted to
// 512 and refused when a side ends at 5 or below: 4000×30 becomes 512×3, an empty size. A side of
// exactly 5 also gives an empty size.
cv::Size orbWorkingSize(const cv::Size& size)
{
    if (size.width < 1 || size.height < 1)
        return {};
    if (size.width < orbMinSide || size.height < orbMinSide)
        return {size.width * orbMinSide, size.height * orbMinSide};
    const cv::Size fitted = fitWithin(size, orbBound);
    if (fitted.width <= orbMinSide || fitted.height <= orbMinSide)
        return {};
    return fitted;
}

cv::Mat orbWorkingImage(const cv::Mat& image)
{
    const cv::Size target = orbWorkingSize(image.size());
    if (target.empty()) {
        imagingLog(QStringLiteral(
            "[ImageData] Invalid resize dimensions calculated: width or height <= 5"));
        return {};
    }
    // Already the working size: the caller's matrix itself, not a copy.
    if (target == image.size())
        return image;
    cv::Mat working;
    cv::resize(image, working, target, 0, 0, cv::INTER_LINEAR);
    return working;
}

cv::Mat orbDescriptors(const cv::Mat& workingImage, const QString& path)
{
    if (workingImage.empty())
        return {};
    try {
        // Up to 500 features, a scale factor of 1.2 over 8 levels, an edge threshold and patch of
        // 31, WTA_K 2, Harris scoring and a FAST threshold of 20.
        cv::Ptr<cv::ORB> orb =
            cv::ORB::create(500, 1.2f, 8, 31, 0, 2, cv::ORB::HARRIS_SCORE, 31, 20);
        std::vector<cv::KeyPoint> keyPoints;
        cv::Mat descriptors;
        orb->detectAndCompute(workingImage, cv::noArray(), keyPoints, descriptors);
        return descriptors;
    } catch (const cv::Exception& e) {
        imagingLog(QStringLiteral("[ImageData] OpenCV Exception: %1. path:%2").arg(what(e), path));
    } catch (...) {
        imagingLog(QStringLiteral("[ImageData] Unknown Exception"));
    }
    return {};
}

double hashScore(int distance)
{
    // A logistic curve over the bit distance: at 16 the exponent is 0 and the score 0.5; at 0 it
    // is about 0.818; at 64 about 0.011.
    return 1.0 / (1.0 + std::exp((distance / 64.0 - 0.25) * 6.0));
}

double maxHashScore()
{
    // What identical hashes score, about 0.818 rather than 1.
    return hashScore(0);
}

namespace {

bool floatHistogram(const cv::Mat& m)
{
    return m.type() == CV_32FC1 || m.type() == CV_64FC1;
}

// Two histograms the filled-bin walk can score: float, of one type and size, continuous.
bool walkable(const cv::Mat& a, const cv::Mat& b)
{
    return floatHistogram(a) && a.type() == b.type() && a.size == b.size && a.isContinuous() &&
           b.isContinuous();
}

// The overlap over the given bins only, in their (ascending) order.
template <typename T>
double overlapOver(const std::vector<int>& bins, const cv::Mat& a, const cv::Mat& b)
{
    // `bins` must be the filled bins of `a`; bins empty on b's side are skipped, so nothing
    // negative reaches sqrt.
    const T* pa = a.ptr<T>();
    const T* pb = b.ptr<T>();
    double overlap = 0;
    for (const int i : bins) {
        const double y = pb[i];
        if (y > 0)
            overlap += std::sqrt(double(pa[i]) * y);
    }
    return overlap;
}

// 1 - Bhattacharyya distance of two histograms with the given sums; overlap is the sum of
// sqrt(a * b) over the bins, in bin order. sqrt(x * x) == x, so identical histograms score
// exactly 1.
double bhattacharyyaScore(double overlap, double sumA, double sumB)
{
    // A product at or below FLT_EPSILON leaves the overlap unscaled. The max with 0 keeps rounding
    // from taking sqrt of a tiny negative.
    const double product = sumA * sumB;
    const double scale = std::abs(product) > FLT_EPSILON ? 1.0 / std::sqrt(product) : 1.0;
    return 1.0 - std::sqrt(std::max(1.0 - overlap * scale, 0.0));
}

} // namespace

double compareFeatures(bool usePHash, const cv::Mat& a, const cv::Mat& b)
{
    if (a.empty() || b.empty())
        return 0;
    try {
        if (usePHash) {
            // Hashes of different widths cannot be compared and score 0.
            if (a.cols != b.cols)
                return 0;
            return hashScore(int(cv::norm(a, b, cv::NORM_HAMMING)));
        }
        if (!floatHistogram(a)) {
            imagingLog(QStringLiteral("[ImageCompareThread] img1 type invalid for compareHist: %1")
                           .arg(a.type()));
            return 0;
        }
        if (!floatHistogram(b)) {
            imagingLog(QStringLiteral("[ImageCompareThread] img2 type invalid for compareHist: %1")
                           .arg(b.type()));
            return 0;
        }
        // 1 minus the distance, so a higher score is closer. Histograms of different sizes make
        // compareHist throw, which is caught below and scores 0.
        return 1.0 - cv::compareHist(a, b, cv::HISTCMP_BHATTACHARYYA);
    } catch (const cv::Exception& e) {
        imagingLog(QStringLiteral("[ImageCompareThread] OpenCV exception: %1").arg(what(e)));
    } catch (...) {
        imagingLog(QStringLiteral("[ImageCompareThread] Unknown exception occurred."));
    }
    return 0;
}

PreparedFeature prepareFeature(bool usePHash, const cv::Mat& feature)
{
    PreparedFeature prepared;
    prepared.feature = feature;
    // Hashes, non-float and non-continuous matrices keep only the feature. With no block sums,
    // mayScoreAbove lets them through and the prepared compare falls back to the plain one.
    if (usePHash || !floatHistogram(feature) || !feature.isContinuous())
        return prepared;
    const int bins = int(feature.total());
    for (int i = 0; i < bins; ++i) {
        const double x =
            feature.type() == CV_32FC1 ? double(feature.ptr<float>()[i]) : feature.ptr<double>()[i];
        prepared.sum += x;
        if (i % histogramBlock == 0)
            prepared.blockSums.push_back(0);
        prepared.blockSums.back() += x;
        if (x > 0)
            prepared.filledBins.push_back(i);
    }
    return prepared;
}

double compareFeatures(bool usePHash, const PreparedFeature& a, const PreparedFeature& b)
{
    if (usePHash || a.feature.empty() || b.feature.empty() || !walkable(a.feature, b.feature))
        return compareFeatures(usePHash, a.feature, b.feature);
    // Bins empty on either side add nothing: walk the sparser side's filled bins.
    // x * y == y * x exactly, so either side may lead.
    const PreparedFeature& sparse = a.filledBins.size() <= b.filledBins.size() ? a : b;
    const PreparedFeature& dense = &sparse == &a ? b : a;
    const double overlap =
        a.feature.type() == CV_32FC1
            ? overlapOver<float>(sparse.filledBins, sparse.feature, dense.feature)
            : overlapOver<double>(sparse.filledBins, sparse.feature, dense.feature);
    // The sums come from prepareFeature, so the score matches the plain route only for features it
    // prepared.
    return bhattacharyyaScore(overlap, a.sum, b.sum);
}

bool mayScoreAbove(bool usePHash, const PreparedFeature& a, const PreparedFeature& b,
                   double threshold)
{
    // True means "score the pair"; false means its score cannot exceed the threshold. A negative
    // threshold, unprepared features or differing block counts give no bound to work with.
    if (usePHash || threshold < 0 || a.blockSums.empty() ||
        a.blockSums.size() != b.blockSums.size() || !walkable(a.feature, b.feature))
        return true;
    if (threshold >= 1)
        return false; // no score exceeds that of identical histograms
    // Within a block, the sum of sqrt(a * b) is at most sqrt(sum a * sum b) (Cauchy-Schwarz):
    // the block sums bound the overlap from above.
    double bound = 0;
    for (size_t k = 0; k < a.blockSums.size(); ++k)
        bound += std::sqrt(a.blockSums[k] * b.blockSums[k]);
    const double product = a.sum * b.sum;
    const double scale = std::abs(product) > FLT_EPSILON ? 1.0 / std::sqrt(product) : 1.0;
    // The score is 1 − sqrt(1 − overlap·scale), which exceeds t only when overlap·scale > 1 − (1 −
    // t)². Example: t = 0.8 needs more than 0.96.
    const double needed = 1.0 - (1.0 - threshold) * (1.0 - threshold);
    // The margin covers rounding: a pair is only ever let through wrongly, never held back.
    return bound * scale > needed - 1e-9;
}

// Builds an LSH index over a's descriptors and finds each of b's descriptors' two nearest. A match
// is good when the nearest is under 0.9 of the second nearest. The count is divided by the larger
// descriptor count, so 150 good of 300 queries against 500 indexed gives 0.3.
double orbMatchRatio(const cv::Mat& a, const cv::Mat& b)
{
    if (a.empty() || b.empty())
        return 0;
    // Two neighbours per query need at least two indexed descriptors.
    if (a.rows < 2) {
        imagingLog(QStringLiteral(
            "[TImageCompareThread]: img1 descriptor count less than 2, skipping knnSearch."));
        return 0;
    }
    try {
        const SeededGenerator seeded(orbIndexSeed);
        // 12 hash tables, 20-bit keys, multi-probe level 2, Hamming distance.
        cv::flann::Index index(a, cv::flann::LshIndexParams(12, 20, 2),
                               cvflann::FLANN_DIST_HAMMING);
        cv::Mat indices;
        cv::Mat distances;
        // Sorted results, so column 0 is the nearest neighbour.
        index.knnSearch(b, indices, distances, 2, cv::flann::SearchParams(32, 0, true));
        cv::Mat dist;
        // Converted to float whatever type the index returns, for the ratio below.
        distances.convertTo(dist, CV_32F);
        cv::Mat idx;
        indices.convertTo(idx, CV_32S);
        int good = 0;
        for (int r = 0; r < dist.rows; ++r) {
            // A missing second neighbour leaves no ratio to judge by.
            if (idx.at<int>(r, 0) < 0 || idx.at<int>(r, 1) < 0)
                continue;
            const float ratio = dist.at<float>(r, 0) / dist.at<float>(r, 1);
            if (ratio < orbRatio) // NaN (two zero distances) compares false
                ++good;
        }
        // The larger count divides, so a set cannot score high just by being small.
        return double(good) / std::max(a.rows, b.rows);
    } catch (const cv::Exception& e) {
        imagingLog(QStringLiteral("[TImageCompareThread]: OpenCV Exception: [%1].").arg(what(e)));
    } catch (const std::exception& e) {
        imagingLog(QStringLiteral("[TImageCompareThread]: std::exception: [%1].").arg(what(e)));
    } catch (...) {
        imagingLog(QStringLiteral("[TImageCompareThread]: Unknown exception caught."));
    }
    return 0;
}

} // namespace ImageFeatures
