#pragma once

#include "CorvaneExport.h"
#include "IKXBrowserState.h"

#include <cstdint>
#include <memory>

namespace Kolvex {

class IKXData;
class IKXJsonValue;

// A message id for a browser, with the time it was made. Binary form: 16 bytes, little-endian:
// the timestamp (64 bits), the browser (32 bits), the id (32 bits). JSON form "m_timestamp",
// "m_browser", "m_msgID". The empty message has id 0, browser 8 and timestamp 0.
class CORVANE_EXPORT IKXCookieMessage
{
public:
    static std::shared_ptr<const IKXCookieMessage> MallocCookieMessage(int messageId,
                                                                       KXDownloadBrowser browser);
    // Fewer than 16 bytes (or none) give the empty message.
    static std::shared_ptr<const IKXCookieMessage>
    MallocCookieMessage(std::shared_ptr<const IKXData> data);
    // A missing key reads as 0; an empty pointer gives the empty message.
    static std::shared_ptr<const IKXCookieMessage>
    MallocCookieMessage(std::shared_ptr<const IKXJsonValue> json);

    virtual int GetMessageID() const = 0;
    virtual KXDownloadBrowser GetBrowser() const = 0;
    virtual int64_t GetTimestamp() const = 0;
    virtual std::shared_ptr<const IKXData> ToData() const = 0;
    virtual std::shared_ptr<IKXJsonValue> ToJsonValue() const = 0;
    // Timestamp above 0.
    virtual bool IsValid() const = 0;
};

} // namespace Kolvex
