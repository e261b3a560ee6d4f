#pragma once

#include "CorvaneExport.h"
#include "IKXGPUDeviceMgr.h"

#include <string>
#include <vector>

namespace Kolvex {

// Graphics adapters are the PCI devices of the display class, as the kernel lists them under
// /sys/bus/pci/devices. A machine without any (or without that folder) has an empty list.
class CORVANE_EXPORT KXGPUDeviceMgr final : public IKXGPUDeviceMgr
{
public:
    // `pciDevices` is the folder holding one folder per PCI device.
    explicit KXGPUDeviceMgr(std::string pciDevices = "/sys/bus/pci/devices");

    std::shared_ptr<const IKXError> EnumeratorGPUs() override;
    int GetDeviceCount() const override;
    std::shared_ptr<IKXGPUDeviceInfo> GetDevice(int index) const override;
    std::shared_ptr<IKXGPUDeviceInfo> GetBestDevice() const override;

    // Appends a device; the list otherwise changes only in EnumeratorGPUs.
    void AddDevice(std::shared_ptr<IKXGPUDeviceInfo> device);

private:
    std::string m_pciDevices;
    std::vector<std::shared_ptr<IKXGPUDeviceInfo>> m_devices;
};

} // namespace Kolvex
