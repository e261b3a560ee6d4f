/*
 * Encodes bytes as standard Base64 with "=" padding and decodes it back, using lookup tables built
 * once, on first use. Encoding turns each 3 bytes into a 24-bit value and writes two 12-bit table
 * lookups of two characters each. Decoding ORs four per-position lookups into one 24-bit value. It
 * also ORs every lookup into a single word, so one check after the loop catches any character
 * outside the alphabet. Malformed text is logged through Fatal and gives an empty string. The
 * IKXData overloads wrap the string versions and return null for null input.
 */
#include "IKXBase64Codec.h"

#include "IKXData.h"
#include "IKXLogConfig.h"
#include "KXData.h"
#include "KXLargePages.h"

#include <array>
#include <cstring>

namespace Kolvex {

namespace {
const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Bit 24 lies above the 24 data bits that any four characters fill, so once ORed in it stays
// visible in the combined value.
const uint32_t invalid = 0x01000000;

// Two output characters for every 12 input bits.
struct EncodeTable
{
    std::array<uint16_t, 4096> pairs{};
    EncodeTable()
    {
        // Entry i holds the characters for its high 6 bits and low 6 bits; for example, i = 65 (1
        // and 1) gives "BB".
        for (unsigned int i = 0; i < 4096; ++i) {
            const char two[2] = {alphabet[i >> 6], alphabet[i & 63]};
            std::memcpy(&pairs[i], two, 2);
        }
    }
};

// One table per position in a group of four, holding the character's bits already shifted in
// place, or a flag above the 24 data bits for characters outside the alphabet.
struct DecodeTable
{
    std::array<std::array<uint32_t, 256>, 4> shifted{};
    DecodeTable()
    {
        for (auto& table : shifted)
            table.fill(invalid);
        for (uint32_t value = 0; value < 64; ++value) {
            const auto c = static_cast<unsigned char>(alphabet[value]);
            // Each position's bits are pre-shifted into place; for example, 'B' (value 1) in the
            // first position yields 1 << 18.
            shifted[0][c] = value << 18;
            shifted[1][c] = value << 12;
            shifted[2][c] = value << 6;
            shifted[3][c] = value;
        }
    }
};

const EncodeTable& encodeTable()
{
    static const EncodeTable table;
    return table;
}

const DecodeTable& decodeTable()
{
    static const DecodeTable table;
    return table;
}

// A string of `length` characters whose pages are advised before they are first touched.
std::string freshString(size_t length)
{
    std::string out;
    out.reserve(length);
    // The advice is given before resize, because resize writes zeros and so touches the pages
    // first.
    KXLargePages::Advise(out.data(), length);
    out.resize(length);
    return out;
}

inline uint32_t group(const DecodeTable& t, const unsigned char* in)
{
    return t.shifted[0][in[0]] | t.shifted[1][in[1]] | t.shifted[2][in[2]] | t.shifted[3][in[3]];
}
} // namespace

std::string IKXBase64Codec::Encode(std::string_view bytes)
{
    const size_t n = bytes.size();
    // Every started group of 3 bytes takes 4 characters: n = 4 gives 8.
    std::string out = freshString((n + 2) / 3 * 4);
    if (n == 0)
        return out;
    const auto& pairs = encodeTable().pairs;
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    char* dst = out.data();
    size_t i = 0;
    for (; i + 3 <= n; i += 3, dst += 4) {
        const uint32_t v = uint32_t(in[i]) << 16 | uint32_t(in[i + 1]) << 8 | in[i + 2];
        // The top 12 bits give the first two characters and the low 12 bits the last two.
        std::memcpy(dst, &pairs[v >> 12], 2);
        std::memcpy(dst + 2, &pairs[v & 0xFFF], 2);
    }
    const size_t rest = n - i;
    // Leftover input is zero-filled on the right: 1 byte yields two characters and "==", and 2
    // bytes yield three characters and "=".
    if (rest == 1) {
        const uint32_t v = uint32_t(in[i]) << 16;
        dst[0] = alphabet[v >> 18];
        dst[1] = alphabet[(v >> 12) & 63];
        dst[2] = '=';
        dst[3] = '=';
    } else if (rest == 2) {
        const uint32_t v = uint32_t(in[i]) << 16 | uint32_t(in[i + 1]) << 8;
        dst[0] = alphabet[v >> 18];
        dst[1] = alphabet[(v >> 12) & 63];
        dst[2] = alphabet[(v >> 6) & 63];
        dst[3] = '=';
    }
    return out;
}

std::string IKXBase64Codec::Decode(std::string_view text)
{
    const size_t n = text.size();
    if (n == 0)
        return std::string();
    // At most 256 characters of the input are echoed into the log message.
    const int shown = static_cast<int>(std::min<size_t>(n, 256));
    if (n % 4 != 0) {
        IKXLogConfig::Fatal("Invalid base64 encoded data - Size not divisible by 4 (%.*s)", shown,
                            text.data());
        return std::string();
    }
    size_t padding = 0;
    // Only the last group is counted; n is at least 4 here, so n - 4 cannot wrap.
    for (size_t i = n - 4; i < n; ++i)
        padding += text[i] == '=';
    if (padding > 2) {
        IKXLogConfig::Fatal("Invalid base64 encoded data - Found more than 2 padding signs (%.*s)",
                            shown, text.data());
        return std::string();
    }
    // Padding is accepted only as the last characters; any other "=" is an invalid character.
    if ((padding >= 1 && text[n - 1] != '=') || (padding == 2 && text[n - 2] != '=')) {
        IKXLogConfig::Fatal("Invalid base64 encoded data - Invalid character");
        return std::string();
    }

    const auto& table = decodeTable();
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    // The padded last group is decoded separately. For example, n = 8 with one "=" gives 1 full
    // group and 5 output bytes.
    const size_t fullGroups = n / 4 - (padding ? 1 : 0);
    std::string out = freshString(n / 4 * 3 - padding);
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    uint32_t seen = 0;
    for (size_t g = 0; g < fullGroups; ++g, in += 4, dst += 3) {
        const uint32_t v = group(table, in);
        seen |= v;
        dst[0] = static_cast<unsigned char>(v >> 16);
        dst[1] = static_cast<unsigned char>(v >> 8);
        dst[2] = static_cast<unsigned char>(v);
    }
    if (padding) {
        // Padding is swapped for 'A' (value 0) so its lookup sets no invalid flag; those zero bits
        // would land only in bytes that are not written.
        const unsigned char last[4] = {in[0], in[1],
                                       padding == 2 ? static_cast<unsigned char>('A') : in[2], 'A'};
        const uint32_t v = group(table, last);
        seen |= v;
        dst[0] = static_cast<unsigned char>(v >> 16);
        if (padding == 1)
            dst[1] = static_cast<unsigned char>(v >> 8);
    }
    // Any invalid character anywhere throws away the output already written.
    if (seen & invalid) {
        IKXLogConfig::Fatal("Invalid base64 encoded data - Invalid character");
        return std::string();
    }
    return out;
}

std::shared_ptr<const IKXData> IKXBase64Codec::Encode(std::shared_ptr<const IKXData> data)
{
    if (!data)
        return nullptr;
    const std::string text = Encode(std::string_view(
        reinterpret_cast<const char*>(data->GetBytes()), data->GetBytes() ? data->GetLength() : 0));
    return KXData::FromBytes(text.data(), text.size());
}

std::shared_ptr<const IKXData> IKXBase64Codec::Decode(std::shared_ptr<const IKXData> data)
{
    if (!data)
        return nullptr;
    const std::string bytes = Decode(std::string_view(
        reinterpret_cast<const char*>(data->GetBytes()), data->GetBytes() ? data->GetLength() : 0));
    return KXData::FromBytes(bytes.data(), bytes.size());
}

} // namespace Kolvex
