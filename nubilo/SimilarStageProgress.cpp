/*
 * Turns the download and comparison percentages into one bar value that never moves back.
 */
#include "SimilarStageProgress.h"

#include <algorithm>
#include <cmath>

namespace {

double bounded(double percent)
{
    // A NaN or infinite input counts as 0, and anything else is clamped to 0–100.
    return std::isfinite(percent) ? std::clamp(percent, 0.0, 100.0) : 0.0;
}

} // namespace

void SimilarStageProgress::reset()
{
    m_downloaded = 0;
    m_compared = 0;
}

double SimilarStageProgress::downloaded(double percent)
{
    m_downloaded = std::max(m_downloaded, bounded(percent));
    return shown();
}

double SimilarStageProgress::compared(double percent)
{
    m_compared = std::max(m_compared, bounded(percent));
    return shown();
}

double SimilarStageProgress::shown() const
{
    // For example, downloads at 40 and comparison at 20 give 0.75×40 + 0.25×20 = 35, and 35×80/100
    // = 28.
    const double share = downloadWeight * m_downloaded + (1 - downloadWeight) * m_compared;
    return share * stageShare / 100;
}
