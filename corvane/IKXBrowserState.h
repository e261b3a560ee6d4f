#pragma once

#include "CorvaneExport.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Kolvex {

class IKXError;
class IKXJsonValue;

enum KXDownloadBrowser : int {
    KXDownloadBrowserChrome = 0,
    KXDownloadBrowserEdge = 1,
    KXDownloadBrowserSafari = 2,
    KXDownloadBrowserFirefox = 3,
    KXDownloadBrowserBrave = 4,
    KXDownloadBrowserOpera = 5,
    KXDownloadBrowserVivaldi = 6,
    KXDownloadBrowserChromium = 7,
    KXDownloadBrowserUnknown = 8,
};

// One browser's answer to the browser helper: whether cookies were written, an error, and
// when (seconds since 1970). JSON form "m_cookieWrotten", "m_browser", "m_timestamp" and,
// with an error, "m_err".
class CORVANE_EXPORT IKXBrowserState
{
public:
    static std::shared_ptr<const IKXBrowserState> MallocBrowserState(bool cookieWritten,
                                                                     KXDownloadBrowser browser);
    static std::shared_ptr<const IKXBrowserState>
    MallocBrowserState(std::shared_ptr<const IKXError> error, KXDownloadBrowser browser);
    // A state read back; a timestamp of 0 makes it empty and not valid.
    static std::shared_ptr<const IKXBrowserState>
    MallocBrowserState(std::shared_ptr<const IKXJsonValue> json);
    // A valid state without an answer.
    static std::shared_ptr<const IKXBrowserState> MallocBrowserState(KXDownloadBrowser browser);

    // Always the end-of-stream error: nothing is looked at.
    static std::shared_ptr<const IKXError> BrowserHasInstalled(KXDownloadBrowser browser);
    // Whether a process runs under one of the browser's Linux program names.
    static bool BrowserWasStarted(KXDownloadBrowser browser);
    // The desktop's default web browser (its settings tool, else its mimeapps lists); 8 when
    // they name none.
    static KXDownloadBrowser DefaultBrowser();
    static std::string BrowserName(KXDownloadBrowser browser);
    static std::string BrowserParamName(KXDownloadBrowser browser);
    static KXDownloadBrowser BrowserFromName(const std::string& name);
    // Kills the browser's processes; ESRCH when none runs.
    static std::shared_ptr<const IKXError> CloseBrowser(KXDownloadBrowser browser);

    virtual KXDownloadBrowser GetBrowser() const = 0;
    virtual bool IsEmpty() const = 0;
    virtual std::shared_ptr<const IKXError> GetError() const = 0;
    virtual bool CookieWritten() const = 0;
    virtual int64_t GetTimestamp() const = 0;
    virtual bool IsValid() const = 0;
    virtual std::shared_ptr<IKXJsonValue> ToJsonValue() const = 0;
    // False only for an answer from a running browser that has the extension.
    virtual bool IsUnresolved() const = 0;
    virtual bool ExtensionInstalled() const = 0;
    virtual bool IsBrowserStarted() const = 0;
};

} // namespace Kolvex
