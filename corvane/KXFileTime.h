/*
 * Declares a record of a file's creation, modification and access times, each stored as a
 * FILETIME. Each time is offered as a date object, Unix seconds, the raw FILETIME, or DOS date and
 * time. ReadStamp reads one such value from a path.
 */
#pragma once

#include "IKXFileTime.h"

namespace Kolvex {

class KXFileTime final : public IKXFileTime
{
public:
    KXFileTime(const FILETIME& create, const FILETIME& modify, const FILETIME& access)
        : m_create(create), m_modify(modify), m_access(access)
    {
    }

    std::shared_ptr<const IKXDateTime> GetCreateDateTime() const override;
    std::shared_ptr<const IKXDateTime> GetModifyDateTime() const override;
    std::shared_ptr<const IKXDateTime> GetAccessDateTime() const override;
    long long GetCreateUnixTime() const override;
    long long GetModifyUnixTime() const override;
    long long GetAccessUnixTime() const override;
    // These point into this object and stay valid as long as it lives.
    const FILETIME* GetCreateFileTime() const override { return &m_create; }
    const FILETIME* GetModifyFileTime() const override { return &m_modify; }
    const FILETIME* GetAccessFileTime() const override { return &m_access; }
    bool GetCreateDosDateTime(unsigned short* fatDate, unsigned short* fatTime) const override;
    bool GetModifyDosDateTime(unsigned short* fatDate, unsigned short* fatTime) const override;
    bool GetAccessDosDateTime(unsigned short* fatDate, unsigned short* fatTime) const override;

    // Selects which stamp ReadStamp reads.
    enum Stamp { Create, Modify, Access };
    // One time stamp of the path (of a link itself, not its target), in UTC.
    static bool ReadStamp(const std::string& path, Stamp stamp, FILETIME* out);

private:
    FILETIME m_create;
    FILETIME m_modify;
    FILETIME m_access;
};

} // namespace Kolvex
