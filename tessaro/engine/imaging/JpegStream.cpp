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
constexpr unsigned char restartIntervalMarker = 0xDD;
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
    // In whole units, as the decoder holds them, and (in a scan of its own) those covering its
    // own pixels.
    std::int64_t blocks = 0;
    std::int64_t ownBlocks = 0;
    // The blocks its first scan coded (see leastDataBytes); -1 before it.
    std::int64_t firstScanBlocks = -1;
    // The lowest bit sent so far of each coefficient; -1 before its first scan.
    std::array<signed char, 64> bits;
};

// What the walk keeps of the first frame while it goes through the scans.
struct Frame
{
    bool progressive = false;
    bool buffered = false;
    std::int64_t units = 0;
    std::vector<Component> components;
    // Units (or blocks, in a scan of one component) between restart markers; 0 for none.
    std::int64_t restartInterval = 0;
    std::int64_t restartMarkers = 0;
    bool scanCodesDetail = false; // the scan whose data is being walked codes AC coefficients
    // Arithmetic-coded: the blocks and band of the scan whose data is being walked, and the bits
    // of AC coefficients' data so far (see arithmeticWork).
    std::int64_t scanBlocks = 0;
    std::int64_t scanBand = 0;
    std::int64_t detailBits = 0;
};

// The AC coefficients the decoder smooths from the neighbours' DCs when it gives out the picture,
// for as long as any of them lacks a bit.
constexpr int smoothedCoefficients = 9;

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
    walk.arithmetic = isArithmetic(code);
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
    frame.units = unitsAcross * unitsDown;
    for (const auto& [id, h, v] : read) {
        Component component;
        component.id = id;
        component.blocks = unitsAcross * h * unitsDown * v;
        component.ownBlocks = ((std::int64_t(width) * h + 8 * maxH - 1) / (8 * maxH)) *
                              ((std::int64_t(height) * v + 8 * maxV - 1) / (8 * maxV));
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
    frame.scanCodesDetail = false;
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
    // The restart markers between intervals of the scan's units (one component's own blocks,
    // several components' whole units), and the blocks of each component's first scan.
    std::int64_t blocks = 0;
    for (Component* component : scanned) {
        const std::int64_t coded = scanned.size() == 1 ? component->ownBlocks : component->blocks;
        blocks += coded;
        if (component->firstScanBlocks < 0 && ss == 0 && ah == 0)
            component->firstScanBlocks = coded;
    }
    const std::int64_t units = scanned.size() == 1 ? blocks : frame.units;
    if (frame.restartInterval > 0 && units > 0)
        frame.restartMarkers += (units - 1) / frame.restartInterval;
    frame.scanCodesDetail = !frame.progressive || ss > 0;
    frame.scanBlocks = blocks;
    frame.scanBand = frame.progressive ? std::max(se - ss + 1, 0) : 63;
    if (frame.progressive && !progressionStep(ss, se, ah, band[2] & 0x0F, scanned))
        walk.progressionBroken = true;
}

void walkSegments(const unsigned char* data, size_t size, JpegStream::Walk& walk, Frame& frame)
{
    size_t at = 2;
    size_t scanData = noData; // where the data of the last scan began
    const auto endScanData = [&](size_t end) {
        if (scanData != noData) {
            walk.dataBytes += std::int64_t(end - scanData);
            if (frame.scanCodesDetail) {
                walk.detailBytes += std::int64_t(end - scanData);
                // An arithmetic decoder walks a block's band up to its last coefficient sent,
                // which is sent at the cost of its sign, a bit, in this scan or an earlier one.
                frame.detailBits += 8 * std::int64_t(end - scanData);
                if (walk.arithmetic)
                    walk.arithmeticWork += std::min(frame.scanBlocks, frame.detailBits) *
                                           frame.scanBand / JpegStream::walkedCoefficientsPerPass;
            }
        }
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
        else if (marker == restartIntervalMarker && available >= 4)
            frame.restartInterval = (data[code + 3] << 8) | data[code + 4];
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
    // Two bytes a restart marker; with Huffman codes a bit for each block's DC in its first scan
    // (its own blocks where it has none), and one for its end of block in a sequential scan.
    std::int64_t leastBits = 16 * frame.restartMarkers;
    if (!walk.arithmetic)
        for (const Component& component : frame.components)
            leastBits +=
                (component.firstScanBlocks < 0 ? component.ownBlocks : component.firstScanBlocks) *
                (frame.progressive ? 1 : 2);
    walk.leastDataBytes = (leastBits + 7) / 8;
    if (frame.progressive || frame.buffered) {
        walk.coefficientBytes = 128 * walk.blocks;
        // The pass that gives out the picture; smoothing each block first where its first AC
        // coefficients lack bits.
        const bool smoothed =
            frame.progressive &&
            std::any_of(frame.components.begin(), frame.components.end(), [](const Component& c) {
                return std::any_of(c.bits.begin() + 1, c.bits.begin() + 1 + smoothedCoefficients,
                                   [](signed char bit) { return bit != 0; });
            });
        walk.work += walk.blocks * (smoothed ? smoothedPassBlocks : 1);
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

std::int64_t JpegStream::cost(const Walk& walk)
{
    return walk.work + walk.arithmeticWork + heldBlockWork * walk.coefficientBytes / 128;
}

std::int64_t JpegStream::costAllowed(const Walk& walk)
{
    return freeWork + workPerDataByte * walk.dataBytes;
}

bool JpegStream::mustBeBackedByData(const Walk& walk)
{
    return walk.coefficientBytes > 0 || walk.work > freeWork;
}

bool JpegStream::runsAlone(const Walk& walk)
{
    return walk.coefficientBytes > freeCoefficientBytes;
}

std::int64_t JpegStream::leastDetailBytes(const Walk& walk)
{
    return walk.blocks / blocksPerDetailByte;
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
