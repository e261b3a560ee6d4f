#pragma once

// What the result windows need to know about the results in the store. The scan controller's
// header brings the image libraries with it, which the windows above never include.
class ScanOutcome
{
public:
    // The results came from a cloud scan.
    static bool isCloud();
    enum class Incomplete {
        No,
        OutOfSpace,  // the image matching ran out of feature-cache space
        FeaturesLost // features it had stored could not be read back
    };
    // Given once for the local scan whose image matching was incomplete: the note belongs to
    // that scan's results, not to later cloud results or opened projects.
    static Incomplete takeIncompleteNote();
};
