#include "JpegStream.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr unsigned char markerByte = 0xFF;
constexpr unsigned char startOfImage = 0xD8;
constexpr unsigned char endOfImage = 0xD9;
constexpr unsigned char startOfScan = 0xDA;
constexpr size_t noData = std::numeric_limits<size_t>::max();

bool isProgressive(unsigned char code)
{
    return code == 0xC2 || code == 0xC6 || code == 0xCA || code == 0xCE;
}

// SOF9 and on; DAC and JPG, which share the range, start no frame.
bool isArithmetic(unsigned char code)
{
    return code >= 0xC9;
}

struct Component
{
    int id = 0;
    std::int64_t blocks = 0;
    // The lowest bit sent so far of each coefficient; -1 before its first scan.
    std::array<signed char, 64> bits;
};

// What the walk keeps of the first frame while it goes through the scans.
struct Frame
{
    bool progressive = false;
    bool arithmetic = false;
    bool buffered = false;
    std::vector<Component> components;
};

void readFrame(const unsigned char* segment, size_t length, unsigned char code,
               JpegStream::Walk& walk, Frame& frame)
{
    // Precision, height, width: a frame header too short to give them sizes nothing.
    const int height = length >= 7 ? (segment[3] << 8) | segment[4] : 0;
    const int width = length >= 7 ? (segment[5] << 8) | segment[6] : 0;
    const std::int64_t pixels = width > 0 && height > 0 ? std::int64_t(width) * height
                                                        : std::numeric_limits<std::int64_t>::max();
    if (pixels > walk.largestFramePixels)
        walk.largestFramePixels = pixels;
    if (walk.frames++ != 0)
        return;
    walk.width = width;
    walk.height = height;
    frame.progressive = isProgressive(code);
    frame.arithmetic = isArithmetic(code);
    if (length < 8 || width == 0 || height == 0)
        return;
    // Each component: its id, its sampling factors (1 to 4, as the decoder takes them), and
    // its blocks in whole units the decoder works in.
    const size_t count = std::min<size_t>(segment[7], (length - 8) / 3);
    int maxH = 1;
    int maxV = 1;
    std::vector<std::array<int, 3>> read;
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* at = segment + 8 + 3 * i;
        const int h = std::clamp(at[1] >> 4, 1, 4);
        const int v = std::clamp(at[1] & 0x0F, 1, 4);
        maxH = std::max(maxH, h);
        maxV = std::max(maxV, v);
        read.push_back({at[0], h, v});
    }
    const std::int64_t unitsAcross = (std::int64_t(width) + 8 * maxH - 1) / (8 * maxH);
    const std::int64_t unitsDown = (std::int64_t(height) + 8 * maxV - 1) / (8 * maxV);
    for (const auto& [id, h, v] : read) {
        Component component;
        component.id = id;
        component.blocks = unitsAcross * h * unitsDown * v;
        component.bits.fill(-1);
        frame.components.push_back(component);
    }
}

// Whether a progressive scan's band and bits are a step the picture's progression can take: the
// decoder fails on some, and only warns on others and decodes the picture again.
bool progressionStep(int ss, int se, int ah, int al, const std::vector<Component*>& scanned)
{
    if (ss == 0 ? se != 0 : (ss > se || se > 63 || scanned.size() != 1))
        return false;
    if ((ah != 0 && al != ah - 1) || al > 13)
        return false;
    for (Component* component : scanned) {
        if (ss > 0 && component->bits[0] < 0) // AC before the DC
            return false;
        for (int k = ss; k <= se; ++k) {
            signed char& sent = component->bits[size_t(k)];
            if (ah == 0 ? sent >= 0 : sent != ah)
                return false;
            sent = static_cast<signed char>(al);
        }
    }
    return true;
}

void readScan(const unsigned char* segment, size_t length, JpegStream::Walk& walk, Frame& frame)
{
    ++walk.scans;
    walk.work += JpegStream::scanSetupBlocks;
    const size_t count = length >= 3 ? segment[2] : 0;
    if (length < 6 + 2 * count)
        return;
    std::vector<Component*> scanned;
    for (size_t i = 0; i < count; ++i) {
        for (Component& component : frame.components)
            if (component.id == segment[3 + 2 * i])
                scanned.push_back(&component);
    }
    if (walk.scans == 1 && count < frame.components.size())
        frame.buffered = true;
    const unsigned char* band = segment + 3 + 2 * count;
    const int ss = band[0];
    const int se = band[1];
    const int ah = band[2] >> 4;
    // A refinement of AC coefficients looks at every coefficient of its band in each block, to
    // refine those already sent.
    const std::int64_t looked =
        frame.progressive && ah != 0 && ss > 0 && se >= ss ? se - ss + 1 : 0;
    for (const Component* component : scanned)
        walk.work +=
            component->blocks + component->blocks * looked / JpegStream::refinedCoefficientsPerPass;
    if (frame.progressive && !progressionStep(ss, se, ah, band[2] & 0x0F, scanned))
        walk.progressionBroken = true;
}

