#include "IKXLocalizationMgr.h"

#include "KXLocalizationMgr.h"

namespace Kolvex {

std::shared_ptr<IKXLocalizationMgr> IKXLocalizationMgr::SharedLocalizationMgr()
{
    // Made once, safely from any thread; the settings it stores into are made first.
    static const std::shared_ptr<IKXLocalizationMgr> shared = std::make_shared<KXLocalizationMgr>();
    return shared;
}

} // namespace Kolvex
