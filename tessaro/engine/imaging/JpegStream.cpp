#include "JpegStream.h"

#include <cstring>

namespace {

constexpr unsigned char markerByte = 0xFF;
constexpr unsigned char startOfImage = 0xD8;
constexpr unsigned char endOfImage = 0xD9;

// Markers that stand alone, without a length: restarts and TEM.
bool standsAlone(unsigned char code)
{
    return (code >= 0xD0 && code <= 0xD7) || code == 0x01 || code == startOfImage;
}

} // namespace

bool JpegStream::cutOff(const unsigned char* data, size_t size)
{
    if (size < 3 || data[0] != markerByte || data[1] != startOfImage || data[2] != markerByte)
        return false;
    size_t at = 2;
    for (;;) {
        // Entropy-coded data, and whatever a damaged file holds between segments, runs to the
        // next marker; 0xFF 0x00 is a data byte and a restart marker belongs to the scan.
        const void* found = std::memchr(data + at, markerByte, size - at);
        if (!found)
            return true;
        at = size_t(static_cast<const unsigned char*>(found) - data);
        size_t code = at + 1;
        while (code < size && data[code] == markerByte) // fill bytes
            ++code;
        if (code >= size)
            return true;
        const unsigned char marker = data[code];
        if (marker == endOfImage)
            return false;
        if (marker == 0x00 || standsAlone(marker)) {
            at = code + 1;
            continue;
        }
        // A segment with its length, which counts its two length bytes.
        if (size - code < 3)
            return true;
        const size_t length = (size_t(data[code + 1]) << 8) | data[code + 2];
        if (length < 2)
            return false; // malformed: the decoder fails on it outright
        if (size - (code + 1) < length)
            return true;
        at = code + 1 + length;
        if (at >= size)
            return true;
    }
}
