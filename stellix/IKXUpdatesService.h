#pragma once

#include "StellixExport.h"

#include <functional>
#include <memory>

namespace Kolvex {

class IKXBuildVersion;
class IKXError;
class IKXProductMeta;

// The process-wide link to the maker's update-information service: holds the product record,
// asks for the latest released version, runs the automatic check when it is due and keeps its
// settings. Everything runs on the application thread.
class STELLIX_EXPORT IKXUpdatesService
{
public:
    using VersionCallback = std::function<void(std::shared_ptr<const IKXBuildVersion>)>;
    using InstallHook = std::function<void(std::function<void(bool)>)>;

    // Stores the record (an empty one too). The first record after none, with checkNow, starts
    // the automatic check when it is due; a later record never does.
    virtual void SetProductMeta(std::shared_ptr<IKXProductMeta> meta, bool checkNow) = 0;
    virtual std::shared_ptr<IKXProductMeta> GetProductMeta() const = 0;
    // Asks the service; the callback later receives the released version, or nothing when the
    // request failed or the answer was not understood. Without a record nothing is sent, an
    // error is returned and the callback is never called.
    virtual std::shared_ptr<const IKXError> GetLatestVersion(VersionCallback callback) = 0;
    virtual bool IsAutoUpdateEnable() const = 0;
    // The setters change the settings in memory; the file is written at its next save.
    virtual void SetAutoUpdateEnable(bool enable) = 0;
    // Days between automatic checks.
    virtual int GetAutoUpdatePeriod() const = 0;
    virtual void SetAutoUpdatePeriod(int days) = 0;
    // Hands a version to the update windows; an empty one starts a check by hand.
    virtual void BeginUpdatesWnd(std::shared_ptr<const IKXBuildVersion> build) = 0;
    // Runs before a downloaded installer starts; calling its argument with true lets it start.
    virtual void SetInstallHook(InstallHook hook) = 0;

    static std::shared_ptr<IKXUpdatesService> Shared();
};

} // namespace Kolvex
