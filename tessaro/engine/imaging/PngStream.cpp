/*
 * Walks a PNG held in memory chunk by chunk without decoding any pixels. walk() checks the
 * signature and the IHDR type, counts the chunks, takes the size from the first chunk and notes
 * whether IEND was reached. For each ancillary chunk the decoder keeps, it adds that chunk's cost
 * against maxAncillaryBytes, counting compressed text or profile data at its unpacked size.
 * firstChunk() finds the first chunk of a type whose CRC matches, stopping at IEND.
 */
#include "PngStream.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

constexpr unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Needs four readable bytes at `at`.
std::uint32_t bigEndian(const unsigned char* at)
{
    return (std::uint32_t(at[0]) << 24) | (std::uint32_t(at[1]) << 16) |
           (std::uint32_t(at[2]) << 8) | at[3];
}

bool isType(const unsigned char* type, const char* name)
{
    return std::memcmp(type, name, 4) == 0;
}

// The ancillary chunks the decoder knows and keeps; it reads past any other.
bool kept(const unsigned char* type)
{
    static const char* const known[] = {"bKGD", "cHRM", "eXIf", "gAMA", "hIST", "iCCP", "iTXt",
                                        "oFFs", "pCAL", "pHYs", "sBIT", "sCAL", "sPLT", "sRGB",
                                        "sTER", "tEXt", "tIME", "tRNS", "zTXt"};
    return std::any_of(std::begin(known), std::end(known),
                       [type](const char* name) { return isType(type, name); });
}

// Where a chunk's compressed data starts, past its name and the fields before the data; 0 for
// a chunk that holds none (or one too short to).
size_t compressedStart(const unsigned char* type, const unsigned char* data, size_t length)
{
    // For zTXt and iCCP, the data follows the keyword, its NUL and one method byte: with "Title\0"
    // plus a method byte, the data starts at 7.
    const auto end = data + length;
    const auto afterNul = [&](const unsigned char* from) -> const unsigned char* {
        const auto* nul =
            static_cast<const unsigned char*>(std::memchr(from, 0, size_t(end - from)));
        return nul ? nul + 1 : nullptr;
    };
    if (isType(type, "zTXt") || isType(type, "iCCP")) {
        const unsigned char* method = afterNul(data);
        return method && method < end ? size_t(method + 1 - data) : 0;
    }
    if (isType(type, "iTXt")) {
        const unsigned char* flag = afterNul(data);
        // In iTXt, a compression flag of 0 means the text is stored plain, so the chunk counts at
        // its stored length; `end - flag < 2` requires both the flag and the method byte to be
        // present.
        if (!flag || end - flag < 2 || flag[0] == 0)
            return 0;
        const unsigned char* translated = afterNul(flag + 2);
        const unsigned char* text = translated ? afterNul(translated) : nullptr;
        return text ? size_t(text - data) : 0;
    }
    return 0;
}

// How many bytes the zlib data unpacks to, counting no further than `cap`.
std::int64_t inflatedSize(const unsigned char* data, size_t size, std::int64_t cap)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return 0;
    stream.next_in = const_cast<unsigned char*>(data);
    // avail_in is a uInt, so at most 1 GiB of a chunk is counted.
    stream.avail_in = uInt(std::min<size_t>(size, 1u << 30));
    unsigned char out[16384];
    std::int64_t total = 0;
    int code = Z_OK;
    // Stops at stream end, on any zlib error, or once the total passes `cap`; the total may
    // overshoot `cap` by up to one buffer, 16384 bytes.
    while (code == Z_OK && total <= cap) {
        stream.next_out = out;
        stream.avail_out = sizeof out;
        code = inflate(&stream, Z_NO_FLUSH);
        total += std::int64_t(sizeof out - stream.avail_out);
    }
    inflateEnd(&stream);
    return total;
}

} // namespace

PngStream::Walk PngStream::walk(const unsigned char* data, size_t size)
{
    Walk walk;
    if (size < 16 || std::memcmp(data, signature, 8) != 0 || !isType(data + 12, "IHDR"))
        return walk;
    walk.png = true;
    size_t at = 8;
    // Length, type, data, check: the check is the decoder's to judge.
    while (size - at >= 12) {
        const std::uint32_t length = bigEndian(data + at);
        const unsigned char* type = data + at + 4;
        const unsigned char* content = data + at + 8;
        // A length that runs past the data is clipped here, so reads of the chunk's content stay
        // in bounds.
        const size_t available = std::min<size_t>(length, size - at - 8);
        ++walk.chunks;
        if (walk.chunks == 1 && available >= 8) {
            walk.width = bigEndian(content);
            walk.height = bigEndian(content + 4);
        }
        if (isType(type, "IEND")) {
            walk.ended = true;
            return walk;
        }
        if (kept(type)) {
            ++walk.ancillaryChunks;
            const size_t start = compressedStart(type, content, available);
            // Once the budget is spent, `left` goes negative and later chunks count only at their
            // stored size, with nothing more inflated.
            const std::int64_t left = maxAncillaryBytes - walk.ancillaryBytes;
            walk.ancillaryBytes +=
                chunkOverheadBytes +
                (start == 0 || left < 0
                     ? std::int64_t(available)
                     : std::int64_t(start) +
                           inflatedSize(content + start, available - start, left));
        }
        // A truncated chunk is still counted, but the walk stops there with `ended` left false.
        if (length > size - at - 12)
            return walk;
        at += 12 + size_t(length);
    }
    return walk;
}

PngStream::Span PngStream::firstChunk(const unsigned char* data, size_t size, const char* type)
{
    if (size < 8 || std::memcmp(data, signature, 8) != 0)
        return {};
    for (size_t at = 8; size - at >= 12;) {
        const std::uint32_t length = bigEndian(data + at);
        // A chunk that runs past the data, or reaching IEND, ends the search, so a chunk after
        // IEND is never found.
        if (length > size - at - 12 || isType(data + at + 4, "IEND"))
            return {};
        // A chunk of the type whose CRC over its type and data does not match is skipped, and the
        // search goes on.
        if (isType(data + at + 4, type) &&
            crc32(crc32(0, nullptr, 0), data + at + 4, uInt(length) + 4) ==
                bigEndian(data + at + 8 + length))
            return {at + 8, length};
        at += 12 + size_t(length);
    }
    return {};
}
