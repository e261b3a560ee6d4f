#pragma once

#include "NubiloExport.h"

// The progress a cloud scan shows while its thumbnails download and are compared. The
// comparison takes the pictures in a fixed order and waits for a late one, while the
// downloads go on: both move the bar, so it moves as the pictures arrive. The downloads take
// most of the time, and most of the bar.
class NUBILO_EXPORT SimilarStageProgress
{
public:
    // The share of the whole bar the stage fills; the feature-point re-check takes the rest.
    static constexpr double stageShare = 80;
    static constexpr double downloadWeight = 0.75;

    void reset();
    // Each takes its own progress (0-100) and gives the bar's value (0-stageShare); a value
    // below one given before is ignored, so the bar never goes back.
    double downloaded(double percent);
    double compared(double percent);
    double shown() const;

private:
    double m_downloaded = 0;
    double m_compared = 0;
};
