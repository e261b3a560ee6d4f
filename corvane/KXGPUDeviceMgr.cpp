/*
 * Finds graphics adapters by scanning a folder that holds one folder per PCI device, and keeps
 * them as device records in a list. EnumeratorGPUs rebuilds the list on each call. It reads each
 * device's class, vendor and device files, skips entries that are not display controllers or
 * cannot be read, and takes memory sizes from driver files where present. GetDevice,
 * GetDeviceCount and GetBestDevice only read that list, and AddDevice appends to it.
 */
#include "KXGPUDeviceMgr.h"

#include "IKXGPUDeviceInfo.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace Kolvex {

namespace {

// A missing or unreadable file yields an empty string, since getline on a failed stream leaves the
// line empty.
std::string firstLine(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// "0x0a1b" -> "a1b"; "" when the text is no hexadecimal number.
std::string plainHex(const std::string& text)
{
    try {
        size_t used = 0;
        const unsigned long value = std::stoul(text, &used, 16);
        if (used == 0)
            return {};
        // Twenty characters hold any 64-bit value in hex (at most 16 digits) plus the terminator.
        char buffer[20];
        std::snprintf(buffer, sizeof buffer, "%lx", value);
        return buffer;
    } catch (const std::exception&) {
        return {};
    }
}

int64_t byteCount(const std::filesystem::path& file)
{
    try {
        const std::string text = firstLine(file);
        // Text that is not a number, or is out of range, throws and counts as 0; leading digits
        // such as "123abc" give 123.
        return text.empty() ? 0 : std::stoll(text);
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace

std::shared_ptr<IKXGPUDeviceMgr> IKXGPUDeviceMgr::Shared()
{
    // One manager per process, made on the first call.
    static const std::shared_ptr<IKXGPUDeviceMgr> manager = std::make_shared<KXGPUDeviceMgr>();
    return manager;
}

KXGPUDeviceMgr::KXGPUDeviceMgr(std::string pciDevices) : m_pciDevices(std::move(pciDevices)) {}

std::shared_ptr<const IKXError> KXGPUDeviceMgr::EnumeratorGPUs()
{
    namespace fs = std::filesystem;
    // Clearing first also drops any devices added through AddDevice.
    m_devices.clear();
    std::error_code error;
    std::vector<fs::path> folders;
    // A missing or unreadable folder stops the loop with the error set, but the call still returns
    // nullptr, so the list is just empty.
    for (fs::directory_iterator it(m_pciDevices, error), end; !error && it != end;
         it.increment(error))
        folders.push_back(it->path());
    // Bus order, as the kernel numbers the devices.
    std::sort(folders.begin(), folders.end());
    // A class file that is missing reads as "", fails the prefix test and is skipped.
    for (const fs::path& folder : folders) {
        // Class 0x03xxxx: display controllers.
        if (firstLine(folder / "class").rfind("0x03", 0) != 0)
            continue;
        const std::string vendor = plainHex(firstLine(folder / "vendor"));
        const std::string device = plainHex(firstLine(folder / "device"));
        if (vendor.empty() || device.empty())
            continue;
        auto info = IKXGPUDeviceInfo::MallocGPUDeviceInfo();
        // For example "PCI 1234:5678 (0000:03:00.0)", the last part being the device's folder
        // name.
        info->SetName("PCI " + vendor + ":" + device + " (" + folder.filename().string() + ")");
        info->SetVendorID(vendor);
        info->SetDeviceID(device);
        // Only drivers with memory of their own report these.
        info->SetDedicatedVideoMemory(byteCount(folder / "mem_info_vram_total"));
        // An absent file reads as 0.
        info->SetSharedSystemMemory(byteCount(folder / "mem_info_gtt_total"));
        m_devices.push_back(info);
    }
    return nullptr;
}

int KXGPUDeviceMgr::GetDeviceCount() const
{
    return static_cast<int>(m_devices.size());
}

std::shared_ptr<IKXGPUDeviceInfo> KXGPUDeviceMgr::GetDevice(int index) const
{
    if (index < 0 || index >= GetDeviceCount())
        return nullptr;
    return m_devices[static_cast<size_t>(index)];
}

std::shared_ptr<IKXGPUDeviceInfo> KXGPUDeviceMgr::GetBestDevice() const
{
    std::shared_ptr<IKXGPUDeviceInfo> best;
    for (const auto& device : m_devices) {
        // Only a strictly greater device replaces the current best, so among equals the first in
        // bus order wins.
        if (!best || device->IsGreaterThan(best))
            best = device;
    }
    return best;
}

void KXGPUDeviceMgr::AddDevice(std::shared_ptr<IKXGPUDeviceInfo> device)
{
    m_devices.push_back(std::move(device));
}

} // namespace Kolvex
