#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <streambuf>

namespace Kolvex {

// Collects what is written in one block grown by realloc, which large blocks move without a
// copy, and hands the block over whole: an in-memory result is never copied again.
class KXBufferStreamBuf final : public std::streambuf
{
public:
    KXBufferStreamBuf() = default;
    ~KXBufferStreamBuf() { std::free(m_bytes); }
    KXBufferStreamBuf(const KXBufferStreamBuf&) = delete;
    KXBufferStreamBuf& operator=(const KXBufferStreamBuf&) = delete;

    size_t Size() const { return m_size; }
    bool Failed() const { return m_failed; }
    // The block, cut to its size, now the caller's to free; null after a failed growth.
    uint8_t* Release()
    {
        uint8_t* bytes = m_failed ? nullptr : Grow(m_size ? m_size : 1) ? m_bytes : nullptr;
        if (bytes)
            m_bytes = nullptr;
        return bytes;
    }
    void Reserve(size_t capacity) { Grow(capacity); }

protected:
    std::streamsize xsputn(const char* bytes, std::streamsize count) override
    {
        const size_t needed = m_size + size_t(count);
        if (needed > m_capacity && !Grow(needed > 2 * m_capacity ? needed : 2 * m_capacity)) {
            m_failed = true;
            return 0;
        }
        std::memcpy(m_bytes + m_size, bytes, size_t(count));
        m_size = needed;
        return count;
    }

    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        const char byte = traits_type::to_char_type(c);
        return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
    }

private:
    bool Grow(size_t capacity)
    {
        auto* grown = static_cast<uint8_t*>(std::realloc(m_bytes, capacity));
        if (!grown)
            return false;
        m_bytes = grown;
        m_capacity = capacity;
        return true;
    }

    uint8_t* m_bytes = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
    bool m_failed = false;
};

} // namespace Kolvex
