/*
 * Drives the update flow on screen: the check shown in the shared progress window, the
 * update-information window, the installer download, its check against the answer's size and
 * SHA-256, and the launch that ends the program. The flow is one process-wide instance. Every
 * asynchronous callback holds it only weakly, so a callback that fires after a reset does nothing.
 * m_check numbers the checks, so a cancelled or superseded check's result is ignored.
 * m_downloadRunning and m_installerPath let the destructor remove a half-finished file.
 */
#include "KXUpdatesServiceGUI.h"
#include "IKXBuildVersion.h"
#include "IKXError.h"
#include "IKXFileProvider.h"
#include "IKXHTTPDownload.h"
#include "IKXLocalizationMgr.h"
#include "IKXLogConfig.h"
#include "IKXProductMeta.h"
#include "IKXURLPolicy.h"
#include "IKXUpdatesService.h"
#include "KXInstallerLauncher.h"
#include "KXMessageBoxWinCtr.h"
#include "KXProgressCtrWin.h"
#include "KXStellixTranslations.h"
#include "KXUpdateInfoWndCtrWin.h"
#include "KXUpdatesService.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QStandardPaths>
#include <QUrl>

namespace Kolvex {

namespace {
// Shared fills this slot, and the aboutToQuit handler resets it.
std::shared_ptr<KXUpdatesServiceGUI>& holder()
{
    static std::shared_ptr<KXUpdatesServiceGUI> instance;
    return instance;
}

// Texts are marked where they stand, so that the translation tools see their context.
std::string translated(const char* text)
{
    // Translates at call time, so each message uses the current language.
    return QCoreApplication::translate("QObject", text).toStdString();
}

// The title of every window of the update flow.
std::string windowTitle()
{
    return translated(QT_TRANSLATE_NOOP("QObject", "Software Update"));
}

// The callers below act on button index 1, which they pair with the second button's text.
void ShowMessageBox(const std::string& title, const std::string& heading, const std::string& text,
                    std::function<void(int)> callback, const std::string& firstButton,
                    const std::string& secondButton)
{
    ShowMessageBoxWin(title, heading, text, std::move(callback), firstButton, secondButton);
}

} // namespace

KXUpdatesServiceGUI::KXUpdatesServiceGUI() = default;

KXUpdatesServiceGUI::~KXUpdatesServiceGUI()
{
    IKXLocalizationMgr::SharedLocalizationMgr()->RemoveObserver(this);
    // The program ends during a download: what came of it so far is no installer.
    if (m_downloadRunning) {
        if (m_download)
            m_download->Cancel();
        if (IKXFileProvider::IsRegularFile(m_installerPath))
            IKXFileProvider::RemoveFile(m_installerPath);
    }
}

std::shared_ptr<KXUpdatesServiceGUI> KXUpdatesServiceGUI::Shared()
{
    std::shared_ptr<KXUpdatesServiceGUI>& instance = holder();
    if (instance)
        return instance;
    // Translations are loaded before any window text is built.
    KXStellixTranslations::Load();
    // Static destruction comes after the application and the language manager may be gone;
    // the flow is then left alone.
    instance = std::shared_ptr<KXUpdatesServiceGUI>(new KXUpdatesServiceGUI, [](auto* gui) {
        if (QCoreApplication::instance())
            delete gui;
    });
    KXUpdatesServiceGUI* gui = instance.get();
    // Retranslates the progress window when the language changes; the destructor removes this
    // observer under the same gui key.
    IKXLocalizationMgr::SharedLocalizationMgr()->AddObserver(
        [gui](KXLanguageCode, void*) { gui->RetranslateProgress(); }, gui);
    // Let go while the application can still tear windows down, not in static destruction.
    static bool watching = false;
    if (QCoreApplication* app = QCoreApplication::instance(); app && !watching) {
        watching = true;
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { holder().reset(); });
    }
    return instance;
}

// Gives the percent received of total. For example, 512 of 2048 gives 25.0, so 25. An unknown
// total of 0 gives -1, and so do negative results and results of 101 or more.
int KXUpdatesServiceGUI::ProgressValue(int64_t received, int64_t total)
{
    if (total == 0)
        return -1;
    const float value = static_cast<float>(received) * 100.0f / static_cast<float>(total);
    // Truncated toward zero, so anything below 101 still reads 100 at most.
    if (!(value >= 0.0f && value < 101.0f))
        return -1;
    return static_cast<int>(value);
}

