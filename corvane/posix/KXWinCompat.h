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

// The root of a registry path. The registry behind it is a file of our own (KXRegistry).
enum KXRegistryRoot : int {
    KXRegistryCurrentUser = 1,
    KXRegistryClassesRoot = 2,
};
using HKEY = KXRegistryRoot;
inline constexpr HKEY HKEY_CURRENT_USER = KXRegistryCurrentUser;
inline constexpr HKEY HKEY_CLASSES_ROOT = KXRegistryClassesRoot;

} // namespace Kolvex
