#pragma once

#include "StellixExport.h"

#include <QtPlugin>

#include <functional>
#include <memory>

namespace Kolvex {

class IKXBuildVersion;

// The user's answer in the update-information window.
enum KXInfoWindowCompleteCode : int {
    KXInfoWindowCompleteCodeRemind = 0,
    KXInfoWindowCompleteCodeSkip = 1,
    KXInfoWindowCompleteCodeInstall = 2,
};

class STELLIX_EXPORT KXUpdateInfoWndCtr
{
public:
    // Shows the window for a released version; the callback gets the answer once, unless the
    // window is closed from its title bar.
    virtual void Show(std::shared_ptr<const IKXBuildVersion> build,
                      std::function<void(KXInfoWindowCompleteCode)> callback) = 0;
};

} // namespace Kolvex

Q_DECLARE_INTERFACE(Kolvex::KXUpdateInfoWndCtr, "Kolvex::KXUpdateInfoWndCtr")
