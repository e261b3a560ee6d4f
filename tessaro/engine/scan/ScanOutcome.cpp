/*
 * Reads the scan controller's flags for the result windows. Taking the incomplete note clears both
 * flags, so each local scan's note is given at most once.
 */
#include "ScanOutcome.h"

#include "TControlUI.h"

bool ScanOutcome::isCloud()
{
    return TControlUI::instance()->isCloud;
}

ScanOutcome::Incomplete ScanOutcome::takeIncompleteNote()
{
    TControlUI* control = TControlUI::instance();
    const bool note = control->incompleteScan && !control->isCloud;
    const bool lost = control->featuresLost;
    control->incompleteScan = false;
    control->featuresLost = false;
    if (!note)
        return Incomplete::No;
    return lost ? Incomplete::FeaturesLost : Incomplete::OutOfSpace;
}
