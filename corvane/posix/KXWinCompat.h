#pragma once

#include <cstdint>

// The few Windows shapes that the exported interfaces keep, so callers written against them
// build unchanged here. Only plain data: no Windows behaviour hides behind these names.
namespace Kolvex {

// A point in time as 100-nanosecond intervals since 1601-01-01 UTC, split into two halves.
struct FILETIME
{
    uint32_t dwLowDateTime = 0;
    uint32_t dwHighDateTime = 0;
};

} // namespace Kolvex
