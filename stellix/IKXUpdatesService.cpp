/*
 * Hands out the process-wide updates service by forwarding to the implementation's shared
 * instance.
 */
#include "IKXUpdatesService.h"

#include "KXUpdatesService.h"

namespace Kolvex {

std::shared_ptr<IKXUpdatesService> IKXUpdatesService::Shared()
{
    return KXUpdatesService::SharedService();
}

} // namespace Kolvex
