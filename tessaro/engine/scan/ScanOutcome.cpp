#include "ScanOutcome.h"

#include "TControlUI.h"

bool ScanOutcome::isCloud()
{
    return TControlUI::instance()->isCloud;
}

bool ScanOutcome::takeIncompleteNote()
{
    TControlUI* control = TControlUI::instance();
    const bool note = control->incompleteScan && !control->isCloud;
    control->incompleteScan = false;
    return note;
}
