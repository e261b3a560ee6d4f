#include "KXBrowserState.h"

#include "IKXJsonValue.h"
#include "IKXProcessHelper.h"
#include "KXError.h"
#include "KXRegistry.h"

#include <cerrno>
#include <ctime>

namespace Kolvex {

namespace {

struct BrowserEntry
{
    const char* name;
    const char* paramName;
};

const BrowserEntry browsers[] = {
    {"chrome.exe", "chrome"},   {"msedge.exe", "edge"},       {"Safari.exe", "safari"},
    {"firefox.exe", "firefox"}, {"brave.exe", "brave"},       {"opera.exe", "opera"},
    {"vivaldi.exe", "vivaldi"}, {"chromium.exe", "chromium"}, {"unknown", ""},
};

const BrowserEntry& entryOf(KXDownloadBrowser browser)
{
    return browsers[browser >= 0 && browser < 8 ? browser : 8];
}

const char* const preferenceMacs = "Software\\Google\\Chrome\\PreferenceMACs";

int64_t now()
{
    return static_cast<int64_t>(std::time(nullptr));
}

std::string userChoiceKey(const std::string& scheme)
{
    return "Software\\Microsoft\\Windows\\Shell\\Associations\\UrlAssociations\\" + scheme +
           "\\UserChoice";
}

// The registry keeps at most this much of a value these lookups read.
std::string limited(std::string text)
{
    if (text.size() > 260)
        text.resize(260);
    return text;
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
    if (!json)
        return std::make_shared<KXBrowserState>(true, false, KXDownloadBrowserUnknown, nullptr, 0,
                                                false);
    std::shared_ptr<const IKXError> error;
    if (json->HasKey("m_err"))
        error = IKXError::MallocError(json->GetValue("m_err"));
    const int64_t timestamp = json->GetValueInt64("m_timestamp");
    return std::make_shared<KXBrowserState>(
        timestamp != 0, json->GetValueBool("m_cookieWrotten"),
        static_cast<KXDownloadBrowser>(json->GetValueInt("m_browser")), error, timestamp,
        timestamp == 0);
}

std::shared_ptr<const IKXBrowserState>
IKXBrowserState::MallocBrowserState(KXDownloadBrowser browser)
{
    return std::make_shared<KXBrowserState>(true, false, browser, nullptr, now(), true);
}

std::shared_ptr<const IKXError> IKXBrowserState::BrowserHasInstalled(KXDownloadBrowser)
{
    return KX_ERROR(KXErrorCodeEOF, "EOF", "Reach the EOF of stream");
}

bool IKXBrowserState::BrowserWasStarted(KXDownloadBrowser browser)
{
    return IKXProcessHelper::GetProcessID(BrowserName(browser), false) !=
           IKXProcessHelper::ProcessIDNone;
}

KXDownloadBrowser IKXBrowserState::DefaultBrowser()
{
    std::string key = userChoiceKey("https");
    if (!KXRegistry::KeyExists(HKEY_CURRENT_USER, key)) {
        key = userChoiceKey("http");
        if (!KXRegistry::KeyExists(HKEY_CURRENT_USER, key))
            return KXDownloadBrowserUnknown;
    }
    const auto progId = KXRegistry::ReadValue(HKEY_CURRENT_USER, key, "Progid");
    const std::string* id = progId ? std::get_if<std::string>(&*progId) : nullptr;
    std::string icon;
    if (id && !id->empty()) {
        const auto value = KXRegistry::ReadValue(HKEY_CLASSES_ROOT, limited(*id) + "\\Application",
                                                 "ApplicationIcon");
        if (const std::string* text = value ? std::get_if<std::string>(&*value) : nullptr)
            icon = limited(*text);
    }
    // "C:\Program Files\x\chrome.exe,0" -> "chrome.exe".
    icon = icon.substr(0, icon.find(','));
    if (!icon.empty() && icon.back() == '\\')
        icon.pop_back();
    const size_t slash = icon.find_last_of('\\');
    return BrowserFromName(slash == std::string::npos ? icon : icon.substr(slash + 1));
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
    if (IKXProcessHelper::KillProcess(BrowserName(browser), false)->GetCode() == 0)
        return KX_SUCCEED();
    return IKXError::MallocWinError(errno, __FILE__, __LINE__, "CloseBrowser");
}

std::string KXBrowserState::ExtensionID(KXDownloadBrowser browser)
{
    return browser == KXDownloadBrowserChrome ? "kpdgnlbefoaiemjfcgpnkhkgacdolbmn" : "";
}

std::shared_ptr<IKXJsonValue> KXBrowserState::ToJsonValue() const
{
    auto json = IKXJsonValue::JsonValueNull();
    json->SetValueBool("m_cookieWrotten", m_cookieWritten);
    json->SetValueInt("m_browser", m_browser);
    json->SetValueInt64("m_timestamp", m_timestamp);
    if (m_error)
        json->SetValue("m_err", m_error->ToJsonValue());
    return json;
}

bool KXBrowserState::IsUnresolved() const
{
    return !(IsBrowserStarted() && ExtensionInstalled() && !IsEmpty());
}

bool KXBrowserState::ExtensionInstalled() const
{
    const std::string id = ExtensionID(m_browser);
    if (id.empty())
        return false;
    for (const std::string& child : KXRegistry::ChildKeys(HKEY_CURRENT_USER, preferenceMacs)) {
        const std::string settings =
            std::string(preferenceMacs) + "\\" + child + "\\extensions.settings";
        // The whole id, not a key that merely occurs inside it.
        for (const std::string& name : KXRegistry::ValueNames(HKEY_CURRENT_USER, settings)) {
            if (name == id)
                return true;
        }
        for (const std::string& name : KXRegistry::ChildKeys(HKEY_CURRENT_USER, settings)) {
            if (name == id)
                return true;
        }
    }
    return false;
}

bool KXBrowserState::IsBrowserStarted() const
{
    return BrowserWasStarted(GetBrowser());
}

} // namespace Kolvex
