/*
 * Reads a file's creation, modification and access stamps through KXFileTime::ReadStamp, turns
 * each from UTC into local file time with KXFileTimeConvert, and packs the three into a KXFileTime
 * object. The Unix-second conversions simply forward to KXFileTimeConvert.
 */
#include "IKXFileTime.h"

#include "IKXLogConfig.h"
#include "KXFileTime.h"
#include "KXFileTimeConvert.h"

namespace Kolvex {

namespace {
bool localStamp(FILETIME* out, const std::string& path, KXFileTime::Stamp stamp)
{
    FILETIME utc;
    // The && chain stops at the first failure: a null out skips the read entirely, and out is
    // written only by ToLocal after the UTC stamp was read.
    return out && KXFileTime::ReadStamp(path, stamp, &utc) && KXFileTimeConvert::ToLocal(utc, out);
}
} // namespace

std::shared_ptr<IKXFileTime> IKXFileTime::MallocFileTime(const std::string& path)
{
    FILETIME create, modify, access;
    // If any one of the three reads fails, all three are dropped, so the object never mixes real
    // times with zero ones.
    if (!GetLocalCreateTime(&create, path) || !GetLastLocalModifyTime(&modify, path) ||
        !GetLastLocalAccessTime(&access, path)) {
        IKXLogConfig::Warning("Failed to get file time %s", path.c_str());
        // A default-constructed FILETIME is zero.
        return std::make_shared<KXFileTime>(FILETIME(), FILETIME(), FILETIME());
    }
    return std::make_shared<KXFileTime>(create, modify, access);
}

bool IKXFileTime::GetLocalCreateTime(FILETIME* out, const std::string& path)
{
    return localStamp(out, path, KXFileTime::Create);
}

bool IKXFileTime::GetLastLocalModifyTime(FILETIME* out, const std::string& path)
{
    return localStamp(out, path, KXFileTime::Modify);
}

bool IKXFileTime::GetLastLocalAccessTime(FILETIME* out, const std::string& path)
{
    return localStamp(out, path, KXFileTime::Access);
}

long long IKXFileTime::UnixTimeFromFileTime(const FILETIME& time)
{
    return KXFileTimeConvert::ToUnix(time);
}

FILETIME IKXFileTime::UnixTimeToFileTime(const long long& seconds)
{
    return KXFileTimeConvert::FromUnix(seconds);
}

} // namespace Kolvex
