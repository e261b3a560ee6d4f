/*
 * Reads file time stamps with statx and keeps them as FILETIME values. The getters hand each
 * stored value to KXFileTimeConvert for Unix seconds or DOS date and time, or to
 * IKXDateTime::DateTime for a date object.
 */
#include "KXFileTime.h"

#include "IKXDateTime.h"
#include "KXFileTimeConvert.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace Kolvex {

namespace {
FILETIME fromStatx(const struct statx_timestamp& stamp)
{
    const long long seconds = stamp.tv_sec;
    // The count is in 100-nanosecond steps: tv_sec 1 with tv_nsec 500 gives (1 + 11644473600) ×
    // 10000000 + 5.
    return KXFileTimeConvert::FromCount(
        static_cast<uint64_t>((seconds + 11644473600LL) * 10000000LL + stamp.tv_nsec / 100));
}
} // namespace

bool KXFileTime::ReadStamp(const std::string& path, Stamp stamp, FILETIME* out)
{
    struct statx info;
    // An empty path, a null out or a failed statx returns false and leaves out untouched.
    if (path.empty() || !out ||
        ::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW,
                STATX_BTIME | STATX_MTIME | STATX_ATIME, &info) != 0)
        return false;
    switch (stamp) {
    case Create:
        *out = fromStatx((info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_mtime);
        break;
    case Modify:
        *out = fromStatx(info.stx_mtime);
        break;
    case Access:
        *out = fromStatx(info.stx_atime);
        break;
    }
    return true;
}

std::shared_ptr<const IKXDateTime> KXFileTime::GetCreateDateTime() const
{
    return IKXDateTime::DateTime(m_create);
}

std::shared_ptr<const IKXDateTime> KXFileTime::GetModifyDateTime() const
{
    return IKXDateTime::DateTime(m_modify);
}

std::shared_ptr<const IKXDateTime> KXFileTime::GetAccessDateTime() const
{
    return IKXDateTime::DateTime(m_access);
}

long long KXFileTime::GetCreateUnixTime() const
{
    return KXFileTimeConvert::ToUnix(m_create);
}

long long KXFileTime::GetModifyUnixTime() const
{
    return KXFileTimeConvert::ToUnix(m_modify);
}

long long KXFileTime::GetAccessUnixTime() const
{
    return KXFileTimeConvert::ToUnix(m_access);
}

bool KXFileTime::GetCreateDosDateTime(unsigned short* fatDate, unsigned short* fatTime) const
{
    return KXFileTimeConvert::ToDos(m_create, fatDate, fatTime);
}

bool KXFileTime::GetModifyDosDateTime(unsigned short* fatDate, unsigned short* fatTime) const
{
    return KXFileTimeConvert::ToDos(m_modify, fatDate, fatTime);
}

bool KXFileTime::GetAccessDosDateTime(unsigned short* fatDate, unsigned short* fatTime) const
{
    return KXFileTimeConvert::ToDos(m_access, fatDate, fatTime);
}

} // namespace Kolvex
