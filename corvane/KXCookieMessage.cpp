/*
 * Builds cookie messages and converts them to and from a fixed 16-byte form and a JSON object. The
 * binary form is little-endian: the timestamp is in bytes 0 to 7, the browser in 8 to 11 and the
 * message id in 12 to 15. The JSON form uses the keys m_timestamp, m_browser and m_msgID.
 */
#include "KXCookieMessage.h"

#include "IKXData.h"
#include "IKXJsonValue.h"

#include <ctime>

namespace Kolvex {

namespace {

uint64_t readLittleEndian(const uint8_t* bytes, int count)
{
    uint64_t value = 0;
    // Reads from the highest byte down, so the first byte ends up lowest: bytes {0x01, 0x02} with
    // count 2 give 0x0201.
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

void writeLittleEndian(uint8_t* bytes, uint64_t value, int count)
{
    for (int i = 0; i < count; ++i, value >>= 8)
        bytes[i] = static_cast<uint8_t>(value & 0xff);
}

std::shared_ptr<const IKXCookieMessage> emptyMessage()
{
    // The zero timestamp makes this message report itself invalid.
    return std::make_shared<KXCookieMessage>(0, KXDownloadBrowserUnknown, 0);
}

} // namespace

std::shared_ptr<const IKXCookieMessage>
IKXCookieMessage::MallocCookieMessage(int messageId, KXDownloadBrowser browser)
{
    return std::make_shared<KXCookieMessage>(messageId, browser,
                                             static_cast<int64_t>(std::time(nullptr)));
}

std::shared_ptr<const IKXCookieMessage>
IKXCookieMessage::MallocCookieMessage(std::shared_ptr<const IKXData> data)
{
    // Fewer than 16 bytes cannot hold all three fields, so the empty message is returned instead
    // of reading past the data.
    if (!data || data->GetLength() < 16)
        return emptyMessage();
    const uint8_t* bytes = data->GetBytes();
    // The 32-bit fields go through int32_t, so a stored 0xFFFFFFFF comes back as -1.
    return std::make_shared<KXCookieMessage>(
        static_cast<int32_t>(readLittleEndian(bytes + 12, 4)),
        static_cast<KXDownloadBrowser>(static_cast<int32_t>(readLittleEndian(bytes + 8, 4))),
        static_cast<int64_t>(readLittleEndian(bytes, 8)));
}

std::shared_ptr<const IKXCookieMessage>
IKXCookieMessage::MallocCookieMessage(std::shared_ptr<const IKXJsonValue> json)
{
    if (!json)
        return emptyMessage();
    return std::make_shared<KXCookieMessage>(
        json->GetValueInt("m_msgID"),
        static_cast<KXDownloadBrowser>(json->GetValueInt("m_browser")),
        json->GetValueInt64("m_timestamp"));
}

std::shared_ptr<const IKXData> KXCookieMessage::ToData() const
{
    uint8_t bytes[16];
    writeLittleEndian(bytes, static_cast<uint64_t>(m_timestamp), 8);
    writeLittleEndian(bytes + 8, static_cast<uint32_t>(m_browser), 4);
    writeLittleEndian(bytes + 12, static_cast<uint32_t>(m_messageId), 4);
    return IKXData::MallocData(bytes, 16);
}

std::shared_ptr<IKXJsonValue> KXCookieMessage::ToJsonValue() const
{
    auto json = IKXJsonValue::JsonValueNull();
    json->SetValueInt64("m_timestamp", m_timestamp);
    json->SetValueInt("m_browser", m_browser);
    json->SetValueInt("m_msgID", m_messageId);
    return json;
}

} // namespace Kolvex
