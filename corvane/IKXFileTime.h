#pragma once

#include "CorvaneExport.h"
#include "KXWinCompat.h"

#include <memory>
#include <string>

namespace Kolvex {

class IKXDateTime;

// The creation, modification and access times of one file, held as local file times (so
// their Unix values count local wall-clock time as if it were UTC). Where the file system
// keeps no creation time, the modification time stands in for it.
class CORVANE_EXPORT IKXFileTime
{
public:
    virtual std::shared_ptr<const IKXDateTime> GetCreateDateTime() const = 0;
    virtual std::shared_ptr<const IKXDateTime> GetModifyDateTime() const = 0;
    virtual std::shared_ptr<const IKXDateTime> GetAccessDateTime() const = 0;
    virtual long long GetCreateUnixTime() const = 0;
    virtual long long GetModifyUnixTime() const = 0;
    virtual long long GetAccessUnixTime() const = 0;
    virtual const FILETIME* GetCreateFileTime() const = 0;
    virtual const FILETIME* GetModifyFileTime() const = 0;
    virtual const FILETIME* GetAccessFileTime() const = 0;
    // False outside 1980 to 2107.
    virtual bool GetCreateDosDateTime(unsigned short* fatDate, unsigned short* fatTime) const = 0;
    virtual bool GetModifyDosDateTime(unsigned short* fatDate, unsigned short* fatTime) const = 0;
    virtual bool GetAccessDosDateTime(unsigned short* fatDate, unsigned short* fatTime) const = 0;

    // A missing file is logged; its times are then all zero.
    static std::shared_ptr<IKXFileTime> MallocFileTime(const std::string& path);
    static bool GetLocalCreateTime(FILETIME* out, const std::string& path);
    static bool GetLastLocalModifyTime(FILETIME* out, const std::string& path);
    static bool GetLastLocalAccessTime(FILETIME* out, const std::string& path);
    static long long UnixTimeFromFileTime(const FILETIME& time);
    static FILETIME UnixTimeToFileTime(const long long& seconds);
};

} // namespace Kolvex
