#pragma once

#include <cstddef>
#include <cstdint>

// The chunks of a PNG file's bytes, walked without decoding the picture, chunk by chunk as the
// decoder walks them up to the end chunk. The decoder keeps the text of every ancillary chunk
// it knows, unpacking compressed text (up to megabytes from a few kilobytes), so the walk
// counts ancillary chunks by what they unpack to.
class PngStream
{
public:
    // What a picture may carry besides its pixels. A photo has a few dozen ancillary chunks
    // at most and rarely a megabyte of them (a colour profile, its metadata); the decoder's own
    // limits let a file of 8 MB make it hold gigabytes.
    static constexpr int maxAncillaryChunks = 1024;
    static constexpr std::int64_t maxAncillaryBytes = std::int64_t(16) << 20;

    struct Walk
    {
        bool png = false; // starts with the signature and a header chunk
        // The header chunk's; 0 when the chunk is too short.
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        int chunks = 0;
        int ancillaryChunks = 0;
        // Bytes of ancillary chunks, compressed ones counted as they unpack; past
        // maxAncillaryBytes nothing more is unpacked.
        std::int64_t ancillaryBytes = 0;
        bool ended = false; // the end chunk was reached
    };

    static Walk walk(const unsigned char* data, size_t size);
};
