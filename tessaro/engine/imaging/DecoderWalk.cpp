/*
 * Walks JPEG or PNG bytes in memory with the stream walkers and turns what the walk found into a
 * reason to refuse them, measured against the header the caller planned by. refusal tries the
 * bytes as JPEG first and as PNG only when they are not a JPEG. Any other kind passes with an
 * empty reason. Each kind's checks run in a fixed order and the first that fails gives the text
 * for the log.
 */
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

// Bytes in units of 2^20 with one decimal: 629145600 gives "600.0".
QString megabytes(std::int64_t bytes)
{
    return QString::number(double(bytes) / (1 << 20), 'f', 1);
}

QString jpegRefusal(const JpegStream::Walk& walk, const ImageHeader& planned)
{
    // Checked first, so that the limits below, which are sized from the walked width and height,
    // are the planned picture's limits.
    if (QSize(walk.width, walk.height) != planned.size)
        return QStringLiteral("its first frame (%1) is not the one its header gave (%2)")
            .arg(sizeText(walk.width, walk.height),
                 sizeText(planned.size.width(), planned.size.height()));
    // A frame later in the stream that claims more pixels than the planned picture is refused even
    // when the first frame matches.
    if (walk.largestFramePixels > planned.pixels())
        return QStringLiteral("a later frame is larger than its first");
    if (walk.progressionBroken)
        return QStringLiteral("its scans do not follow a progression (%1 scans)").arg(walk.scans);
    if (const std::int64_t allowed = JpegStream::coefficientBytesAllowed(walk.width, walk.height);
        walk.coefficientBytes > allowed)
        return QStringLiteral("its decoder would hold %1 MB of coefficients, more than %2 MB")
            .arg(megabytes(walk.coefficientBytes), megabytes(allowed));
    if (const std::int64_t allowed = JpegStream::workAllowed(walk); walk.work > allowed)
        return QStringLiteral("its scans would pass over %1 million blocks (%2 scans), more than "
                              "%3 million")
            .arg(walk.work / 1000000)
            .arg(walk.scans)
            .arg(allowed / 1000000);
    // Only walks for which mustBeBackedByData holds are checked for too little scan data; others
    // pass this test whatever their data size.
    if (JpegStream::mustBeBackedByData(walk) && walk.dataBytes < walk.leastDataBytes)
        return QStringLiteral("its scans hold %1 MB of data, less than its %2 million blocks "
                              "take at least (%3 MB)")
            .arg(megabytes(walk.dataBytes), QString::number(double(walk.blocks) / 1e6, 'f', 1),
                 megabytes(walk.leastDataBytes));
    // A frame large enough to run alone is refused outright when it is arithmetic-coded. A
    // Huffman-coded one goes on to the detail test below.
    if (JpegStream::runsAlone(walk) && walk.arithmetic)
        return QStringLiteral("its arithmetic-coded frame would hold %1 MB of coefficients, "
                              "more than the %2 MB held beside other decodes")
            .arg(megabytes(walk.coefficientBytes), megabytes(JpegStream::freeCoefficientBytes));
    if (JpegStream::runsAlone(walk) && walk.detailBytes < JpegStream::leastDetailBytes(walk))
        return QStringLiteral("its decoder would hold %1 MB of coefficients, more than %2 MB, "
                              "for %3 MB of AC coefficients' data, less than its %4 million "
                              "blocks take in a real picture (%5 MB)")
            .arg(megabytes(walk.coefficientBytes), megabytes(JpegStream::freeCoefficientBytes),
                 megabytes(walk.detailBytes), QString::number(double(walk.blocks) / 1e6, 'f', 1),
                 megabytes(JpegStream::leastDetailBytes(walk)));
    // The last test: the total cost of the decode against what the walk's data allows. cost is
    // called twice, once for the test and once for the message.
    if (const std::int64_t allowed = JpegStream::costAllowed(walk);
        JpegStream::cost(walk) > allowed)
        return QStringLiteral("its decoder would cost %1 million passes over blocks (%2 scans, "
                              "%3 MB held), more than its %4 MB of data back (%5 million)")
            .arg(JpegStream::cost(walk) / 1000000)
            .arg(walk.scans)
            .arg(megabytes(walk.coefficientBytes), megabytes(walk.dataBytes))
            .arg(allowed / 1000000);
    return {};
}

QString pngRefusal(const PngStream::Walk& walk, const ImageHeader& planned)
{
    // The walked size is cast to int before it is compared, so the header chunk must match the
    // size read before exactly.
    if (QSize(int(walk.width), int(walk.height)) != planned.size)
        return QStringLiteral("its header chunk (%1) is not the one read before (%2)")
            .arg(sizeText(walk.width, walk.height),
                 sizeText(planned.size.width(), planned.size.height()));
    if (walk.ancillaryBytes > PngStream::maxAncillaryBytes)
        return QStringLiteral("ancillary chunks of more than %1 bytes")
            .arg(PngStream::maxAncillaryBytes);
    return {};
}

} // namespace

// Reads the header through a read-only QBuffer over the bytes. A buffer that fails to open gives a
// default ImageHeader.
ImageHeader DecoderWalk::headerOf(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    return ImageHeader::read(buffer);
}

QString DecoderWalk::refusal(const QByteArray& bytes, const ImageHeader& planned,
                             std::int64_t* held)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const size_t size = size_t(bytes.size());
    // Zeroed first, so PNG bytes and unwalked kinds report nothing held.
    if (held)
        *held = 0;
    if (const JpegStream::Walk jpeg = JpegStream::walk(data, size); jpeg.jpeg) {
        // Set for every JPEG, refused or not, to the coefficient bytes the walk found.
        if (held)
            *held = jpeg.coefficientBytes;
        return jpegRefusal(jpeg, planned);
    }
    if (const PngStream::Walk png = PngStream::walk(data, size); png.png)
        return pngRefusal(png, planned);
    // Neither JPEG nor PNG: not walked, so nothing is refused here.
    return {};
}
