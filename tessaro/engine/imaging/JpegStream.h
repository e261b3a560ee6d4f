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
// few hundred bytes of headers can ask for thousands, which no encoder writes: the passes are
// bounded by what an ordinary script makes for a picture of those blocks.
class JpegStream
{
public:
    // Coefficients held whole: two bytes each for up to four full components (a CMYK picture),
    // its sides taken up to the largest unit a frame may code in. A decoder may hold up to
    // freeCoefficientBytes (a picture of 100 megapixels in three full components) by its
    // pixels alone; one that holds more runs alone (see DecoderMemory), and its frame must be
    // backed by its data (see leastDataBytes). None holds more than maxCoefficientBytes, a
    // 32-bit size: a picture of 350 megapixels at 4:4:4, 700 at 4:2:0.
    static constexpr std::int64_t coefficientBytesPerPixel = 8;
    static constexpr int largestUnit = 32;
    static constexpr std::int64_t freeCoefficientBytes = std::int64_t(640) << 20;
    static constexpr std::int64_t maxCoefficientBytes = std::int64_t(2) << 30;
    // Work in passes over 8 x 8 blocks, as libjpeg spends it (measured): a scan passes over the
    // blocks of its components once; a refinement of AC coefficients also looks at each
    // coefficient of its band in every block, a sixteenth of a pass each; a scan's setup counts
    // as a few hundred blocks. An ordinary script (libjpeg's own, for the component it codes
    // most of) makes four passes and two refinements of every coefficient, then the pass that
    // gives out the picture: about 15 passes a block. Any script may make freeWork; beyond
    // that, no more than workFactor times the ordinary script's for its blocks. The scripts
    // tools write cost up to five times it (64 bands of one component, deep refinements); a
    // script that sends each bit of each coefficient in a scan of its own, sixty times.
    static constexpr std::int64_t freeWork = 48000000;
    static constexpr std::int64_t workFactor = 6;
    static constexpr std::int64_t scanSetupBlocks = 256;
    static constexpr std::int64_t refinedCoefficientsPerPass = 16;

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
        // The first frame's blocks in whole units, every component's.
        std::int64_t blocks = 0;
        // What the first frame's decoder holds as coefficients (0 when it decodes row by row)
        // and its passes over blocks, the last one to give out the picture included.
        std::int64_t coefficientBytes = 0;
        std::int64_t work = 0;
        // The fewest bytes of data its blocks can be coded in: a Huffman coder spends at least
        // a bit on each block's DC coefficient, and a sequential scan another on its end of
        // block. 0 for arithmetic coding, which can spend almost nothing on a flat picture.
        std::int64_t leastDataBytes = 0;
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

    // The most the walk allows a picture of width x height to hold, and the walked picture to
    // do.
    static std::int64_t coefficientBytesAllowed(int width, int height);
    static std::int64_t workAllowed(const Walk& walk);
    // Whether the walked picture's frame has more blocks than a decoder may hold whatever its
    // data: then a frame whose data cannot code them is a claim its decoder would fill in.
    static bool mustBeBackedByData(const Walk& walk);

    // True when the data is a JPEG whose bytes end before its end-of-image marker: a cut-off
    // file, which the decoder fills out with grey and a warning of its own that nobody sees.
    // Anything after the end of the image (a second picture, a video) is not looked at;
    // data that is no JPEG is never cut off.
    static bool cutOff(const unsigned char* data, size_t size);
};
