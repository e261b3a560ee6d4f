#include "JpegStream.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr unsigned char markerByte = 0xFF;
constexpr unsigned char startOfImage = 0xD8;
constexpr unsigned char endOfImage = 0xD9;
constexpr unsigned char startOfScan = 0xDA;

// Markers that stand alone, without a length: restarts and TEM.
bool standsAlone(unsigned char code)
{
    return (code >= 0xD0 && code <= 0xD7) || code == 0x01 || code == startOfImage;
}

// SOF0 to SOF15, less DHT, JPG and DAC, which share the range.
bool startsFrame(unsigned char code)
{
    return code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
}

void readFrame(const unsigned char* segment, size_t length, unsigned char code,
               JpegStream::Walk& walk)
{
    // Precision, height, width: a frame header too short to give them sizes nothing.
    const int height = length >= 7 ? (segment[3] << 8) | segment[4] : 0;
    const int width = length >= 7 ? (segment[5] << 8) | segment[6] : 0;
    const std::int64_t pixels = width > 0 && height > 0 ? std::int64_t(width) * height
                                                        : std::numeric_limits<std::int64_t>::max();
    if (walk.frames++ == 0) {
        walk.width = width;
        walk.height = height;
        walk.sequential = code == 0xC0 || code == 0xC1 || code == 0xC9;
    }
    if (pixels > walk.largestFramePixels)
        walk.largestFramePixels = pixels;
}

} // namespace

JpegStream::Walk JpegStream::walk(const unsigned char* data, size_t size)
{
    Walk walk;
    if (size < 3 || data[0] != markerByte || data[1] != startOfImage || data[2] != markerByte)
        return walk;
    walk.jpeg = true;
    size_t at = 2;
    for (;;) {
        // Entropy-coded data, and whatever a damaged file holds between segments, runs to the
        // next marker; 0xFF 0x00 is a data byte and a restart marker belongs to the scan.
        const void* found = std::memchr(data + at, markerByte, size - at);
        if (!found)
            return walk;
        at = size_t(static_cast<const unsigned char*>(found) - data);
        size_t code = at + 1;
        while (code < size && data[code] == markerByte) // fill bytes
            ++code;
        if (code >= size)
            return walk;
        const unsigned char marker = data[code];
        if (marker == endOfImage) {
            walk.ended = true;
            return walk;
        }
        if (marker == 0x00 || standsAlone(marker)) {
            at = code + 1;
            continue;
        }
        // A segment with its length, which counts its two length bytes.
        if (size - code < 3)
            return walk;
        const size_t length = (size_t(data[code + 1]) << 8) | data[code + 2];
        if (length < 2) {
            walk.malformed = true;
            return walk;
        }
        // A frame header cut short still says what the decoder would allocate.
        if (startsFrame(marker))
            readFrame(data + code + 1, std::min(length, size - (code + 1)), marker, walk);
        if (size - (code + 1) < length)
            return walk;
        if (marker == startOfScan)
            ++walk.scans;
        at = code + 1 + length;
        if (at >= size)
            return walk;
    }
}

bool JpegStream::cutOff(const unsigned char* data, size_t size)
{
    const Walk walked = walk(data, size);
    return walked.jpeg && !walked.ended && !walked.malformed;
}
