#include "ThumbnailPicture.h"

#include "ImageCodecs.h"
#include "ImageHeader.h"
#include "JpegStream.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <opencv2/imgcodecs.hpp>

namespace {

// Formats the OpenCV decoders do not size are left to Qt's reader, as the similar stage leaves
// them.
bool qtDecodes(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > ThumbnailPicture::maxPixels)
        return false;
    return !reader.read().isNull();
}

} // namespace

bool ThumbnailPicture::decodes(const QByteArray& bytes)
{
    if (bytes.isEmpty() || bytes.size() > maxBytes)
        return false;
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    const ImageHeader header = ImageHeader::read(buffer);
    if (!header.isSized())
        return qtDecodes(bytes);
    // A picture too large to be read whole is no thumbnail.
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    if (header.scaleWithin(maxPixels) != 1 || JpegStream::cutOff(data, size_t(bytes.size())))
        return false;
    try {
        const cv::Mat encoded(1, int(bytes.size()), CV_8U, const_cast<unsigned char*>(data));
        return !ImageCodecs::decode(encoded, cv::IMREAD_COLOR).empty();
    } catch (...) {
        return false; // a codec's failure or lack of memory: no picture to keep
    }
}
