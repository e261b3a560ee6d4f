#pragma once

#include "CorvaneExport.h"
#include "IKXBrowserState.h"

#include <memory>
#include <string>

namespace Kolvex {

class IKXCookieMessage;
class IKXError;

// The records the browser helper and its callers share in one named block of shared memory: a
// cookie message, one state per browser (Vivaldi, Chromium and unknown browsers share one) and
// a large text. A record that would not fit its place is refused and the block left as it was.
class CORVANE_EXPORT IKXCookieStock
{
public:
    // The process-wide stock, made on the first call.
    static std::shared_ptr<IKXCookieStock> SharedCookieStock();
    // 0 (Chrome) when a process named like Chrome runs, else 8.
    static KXDownloadBrowser AnyBrowserWasStarted();
    // Whether Chrome's native-messaging host manifest for the helper names the helper's copy.
    static bool BrowserHelperHasRegistered(KXDownloadBrowser browser);
    // Copies the helper into its folder and registers it with Chrome; fails when the helper or
    // its manifest did not arrive there, or Chrome has no user folder.
    static std::shared_ptr<const IKXError> RegisterBrowserHelper(KXDownloadBrowser browser);
    static std::shared_ptr<const IKXError> RegisterInstalledBrowserHelper();
    // Removes the registration; the helper's files stay.
    static std::shared_ptr<const IKXError> UnRegisterBrowserHelper(KXDownloadBrowser browser);
    // The extension's store page for Chrome, "" for every other browser.
    static std::string ExtensionURL(KXDownloadBrowser browser);

    // Empty pointer on success.
    virtual std::shared_ptr<const IKXError>
    PostCookieMessage(std::shared_ptr<const IKXCookieMessage> message) = 0;
    // The posted message, or an empty pointer with `*error` set (when `error` is given).
    virtual std::shared_ptr<const IKXCookieMessage>
    GetCookieMessage(std::shared_ptr<const IKXError>* error) = 0;
    // The browser's record, or an empty state; never an empty pointer.
    virtual std::shared_ptr<const IKXBrowserState> GetBrowserState(KXDownloadBrowser browser) = 0;
    // Writes the record, or with an empty state clears it. Empty pointer on success.
    virtual std::shared_ptr<const IKXError>
    SetBrowserState(std::shared_ptr<const IKXBrowserState> state, KXDownloadBrowser browser) = 0;
    virtual std::string GetSharedText() = 0;
    virtual void SetSharedText(const std::string& text) = 0;
};

} // namespace Kolvex
