/*
 * Keeps one graphics adapter's name, PCI vendor and device IDs and three memory sizes in bytes.
 * Setters store values and getters return them unchanged; only IsGreaterThan in the matching
 * source does any work.
 */
#pragma once

#include "IKXGPUDeviceInfo.h"

namespace Kolvex {

class KXGPUDeviceInfo final : public IKXGPUDeviceInfo
{
public:
    std::string GetName() const override { return m_name; }
    void SetName(const std::string& name) override { m_name = name; }
    // When the PCI enumeration fills them, the IDs are lowercase hexadecimal without a 0x prefix.
    std::string GetVendorID() const override { return m_vendorId; }
    std::string GetDeviceID() const override { return m_deviceId; }
    int64_t GetDedicatedVideoMemory() const override { return m_dedicatedVideo; }
    int64_t GetDedicatedSystemMemory() const override { return m_dedicatedSystem; }
    int64_t GetSharedSystemMemory() const override { return m_sharedSystem; }
    // Orders by dedicated video memory, then dedicated system memory, then shared system memory; a
    // null argument always loses.
    bool IsGreaterThan(std::shared_ptr<IKXGPUDeviceInfo> other) const override;
    void SetVendorID(const std::string& id) override { m_vendorId = id; }
    void SetDeviceID(const std::string& id) override { m_deviceId = id; }
    void SetDedicatedVideoMemory(int64_t bytes) override { m_dedicatedVideo = bytes; }
    void SetDedicatedSystemMemory(int64_t bytes) override { m_dedicatedSystem = bytes; }
    void SetSharedSystemMemory(int64_t bytes) override { m_sharedSystem = bytes; }

private:
    std::string m_name;
    std::string m_vendorId;
    std::string m_deviceId;
    // All three sizes stay 0 until set; the PCI enumeration never sets dedicated system memory and
    // sets the other two only when driver files report them.
    int64_t m_dedicatedVideo = 0;
    int64_t m_dedicatedSystem = 0;
    int64_t m_sharedSystem = 0;
};

} // namespace Kolvex
