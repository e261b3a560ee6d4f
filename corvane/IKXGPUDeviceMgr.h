#pragma once

#include "CorvaneExport.h"

#include <memory>

namespace Kolvex {

class IKXError;
class IKXGPUDeviceInfo;

// The graphics adapters of the machine. The list is empty until EnumeratorGPUs fills it; it
// must not be refilled while other threads read it.
class CORVANE_EXPORT IKXGPUDeviceMgr
{
public:
    static std::shared_ptr<IKXGPUDeviceMgr> Shared();

    // Rebuilds the list; an empty pointer on success, an error object only on failure.
    virtual std::shared_ptr<const IKXError> EnumeratorGPUs() = 0;
    virtual int GetDeviceCount() const = 0;
    // Empty for an index outside the list.
    virtual std::shared_ptr<IKXGPUDeviceInfo> GetDevice(int index) const = 0;
    // The greatest device (the first of equals); empty when the list is.
    virtual std::shared_ptr<IKXGPUDeviceInfo> GetBestDevice() const = 0;
};

} // namespace Kolvex
