#pragma once

#include <QString>

#include <opencv2/core.hpp>

// OpenCV's image decoders, reached through a module loaded on the first decode. The codec
// library brings in a hundred-odd shared libraries of its own; a run that decodes no picture
// (a plain duplicate scan) does not load them, and starts that much sooner.
//
// decode behaves as cv::imdecode, exceptions included (a codec failure arrives as
// cv::Exception, lack of memory as std::bad_alloc). When the module cannot be loaded it gives
// an empty matrix, and the reason is logged once. There is no read by path: a user's file is
// read by ImageFile, in pieces that a cancel stops, and decoded from memory.
class ImageCodecs
{
public:
    static cv::Mat decode(const cv::Mat& bytes, int flags);

    // Whether the module is loaded (loading it now if need be).
    static bool available();
    // Whether some call has loaded it in this process.
    static bool loaded();

    // Where the module is looked for, in order: beside the program's library folder, beside
    // the program, and where the build put it.
    static QStringList candidatePaths();
};
