#pragma once

#include "KXWinCompat.h"

#include <cstdint>

namespace Kolvex {

// The conversions that file times go through: to and from one 64-bit count, to the local
// wall-clock time, and to the MS-DOS date and time of archives.
class KXFileTimeConvert
{
public:
    static uint64_t ToCount(const FILETIME& time);
    static FILETIME FromCount(uint64_t count);
    // Seconds since 1970, truncated toward zero (so negative before 1970).
    static long long ToUnix(const FILETIME& time);
    static FILETIME FromUnix(long long seconds);
    // The same instant counted in local wall-clock time, with the offset in force at that
    // instant (summer time included).
    static bool ToLocal(const FILETIME& utc, FILETIME* local);
    // False outside 1980 to 2107, which the format cannot hold.
    static bool ToDos(const FILETIME& time, unsigned short* fatDate, unsigned short* fatTime);
};

} // namespace Kolvex
