/*
 * Holds one fixed time in seconds and answers every calendar question by converting it to local
 * fields on demand. Each getter call runs a fresh conversion, and nothing is cached. GetTime and
 * GetUnixTime return the same stored value.
 */
#pragma once

#include "IKXDateTime.h"

namespace Kolvex {

class KXDateTime final : public IKXDateTime
{
public:
    explicit KXDateTime(long long seconds) : m_seconds(seconds) {}

    int GetSecond() const override { return Local().tm_sec; }
    int GetMinute() const override { return Local().tm_min; }
    int GetHour() const override { return Local().tm_hour; }
    int GetDay() const override { return Local().tm_mday; }
    // tm_mon counts from 0, so the result runs from 1 to 12.
    int GetMonth() const override { return Local().tm_mon + 1; }
    std::string GetMonthName(bool full) const override;
    // tm_year counts years from 1900.
    int GetYear() const override { return Local().tm_year + 1900; }
    int GetWeekDay() const override { return Local().tm_wday; }
    std::string GetWeekDayName(bool full) const override;
    long long GetTime() const override { return m_seconds; }
    long long GetUnixTime() const override { return m_seconds; }
    tm* GetLocalTime(tm* out) const override;
    std::string ToString(const std::string& format) const override;
    std::string DateString(const std::string& format) const override;
    std::string TimeString(const std::string& format) const override;
    long long SecondsSince(const IKXDateTime* other) const override;

    // The time of the fields read as local time, daylight saving decided by the date.
    static std::shared_ptr<KXDateTime> FromLocalFields(tm fields);

private:
    tm Local() const;
    std::string Format(const std::string& format) const;

    // Const, so the time never changes after construction.
    const long long m_seconds;
};

} // namespace Kolvex
