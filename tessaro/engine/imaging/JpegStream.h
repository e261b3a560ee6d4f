#pragma once

#include <cstddef>
#include <cstdint>

// The structure of a JPEG file's bytes, walked without decoding them, marker by marker as the
// decoder walks them: bytes between segments skipped, fill bytes, stuffed zeros and restart
// markers inside entropy-coded data passed over, and nothing after the end-of-image marker.
//
// The walk also tells what the decoder will hold and do, from the frame and scan headers alone.
// A progressive picture (or one whose first scan leaves out a component) is held whole as
// coefficients, two bytes each, until its last scan: that memory follows the components and
// their sampling, not the pixels given out, and no reduced read lessens it. It is bounded by
// what the picture's own pixels need, whatever its data: a smooth sky or a better coder needs
// little data for many coefficients. Every scan is a pass over the blocks of its components; a
// few hundred bytes of headers can ask for thousands, a real picture's passes cost it data.
class JpegStream
{
public:
    // Coefficients held whole: two bytes each for up to four full components (a CMYK picture),
    // its sides taken up to the largest unit a frame may code in; never more than this in all,
    // which a picture of 100 megapixels in three full components needs.
    static constexpr std::int64_t coefficientBytesPerPixel = 8;
    static constexpr int largestUnit = 32;
    static constexpr std::int64_t maxCoefficientBytes = std::int64_t(640) << 20;
    // Passes over 8 x 8 blocks, a scan's setup counted as a few hundred: a photo's script of
    // about 10 scans makes four to seven passes over its blocks; beyond this much, each byte of
    // data allows this many more.
    static constexpr std::int64_t freeWork = 48000000;
    static constexpr std::int64_t workPerDataByte = 16;
    static constexpr std::int64_t scanSetupBlocks = 256;

    struct Walk
    {
        bool jpeg = false; // starts as a JPEG does
        // The first frame header's, which the decoder sizes the picture by; 0 without one.
        int width = 0;
        int height = 0;
        int frames = 0;
        // The largest picture any frame header claims; an unsized one counts as too large.
        std::int64_t largestFramePixels = 0;
        int scans = 0;
        bool ended = false;     // the end-of-image marker was reached
        bool malformed = false; // a segment length the decoder fails on outright
        // Bytes of entropy-coded data, the scans' own.
        std::int64_t dataBytes = 0;
        // What the first frame's decoder holds as coefficients (0 when it decodes row by row)
        // and its passes over blocks, the last one to give out the picture included.
        std::int64_t coefficientBytes = 0;
        std::int64_t work = 0;
        // A progressive scan sends a coefficient's first bits again, refines bits never sent,
        // or has parameters the decoder fails on. Encoders never write such scans; repeated,
        // they make the decoder pass over the picture again for nothing.
        bool progressionBroken = false;
    };

    static Walk walk(const unsigned char* data, size_t size);

    // Markers as the decoder tells them apart: those without a length (restarts, TEM, a start
    // of image), and frame headers (SOF0 to SOF15, less DHT, JPG and DAC, which share the range).
    static bool standsAlone(unsigned char code);
    static bool startsFrame(unsigned char code);

    // The most the walk allows a picture of width x height to hold, and a picture of
    // `dataBytes` of entropy-coded data to do.
    static std::int64_t coefficientBytesAllowed(int width, int height);
    static std::int64_t workAllowed(std::int64_t dataBytes);

    // True when the data is a JPEG whose bytes end before its end-of-image marker: a cut-off
    // file, which the decoder fills out with grey and a warning of its own that nobody sees.
    // Anything after the end of the image (a second picture, a video) is not looked at;
    // data that is no JPEG is never cut off.
    static bool cutOff(const unsigned char* data, size_t size);
};
