#pragma once

#include <cstddef>
#include <cstdint>

// The chunks of a PNG file's bytes, walked without decoding the picture, chunk by chunk as the
// decoder walks them up to the end chunk. The decoder keeps every ancillary chunk of a kind it
// knows, unpacking compressed text (up to megabytes from a few kilobytes), so the walk counts
// those chunks by what they unpack to. Chunks of other kinds (an editor's layers, an animation's
// frames) it reads past without keeping: they cost it only their bytes, which the file's size
// bounds.
class PngStream
{
public:
    // What a picture may make its decoder keep besides its pixels. A photo has a few dozen
    // such chunks and rarely a megabyte of them (a colour profile, its metadata); an editor
    // may keep 20 MB of metadata as text. The decoder's own limits let a file of 8 MB make it
    // hold gigabytes; Qt's reader holds each text four times over.
    static constexpr std::int64_t maxAncillaryBytes = std::int64_t(24) << 20;
    // What keeping one chunk costs beyond its bytes: its entry and its key.
    static constexpr std::int64_t chunkOverheadBytes = 256;

    struct Walk
    {
        bool png = false; // starts with the signature and a header chunk
        // The header chunk's; 0 when the chunk is too short.
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        int chunks = 0;
        // Ancillary chunks the decoder keeps.
        int ancillaryChunks = 0;
        // What they cost it, compressed ones counted as they unpack; past maxAncillaryBytes
        // nothing more is unpacked.
        std::int64_t ancillaryBytes = 0;
        bool ended = false; // the end chunk was reached
    };

    static Walk walk(const unsigned char* data, size_t size);

    // Where the data of the first chunk of `type` whose check holds lies, chunks before the end
    // chunk walked without decoding anything; `size` 0 when there is none. A decoder passes
    // over an ancillary chunk whose check fails.
    struct Span
    {
        size_t at = 0;
        size_t size = 0;
    };
    static Span firstChunk(const unsigned char* data, size_t size, const char* type);
};
