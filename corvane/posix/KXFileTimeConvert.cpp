/*
 * Converts FILETIME values, 100-nanosecond counts split into two 32-bit halves, to one 64-bit
 * count and on to Unix seconds, local time and the packed MS-DOS date and time. Every conversion
 * goes through ToCount and FromCount, and the Unix ones share epochOffset.
 */
#include "KXFileTimeConvert.h"

#include <cstdint>
#include <ctime>

namespace Kolvex {

namespace {
const long long epochOffset = 116444736000000000LL; // 1601 to 1970 in 100 ns units
const long long unitsPerSecond = 10000000LL;
} // namespace

uint64_t KXFileTimeConvert::ToCount(const FILETIME& time)
{
    return uint64_t(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

FILETIME KXFileTimeConvert::FromCount(uint64_t count)
{
    FILETIME time;
    time.dwLowDateTime = static_cast<uint32_t>(count);
    time.dwHighDateTime = static_cast<uint32_t>(count >> 32);
    return time;
}

long long KXFileTimeConvert::ToUnix(const FILETIME& time)
{
    // Every count fits once the offset is taken in unsigned terms; toward zero either side.
    const uint64_t count = ToCount(time);
    const uint64_t offset = uint64_t(epochOffset);
    // A count 15,000,000 below the offset is 1.5 s before 1970 and gives -1, not -2.
    if (count >= offset)
        return static_cast<long long>((count - offset) / uint64_t(unitsPerSecond));
    return -static_cast<long long>((offset - count) / uint64_t(unitsPerSecond));
}

FILETIME KXFileTimeConvert::FromUnix(long long seconds)
{
    // Times outside what a file time can hold (before 1601, or past about 60056) stop at its
    // ends instead of wrapping around.
    const long long offsetSeconds = epochOffset / unitsPerSecond;
    const uint64_t maxSeconds = UINT64_MAX / uint64_t(unitsPerSecond);
    if (seconds < -offsetSeconds)
        return FromCount(0);
    const uint64_t sinceStart = uint64_t(seconds) + uint64_t(offsetSeconds);
    if (sinceStart > maxSeconds)
        return FromCount(UINT64_MAX);
    return FromCount(sinceStart * uint64_t(unitsPerSecond));
}

bool KXFileTimeConvert::ToLocal(const FILETIME& utc, FILETIME* local)
{
    if (!local)
        return false;
    const time_t seconds = static_cast<time_t>(ToUnix(utc));
    struct tm fields;
    if (!localtime_r(&seconds, &fields))
        return false;
    *local = FromCount(ToCount(utc) + static_cast<uint64_t>(fields.tm_gmtoff * unitsPerSecond));
    return true;
}

bool KXFileTimeConvert::ToDos(const FILETIME& time, unsigned short* fatDate,
                              unsigned short* fatTime)
{
    // The fields come from gmtime_r, so the packed date and time are UTC.
    const time_t seconds = static_cast<time_t>(ToUnix(time));
    struct tm fields;
    if (!gmtime_r(&seconds, &fields))
        return false;
    const int year = fields.tm_year + 1900;
    if (year < 1980 || year > 2107)
        return false;
    // The date holds the year since 1980 in bits 15-9 (7 bits, hence 2107), the month in 8-5 and
    // the day in 4-0. The time holds the hour in 15-11, the minute in 10-5 and the seconds halved
    // in 4-0, so 13:45:31 packs as 13<<11 | 45<<5 | 15.
    if (fatDate)
        *fatDate = static_cast<unsigned short>((year - 1980) << 9 | (fields.tm_mon + 1) << 5 |
                                               fields.tm_mday);
    if (fatTime)
        *fatTime = static_cast<unsigned short>(fields.tm_hour << 11 | fields.tm_min << 5 |
                                               fields.tm_sec / 2);
    return true;
}

} // namespace Kolvex
