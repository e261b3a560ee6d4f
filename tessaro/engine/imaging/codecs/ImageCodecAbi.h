#pragma once

#include <cstddef>

namespace cv {
class Mat;
}

// The interface between ImageCodecs and the codec module it loads. Both are built together;
// the version guards against a module left over from another build.
namespace ImageCodecAbi {

constexpr int version = 2;

// Answers of the calls: ok, or the kind of exception the codec threw.
constexpr int ok = 0;
constexpr int codecError = 1;
constexpr int outOfMemory = 2;
constexpr int otherError = 3;

using VersionFn = int (*)();
using DecodeFn = int (*)(const unsigned char* data, size_t size, int flags, cv::Mat* out,
                         char* message, size_t messageSize);

} // namespace ImageCodecAbi