void KXUpdatesServiceGUI::BeginUpdatesWnd(std::shared_ptr<const IKXBuildVersion> build)
{
    // A given build skips the check and goes straight to the window; null starts a check.
    if (build) {
        UpdateForVersion(build);
        return;
    }
    std::weak_ptr<KXUpdatesServiceGUI> weak = weak_from_this();
    // Numbers this check. CancelCheck and any later check raise m_check, so this check's result is
    // then ignored.
    const unsigned int check = ++m_check;
    ShowPhase(false)->SetCancelCallback([weak] {
        if (std::shared_ptr<KXUpdatesServiceGUI> self = weak.lock())
            self->CancelCheck();
    });

    std::shared_ptr<const IKXError> started = IKXUpdatesService::Shared()->GetLatestVersion(
        [weak, check](std::shared_ptr<const IKXBuildVersion> result) {
            if (std::shared_ptr<KXUpdatesServiceGUI> self = weak.lock();
                self && self->m_check == check)
                self->CheckUpdateResult(result);
        });
    // When the service reports failure, the progress window is closed here and the network error
    // is offered.
    if (!started || !started->Succeed()) {
        SharedProgressCtr()->Close();
        CheckUpdateNetError();
    }
}

void KXUpdatesServiceGUI::CancelCheck()
{
    // Raising the number orphans the pending result, whether or not the cancel stops the job.
    ++m_check;
    KXUpdatesService::SharedService()->CancelLatestVersion();
}

void KXUpdatesServiceGUI::CheckUpdateResult(std::shared_ptr<const IKXBuildVersion> build)
{
    SharedProgressCtr()->Close();
    std::shared_ptr<IKXProductMeta> meta = IKXUpdatesService::Shared()->GetProductMeta();
    // The refusal is read from the concrete service, where it was set before the callback ran; it
    // takes precedence over the network-error message.
    if (!build && KXUpdatesService::SharedService()->LastAnswerRefused()) {
        CheckUpdateRefused();
        return;
    }
    // Without a record there is nothing to compare with: as good as no answer.
    if (!build || !meta) {
        CheckUpdateNetError();
        return;
    }
    const std::string version = meta->GetVersion();
    if (build->IsUpdateToDate(version)) {
        ShowMessageBox(windowTitle(),
                       translated(QT_TRANSLATE_NOOP("QObject", "You’re up-to-date!")),
                       meta->GetDisplayName() + " " + version + " " +
                           translated(QT_TRANSLATE_NOOP(
                               "QObject", "is currently the newest version available.")),
                       {}, "", "");
        return;
    }
    UpdateForVersion(build);
}

void KXUpdatesServiceGUI::UpdateForVersion(std::shared_ptr<const IKXBuildVersion> build)
{
    // Reuses the single shared window; a second Show on it replaces the earlier build and
    // callback.
    std::shared_ptr<KXUpdateInfoWndCtrWin> window = KXUpdateInfoWndCtrWin::SharedOrMake();
    std::weak_ptr<KXUpdatesServiceGUI> weak = weak_from_this();
    // The window is reached through its interface. The callback holds the build strongly and the
    // flow weakly.
    qobject_cast<KXUpdateInfoWndCtr*>(window.get())
        ->Show(build, [weak, build](KXInfoWindowCompleteCode code) {
            switch (code) {
            case KXInfoWindowCompleteCodeSkip:
                build->Skip();
                break;
            case KXInfoWindowCompleteCodeInstall:
                if (std::shared_ptr<KXUpdatesServiceGUI> self = weak.lock())
                    self->DowloadForVersion(build);
                break;
            case KXInfoWindowCompleteCodeRemind:
                // Remind only lets the window close.
                break;
            }
        });
}

void KXUpdatesServiceGUI::DowloadForVersion(std::shared_ptr<const IKXBuildVersion> build)
{
    // -1 means no size is known yet; the progress callback fills it from the first positive total.
    m_expectedSize = -1;
    m_expectedSha256 = build->GetSha256();
    // The path depends on m_expectedSha256, so the hash must be set first.
    m_installerPath = InstallerPath();
    // The service accepts only https addresses (or this machine's) for the installer.
    m_download = IKXHTTPDownload::MallocHTTPDownload(build->GetDownloadURL(), m_installerPath);
    std::weak_ptr<KXUpdatesServiceGUI> weak = weak_from_this();
    std::shared_ptr<KXProgressCtr> progress = ShowPhase(true);
    // Cancel closes the progress window at once. If the download then ends with
    // KXErrorCodeCancelled, DownloadFinished removes the partial file without a message.
    progress->SetCancelCallback([weak] {
        if (std::shared_ptr<KXUpdatesServiceGUI> self = weak.lock(); self && self->m_download)
            self->m_download->Cancel();
        SharedProgressCtr()->Close();
    });

    m_download->SetProgressCallback([weak](int64_t received, int64_t total, int64_t) {
        std::shared_ptr<KXUpdatesServiceGUI> self = weak.lock();
        if (!self)
            return;
        // Only a positive total is kept as the size that VerifyOrDiscard checks against.
        if (total > 0)
            self->m_expectedSize = total;
        const int value = ProgressValue(received, total);
        if (std::shared_ptr<KXProgressCtrWin> window = KXProgressCtrWin::Shared();
            window && value >= 0)
            window->SetValue(value);
    });
    // Set before Start, so a completion that comes during Start still clears it.
    m_downloadRunning = true;
    m_download->Start(
        [weak](std::shared_ptr<const IKXError> error) {
            if (std::shared_ptr<KXUpdatesServiceGUI> self = weak.lock())
                self->DownloadFinished(error);
        },
        60);
}

