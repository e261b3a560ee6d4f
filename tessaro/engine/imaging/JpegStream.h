#pragma once

#include <cstddef>

// The structure of a JPEG file's bytes, walked without decoding them.
class JpegStream
{
public:
    // True when the data is a JPEG whose bytes end before its end-of-image marker: a cut-off
    // file, which the decoder fills out with grey and a warning of its own that nobody sees.
    // Anything after the end of the image (a second picture, a video) is not looked at;
    // data that is no JPEG is never cut off.
    static bool cutOff(const unsigned char* data, size_t size);
};
