#pragma once

#include "CorvaneExport.h"
#include "IKXSystemInfo.h"

namespace Kolvex {

// The system as the kernel (uname, /proc/meminfo) and the distribution (/etc/os-release)
// describe it.
class CORVANE_EXPORT KXSystemInfoPosix final : public IKXSystemInfo
{
public:
    std::string GetArchitecture() const override;
    // "Linux" followed by the distribution's pretty name when it has one.
    std::string GetSystemName() const override;
    // The kernel release as major.minor.patch; "0.0.0" when it cannot be had.
    std::string GetSystemVersion() const override;
    int64_t GetPhysicalMemorySize() const override;

    // Pure forms of the above, for any machine name, os-release text or kernel release.
    static std::string ArchitectureFromMachine(const std::string& machine);
    static std::string SystemNameFromOsRelease(const std::string& osRelease);
    static std::string VersionFromRelease(const std::string& release);
};

} // namespace Kolvex
