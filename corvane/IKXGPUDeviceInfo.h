#pragma once

#include "CorvaneExport.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Kolvex {

// One graphics adapter. Ids are lowercase hexadecimal without prefix or padding.
class CORVANE_EXPORT IKXGPUDeviceInfo
{
public:
    static std::shared_ptr<IKXGPUDeviceInfo> MallocGPUDeviceInfo();

    virtual std::string GetName() const = 0;
    virtual void SetName(const std::string& name) = 0;
    virtual std::string GetVendorID() const = 0;
    virtual std::string GetDeviceID() const = 0;
    virtual int64_t GetDedicatedVideoMemory() const = 0;
    virtual int64_t GetDedicatedSystemMemory() const = 0;
    virtual int64_t GetSharedSystemMemory() const = 0;
    // Compares dedicated video, then dedicated system, then shared system memory; true only
    // when this device is greater at the first that differs, or when `other` is empty.
    virtual bool IsGreaterThan(std::shared_ptr<IKXGPUDeviceInfo> other) const = 0;
    virtual void SetVendorID(const std::string& id) = 0;
    virtual void SetDeviceID(const std::string& id) = 0;
    virtual void SetDedicatedVideoMemory(int64_t bytes) = 0;
    virtual void SetDedicatedSystemMemory(int64_t bytes) = 0;
    virtual void SetSharedSystemMemory(int64_t bytes) = 0;
};

} // namespace Kolvex
