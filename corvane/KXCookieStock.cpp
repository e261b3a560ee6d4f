/*
 * Passes cookie messages, per-browser states and a free text between processes through one named
 * shared-memory block. The message record sits at offset 0, each browser's state in a slot at
 * BrowserOffset, and the text runs from TextOffset to the block's end. Messages and states are
 * stored as Base64 of their JSON, while the text is stored as it is. Every record is a 4-byte
 * little-endian length that counts a closing NUL, followed by the bytes, and each seek with its
 * transfer happens under the block's lock. The static IKXCookieStock functions forward helper
 * registration to KXBrowserPluginMgr whatever browser is passed.
 */
#include "KXCookieStock.h"

#include "IKXBase64Codec.h"
#include "IKXCookieMessage.h"
#include "IKXJsonReader.h"
#include "IKXJsonValue.h"
#include "IKXLogConfig.h"
#include "IKXShareMemory.h"
#include "KXBrowserPluginMgr.h"
#include "KXBrowserState.h"
#include "KXError.h"

#include <vector>

namespace Kolvex {

namespace {

const char* const blockName = "Local\\KXSharedMemory";

// Holds the block's lock for one record's seek and transfer.
class BlockLock
{
public:
    // A return of 0 from Lock is taken as success, and only then does the destructor unlock.
    explicit BlockLock(IKXShareMemory& memory) : m_memory(memory), m_held(memory.Lock() == 0) {}
    ~BlockLock()
    {
        if (m_held)
            m_memory.Unlock();
    }
    BlockLock(const BlockLock&) = delete;
    BlockLock& operator=(const BlockLock&) = delete;
    bool held() const { return m_held; }

private:
    IKXShareMemory& m_memory;
    bool m_held;
};

// The JSON object a record's text holds; empty for anything else.
std::shared_ptr<IKXJsonValue> decodeRecord(const std::optional<std::string>& text)
{
    // An empty or missing record, a failed decode and JSON that is not an object all give null,
    // which callers treat as nothing stored.
    if (!text || text->empty())
        return nullptr;
    const std::string json = IKXBase64Codec::Decode(*text);
    if (json.empty())
        return nullptr;
    auto value = IKXJsonReader::ReadJsonString(json, nullptr);
    return value && value->IsObject() ? value : nullptr;
}

} // namespace

std::shared_ptr<IKXCookieStock> IKXCookieStock::SharedCookieStock()
{
    // One stock per process, created on the first call and shared by every caller.
    static const std::shared_ptr<IKXCookieStock> stock = std::make_shared<KXCookieStock>(blockName);
    return stock;
}

KXDownloadBrowser IKXCookieStock::AnyBrowserWasStarted()
{
    // Only the Chrome value is checked, so any other running browser yields unknown.
    return IKXBrowserState::BrowserWasStarted(KXDownloadBrowserChrome) ? KXDownloadBrowserChrome
                                                                       : KXDownloadBrowserUnknown;
}

// The browser argument is ignored; the check is for the single registration KXBrowserPluginMgr
// makes.
bool IKXCookieStock::BrowserHelperHasRegistered(KXDownloadBrowser)
{
    return KXBrowserPluginMgr::IsRegistered(KXBrowserPluginMgr::HelperFolder());
}

std::shared_ptr<const IKXError> IKXCookieStock::RegisterBrowserHelper(KXDownloadBrowser)
{
    return KXBrowserPluginMgr::Regist(KXBrowserPluginMgr::ApplicationFolder(),
                                      KXBrowserPluginMgr::HelperFolder());
}

std::shared_ptr<const IKXError> IKXCookieStock::RegisterInstalledBrowserHelper()
{
    return RegisterBrowserHelper(KXDownloadBrowserChrome);
}

std::shared_ptr<const IKXError> IKXCookieStock::UnRegisterBrowserHelper(KXDownloadBrowser)
{
    return KXBrowserPluginMgr::UnRegist();
}

std::string IKXCookieStock::ExtensionURL(KXDownloadBrowser browser)
{
    if (browser != KXDownloadBrowserChrome)
        return {};
    return "https://chromewebstore.google.com/detail/" +
           KXBrowserState::ExtensionID(KXDownloadBrowserChrome);
}

KXCookieStock::KXCookieStock(const std::string& name)
    : m_shareMemory(IKXShareMemory::MallocShareMemory(name, BlockSize))
{
}

unsigned int KXCookieStock::BrowserOffset(KXDownloadBrowser browser)
{
    // Values not listed here, including Chromium, Vivaldi and unknown, share the default slot.
    switch (browser) {
    case KXDownloadBrowserChrome:
        return 0x800;
    case KXDownloadBrowserEdge:
        return 0x1000;
    case KXDownloadBrowserSafari:
        return 0x2800;
    case KXDownloadBrowserFirefox:
        return 0x1800;
    case KXDownloadBrowserBrave:
        return 0x2000;
    case KXDownloadBrowserOpera:
        return 0x3000;
    default:
        return 0x3800;
    }
}

std::shared_ptr<const IKXError> KXCookieStock::WriteRecord(unsigned int offset, unsigned int room,
                                                           const std::string& text)
{
    // The length word, the text and its NUL must all fit, or the next record would be hit.
    if (text.size() + 5 > room)
        return KX_FAILED("The record of %zu bytes does not fit its %u bytes", text.size(), room);
    // For "abc" the record is 04 00 00 00 'a' 'b' 'c' 00, which is eight bytes, or size + 5.
    const uint32_t length = static_cast<uint32_t>(text.size() + 1);
    const uint8_t word[4] = {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                             static_cast<uint8_t>(length >> 16),
                             static_cast<uint8_t>(length >> 24)};
    BlockLock lock(*m_shareMemory);
    if (!lock.held())
        return KX_FAILED("The shared block cannot be locked");
    // The seek and both writes happen under one lock, so a reader holding the lock never sees the
    // length word without its text.
    m_shareMemory->Seek(offset);
    m_shareMemory->Write(word, 4);
    m_shareMemory->Write(text.c_str(), length);
    return nullptr;
}

std::optional<std::string> KXCookieStock::ReadRecord(unsigned int offset, unsigned int room)
{
    uint8_t word[4] = {0, 0, 0, 0};
    std::vector<char> bytes;
    {
        BlockLock lock(*m_shareMemory);
        if (!lock.held())
            return std::nullopt;
        m_shareMemory->Seek(offset);
        // A short read of the length word means there is no usable record.
        if (m_shareMemory->Read(word, 4) != 4)
            return std::nullopt;
        // Assembled least significant byte first, matching the order WriteRecord laid the bytes
        // out in.
        const uint32_t length =
            word[0] | (word[1] << 8) | (word[2] << 16) | (static_cast<uint32_t>(word[3]) << 24);
        // Whatever another process left there, no read reaches past the record's place.
        bytes.resize(std::min<uint32_t>(length, room - 4));
        // Trimmed to the number of bytes Read actually returned.
        bytes.resize(m_shareMemory->Read(bytes.data(), static_cast<unsigned int>(bytes.size())));
    }
    std::string text(bytes.begin(), bytes.end());
    // Cut at the first NUL, so a cleared slot of all zeros reads a length of 0 and gives "".
    return text.substr(0, text.find('\0'));
}

void KXCookieStock::ClearSlot(unsigned int offset)
{
    // Zeros set the slot's length word to 0, so a later read finds no record.
    const std::vector<char> zeros(SlotSize, 0);
    BlockLock lock(*m_shareMemory);
    if (!lock.held())
        return;
    m_shareMemory->Seek(offset);
    m_shareMemory->Write(zeros.data(), SlotSize);
}

std::shared_ptr<const IKXError>
KXCookieStock::PostCookieMessage(std::shared_ptr<const IKXCookieMessage> message)
{
    if (!m_shareMemory)
        return KX_FAILED("KXCookieStock::1shareMemory is null");
    if (!message)
        return KX_FAILED("KXCookieStock::message  is null");
    // The message goes to offset 0, below every browser's slot offset.
    return WriteRecord(0, SlotSize, IKXBase64Codec::Encode(message->ToJsonValue()->ToJsonString()));
}

std::shared_ptr<const IKXCookieMessage>
KXCookieStock::GetCookieMessage(std::shared_ptr<const IKXError>* error)
{
    if (!m_shareMemory) {
        if (error)
            *error = KX_FAILED("KXCookieStock::2shareMemory is null");
        return nullptr;
    }
    if (auto json = decodeRecord(ReadRecord(0, SlotSize))) {
        auto message = IKXCookieMessage::MallocCookieMessage(json);
        // A message whose timestamp is not positive is reported as empty, the same as having no
        // record.
        if (message->IsValid())
            return message;
    }
    if (error)
        *error = KX_FAILED("KXCookieStock::Empty Message");
    return nullptr;
}

std::shared_ptr<const IKXBrowserState> KXCookieStock::GetBrowserState(KXDownloadBrowser browser)
{
    if (m_shareMemory) {
        if (auto json = decodeRecord(ReadRecord(BrowserOffset(browser), SlotSize))) {
            auto state = IKXBrowserState::MallocBrowserState(json);
            if (state->IsValid())
                return state;
        }
    }
    // With no block, or no valid stored state, an empty placeholder for the requested browser is
    // returned, never null.
    return IKXBrowserState::MallocBrowserState(browser);
}

std::shared_ptr<const IKXError>
KXCookieStock::SetBrowserState(std::shared_ptr<const IKXBrowserState> state,
                               KXDownloadBrowser browser)
{
    if (!m_shareMemory)
        return KX_FAILED("KXCookieStock::3shareMemory is null");
    if (!state) {
        // A null state clears the slot instead of storing anything.
        ClearSlot(BrowserOffset(browser));
        return nullptr;
    }
    return WriteRecord(BrowserOffset(browser), SlotSize,
                       IKXBase64Codec::Encode(state->ToJsonValue()->ToJsonString()));
}

std::string KXCookieStock::GetSharedText()
{
    if (!m_shareMemory)
        return {};
    // A failed lock or read gives "" rather than an error.
    return ReadRecord(TextOffset, BlockSize - TextOffset).value_or(std::string());
}

void KXCookieStock::SetSharedText(const std::string& text)
{
    if (!m_shareMemory)
        return;
    // A failure is only logged, since this setter returns nothing.
    if (auto error = WriteRecord(TextOffset, BlockSize - TextOffset, text))
        IKXLogConfig::Info(error);
}

} // namespace Kolvex
