#pragma once

#include "CorvaneExport.h"

#include <cstdint>
#include <string>

namespace Kolvex {

// The machine's memory figures as the kernel reports them in /proc/meminfo; the program's own
// memory figures come from here too.
class CORVANE_EXPORT KXMemInfo
{
public:
    // Bytes, read now. False when the file cannot be read or holds no usable total.
    static bool Read(int64_t* total, int64_t* available);

    // Reads the text of /proc/meminfo. Without a "MemAvailable" line (old kernels) the
    // available memory is estimated from the free, buffer and cache figures. False when the
    // text holds no usable total.
    static bool Parse(const std::string& meminfo, int64_t* total, int64_t* available);
};

} // namespace Kolvex
