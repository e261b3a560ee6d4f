#pragma once

#include "StellixExport.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Kolvex {

class IKXBuildVersion;
class IKXError;
class IKXHTTPDownload;
class KXProgressCtr;

// The user's side of updating: the check by hand with its busy window, the answers "up to
// date" and "no connection", the update-information window and its three choices, the
// download of the installer with progress and Cancel, and the installer's start.
class STELLIX_EXPORT KXUpdatesServiceGUI : public std::enable_shared_from_this<KXUpdatesServiceGUI>
{
public:
    KXUpdatesServiceGUI();
    virtual ~KXUpdatesServiceGUI();

    static std::shared_ptr<KXUpdatesServiceGUI> Shared();

    // With a build: offers it. Without: checks by hand.
    virtual void BeginUpdatesWnd(std::shared_ptr<const IKXBuildVersion> build);

    // The bar's value for a download state; -1 leaves the bar as it is.
    static int ProgressValue(int64_t received, int64_t total);

private:
    void CheckUpdateResult(std::shared_ptr<const IKXBuildVersion> build);
    void UpdateForVersion(std::shared_ptr<const IKXBuildVersion> build);
    void DowloadForVersion(std::shared_ptr<const IKXBuildVersion> build);
    void DownloadFinished(std::shared_ptr<const IKXError> error);
    std::string InstallerPath();
    void RetranslateProgress();
    // The shared progress window for a check (busy) or a download (0 to 100), with Cancel.
    std::shared_ptr<KXProgressCtr> ShowPhase(bool downloading);
    static std::string PhaseText(bool downloading);
    // Leaves the running check by hand: its request ends and its result is not shown.
    void CancelCheck();
    void CheckUpdateNetError();
    // The server answered, but with update information that was refused.
    void CheckUpdateRefused();
    void InstallStep();
    void Install();
    bool VerifyOrDiscard();
    // Says where an installer that cannot be checked was saved and offers the product's
    // download page (the record's download address) when there is one.
    void OfferDownloadPage();

    std::string m_installerPath;
    std::shared_ptr<IKXHTTPDownload> m_download;
    // What the installer must look like: the size the server announced for the download
    // (-1 when it gave none) and the update service's SHA-256 (empty: the file is never run).
    int64_t m_expectedSize = -1;
    std::string m_expectedSha256;
    // What the progress window shows; its texts follow the language.
    bool m_downloading = false;
    // An installer download has started and not yet ended.
    bool m_downloadRunning = false;
    // Counts the checks by hand: only the latest one, not cancelled, shows its result.
    unsigned int m_check = 0;
};

} // namespace Kolvex