void KXUpdatesServiceGUI::DownloadFinished(std::shared_ptr<const IKXError> error)
{
    m_downloadRunning = false;
    SharedProgressCtr()->Close();
    // Success requires an error object that reports success.
    if (error && error->Succeed()) {
        // Without a hash from the update service nothing vouches for the file: it is kept
        // for the user to judge, never started.
        if (m_expectedSha256.empty()) {
            OfferDownloadPage();
            return;
        }
        // Checked here before asking, and again in Install right before launch, because the file
        // stays on disk while the message box waits.
        if (!VerifyOrDiscard())
            return;
        std::weak_ptr<KXUpdatesServiceGUI> weak = weak_from_this();
        // Any button proceeds to InstallStep.
        ShowMessageBox(
            windowTitle(), "",
            translated(QT_TRANSLATE_NOOP(
                "QObject", "The new version will be installed to complete the update.")),
            [weak](int) {
                if (std::shared_ptr<KXUpdatesServiceGUI> self = weak.lock())
                    self->InstallStep();
            },
            "", "");
        return;
    }
    // What a broken or cancelled download left behind is no installer.
    if (IKXFileProvider::IsRegularFile(m_installerPath))
        IKXFileProvider::RemoveFile(m_installerPath);
    // A cancelled download is cleaned up without a message.
    if (error && error->GetCode() == KXErrorCodeCancelled)
        return;
    if (error)
        IKXLogConfig::Printf(error);
    ShowMessageBox(windowTitle(), translated(QT_TRANSLATE_NOOP("QObject", "No Internet")),
                   translated(QT_TRANSLATE_NOOP("QObject", "Cannot connect to update server.")), {},
                   "", "");
}

void KXUpdatesServiceGUI::InstallStep()
{
    std::weak_ptr<KXUpdatesServiceGUI> weak = weak_from_this();
    // A hook, when set, decides later. An answer of false, or a flow that is gone by then,
    // installs nothing.
    const IKXUpdatesService::InstallHook hook = KXUpdatesService::SharedService()->GetInstallHook();
    if (!hook) {
        Install();
        return;
    }
    hook([weak](bool go) {
        if (std::shared_ptr<KXUpdatesServiceGUI> self = weak.lock(); self && go)
            self->Install();
    });
}

void KXUpdatesServiceGUI::Install()
{
    if (!VerifyOrDiscard())
        return;
    std::shared_ptr<const IKXError> started = KXInstallerLauncher::Launch(m_installerPath);
    if (!started->Succeed()) {
        // The program goes on: the user still has a working copy and is told why.
        IKXLogConfig::Printf(started);
        ShowMessageBox(windowTitle(), "",
                       translated(QT_TRANSLATE_NOOP("QObject", "The update could not be started.")),
                       {}, "", "");
        return;
    }
    // Once the installer has started, the program exits with code 0.
    QCoreApplication::exit(0);
}

void KXUpdatesServiceGUI::OfferDownloadPage()
{
    IKXLogConfig::Printf("KXUpdatesService: the update answer gave no SHA-256; the installer "
                         "was saved to %s and not started",
                         m_installerPath.c_str());
    std::shared_ptr<IKXProductMeta> meta = IKXUpdatesService::Shared()->GetProductMeta();
    const std::string page = meta ? meta->GetDownloadURL() : std::string();
    // The second button appears only for an https or loopback page; otherwise its text is empty.
    const bool pageUsable = IKXURLPolicy::IsSecureOrLoopback(page);
    const QString text =
        QCoreApplication::translate("QObject", "It was saved to %1 and was not started.")
            .arg(QDir::toNativeSeparators(QString::fromStdString(m_installerPath)));
    ShowMessageBox(
        windowTitle(),
        translated(QT_TRANSLATE_NOOP("QObject", "The update could not be verified.")),
        text.toStdString(),
        [page](int button) {
            if (button == 1)
                QDesktopServices::openUrl(QUrl(QString::fromStdString(page)));
        },
        "", pageUsable ? translated(QT_TRANSLATE_NOOP("QObject", "Open Download Page")) : "");
}

