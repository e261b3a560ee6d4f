#pragma once

#include "CorvaneExport.h"
#include "KXWinCompat.h"

#include <ctime>
#include <memory>
#include <string>

namespace Kolvex {

// An immutable point in time: seconds since 1970-01-01 UTC. Calendar fields are those of the
// local time zone; names and formatting are those of the C locale, whatever the user's locale.
class CORVANE_EXPORT IKXDateTime
{
public:
    virtual int GetSecond() const = 0;
    virtual int GetMinute() const = 0;
    virtual int GetHour() const = 0;
    virtual int GetDay() const = 0;
    // 1 to 12
    virtual int GetMonth() const = 0;
    virtual std::string GetMonthName(bool full) const = 0;
    virtual int GetYear() const = 0;
    // 0 (Sunday) to 6
    virtual int GetWeekDay() const = 0;
    virtual std::string GetWeekDayName(bool full) const = 0;
    virtual long long GetTime() const = 0;
    virtual long long GetUnixTime() const = 0;
    virtual tm* GetLocalTime(tm* out) const = 0;
    // strftime formats; an empty one means "%c", "%m/%d/%Y" and "%H:%M:%S" in turn.
    virtual std::string ToString(const std::string& format) const = 0;
    virtual std::string DateString(const std::string& format) const = 0;
    virtual std::string TimeString(const std::string& format) const = 0;
    // This time minus the other, in seconds; 0 without another.
    virtual long long SecondsSince(const IKXDateTime* other) const = 0;

    static std::shared_ptr<const IKXDateTime> Now();
    static std::shared_ptr<const IKXDateTime> DateTimeSinceNow(int seconds);
    static std::shared_ptr<const IKXDateTime> DateTime(const long long& seconds);
    static std::shared_ptr<const IKXDateTime> DateTime(const FILETIME& time);
    // With an empty format, a built-in list of formats is tried in turn. Empty when nothing
    // parses. A text with only a time of day gives that time on 1 January 1971.
    static std::shared_ptr<IKXDateTime> DataTimeFromFormatString(const std::string& text,
                                                                 const std::string& format);
};

} // namespace Kolvex
