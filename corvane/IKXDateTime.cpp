/*
 * Builds date-time objects from the clock, from second counts, from Windows FILETIME values and
 * from text. Text is parsed by std::get_time in the classic locale. It uses either the one format
 * given or, with none given, each entry of a fixed list in order until one parses. Parsed fields
 * are pulled into valid tm ranges before KXDateTime turns them, as local time, into a point in
 * time.
 */
#include "IKXDateTime.h"

#include "IKXLogConfig.h"
#include "KXDateTime.h"
#include "KXFileTimeConvert.h"

#include <iomanip>
#include <locale>
#include <sstream>
#include <vector>

namespace Kolvex {

namespace {
// The first format that parses wins. Text left after a complete format is ignored, so a zone after
// the year is already accepted by the plain year form above its %Z twin.
const std::vector<std::string>& parseFormats()
{
    static const std::vector<std::string> formats = {"%a %b %d %H:%M:%S %Y",
                                                     "%a %b/%d/%Y %H:%M:%S",
                                                     "%a %b %d %H:%M:%S %Y %Z",
                                                     "%a %b/%d/%Y %H:%M:%S %Z",
                                                     "%b %d %H:%M:%S %Y",
                                                     "%b/%d/%Y %H:%M:%S",
                                                     "%b %d %H:%M:%S %Y %Z",
                                                     "%b/%d/%Y %H:%M:%S %Z",
                                                     "%H:%M:%S",
                                                     "%h:%m:%s",
                                                     "%H:%M",
                                                     "%h:%m",
                                                     "%p %H:%M:%S",
                                                     "%p %h:%m:%s",
                                                     "%p %H:%M",
                                                     "%p %h:%m",
                                                     "%H:%M:%S %Z",
                                                     "%h:%m:%s %Z",
                                                     "%H:%M %Z",
                                                     "%h:%m %Z",
                                                     "%p %H:%M:%S %Z",
                                                     "%p %h:%m:%s %Z",
                                                     "%p %H:%M %Z",
                                                     "%p %h:%m %Z",
                                                     "%a %b/%d/%Y",
                                                     "%a %b/%d/%y",
                                                     "%a %m/%d/%Y",
                                                     "%a %m/%d/%y",
                                                     "%b/%d/%Y",
                                                     "%b/%d/%y",
                                                     "%m/%d/%Y",
                                                     "%m/%d/%y"};
    return formats;
}

std::shared_ptr<IKXDateTime> parseOnce(const std::string& text, const std::string& format)
{
    // Zeroed so that fields the format never sets read as 0 for the clamps below. For "10:30", day
    // 0 becomes 1, month 0 stays January and year 0 becomes 71, giving 10:30 on 1 January 1971.
    tm fields{};
    // The parser takes input that ends before the format does as a success ("10" would read
    // as 10:00 by "%H:%M:%S"). A character no specifier reads, after the text, makes such a
    // format fail, while text left after a complete format stays ignored.
    std::istringstream stream(text + '\x01');
    stream.imbue(std::locale::classic());
    stream >> std::get_time(&fields, format.c_str());
    // Each failed attempt logs a warning, so text that matches none of the 32 listed formats logs
    // 32 warnings.
    if (stream.fail()) {
        IKXLogConfig::Warning("Failed to parse time string(%s)", text.c_str());
        return nullptr;
    }
    // The cast to unsigned turns a negative value into a huge one, so one test catches both ends.
    // For example, tm_min of -1 becomes 4294967295, which is above 59, so it is reset to 0.
    // Out-of-range fields are reset, never rejected.
    auto tooLarge = [](int value, unsigned int limit) { return unsigned(value) > limit; };
    if (tooLarge(fields.tm_sec, 60))
        fields.tm_sec = 0;
    if (tooLarge(fields.tm_min, 59))
        fields.tm_min = 0;
    if (tooLarge(fields.tm_hour, 23))
        fields.tm_hour = 0;
    if (tooLarge(fields.tm_mon, 11))
        fields.tm_mon = 0;
    if (tooLarge(fields.tm_wday, 6))
        fields.tm_wday = 0;
    if (tooLarge(fields.tm_yday, 365))
        fields.tm_yday = 0;
    // A day of month that is unset (0) or past 31 becomes 1.
    if (fields.tm_mday < 1 || fields.tm_mday > 31)
        fields.tm_mday = 1;
    // tm_year counts from 1900, so any year before 1971, including an unset 0, is lifted to 71.
    if (fields.tm_year < 71)
        fields.tm_year = 71;
    return KXDateTime::FromLocalFields(fields);
}
} // namespace

std::shared_ptr<const IKXDateTime> IKXDateTime::Now()
{
    // time() gives whole seconds, so any fraction of the current second is dropped.
    return std::make_shared<KXDateTime>(static_cast<long long>(time(nullptr)));
}

std::shared_ptr<const IKXDateTime> IKXDateTime::DateTimeSinceNow(int seconds)
{
    // A negative count gives a time in the past.
    return std::make_shared<KXDateTime>(static_cast<long long>(time(nullptr)) + seconds);
}

std::shared_ptr<const IKXDateTime> IKXDateTime::DateTime(const long long& seconds)
{
    return std::make_shared<KXDateTime>(seconds);
}

std::shared_ptr<const IKXDateTime> IKXDateTime::DateTime(const FILETIME& time)
{
    // FILETIME counts from a different epoch; ToUnix maps it to seconds since 1970 before it is
    // stored.
    return std::make_shared<KXDateTime>(KXFileTimeConvert::ToUnix(time));
}

std::shared_ptr<IKXDateTime> IKXDateTime::DataTimeFromFormatString(const std::string& text,
                                                                   const std::string& format)
{
    // An explicit format gets one attempt, with no fallback to the list.
    if (!format.empty())
        return parseOnce(text, format);
    for (const std::string& candidate : parseFormats()) {
        if (auto parsed = parseOnce(text, candidate))
            return parsed;
    }
    return nullptr;
}

} // namespace Kolvex
