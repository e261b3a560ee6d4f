#include "IKXAppSettings.h"

#include "KXAppSettings.h"

namespace Kolvex {

std::shared_ptr<IKXAppSettings> IKXAppSettings::Shared()
{
    // Made once, safely from any thread; released (and so written) at process exit.
    static const std::shared_ptr<IKXAppSettings> shared = std::make_shared<KXAppSettings>();
    return shared;
}

} // namespace Kolvex
