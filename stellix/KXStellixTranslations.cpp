#include "KXStellixTranslations.h"
#include "IKXLocalization.h"
#include "IKXLocalizationMgr.h"

namespace Kolvex {

void KXStellixTranslations::Load()
{
    // Each further call would add another translator of the same texts.
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    IKXLocalizationMgr::SharedLocalizationMgr()->AddLocalization(
        IKXLocalization::MallocLocalization(":/Language/Language/", "Stellix"));
}

} // namespace Kolvex
