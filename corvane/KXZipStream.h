#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>

namespace Kolvex {

class IKXError;

// zlib streams between standard streams, through a 16 KiB input block and a 16 KiB output
// block, so memory stays the same whatever the length.
class KXZipStream
{
public:
    using Progress = std::function<void(float)>;

    static std::shared_ptr<const IKXError> CompressStream(std::istream& in, std::ostream& out,
                                                          int level, const Progress& progress);
    // Stops with an error as soon as the output would pass `maxOutput` bytes.
    static std::shared_ptr<const IKXError> UnCompressStream(std::istream& in, std::ostream& out,
                                                            const Progress& progress,
                                                            uint64_t maxOutput = UINT64_MAX);
};

} // namespace Kolvex
