/*
 * Describes the running machine. Architecture and kernel version come from uname, the distribution
 * name from os-release text, and the memory size from KXMemInfo. Each parsing step is a static
 * pure function that the getters feed with live data.
 */
#include "KXSystemInfoPosix.h"

#include "KXMemInfo.h"

#include <sys/utsname.h>

#include <cctype>
#include <fstream>
#include <sstream>

namespace Kolvex {

namespace {

std::string unameField(std::string (*pick)(const struct utsname&))
{
    struct utsname names = {};
    // A failed uname yields "", which the parsers turn into "unknown" and "0.0.0".
    if (::uname(&names) != 0)
        return {};
    return pick(names);
}

} // namespace

std::string KXSystemInfoPosix::ArchitectureFromMachine(const std::string& machine)
{
    if (machine == "x86_64" || machine == "amd64")
        return "x86_64";
    if (machine == "aarch64" || machine == "arm64")
        return "arm64";
    // The exact arm64 spellings are tested first, because "arm64" also starts with "arm"; "armv7l"
    // lands here as "arm".
    if (machine.rfind("arm", 0) == 0)
        return "arm";
    if (machine == "ia64")
        return "ia64";
    // Four characters of the form i?86: "i686" gives "i386".
    if (machine.size() == 4 && machine[0] == 'i' && machine.substr(2) == "86")
        return "i386";
    return "unknown";
}

std::string KXSystemInfoPosix::SystemNameFromOsRelease(const std::string& osRelease)
{
    std::istringstream lines(osRelease);
    std::string line;
    std::string pretty;
    std::string name;
    while (std::getline(lines, line)) {
        const size_t equal = line.find('=');
        if (equal == std::string::npos)
            continue;
        std::string value = line.substr(equal + 1);
        // Quotes are stripped only when both ends carry the same kind: PRETTY_NAME="Example OS"
        // gives Example OS, while a value opened with " and closed with ' stays as written.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        const std::string key = line.substr(0, equal);
        if (key == "PRETTY_NAME")
            pretty = value;
        else if (key == "NAME")
            name = value;
    }
    const std::string distribution = pretty.empty() ? name : pretty;
    // PRETTY_NAME wins over NAME; with neither, the result is just "Linux".
    return distribution.empty() ? std::string("Linux") : "Linux " + distribution;
}

std::string KXSystemInfoPosix::VersionFromRelease(const std::string& release)
{
    // "6.1.0-18-amd64" -> 6.1.0; missing parts are 0.
    unsigned long parts[3] = {0, 0, 0};
    size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        if (at >= release.size() || !std::isdigit(static_cast<unsigned char>(release[at])))
            break;
        size_t end = at;
        while (end < release.size() && std::isdigit(static_cast<unsigned char>(release[end])))
            ++end;
        // At most nine digits are parsed, so stoul cannot overflow; "5.15" gives 5.15.0 and "abc"
        // gives 0.0.0.
        parts[i] = std::stoul(release.substr(at, std::min<size_t>(end - at, 9)));
        if (end >= release.size() || release[end] != '.')
            break;
        at = end + 1;
    }
    return std::to_string(parts[0]) + "." + std::to_string(parts[1]) + "." +
           std::to_string(parts[2]);
}

std::string KXSystemInfoPosix::GetArchitecture() const
{
    return ArchitectureFromMachine(
        unameField([](const struct utsname& names) { return std::string(names.machine); }));
}

std::string KXSystemInfoPosix::GetSystemName() const
{
    // The first file that opens wins; when neither opens, the result is plain "Linux".
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::ifstream in(path);
        if (in) {
            std::ostringstream text;
            text << in.rdbuf();
            return SystemNameFromOsRelease(text.str());
        }
    }
    return "Linux";
}

std::string KXSystemInfoPosix::GetSystemVersion() const
{
    return VersionFromRelease(
        unameField([](const struct utsname& names) { return std::string(names.release); }));
}

int64_t KXSystemInfoPosix::GetPhysicalMemorySize() const
{
    int64_t total = 0;
    // Returns 0 when the memory size cannot be read.
    return KXMemInfo::Read(&total, nullptr) ? total : 0;
}

} // namespace Kolvex
