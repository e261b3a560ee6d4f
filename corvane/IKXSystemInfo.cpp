/*
 * Provides the process-wide system information object and turns byte counts into readable text.
 * Sizes are scaled to bytes, KB, MB or GB by integer division, and the exact count is grouped by
 * the user's locale on a private stream.
 */
#include "IKXSystemInfo.h"

#include "KXSystemInfoPosix.h"

#include <locale>
#include <sstream>
#include <stdexcept>

namespace Kolvex {

std::shared_ptr<const IKXSystemInfo> IKXSystemInfo::Shared()
{
    // A function-local static is built on first use, and that setup is thread-safe. Every caller
    // then shares this one instance.
    static const std::shared_ptr<const IKXSystemInfo> info = std::make_shared<KXSystemInfoPosix>();
    return info;
}

std::string IKXSystemInfo::FormatWithCommas(int64_t value)
{
    std::ostringstream stream;
    try {
        // std::locale("") takes the locale named by the environment and throws runtime_error when
        // that name is unknown.
        stream.imbue(std::locale(""));
    } catch (const std::runtime_error&) {
        // An unknown locale named in the environment: the digits stay ungrouped.
        stream.imbue(std::locale::classic());
    }
    stream << value;
    return stream.str();
}

std::string IKXSystemInfo::FormatSize(int64_t bytes)
{
    if (bytes < 1024)
        return std::to_string(bytes) + " bytes";
    // Anything from 1 GiB upward stays in GB.
    int64_t unit = 1073741824;
    const char* name = " GB(";
    if (bytes < 1048576) {
        unit = 1024;
        name = " KB(";
    } else if (bytes < 1073741824) {
        unit = 1048576;
        name = " MB(";
    }
    // The division truncates. For example, 1536 gives "1 KB(1,536 bytes)" under an English locale,
    // and 1048575 still gives "1023 KB(...)".
    return std::to_string(bytes / unit) + name + FormatWithCommas(bytes) + " bytes)";
}

std::string IKXSystemInfo::FormatPhysicalMemorySize() const
{
    return FormatSize(GetPhysicalMemorySize());
}

} // namespace Kolvex
