/*
 * Implements the browser state value and the static browser queries declared on IKXBrowserState. A
 * state records one browser, whether a cookie was written, an optional error and a timestamp. The
 * MallocBrowserState overloads build one fresh, from an error, from stored JSON, or as an empty
 * placeholder. ToJsonValue writes the fields under the keys the JSON overload reads back. The
 * other statics map browser values to names and ask KXBrowserLocator about running processes, the
 * default browser and closing a browser.
 */
#include "KXBrowserState.h"

#include "IKXJsonValue.h"
#include "KXBrowserLocator.h"
#include "KXError.h"

#include <ctime>

namespace Kolvex {

namespace {

// One row of the browser table: an executable name and a short name for parameters.
struct BrowserEntry
{
    const char* name;
    const char* paramName;
};

// Indexed by the browser's enum value; the last row answers for any value outside the table.
const BrowserEntry browsers[] = {
    {"chrome.exe", "chrome"},   {"msedge.exe", "edge"},       {"Safari.exe", "safari"},
    {"firefox.exe", "firefox"}, {"brave.exe", "brave"},       {"opera.exe", "opera"},
    {"vivaldi.exe", "vivaldi"}, {"chromium.exe", "chromium"}, {"unknown", ""},
};

const BrowserEntry& entryOf(KXDownloadBrowser browser)
{
    // Values 0 to 7 pick their own row; any other value, such as -1 or 12, falls to row 8, which
    // is "unknown" with an empty parameter name.
    return browsers[browser >= 0 && browser < 8 ? browser : 8];
}

int64_t now()
{
    // Calendar time from the C clock. A zero timestamp is what marks a state as empty when it is
    // read back from JSON.
    return static_cast<int64_t>(std::time(nullptr));
}

} // namespace

KXBrowserState::KXBrowserState(bool valid, bool cookieWritten, KXDownloadBrowser browser,
                               std::shared_ptr<const IKXError> error, int64_t timestamp, bool empty)
    : m_valid(valid), m_cookieWritten(cookieWritten), m_browser(browser), m_error(std::move(error)),
      m_timestamp(timestamp), m_empty(empty)
{
}

std::shared_ptr<const IKXBrowserState>
IKXBrowserState::MallocBrowserState(bool cookieWritten, KXDownloadBrowser browser)
{
    return std::make_shared<KXBrowserState>(true, cookieWritten, browser, nullptr, now(), false);
}

std::shared_ptr<const IKXBrowserState>
IKXBrowserState::MallocBrowserState(std::shared_ptr<const IKXError> error,
                                    KXDownloadBrowser browser)
{
    return std::make_shared<KXBrowserState>(true, false, browser, std::move(error), now(), false);
}

std::shared_ptr<const IKXBrowserState>
IKXBrowserState::MallocBrowserState(std::shared_ptr<const IKXJsonValue> json)
{
    // Without JSON the result is still valid, but it has a zero timestamp and the unknown browser.
    if (!json)
        return std::make_shared<KXBrowserState>(true, false, KXDownloadBrowserUnknown, nullptr, 0,
                                                false);
    std::shared_ptr<const IKXError> error;
    if (json->HasKey("m_err"))
        error = IKXError::MallocError(json->GetValue("m_err"));
    // A zero or missing timestamp makes the state invalid and empty; any other value makes it
    // valid and not empty. ToJsonValue never writes m_valid or m_empty themselves.
    const int64_t timestamp = json->GetValueInt64("m_timestamp");
    return std::make_shared<KXBrowserState>(
        timestamp != 0, json->GetValueBool("m_cookieWrotten"),
        static_cast<KXDownloadBrowser>(json->GetValueInt("m_browser")), error, timestamp,
        timestamp == 0);
}

std::shared_ptr<const IKXBrowserState>
IKXBrowserState::MallocBrowserState(KXDownloadBrowser browser)
{
    // A placeholder that is valid, stamped now and empty, so IsUnresolved reports it as
    // unresolved.
    return std::make_shared<KXBrowserState>(true, false, browser, nullptr, now(), true);
}

std::shared_ptr<const IKXError> IKXBrowserState::BrowserHasInstalled(KXDownloadBrowser)
{
    return KX_ERROR(KXErrorCodeEOF, "EOF", "Reach the EOF of stream");
}

bool IKXBrowserState::BrowserWasStarted(KXDownloadBrowser browser)
{
    // A browser counts as started when the locator finds at least one running process for it.
    return !KXBrowserLocator::RunningProcesses(browser, KXBrowserLocator::SystemPlaces()).empty();
}

KXDownloadBrowser IKXBrowserState::DefaultBrowser()
{
    return KXBrowserLocator::DefaultBrowser(KXBrowserLocator::SystemPlaces());
}

std::string IKXBrowserState::BrowserName(KXDownloadBrowser browser)
{
    return entryOf(browser).name;
}

std::string IKXBrowserState::BrowserParamName(KXDownloadBrowser browser)
{
    return entryOf(browser).paramName;
}

KXDownloadBrowser IKXBrowserState::BrowserFromName(const std::string& name)
{
    if (name.empty())
        return KXDownloadBrowserUnknown;
    // The words are tried in order as case-sensitive substrings, and the first hit wins. For
    // example, "msedge.exe" gives Edge, and "chromium-browser" matches no earlier word and gives
    // Chromium.
    const std::pair<const char*, KXDownloadBrowser> words[] = {
        {"brave", KXDownloadBrowserBrave},       {"chrome", KXDownloadBrowserChrome},
        {"Chrome", KXDownloadBrowserChrome},     {"Google", KXDownloadBrowserChrome},
        {"chromium", KXDownloadBrowserChromium}, {"edge", KXDownloadBrowserEdge},
        {"firefox", KXDownloadBrowserFirefox},   {"opera", KXDownloadBrowserOpera},
        {"safari", KXDownloadBrowserSafari},     {"vivaldi", KXDownloadBrowserVivaldi},
    };
    for (const auto& [word, browser] : words) {
        if (name.find(word) != std::string::npos)
            return browser;
    }
    return KXDownloadBrowserUnknown;
}

std::shared_ptr<const IKXError> IKXBrowserState::CloseBrowser(KXDownloadBrowser browser)
{
    const int error = KXBrowserLocator::Close(browser, KXBrowserLocator::SystemPlaces());
    if (error == 0)
        return KX_SUCCEED();
    // A nonzero code from Close is wrapped as a platform error that carries this file and line.
    return IKXError::MallocWinError(unsigned(error), __FILE__, __LINE__, "CloseBrowser");
}

std::string KXBrowserState::ExtensionID(KXDownloadBrowser browser)
{
    // Only the Chrome value has an id here; every other browser gets "".
    return browser == KXDownloadBrowserChrome ? "kpdgnlbefoaiemjfcgpnkhkgacdolbmn" : "";
}

std::shared_ptr<IKXJsonValue> KXBrowserState::ToJsonValue() const
{
    auto json = IKXJsonValue::JsonValueNull();
    json->SetValueBool("m_cookieWrotten", m_cookieWritten);
    // Stored as an int and read back through GetValueInt by the JSON overload.
    json->SetValueInt("m_browser", m_browser);
    json->SetValueInt64("m_timestamp", m_timestamp);
    if (m_error)
        json->SetValue("m_err", m_error->ToJsonValue());
    return json;
}

bool KXBrowserState::IsUnresolved() const
{
    // Unresolved unless the browser is running, its extension is installed and the state is not
    // the empty placeholder; if any one of these fails, the result is true.
    return !(IsBrowserStarted() && ExtensionInstalled() && !IsEmpty());
}

bool KXBrowserState::ExtensionInstalled() const
{
    // Only Chrome's extension is known; every other browser's id is empty.
    return KXBrowserLocator::ChromeExtensionInstalled(ExtensionID(m_browser),
                                                      KXBrowserLocator::SystemPlaces());
}

bool KXBrowserState::IsBrowserStarted() const
{
    return BrowserWasStarted(GetBrowser());
}

} // namespace Kolvex
