#pragma once

#include <cstddef>
#include <cstdint>

// The structure of a JPEG file's bytes, walked without decoding them, marker by marker as the
// decoder walks them: bytes between segments skipped, fill bytes, stuffed zeros and restart
// markers inside entropy-coded data passed over, and nothing after the end-of-image marker.
class JpegStream
{
public:
    // Every scan is a pass of the decoder over the whole picture, kept whole in memory until
    // the last one. Encoders write 6 (grey) to 10 scans, ones that tune their progression for
    // size about as many, and a decoder showing a picture as it arrives is sent a few more:
    // 64 is room for any of them, while a file of 10,000 takes the decoder half a minute.
    static constexpr int maxScans = 64;

    struct Walk
    {
        bool jpeg = false; // starts as a JPEG does
        // The first frame header's, which the decoder sizes the picture by; 0 without one.
        int width = 0;
        int height = 0;
        bool sequential = false; // the first frame is baseline or extended sequential
        int frames = 0;
        // The largest picture any frame header claims; an unsized one counts as too large.
        std::int64_t largestFramePixels = 0;
        int scans = 0;
        bool ended = false;     // the end-of-image marker was reached
        bool malformed = false; // a segment length the decoder fails on outright
    };

    static Walk walk(const unsigned char* data, size_t size);

    // True when the data is a JPEG whose bytes end before its end-of-image marker: a cut-off
    // file, which the decoder fills out with grey and a warning of its own that nobody sees.
    // Anything after the end of the image (a second picture, a video) is not looked at;
    // data that is no JPEG is never cut off.
    static bool cutOff(const unsigned char* data, size_t size);
};
