#pragma once

#include "CorvaneExport.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Kolvex {

// The machine this process runs on.
class CORVANE_EXPORT IKXSystemInfo
{
public:
    static std::shared_ptr<const IKXSystemInfo> Shared();
    // "1023 bytes", "1 KB(1,024 bytes)", ... with the digits grouped as FormatWithCommas does.
    static std::string FormatSize(int64_t bytes);
    // Digits grouped by the user's locale; ungrouped when that locale is missing or broken.
    // The process's own locale is left as it is.
    static std::string FormatWithCommas(int64_t value);

    std::string FormatPhysicalMemorySize() const;

    virtual std::string GetArchitecture() const = 0;
    virtual std::string GetSystemName() const = 0;
    virtual std::string GetSystemVersion() const = 0;
    // Bytes; 0 when the system cannot tell.
    virtual int64_t GetPhysicalMemorySize() const = 0;
};

} // namespace Kolvex
