/*
 * Turns a stored count of seconds into local calendar fields with localtime_r on every call. It
 * formats those fields with strftime_l under the C locale, so month and day names stay English.
 * FromLocalFields goes the other way through mktime.
 */
#include "KXDateTime.h"

#include "IKXStringHelper.h"

#include <locale.h>

namespace Kolvex {

namespace {
const char* const months[] = {"January",   "February", "March",    "April",
                              "May",       "June",     "July",     "August",
                              "September", "October",  "November", "December"};
const char* const weekDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                "Thursday", "Friday", "Saturday"};

// Names in formatted text stay English under any user locale.
locale_t cLocale()
{
    // Created on the first call and kept for the life of the process. The static's initialisation
    // runs once, even under concurrent calls.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return locale;
}
} // namespace

tm KXDateTime::Local() const
{
    tm fields{};
    GetLocalTime(&fields);
    return fields;
}

tm* KXDateTime::GetLocalTime(tm* out) const
{
    if (!out)
        return out;
    const time_t seconds = static_cast<time_t>(m_seconds);
    localtime_r(&seconds, out);
    return out;
}

std::string KXDateTime::GetMonthName(bool full) const
{
    const int month = GetMonth();
    if (month < 1 || month > 12)
        return "unknown";
    const std::string name = months[month - 1];
    // The short form is the first three letters, so September gives Sep.
    return full ? name : name.substr(0, 3);
}

std::string KXDateTime::GetWeekDayName(bool full) const
{
    const int day = GetWeekDay();
    if (day < 0 || day > 6)
        return "unknown";
    const std::string name = weekDays[day];
    return full ? name : name.substr(0, 3);
}

std::string KXDateTime::Format(const std::string& format) const
{
    const tm fields = Local();
    char buffer[256] = {0};
    // At most 255 bytes are written, which leaves the buffer's last zero byte as the terminator.
    strftime_l(buffer, 255, format.c_str(), &fields, cLocale());
    return IKXStringHelper::Trimmed(buffer);
}

std::string KXDateTime::ToString(const std::string& format) const
{
    return Format(format.empty() ? "%c" : format);
}

std::string KXDateTime::DateString(const std::string& format) const
{
    return Format(format.empty() ? "%m/%d/%Y" : format);
}

std::string KXDateTime::TimeString(const std::string& format) const
{
    return Format(format.empty() ? "%H:%M:%S" : format);
}

long long KXDateTime::SecondsSince(const IKXDateTime* other) const
{
    // The result is positive when this time is later: 1000 against 400 gives 600. A null other
    // gives 0.
    return other ? m_seconds - other->GetTime() : 0;
}

std::shared_ptr<KXDateTime> KXDateTime::FromLocalFields(tm fields)
{
    // Let the date decide whether summer time applies; a fixed "no" puts summer times an hour
    // off.
    fields.tm_isdst = -1;
    // mktime also normalises out-of-range fields, so January 32 becomes February 1. A time it
    // cannot represent gives -1.
    return std::make_shared<KXDateTime>(static_cast<long long>(mktime(&fields)));
}

} // namespace Kolvex
