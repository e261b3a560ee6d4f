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
// what the picture's own pixels need: a smooth sky or a better coder needs little data for many
// coefficients. Every scan is a pass over the blocks of its components; a few hundred bytes of
// headers can ask for thousands, which no encoder writes: the passes are bounded by what an
// ordinary script makes for a picture of those blocks. And what the decoder holds and does
// beyond what any small picture costs must be backed by the picture's data: a decoder given
// too little fills in what is missing, at the full cost of the picture claimed.
class JpegStream
{
public:
    // Coefficients held whole: two bytes each for up to four full components (a CMYK picture),
    // its sides taken up to the largest unit a frame may code in. A decoder may hold up to
    // freeCoefficientBytes (a picture of 100 megapixels in three full components) beside other
    // decodes; one that holds more may run alone (see DecoderMemory), and only a picture whose
    // data is that of a real picture of its size does: its AC coefficients take at least a
    // byte for every blocksPerDetailByte blocks (a smooth sky's, one for every six), where bits
    // of the DC alone can be had for nothing. An arithmetic coder codes a flat picture in no data
    // at all: such a frame never runs alone. None holds more than maxCoefficientBytes, a 32-bit
    // size: a picture of 350 megapixels at 4:4:4, 700 at 4:2:0.
    static constexpr std::int64_t coefficientBytesPerPixel = 8;
    static constexpr int largestUnit = 32;
    static constexpr std::int64_t freeCoefficientBytes = std::int64_t(640) << 20;
    static constexpr std::int64_t maxCoefficientBytes = std::int64_t(2) << 30;
    static constexpr std::int64_t blocksPerDetailByte = 16;
    // Work in passes over 8 x 8 blocks, as libjpeg spends it (measured): a scan passes over the
    // blocks of its components once; a refinement of AC coefficients also looks at each
    // coefficient of its band in every block, a sixteenth of a pass each; a scan's setup counts
    // as a few hundred blocks. The pass that gives out the picture smooths each block from its
    // neighbours first where its first AC coefficients lack bits, which costs as much as five.
    // An ordinary script (libjpeg's own, for the component it codes most of) makes four passes
    // and two refinements of every coefficient, then the pass that gives out the picture: about
    // 15 passes a block. Any script may make freeWork; beyond that, no more than workFactor
    // times the ordinary script's for its blocks. The scripts tools write cost up to five times
    // it (64 bands of one component, deep refinements); a script that sends the bits of a
    // sixth of the coefficients in scans of their own, seventeen times.
    static constexpr std::int64_t freeWork = 80000000;
    static constexpr std::int64_t workFactor = 6;
    static constexpr std::int64_t scanSetupBlocks = 256;
    static constexpr std::int64_t refinedCoefficientsPerPass = 16;
    static constexpr std::int64_t smoothedPassBlocks = 5;
    // What the decoder holds and does together: holding a block's coefficients costs as much as
    // eight passes over it (its memory is paged in and zeroed), and decoding the data costs a
    // few passes a byte. Any picture may cost freeWork, about what a flat picture of 50
    // megapixels at 4:4:4 in 66 scans costs (about a second of one core); beyond that,
    // each byte of its data backs workPerDataByte more. A photo's data backs many times its
    // cost; a flat picture of a hundred megapixels or more may cost more than its few hundred
    // kilobytes back.
    static constexpr std::int64_t heldBlockWork = 8;
    static constexpr std::int64_t workPerDataByte = 24;
    // An arithmetic decoder walks the band of a block that holds a coefficient in it, one by
    // one up to the last coefficient sent, with a decision or two each: the sign of each
    // coefficient costs a bit, but the zeros before it may cost almost nothing, in a smooth sky
    // as in a block made to cost. Two coefficients walked cost about a pass; a large smooth
    // picture arithmetic-coded may cost more than its data backs.
    static constexpr std::int64_t walkedCoefficientsPerPass = 2;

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
        bool ended = false;      // the end-of-image marker was reached
        bool malformed = false;  // a segment length the decoder fails on outright
        bool arithmetic = false; // the first frame is arithmetic-coded
        // Bytes of entropy-coded data, the scans' own, and of those that code AC coefficients
        // (all of a sequential frame's).
        std::int64_t dataBytes = 0;
        std::int64_t detailBytes = 0;
        // The first frame's blocks in whole units, every component's.
        std::int64_t blocks = 0;
        // What the first frame's decoder holds as coefficients (0 when it decodes row by row)
        // and its passes over blocks, the last one to give out the picture included.
        std::int64_t coefficientBytes = 0;
        std::int64_t work = 0;
        // An arithmetic decoder's walks through the bands of blocks that hold a coefficient:
        // the scan's blocks walked whole, but no more than the bits of AC coefficients' data
        // so far.
        std::int64_t arithmeticWork = 0;
        // The fewest bytes of data its scans can be coded in: the restart markers between their
        // intervals; with Huffman codes, a bit at least for each block's DC in a first scan of
        // it, and another for its end in a sequential scan. An arithmetic coder can spend almost
        // nothing on a flat picture.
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

    // The most the walk allows a picture of width x height to hold, and the walked picture's
    // scans to do.
    static std::int64_t coefficientBytesAllowed(int width, int height);
    static std::int64_t workAllowed(const Walk& walk);
    // What the walked picture's decoder holds and does together, in passes over blocks, and the
    // most its data backs.
    static std::int64_t cost(const Walk& walk);
    static std::int64_t costAllowed(const Walk& walk);
    // Whether the walked picture costs enough that a frame whose data cannot code its blocks
    // is a claim its decoder would fill in: a frame held whole, or beyond the free work.
    static bool mustBeBackedByData(const Walk& walk);
    // Whether its decoder holds more than may be held beside other decodes, and then the least
    // data its AC coefficients take.
    static bool runsAlone(const Walk& walk);
    static std::int64_t leastDetailBytes(const Walk& walk);

    // True when the data is a JPEG whose bytes end before its end-of-image marker: a cut-off
    // file, which the decoder fills out with grey and a warning of its own that nobody sees.
    // Anything after the end of the image (a second picture, a video) is not looked at;
    // data that is no JPEG is never cut off.
    static bool cutOff(const unsigned char* data, size_t size);
};
