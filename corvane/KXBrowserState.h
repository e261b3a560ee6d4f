/*
 * Holds one browser's state as a fixed value: the constructor sets every field, and the getters
 * only return them. The derived checks, IsUnresolved, ExtensionInstalled and IsBrowserStarted,
 * query the running system on each call rather than reading stored fields.
 */
#pragma once

#include "IKXBrowserState.h"

namespace Kolvex {

class KXBrowserState final : public IKXBrowserState
{
public:
    KXBrowserState(bool valid, bool cookieWritten, KXDownloadBrowser browser,
                   std::shared_ptr<const IKXError> error, int64_t timestamp, bool empty);

    KXDownloadBrowser GetBrowser() const override { return m_browser; }
    bool IsEmpty() const override { return m_empty; }
    std::shared_ptr<const IKXError> GetError() const override { return m_error; }
    bool CookieWritten() const override { return m_cookieWritten; }
    int64_t GetTimestamp() const override { return m_timestamp; }
    bool IsValid() const override { return m_valid; }
    std::shared_ptr<IKXJsonValue> ToJsonValue() const override;
    bool IsUnresolved() const override;
    bool ExtensionInstalled() const override;
    bool IsBrowserStarted() const override;

    // The extension's id as the browser's records name it; "" for browsers without one.
    CORVANE_EXPORT static std::string ExtensionID(KXDownloadBrowser browser);

private:
    // Of the MallocBrowserState overloads, only the JSON one with a zero timestamp sets this to
    // false.
    bool m_valid;
    bool m_cookieWritten;
    KXDownloadBrowser m_browser;
    std::shared_ptr<const IKXError> m_error;
    int64_t m_timestamp;
    bool m_empty;
};

} // namespace Kolvex
