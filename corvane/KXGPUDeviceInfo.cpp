/*
 * Creates GPU device records and ranks two of them by their memory sizes.
 */
#include "KXGPUDeviceInfo.h"

#include <tuple>

namespace Kolvex {

std::shared_ptr<IKXGPUDeviceInfo> IKXGPUDeviceInfo::MallocGPUDeviceInfo()
{
    return std::make_shared<KXGPUDeviceInfo>();
}

bool KXGPUDeviceInfo::IsGreaterThan(std::shared_ptr<IKXGPUDeviceInfo> other) const
{
    // A null rival always ranks below this device.
    if (!other)
        return true;
    // Tuples compare field by field: video memory decides, and the two system figures only break
    // ties.
    return std::make_tuple(GetDedicatedVideoMemory(), GetDedicatedSystemMemory(),
                           GetSharedSystemMemory()) >
           std::make_tuple(other->GetDedicatedVideoMemory(), other->GetDedicatedSystemMemory(),
                           other->GetSharedSystemMemory());
}

} // namespace Kolvex
