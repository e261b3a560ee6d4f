#pragma once

#include "IKXHTTPFetch.h"
#include "IKXUpdatesService.h"
#include "StellixExport.h"

#include <chrono>
#include <string>

namespace Kolvex {

class IKXData;

class KXUpdatesService final : public IKXUpdatesService
{
public:
    using FetchFactory = std::function<std::shared_ptr<IKXHTTPFetch>(const std::string& url)>;

    static std::shared_ptr<KXUpdatesService> SharedService();

    void SetProductMeta(std::shared_ptr<IKXProductMeta> meta, bool checkNow) override;
    std::shared_ptr<IKXProductMeta> GetProductMeta() const override { return m_productMeta; }
    std::shared_ptr<const IKXError> GetLatestVersion(VersionCallback callback) override;
    bool IsAutoUpdateEnable() const override;
    void SetAutoUpdateEnable(bool enable) override;
    int GetAutoUpdatePeriod() const override;
    void SetAutoUpdatePeriod(int days) override;
    void BeginUpdatesWnd(std::shared_ptr<const IKXBuildVersion> build) override;
    void SetInstallHook(InstallHook hook) override { m_installHook = std::move(hook); }

    // Ends the request of the latest GetLatestVersion, if it still runs; its callback then
    // receives nothing.
    void CancelLatestVersion();

    // For the update windows, which run the hook before an installer starts.
    InstallHook GetInstallHook() const { return m_installHook; }
    // Whether the last check that gave no version did get an answer, which was refused as
    // untrustworthy: no connection problem, which a retry would mend.
    bool LastAnswerRefused() const { return m_lastAnswerRefused; }

    // The service's address for a company: the setting of that company's service (https, or
    // http to this computer) or its built-in default; "" for another company or a setting
    // that is not such an address.
    static std::string ServiceAddress(const std::string& companyName);

    // Where the request jobs come from; an empty factory restores the ordinary jobs. Lets tests
    // stand in for the network layer.
    STELLIX_EXPORT static void SetFetchFactory(FetchFactory factory);

    // The most time a whole answer may take. The transfer time-out begins anew with every byte,
    // so an answer dripped in would keep a check (and its window) going for days. Tests make it
    // short; a non-positive limit restores the default.
    STELLIX_EXPORT static void SetAnswerTimeLimit(std::chrono::milliseconds limit);
    static constexpr std::chrono::milliseconds defaultAnswerTimeLimit{60000};

    // The most an update answer may bring: a small object with release notes within their own
    // bound fits many times over. A longer answer is cut off as it arrives and refused.
    static constexpr int64_t maxAnswerBytes = 1 << 20;
    // The most values it may hold: reading costs by the value, and a megabyte of small ones
    // takes the reader seconds. An answer needs a few dozen.
    static constexpr std::size_t maxAnswerValues = 1024;

    static const std::string AutoUpdateEnableKey;
    static const std::string AutoUpdatePeriodKey;
    static const std::string LastCheckUpdateDateKey;
    static const std::string ServiceURLKey;
    static const std::string SecondServiceURLKey;

private:
    void CheckUpdateIfNeed();
    bool IsCheckDue() const;
    void MakeUpdateRequest();
    // Null when there is no usable answer; `refused` then says whether the server did answer
    // with update information that was not trusted (longer than the bounds, not an address
    // over https, a checksum that is no SHA-256 value, a version that is no version number).
    std::shared_ptr<const IKXBuildVersion> ParseUpdateAnswer(std::shared_ptr<const IKXData> body,
                                                             std::shared_ptr<const IKXError> error,
                                                             bool* refused) const;
    void AutoCheckFinished(std::shared_ptr<const IKXBuildVersion> build);
    void SaveCheckDate();

    std::shared_ptr<IKXProductMeta> m_productMeta;
    InstallHook m_installHook;
    std::shared_ptr<IKXHTTPFetch> m_fetch;
    bool m_lastAnswerRefused = false;
};

} // namespace Kolvex
