#include "DecoderWalk.h"

#include "ImageHeader.h"
#include "JpegStream.h"
#include "PngStream.h"

#include <QBuffer>

namespace {

QString sizeText(qint64 width, qint64 height)
{
    return QStringLiteral("%1x%2").arg(width).arg(height);
}

QString jpegRefusal(const JpegStream::Walk& walk, const ImageHeader& planned)
{
    if (QSize(walk.width, walk.height) != planned.size)
        return QStringLiteral("its first frame (%1) is not the one its header gave (%2)")
            .arg(sizeText(walk.width, walk.height),
                 sizeText(planned.size.width(), planned.size.height()));
    if (walk.largestFramePixels > planned.pixels())
        return QStringLiteral("a later frame is larger than its first");
    if (walk.scans > JpegStream::maxScans)
        return QStringLiteral("%1 scans, more than %2").arg(walk.scans).arg(JpegStream::maxScans);
    return {};
}

QString pngRefusal(const PngStream::Walk& walk, const ImageHeader& planned)
{
    if (QSize(int(walk.width), int(walk.height)) != planned.size)
        return QStringLiteral("its header chunk (%1) is not the one read before (%2)")
            .arg(sizeText(walk.width, walk.height),
                 sizeText(planned.size.width(), planned.size.height()));
    if (walk.ancillaryChunks > PngStream::maxAncillaryChunks)
        return QStringLiteral("%1 ancillary chunks, more than %2")
            .arg(walk.ancillaryChunks)
            .arg(PngStream::maxAncillaryChunks);
    if (walk.ancillaryBytes > PngStream::maxAncillaryBytes)
        return QStringLiteral("ancillary chunks of more than %1 bytes")
            .arg(PngStream::maxAncillaryBytes);
    return {};
}

} // namespace

ImageHeader DecoderWalk::headerOf(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    return ImageHeader::read(buffer);
}

QString DecoderWalk::refusal(const QByteArray& bytes, const ImageHeader& planned)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const size_t size = size_t(bytes.size());
    if (const JpegStream::Walk jpeg = JpegStream::walk(data, size); jpeg.jpeg)
        return jpegRefusal(jpeg, planned);
    if (const PngStream::Walk png = PngStream::walk(data, size); png.png)
        return pngRefusal(png, planned);
    return {};
}
