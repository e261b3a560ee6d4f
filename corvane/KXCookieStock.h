#pragma once

#include "IKXCookieStock.h"

#include <cstdint>
#include <optional>

namespace Kolvex {

class IKXShareMemory;

// Records in the block: a 32-bit little-endian length N (text length + 1), the text and a NUL.
// Message and state texts are base64 of their JSON text. Every record is read and written in
// one step under the block's lock, cursor movement included, so threads sharing the stock and
// other processes never see or write half a record or the wrong place.
class CORVANE_EXPORT KXCookieStock final : public IKXCookieStock
{
public:
    static const unsigned int BlockSize = 0x1400000;
    static const unsigned int SlotSize = 2048;
    static const unsigned int TextOffset = 0x100000;

    // Opens or makes the named block; without it every operation fails or answers empty.
    explicit KXCookieStock(const std::string& blockName);

    std::shared_ptr<const IKXError>
    PostCookieMessage(std::shared_ptr<const IKXCookieMessage> message) override;
    std::shared_ptr<const IKXCookieMessage>
    GetCookieMessage(std::shared_ptr<const IKXError>* error) override;
    std::shared_ptr<const IKXBrowserState> GetBrowserState(KXDownloadBrowser browser) override;
    std::shared_ptr<const IKXError> SetBrowserState(std::shared_ptr<const IKXBrowserState> state,
                                                    KXDownloadBrowser browser) override;
    std::string GetSharedText() override;
    void SetSharedText(const std::string& text) override;

    static unsigned int BrowserOffset(KXDownloadBrowser browser);

private:
    std::shared_ptr<const IKXError> WriteRecord(unsigned int offset, unsigned int room,
                                                const std::string& text);
    std::optional<std::string> ReadRecord(unsigned int offset, unsigned int room);
    void ClearSlot(unsigned int offset);

    std::shared_ptr<IKXShareMemory> m_shareMemory;
};

} // namespace Kolvex
