/*
 * Keeps a byte buffer in a heap block from calloc or realloc, stores its length in m_length, and
 * frees the block on destruction. The constructor allocates a zero-filled block of at least one
 * byte. Copy, SubData and FromBytes build new buffers through the constructor and fill them with
 * memcpy, while Adopt swaps in a block the caller already owns. Resize and AppendBytes grow the
 * block with realloc; if that fails they log and leave the object unchanged. SaveToFile writes the
 * raw bytes and reports the result through KX_FAILED or KX_SUCCEED.
 */
#include "KXData.h"

#include "IKXLogConfig.h"
#include "IKXStringHelper.h"
#include "KXError.h"

#include <cstdlib>
#include <cstring>
#include <fstream>

namespace Kolvex {

namespace {
// These are logged with the requested length when calloc fails. Copy and SubData pass the first
// message; Adopt and FromBytes pass the second.
const char* const mallocMessage = "IKXData Fatal error malloc memory size %lu";
const char* const mallocMessage2 = "IKXData Fatal error2 malloc memory size %lu";
} // namespace

KXData::KXData(unsigned int length, const char* allocationMessage)
{
    // One byte at least, so an empty object still holds a block of length 0.
    m_bytes = static_cast<uint8_t*>(std::calloc(length ? length : 1, 1));
    // When calloc fails, m_bytes is null and m_length stays 0, so the object reads as empty.
    if (!m_bytes) {
        IKXLogConfig::Info(allocationMessage, static_cast<unsigned long>(length));
        return;
    }
    m_length = length;
}

std::shared_ptr<KXData> KXData::Adopt(uint8_t* bytes, unsigned int length)
{
    // The one-byte block made by the zero-length constructor is freed at once and replaced. From
    // then on the object owns bytes and releases it with free.
    auto data = std::make_shared<KXData>(0, mallocMessage2);
    std::free(data->m_bytes);
    data->m_bytes = bytes;
    data->m_length = length;
    return data;
}

KXData::~KXData()
{
    std::free(m_bytes);
}

std::shared_ptr<IKXData> KXData::Copy() const
{
    auto copy = std::make_shared<KXData>(m_length, mallocMessage);
    if (m_length && !copy->m_bytes) {
        IKXLogConfig::Info("Failed to malloc bytes %lu.", static_cast<unsigned long>(m_length));
        return nullptr;
    }
    if (m_length)
        std::memcpy(copy->m_bytes, m_bytes, m_length);
    return copy;
}

void KXData::Resize(unsigned int length)
{
    // A released block is an empty buffer, so the object stays usable after Resize(0).
    if (length == 0) {
        std::free(m_bytes);
        m_bytes = nullptr;
        m_length = 0;
        return;
    }
    // If realloc fails it leaves the old block in place, so the buffer keeps its bytes and length.
    // Growing from 4 to 10 bytes zeroes bytes 4 to 9, while shrinking keeps the leading bytes.
    auto* grown = static_cast<uint8_t*>(std::realloc(m_bytes, length));
    if (!grown) {
        IKXLogConfig::Fatal("Fatal failed relloc bytes %u", length);
        return;
    }
    // Grown bytes read as zero, as those of a new buffer do.
    if (length > m_length)
        std::memset(grown + m_length, 0, length - m_length);
    m_bytes = grown;
    m_length = length;
}

void KXData::AppendBytes(const uint8_t* bytes, unsigned int length)
{
    if (!bytes || length == 0)
        return;
    // The test is written as a subtraction so that the sum m_length + length is formed only after
    // it is known to fit.
    if (length > KXMaxDataSize - m_length) {
        IKXLogConfig::Fatal("Failed to append data because the length would pass %u.",
                            KXMaxDataSize);
        return;
    }
    const unsigned int total = m_length + length;
    // Bytes of this data itself (appended to itself) move with the block.
    const bool own = m_bytes && bytes >= m_bytes && bytes < m_bytes + m_length;
    // The offset is taken before realloc because realloc may move the block. For example,
    // appending 3 bytes taken from m_bytes + 2 of a 5-byte buffer copies grown[2..4] to
    // grown[5..7].
    const size_t offset = own ? size_t(bytes - m_bytes) : 0;
    auto* grown = static_cast<uint8_t*>(std::realloc(m_bytes, total));
    if (!grown) {
        IKXLogConfig::Fatal("Failed to append data because failed to relloc buffer.");
        return;
    }
    std::memcpy(grown + m_length, own ? grown + offset : bytes, length);
    m_bytes = grown;
    m_length = total;
}

void KXData::AppendData(const IKXData& other)
{
    AppendBytes(other.GetBytes(), other.GetLength());
}

void KXData::AppendData(const std::shared_ptr<const IKXData>& other)
{
    if (other)
        AppendData(*other);
}

std::string KXData::ToString() const
{
    if (!m_bytes)
        return std::string();
    return std::string(reinterpret_cast<const char*>(m_bytes), m_length);
}

std::shared_ptr<const IKXError> KXData::SaveToFile(const std::string& path) const
{
    std::ofstream out(IKXStringHelper::ToCString(path), std::ios::binary | std::ios::trunc);
    if (!out.is_open())
        return KX_FAILED("Failed to create file %s", path.c_str());
    if (m_length)
        out.write(reinterpret_cast<const char*>(m_bytes), m_length);
    out.close();
    // A full disk shows only when the data is flushed at close.
    if (out.fail())
        return KX_FAILED("Failed to write file %s", path.c_str());
    return KX_SUCCEED();
}

std::shared_ptr<IKXData> KXData::SubData(unsigned int offset, unsigned int length) const
{
    // Any offset on an empty buffer, or any offset at or past the end, gives null. The length is
    // clamped, so offset 7 and length 5 on a 10-byte buffer copy 3 bytes.
    if (!m_bytes || offset >= m_length)
        return nullptr;
    if (length > m_length - offset)
        length = m_length - offset;
    auto sub = std::make_shared<KXData>(length, mallocMessage);
    if (sub->m_bytes && length)
        std::memcpy(sub->m_bytes, m_bytes + offset, length);
    return sub;
}

std::shared_ptr<KXData> KXData::FromBytes(const void* bytes, size_t length)
{
    // Oversized input gives an empty object rather than null.
    if (length > KXMaxDataSize) {
        IKXLogConfig::Fatal("The data is too big(%zu bytes).", length);
        return std::make_shared<KXData>(0, mallocMessage2);
    }
    auto data = std::make_shared<KXData>(static_cast<unsigned int>(length), mallocMessage2);
    // Null bytes leave the buffer zero-filled at the requested length.
    if (!bytes)
        IKXLogConfig::Info("IKXData construction function error input bytes is null");
    else if (data->m_length)
        std::memcpy(data->m_bytes, bytes, data->m_length);
    return data;
}

} // namespace Kolvex
