// OpenCV's image codecs behind a plain C interface, built as a module that ImageCodecs loads on
// the first decode. No exception crosses the interface: each is caught here and handed back as
// a kind and its message.
#include "ImageCodecAbi.h"

#include <opencv2/imgcodecs.hpp>

#include <cstdio>
#include <exception>
#include <new>

namespace {

int failure(int kind, const char* what, char* message, size_t messageSize)
{
    if (message && messageSize > 0)
        std::snprintf(message, messageSize, "%s", what ? what : "");
    return kind;
}

template <typename F> int guarded(F&& call, char* message, size_t messageSize)
{
    try {
        call();
        return ImageCodecAbi::ok;
    } catch (const cv::Exception& e) {
        return failure(ImageCodecAbi::codecError, e.what(), message, messageSize);
    } catch (const std::bad_alloc& e) {
        return failure(ImageCodecAbi::outOfMemory, e.what(), message, messageSize);
    } catch (const std::exception& e) {
        return failure(ImageCodecAbi::otherError, e.what(), message, messageSize);
    } catch (...) {
        return failure(ImageCodecAbi::otherError, "unknown exception", message, messageSize);
    }
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int tessaroCodecAbiVersion()
{
    return ImageCodecAbi::version;
}

__attribute__((visibility("default"))) int tessaroCodecDecode(const unsigned char* data,
                                                              size_t size, int flags, cv::Mat* out,
                                                              char* message, size_t messageSize)
{
    return guarded(
        [&] {
            const cv::Mat bytes(1, int(size), CV_8U, const_cast<unsigned char*>(data));
            *out = cv::imdecode(bytes, flags);
        },
        message, messageSize);
}
}
