#pragma once

#include <string>

namespace Kolvex {

// The id this installation gives the update service and crash reports: a random UUID made on
// first use and kept in the settings file, so it stays the same between runs and says nothing
// about the machine.
class KXDeviceIdentity
{
public:
    static std::string DeviceId();

    static const std::string DeviceIdKey;
};

} // namespace Kolvex
