#include "ThumbnailPicture.h"

#include "DecoderWalk.h"
#include "ImageCodecs.h"
#include "ImageHeader.h"
#include "JpegStream.h"
#include "PngRowReader.h"

#include <opencv2/imgcodecs.hpp>

bool ThumbnailPicture::isServiceKind(const QByteArray& bytes)
{
    return bytes.startsWith("\xFF\xD8\xFF") || bytes.startsWith("\x89PNG\r\n\x1A\n") ||
           (bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP");
}

bool ThumbnailPicture::decodes(const QByteArray& bytes)
{
    // Only the kinds the services send, each sized by its header before any decoder sees it:
    // a kind that states no size up front (a compressed drawing) may unpack to any size.
    if (bytes.isEmpty() || bytes.size() > maxBytes || !isServiceKind(bytes))
        return false;
    const ImageHeader header = DecoderWalk::headerOf(bytes);
    // A picture too large to be read whole is no thumbnail.
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    if (header.scaleWithin(maxPixels) != 1 || JpegStream::cutOff(data, size_t(bytes.size())) ||
        !DecoderWalk::refusal(bytes, header).isEmpty())
        return false;
    try {
        // OpenCV's decoder would unpack whatever data follows a PNG's last row.
        if (bytes.startsWith("\x89PNG\r\n\x1A\n"))
            return !PngRowReader(data, size_t(bytes.size())).read(cv::Size(1, 1)).empty();
        const cv::Mat encoded(1, int(bytes.size()), CV_8U, const_cast<unsigned char*>(data));
        return !ImageCodecs::decode(encoded, cv::IMREAD_COLOR).empty();
    } catch (...) {
        return false; // a codec's failure or lack of memory: no picture to keep
    }
}