bool KXUpdatesServiceGUI::VerifyOrDiscard()
{
    std::shared_ptr<const IKXError> checked =
        KXInstallerLauncher::Verify(m_installerPath, m_expectedSize, m_expectedSha256);
    if (checked->Succeed())
        return true;
    IKXLogConfig::Printf(checked);
    // A failed check always removes the file and tells the user, and the caller must then stop.
    if (IKXFileProvider::IsRegularFile(m_installerPath))
        IKXFileProvider::RemoveFile(m_installerPath);
    ShowMessageBox(windowTitle(), "",
                   translated(QT_TRANSLATE_NOOP(
                       "QObject", "The downloaded update is damaged and was deleted.")),
                   {}, "", "");
    return false;
}

std::string KXUpdatesServiceGUI::InstallerPath()
{
    // A download nothing vouches for is left to the user, so it goes where the user finds
    // downloads, and no file already there is replaced.
    const bool forTheUser = m_expectedSha256.empty();
    std::string folder;
    if (forTheUser)
        folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation).toStdString();
    // An empty Downloads path, or a verified download, uses the application-support folder.
    if (folder.empty())
        folder = IKXFileProvider::GetGenericPath(IKXFileProvider::PathNameApplicationSupport);
    if (!IKXFileProvider::PathFileExist(folder))
        IKXFileProvider::CreateDir(folder);
    std::shared_ptr<IKXProductMeta> meta = IKXUpdatesService::Shared()->GetProductMeta();
    const std::string name = (meta ? meta->GetName() : std::string()) + "-update";
    const auto usable = [forTheUser](const std::string& candidate) {
        if (!IKXFileProvider::PathFileExist(candidate))
            return true;
        return !forTheUser && IKXFileProvider::RemoveFile(candidate)->Succeed();
    };
    std::string candidate = IKXFileProvider::AppendPathComponent(folder, name + ".run");
    // n starts at 2, so the first fallback name ends in -2.run; the loop runs until a name is free
    // or removable.
    for (int n = 2; !usable(candidate); ++n)
        candidate =
            IKXFileProvider::AppendPathComponent(folder, name + "-" + std::to_string(n) + ".run");
    return candidate;
}

void KXUpdatesServiceGUI::RetranslateProgress()
{
    std::shared_ptr<KXProgressCtr> progress = SharedProgressCtr();
    progress->SetTitle(windowTitle());
    // The title is reset even while hidden; the phase text only when the window is visible.
    if (!progress->IsVisible())
        return;
    // m_downloading remembers which phase ShowPhase showed last.
    progress->SetText(PhaseText(m_downloading));
}

std::string KXUpdatesServiceGUI::PhaseText(bool downloading)
{
    return downloading ? translated(QT_TRANSLATE_NOOP("QObject", "Downloading updates..."))
                       : translated(QT_TRANSLATE_NOOP("QObject", "Checking for updates..."));
}

std::shared_ptr<KXProgressCtr> KXUpdatesServiceGUI::ShowPhase(bool downloading)
{
    m_downloading = downloading;
    std::shared_ptr<KXProgressCtr> progress = SharedProgressCtr();
    // A check shows an indeterminate bar, and a download shows a percentage.
    progress->SetDeterminate(downloading);
    // A check can take as long as its answer's time bound: it may be left, like a download.
    progress->SetCancelHidden(false);
    progress->SetTitle(windowTitle());
    progress->SetText(PhaseText(downloading));
    progress->Show();
    return progress;
}

void KXUpdatesServiceGUI::CheckUpdateRefused()
{
    ShowMessageBox(
        windowTitle(), translated(QT_TRANSLATE_NOOP("QObject", "Update Refused")),
        translated(QT_TRANSLATE_NOOP(
            "QObject", "The update server's answer could not be trusted and was not used.")),
        {}, "", "");
}

void KXUpdatesServiceGUI::CheckUpdateNetError()
{
    std::weak_ptr<KXUpdatesServiceGUI> weak = weak_from_this();
    // Retry starts a fresh check with a null build; any other button, or a flow that is gone by
    // then, does nothing.
    ShowMessageBox(
        windowTitle(), translated(QT_TRANSLATE_NOOP("QObject", "No Internet")),
        translated(QT_TRANSLATE_NOOP("QObject", "Cannot connect to update server.")),
        [weak](int button) {
            if (std::shared_ptr<KXUpdatesServiceGUI> self = weak.lock(); self && button == 1)
                self->BeginUpdatesWnd(nullptr);
        },
        translated(QT_TRANSLATE_NOOP("QObject", "Cancel")),
        translated(QT_TRANSLATE_NOOP("QObject", "Retry")));
}

} // namespace Kolvex
