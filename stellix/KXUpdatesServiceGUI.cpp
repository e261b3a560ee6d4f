#include "KXUpdatesServiceGUI.h"

#include "IKXBuildVersion.h"
#include "IKXLogConfig.h"

namespace Kolvex {

std::shared_ptr<KXUpdatesServiceGUI> KXUpdatesServiceGUI::Shared()
{
    static const std::shared_ptr<KXUpdatesServiceGUI> shared =
        std::make_shared<KXUpdatesServiceGUI>();
    return shared;
}

// The windows come with the update flow; until then a request is only noted.
void KXUpdatesServiceGUI::BeginUpdatesWnd(std::shared_ptr<const IKXBuildVersion> build)
{
    IKXLogConfig::Printf("KXUpdatesServiceGUI: update window requested for %s",
                         build ? build->GetVersion().c_str() : "a check by hand");
}

} // namespace Kolvex