void walkSegments(const unsigned char* data, size_t size, JpegStream::Walk& walk, Frame& frame)
{
    size_t at = 2;
    size_t scanData = noData; // where the data of the last scan began
    const auto endScanData = [&](size_t end) {
        if (scanData != noData)
            walk.dataBytes += std::int64_t(end - scanData);
        scanData = noData;
    };
    for (;;) {
        // Entropy-coded data, and whatever a damaged file holds between segments, runs to the
        // next marker; 0xFF 0x00 is a data byte and a restart marker belongs to the scan.
        const void* found = std::memchr(data + at, markerByte, size - at);
        if (!found) {
            endScanData(size);
            return;
        }
        at = size_t(static_cast<const unsigned char*>(found) - data);
        size_t code = at + 1;
        while (code < size && data[code] == markerByte) // fill bytes
            ++code;
        if (code >= size) {
            endScanData(size);
            return;
        }
        const unsigned char marker = data[code];
        if (marker == 0x00 || JpegStream::standsAlone(marker)) {
            at = code + 1;
            continue;
        }
        endScanData(at);
        if (marker == endOfImage) {
            walk.ended = true;
            return;
        }
        // A segment with its length, which counts its two length bytes.
        if (size - code < 3)
            return;
        const size_t length = (size_t(data[code + 1]) << 8) | data[code + 2];
        if (length < 2) {
            walk.malformed = true;
            return;
        }
        // A header cut short still says what the decoder would allocate and go through.
        const size_t available = std::min(length, size - (code + 1));
        if (JpegStream::startsFrame(marker))
            readFrame(data + code + 1, available, marker, walk, frame);
        else if (marker == startOfScan)
            readScan(data + code + 1, available, walk, frame);
        if (size - (code + 1) < length)
            return;
        at = code + 1 + length;
        if (marker == startOfScan)
            scanData = at;
        if (at >= size)
            return;
    }
}

} // namespace

JpegStream::Walk JpegStream::walk(const unsigned char* data, size_t size)
{
    Walk walk;
    if (size < 3 || data[0] != markerByte || data[1] != startOfImage || data[2] != markerByte)
        return walk;
    walk.jpeg = true;
    Frame frame;
    walkSegments(data, size, walk, frame);
    for (const Component& component : frame.components)
        walk.blocks += component.blocks;
    if (!frame.arithmetic) // a bit for each block's DC, and one for its end in a sequential scan
        walk.leastDataBytes = walk.blocks * (frame.progressive ? 1 : 2) / 8;
    if (frame.progressive || frame.buffered) {
        walk.coefficientBytes = 128 * walk.blocks;
        walk.work += walk.blocks; // the pass that gives out the picture
    }
    return walk;
}

std::int64_t JpegStream::coefficientBytesAllowed(int width, int height)
{
    const auto padded = [](int side) {
        return (std::max<std::int64_t>(side, 0) + largestUnit - 1) / largestUnit * largestUnit;
    };
    return std::min(maxCoefficientBytes, coefficientBytesPerPixel * padded(width) * padded(height));
}

std::int64_t JpegStream::workAllowed(const Walk& walk)
{
    // A picture decoded row by row makes one pass. One held whole makes its script's, then the
    // last: four passes, two refinements of all 63 AC coefficients, and that one.
    constexpr std::int64_t sixteenths = refinedCoefficientsPerPass;
    const std::int64_t ordinary =
        walk.coefficientBytes == 0
            ? walk.blocks
            : walk.blocks * (5 * sixteenths + 2 * (sixteenths + 63)) / sixteenths;
    return std::max(freeWork, workFactor * ordinary);
}

bool JpegStream::mustBeBackedByData(const Walk& walk)
{
    return 128 * walk.blocks > freeCoefficientBytes;
}

bool JpegStream::standsAlone(unsigned char code)
{
    return (code >= 0xD0 && code <= 0xD7) || code == 0x01 || code == startOfImage;
}

bool JpegStream::startsFrame(unsigned char code)
{
    return code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
}

bool JpegStream::cutOff(const unsigned char* data, size_t size)
{
    const Walk walked = walk(data, size);
    return walked.jpeg && !walked.ended && !walked.malformed;
}
