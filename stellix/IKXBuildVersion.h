#pragma once

#include "StellixExport.h"

#include <memory>
#include <string>

namespace Kolvex {

class IKXDateTime;

// One released version as the update service announces it, with the user's choice to skip it.
// Only the update service makes them.
class STELLIX_EXPORT IKXBuildVersion
{
public:
    virtual std::string GetVersion() const = 0;
    virtual std::string GetUpdateContent() const = 0;
    // Empty when the service gave no time it could read.
    virtual std::shared_ptr<const IKXDateTime> GetPublishTime() const = 0;
    virtual std::string GetDownloadURL() const = 0;
    // True when this version is the one the user chose to skip.
    virtual bool IsSkipped() const = 0;
    // Remembers this version as skipped, also for later runs; replaces an earlier choice.
    virtual void Skip() const = 0;
    // The installer's SHA-256 in hexadecimal as the service announced it; "" when it gave none.
    virtual std::string GetSha256() const = 0;

    // True when the running version needs no update to this one: equal texts, or no component
    // (major, minor, patch, build) of this version above the running one before one below it.
    bool IsUpdateToDate(const std::string& runningVersion) const;
};

} // namespace Kolvex
