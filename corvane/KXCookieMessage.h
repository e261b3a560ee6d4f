/*
 * Holds one cookie message as three values set at construction. A message is valid only when its
 * timestamp is positive, so both the empty message with timestamp 0 and any negative stored time
 * are invalid.
 */
#pragma once

#include "IKXCookieMessage.h"

namespace Kolvex {

class KXCookieMessage final : public IKXCookieMessage
{
public:
    KXCookieMessage(int messageId, KXDownloadBrowser browser, int64_t timestamp)
        : m_messageId(messageId), m_browser(browser), m_timestamp(timestamp)
    {
    }

    int GetMessageID() const override { return m_messageId; }
    KXDownloadBrowser GetBrowser() const override { return m_browser; }
    int64_t GetTimestamp() const override { return m_timestamp; }
    std::shared_ptr<const IKXData> ToData() const override;
    std::shared_ptr<IKXJsonValue> ToJsonValue() const override;
    bool IsValid() const override { return m_timestamp > 0; }

private:
    int m_messageId;
    KXDownloadBrowser m_browser;
    int64_t m_timestamp;
};

} // namespace Kolvex
