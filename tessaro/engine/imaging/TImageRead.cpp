#include "TImageRead.h"

#include "ContainerHead.h"
#include "DecoderMemory.h"
#include "DecoderWalk.h"
#include "ImageCodecs.h"
#include "ImageFile.h"
#include "ImageFileStream.h"
#include "ImageHeader.h"
#include "ImagingLog.h"
#include "JpegStream.h"
#include "MemoryImageReader.h"
#include "PngRowReader.h"
#include "RawDataStream.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTransform>

#include <libheif/heif.h>
#include <libraw/libraw.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <fcntl.h>

#include <cstring>

#include <memory>
#include <new>
#include <vector>

namespace {

// Longer side brought down to the limit; sides computed exactly in integers, each at least 1.
cv::Size limitedSize(int cols, int rows)
{
    const qint64 longer = std::max(cols, rows);
    const qint64 limit = TImageRead::imageSizeLimit;
    return {int(std::max<qint64>(1, cols * limit / longer)),
            int(std::max<qint64>(1, rows * limit / longer))};
}

bool withinLimit(const cv::Mat& m)
{
    return m.cols <= TImageRead::imageSizeLimit && m.rows <= TImageRead::imageSizeLimit;
}

QString sizeText(const QSize& size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// Owns the libheif objects of one read and releases them on every path.
struct HeifRead
{
    heif_context* context = heif_context_alloc();
    heif_image_handle* primary = nullptr;
    heif_image_handle* thumbnail = nullptr;
    heif_image* image = nullptr;
    ~HeifRead()
    {
        if (image)
            heif_image_release(image);
        if (thumbnail)
            heif_image_handle_release(thumbnail);
        if (primary)
            heif_image_handle_release(primary);
        heif_context_free(context);
    }
};

int reducedReadFlag(int scale)
{
    switch (scale) {
    case 2:
        return cv::IMREAD_REDUCED_COLOR_2;
    case 4:
        return cv::IMREAD_REDUCED_COLOR_4;
    case 8:
        return cv::IMREAD_REDUCED_COLOR_8;
    default:
        return cv::IMREAD_COLOR;
    }
}

// The size a reduced read stands for: the header's, turned the way the decoder turned it.
void reportReducedSize(const ImageHeader& header, const cv::Mat& decoded, int& width, int& height)
{
    const bool turned =
        (header.size.width() > header.size.height()) != (decoded.cols > decoded.rows);
    width = turned ? header.size.height() : header.size.width();
    height = turned ? header.size.width() : header.size.height();
}

// The scale an OpenCV read of this picture uses: 1 full size, 2, 4 or 8 a reduced JPEG read,
// 0 refused (logged). Every result is brought down to the size limit, so a JPEG is decoded no
// larger than that needs; one over the pixel cap is logged. A picture its header does not size
// is refused: its decoder would allocate whatever the pixel data claims.
int plannedScale(const QString& path, const ImageHeader& header, const QString& tag)
{
    if (!header.isSized()) {
        imagingLog(QStringLiteral("%1Image size unknown, skip. File: %2").arg(tag, path));
        return 0;
    }
    const int scale = header.readScale(TImageRead::maxPixels, TImageRead::imageSizeLimit);
    if (scale == 0)
        imagingLog(QStringLiteral("%1Image too large, skip. File: %2, Size: %3")
                       .arg(tag, path, sizeText(header.size)));
    else if (header.scaleWithin(TImageRead::maxPixels) > 1)
        imagingLog(QStringLiteral("%1Large image read reduced (1/%2). File: %3, Size: %4")
                       .arg(tag)
                       .arg(scale)
                       .arg(path, sizeText(header.size)));
    return scale;
}

// A PNG decoded row by row straight at the size the roads use (see PngRowReader): decoded whole,
// a flat picture of a few hundred kilobytes would cost hundreds of megabytes and seconds. Its
// own size, upright, goes to `width` and `height`.
cv::Mat pngReduced(const QByteArray& bytes, const ImageHeader& header, const QString& path,
                   const QString& tag, int& width, int& height, const std::atomic_bool* cancelled)
{
    const QSize size = header.size;
    const cv::Size target =
        size.width() <= TImageRead::imageSizeLimit && size.height() <= TImageRead::imageSizeLimit
            ? cv::Size(size.width(), size.height())
            : limitedSize(size.width(), size.height());
    PngRowReader reader(reinterpret_cast<const unsigned char*>(bytes.constData()),
                        size_t(bytes.size()));
    cv::Mat image = reader.read(target, cancelled);
    if (image.empty()) {
        if (!(cancelled && cancelled->load()))
            imagingLog(QStringLiteral("%1PNG not decoded (%2): %3").arg(tag, reader.error(), path));
        return {};
    }
    width = reader.uprightSize().width();
    height = reader.uprightSize().height();
    return image;
}

// Each road checks its path so before anything opens it by name: a FIFO would block the open.
bool openableImage(const ImageFile& file, const QString& path, const QString& tag)
{
    if (file.notRegular())
        imagingLog(QStringLiteral("%1Not a regular file, skip. File: %2").arg(tag, path));
    else if (!file.isOpen())
        imagingLog(QStringLiteral("%1Cannot open file: %2").arg(tag, path));
    return file.isOpen();
}

bool isCancelled(const std::atomic_bool* cancelled)
{
    return cancelled && cancelled->load();
}

// Whether the file's first bytes are those of the kind its name gives; logged when not.
bool startsAs(ImageFileStream& stream, bool (*matches)(QByteArrayView), const QString& path,
              const QString& kind)
{
    char head[ContainerHead::bytes];
    const qint64 got = stream.peek(0, head, sizeof head);
    if (stream.stopped())
        return false;
    if (matches(QByteArrayView(head, got)))
        return true;
    imagingLog(QStringLiteral("[TReadImage]: Not %1, skip. File: %2").arg(kind, path));
    return false;
}

// The bytes a decoder is about to get, walked as it will walk them (logged when refused);
// `held` receives what their decoder holds besides the pixels it gives out.
bool walkRefuses(const QByteArray& bytes, const ImageHeader& header, const QString& path,
                 const QString& tag, std::int64_t* held = nullptr)
{
    const QString refusal = DecoderWalk::refusal(bytes, header, held);
    if (!refusal.isEmpty())
        imagingLog(QStringLiteral("%1Not decoded, %2. File: %3").arg(tag, refusal, path));
    return !refusal.isEmpty();
}

// libheif reads through the stream, as far as it asks. It aborts the process when a read fails
// that it was told the file holds: a read cut short (cancelled, capped, failed, the file shrunk)
// is filled with zeros and stops the stream, and the result is thrown away.
const heif_reader heifStreamReader = {
    1, [](void* stream) -> int64_t { return static_cast<ImageFileStream*>(stream)->position(); },
    [](void* data, size_t size, void* userdata) -> int {
        auto* stream = static_cast<ImageFileStream*>(userdata);
        char* into = static_cast<char*>(data);
        const qint64 got = stream->read(into, qint64(size));
        if (got < qint64(size)) {
            std::memset(into + got, 0, size - size_t(got));
            stream->stop();
        }
        return 0;
    },
    [](int64_t position, void* stream) -> int {
        static_cast<ImageFileStream*>(stream)->seek(position);
        return 0;
    },
    [](int64_t size, void* userdata) -> heif_reader_grow_status {
        const auto* stream = static_cast<ImageFileStream*>(userdata);
        return !stream->stopped() && size <= stream->size()
                   ? heif_reader_grow_status_size_reached
                   : heif_reader_grow_status_size_beyond_eof;
    }};

// JPEG bytes decoded as JPEG only: left to guess, Qt's reader would hand other data to any
// decoder it has, a compressed drawing's too, which unpacks without a bound. The decoder
// scales while it decodes (by a half, a quarter or an eighth, see fastJpegScale), so the
// picture exists only at about the size that fits `box` (a little short of it where
// `mayFallShort`), and is then brought to it, smoothly, as Qt's reader would; it is never made
// larger than its own size. Refused as a file of these bytes would be (logged).
QImage jpegFromMemory(const QByteArray& bytes, const QString& path, const QSize& box,
                      bool mayFallShort, const std::atomic_bool* cancelled)
{
    const QString tag = QStringLiteral("[TReadImage]: ");
    const ImageHeader header = DecoderWalk::headerOf(bytes);
    if (!header.jpeg) {
        imagingLog(QStringLiteral("%1Not a JPEG picture, skip. File: %2").arg(tag, path));
        return {};
    }
    std::int64_t held = 0;
    if (plannedScale(path, header, tag) == 0 || walkRefuses(bytes, header, path, tag, &held))
        return {};
    const DecoderMemory::Share memory = DecoderMemory::process().take(held, cancelled);
    if (!memory)
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer, "jpeg");
    reader.setAutoDetectImageFormat(false);
    const QSize wanted = header.size.width() > box.width() || header.size.height() > box.height()
                             ? MemoryImageReader::scaledToFit(header.size, box)
                             : header.size;
    const QSize decoded = MemoryImageReader::fastJpegScale(header.size, wanted, mayFallShort);
    if (decoded != header.size)
        reader.setScaledSize(decoded);
    QImage image = reader.read();
    if (image.isNull())
        imagingLog(QStringLiteral("%1JPEG preview not decoded (%2). File: %3")
                       .arg(tag, reader.errorString(), path));
    else if (image.size() != wanted)
        image = image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

// LibRaw, telling before it reads the preview whether it is a JPEG and where it lies.
class RawPreview : public LibRaw
{
public:
    RawPreview() : LibRaw(0) {}
    bool isJpeg() const { return write_thumb == &RawPreview::jpeg_thumb; }
    qint64 offset() const { return libraw_internal_data.internal_data.toffset; }
};

// LibRaw reads a JPEG preview whole, as long as the file says it is. It is bounded as a file
// of its bytes would be, on its first bytes, before it is read: it lies within the file (LibRaw
// allows a little past its end) and it begins as a JPEG whose header, where it gives one, is
// within bounds. Refusals are logged.
bool previewWithinBounds(ImageFileStream& stream, const RawPreview& raw, const QString& path)
{
    if (!raw.isJpeg())
        return true;
    const QString tag = QStringLiteral("[TReadImage]: ");
    const qint64 offset = raw.offset();
    const qint64 length = raw.imgdata.thumbnail.tlength;
    constexpr qint64 pastTheEnd = 16384;
    if (offset <= 0 || length <= 0 || offset >= stream.size() ||
        length > stream.size() - offset + pastTheEnd || length > TImageRead::maxFileBytes) {
        imagingLog(QStringLiteral("%1Preview of %2 bytes at %3 is not within the file, skip. "
                                  "File: %4")
                       .arg(tag)
                       .arg(length)
                       .arg(offset)
                       .arg(path));
        return false;
    }
    // Half the stream's window: the window keeps these bytes for LibRaw's read of the preview.
    char head[ImageFileStream::windowBytes / 2];
    const qint64 got = stream.peek(offset, head, std::min<qint64>(length, sizeof head));
    if (stream.stopped())
        return false;
    // LibRaw writes the start marker itself: some cameras damage it.
    QByteArray bytes("\xFF\xD8", 2);
    bytes.append(head + std::min<qint64>(got, 2), std::max<qint64>(got - 2, 0));
    if (bytes.size() < 3 || bytes.at(2) != '\xFF') {
        imagingLog(
            QStringLiteral("%1Preview is not a JPEG picture, skip. File: %2").arg(tag, path));
        return false;
    }
    const ImageHeader header = DecoderWalk::headerOf(bytes);
    if (!header.isSized())
        return true;
    if (plannedScale(path, header, tag) == 0)
        return false;
    if (!TImageRead::previewLengthPlausible(length, header.size)) {
        imagingLog(QStringLiteral("%1Preview of %2 bytes is more than a %3 picture takes, skip. "
                                  "File: %4")
                       .arg(tag)
                       .arg(length)
                       .arg(sizeText(header.size), path));
        return false;
    }
    return true;
}

bool heifHandleTooLarge(const heif_image_handle* handle)
{
    const qint64 w = heif_image_handle_get_width(handle);
    const qint64 h = heif_image_handle_get_height(handle);
    return w < 1 || h < 1 || w * h > TImageRead::maxPixels;
}

// A HEIF picture is decoded whole: the decoder's own frames, its planes, then the picture as RGB
// take about ten bytes a pixel (as measured) until it is brought down to the size the roads use.
DecoderMemory::Share heifMemory(const heif_image_handle* handle, const ImageFileStream& stream)
{
    const std::int64_t pixels =
        std::int64_t(heif_image_handle_get_width(handle)) * heif_image_handle_get_height(handle);
    return DecoderMemory::process().take(10 * pixels, stream.cancelFlag());
}

// The bytes of a picture whose header was read and bounded, walked, then decoded at the size the
// roads use: a JPEG reduced by `scale` in its decoder, a PNG row by row.
cv::Mat decodeBytes(const QByteArray& bytes, const ImageHeader& header, int scale,
                    const QString& path, int& width, int& height, bool* cutOff,
                    const std::atomic_bool* cancelled)
{
    std::int64_t held = 0;
    if (walkRefuses(bytes, header, path, QStringLiteral("[TImageRead]: "), &held))
        return {};
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const qint64 total = bytes.size();
    if (JpegStream::cutOff(data, size_t(total))) {
        imagingLog(QStringLiteral("[TImageRead]: Premature end of JPEG file, the picture is "
                                  "cut off: %1")
                       .arg(path));
        if (cutOff)
            *cutOff = true;
    }
    if (ContainerHead::isPng(QByteArrayView(bytes)))
        return pngReduced(bytes, header, path, QStringLiteral("[TImageRead]: "), width, height,
                          cancelled);

    const DecoderMemory::Share memory = DecoderMemory::process().take(held, cancelled);
    if (!memory)
        return {};
    cv::Mat decoded = ImageCodecs::decode(cv::Mat(1, int(total), CV_8U, const_cast<uchar*>(data)),
                                          reducedReadFlag(scale));
    if (decoded.empty()) {
        imagingLog(QStringLiteral("[TImageRead]: imdecode returned empty: %1").arg(path));
        return {};
    }
    width = decoded.cols;
    height = decoded.rows;
    if (scale > 1)
        reportReducedSize(header, decoded, width, height);
    if (withinLimit(decoded))
        return decoded;
    cv::Mat scaled;
    cv::resize(decoded, scaled, limitedSize(decoded.cols, decoded.rows), 0, 0, cv::INTER_AREA);
    return scaled;
}

// decodeFromFile's road once the file is open and its header read: the whole file.
cv::Mat decodeOpened(ImageFile& file, const ImageHeader& header, const QString& path, int& width,
                     int& height, bool* cutOff, const std::atomic_bool* cancelled)
{
    try {
        const qint64 size = file.size();
        if (size < 0) {
            imagingLog(QStringLiteral("[TImageRead]: Failed to get file size: %1").arg(path));
            return {};
        }
        if (size == 0 || size > TImageRead::maxFileBytes) {
            imagingLog(QStringLiteral("[TImageRead]: File too large or empty: %1").arg(path));
            return {};
        }
        // The header is checked before the file is read whole: junk costs only its first bytes.
        const int scale = plannedScale(path, header, QStringLiteral("[TImageRead]: "));
        if (scale == 0 || !file.device().seek(0))
            return {};
        ::posix_fadvise(file.device().handle(), 0, 0, POSIX_FADV_SEQUENTIAL);

        const QByteArray bytes = file.readAll(TImageRead::maxFileBytes, cancelled);
        if (bytes.isEmpty() || isCancelled(cancelled)) {
            if (!isCancelled(cancelled))
                imagingLog(QStringLiteral("[TImageRead]: ReadFile failed: %1").arg(path));
            return {};
        }
        file.device().close();
        return decodeBytes(bytes, header, scale, path, width, height, cutOff, cancelled);
    } catch (const std::bad_alloc&) {
        imagingLog(QStringLiteral("[TImageRead]: Memory allocation failed: %1").arg(path));
    } catch (const std::exception& e) {
        imagingLog(QStringLiteral("[TImageRead]: Exception: %1 | File: %2")
                       .arg(QString::fromLocal8Bit(e.what()), path));
    } catch (...) {
        imagingLog(QStringLiteral("[TImageRead]: Unknown exception occurred: %1").arg(path));
    }
    return {};
}

} // namespace

TImageRead* TImageRead::instance()
{
    static TImageRead reader;
    return &reader;
}

const QSet<QString>& TImageRead::rawSuffixes()
{
    static const QSet<QString> suffixes{
        "arw", "bay", "bur", "ccr", "crw", "cr2", "cr3", "dcr", "dng", "drw", "erf",
        "fff", "iiq", "k25", "kdc", "me2", "mef", "mos", "mrw", "nef", "nrw", "orf",
        "pef", "pff", "prw", "raf", "ra",  "rwl", "rw2", "sr2", "srf", "srw", "x3f"};
    return suffixes;
}

const QSet<QString>& TImageRead::heifSuffixes()
{
    static const QSet<QString> suffixes{"heic", "heif"};
    return suffixes;
}

bool TImageRead::embedsPreview(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return rawSuffixes().contains(suffix) || heifSuffixes().contains(suffix);
}

QImage TImageRead::readQImage(const QString& path)
{
    int width = 0;
    int height = 0;
    return readQImage(path, width, height);
}

QImage TImageRead::readQImage(const QString& path, int& width, int& height,
                              const std::atomic_bool* cancelled, Use use)
{
    return mat2QImage(readMat(path, width, height, cancelled, use));
}

cv::Mat TImageRead::readMat(const QString& path, int& width, int& height,
                            const std::atomic_bool* cancelled, Use use)
{
    return read(path, width, height, false, cancelled, use);
}

cv::Mat TImageRead::readComparable(const QString& path, int& width, int& height,
                                   const std::atomic_bool* cancelled, Use use)
{
    return read(path, width, height, true, cancelled, use);
}

cv::Mat TImageRead::read(const QString& path, int& width, int& height, bool wholeOnly,
                         const std::atomic_bool* cancelled, Use use)
{
    try {
        const bool preview = embedsPreview(path);
        ImageFile file(path);
        if (!openableImage(file, path,
                           preview ? QStringLiteral("[TReadImage]: ")
                                   : QStringLiteral("[TImageRead]: ")))
            return {};
        ImageFileStream stream(file, maxFileBytes, cancelled);
        // The first bytes tell where the name may not: a JPEG or PNG under the name of a RAW or
        // HEIF file is read as under its own name, from the file already open (the stream's reads
        // leave its position alone), and a HEIF picture under any name through its own road. A
        // header that sizes the picture has told already.
        ImageHeader header = preview ? ImageHeader() : ImageHeader::read(file.device());
        if (preview || !header.isSized()) {
            char head[ContainerHead::bytes];
            const QByteArrayView view(head, stream.peek(0, head, sizeof head));
            if (stream.stopped())
                return {};
            const bool heif = ContainerHead::isHeif(view);
            if (heif || (preview && !ContainerHead::isJpeg(view) && !ContainerHead::isPng(view)))
                return readPreview(stream, path, heif || fileKind(path) == KindHeif, width, height,
                                   use);
            if (preview)
                header = ImageHeader::read(file.device());
        }
        bool cutOff = false;
        cv::Mat decoded = decodeOpened(file, header, path, width, height, &cutOff, cancelled);
        if (cutOff && wholeOnly)
            return {};
        if (decoded.empty() && !isCancelled(cancelled))
            decoded = readWithFallbacks(path, width, height, cancelled);
        if (isCancelled(cancelled))
            return {};
        return decoded;
    } catch (...) {
        imagingLog(QStringLiteral("[TImageRead]: Unknown exception occurred: %1").arg(path));
        return {};
    }
}

cv::Mat TImageRead::readPreview(ImageFileStream& stream, const QString& path, bool heif, int& width,
                                int& height, Use use)
{
    cv::Mat thumb = qimage2Mat(heif ? readHeif(stream, path) : readRawThumbnail(stream, path, use));
    if (stream.cancelled())
        return {};
    width = thumb.cols;
    height = thumb.rows;
    return thumb;
}

bool TImageRead::tooManyPixels(const QString& path, const QSize& size, const QString& tag)
{
    if (size.width() < 0 || size.height() < 0 || qint64(size.width()) * size.height() <= maxPixels)
        return false;
    imagingLog(QStringLiteral("%1Image too large, skip. File: %2, Size: %3")
                   .arg(tag, path, sizeText(size)));
    return true;
}

cv::Mat TImageRead::decodeFromFile(const QString& path, int& width, int& height, bool* cutOff,
                                   const std::atomic_bool* cancelled)
{
    ImageFile file(path);
    if (!openableImage(file, path, QStringLiteral("[TImageRead]: ")))
        return {};
    return decodeOpened(file, ImageHeader::read(file.device()), path, width, height, cutOff,
                        cancelled);
}

cv::Mat TImageRead::readWithFallbacks(const QString& path, int& width, int& height,
                                      const std::atomic_bool* cancelled)
{
    width = 0;
    height = 0;
    const QString tag = QStringLiteral("[TReadImage]: ");
    ImageHeader header;
    // OpenCV reads only what its header sized; other formats are left to Qt's reader.
    int scale = 0;
    QByteArray bytes;
    std::int64_t held = 0;
    {
        ImageFile file(path);
        if (!openableImage(file, path, tag))
            return {};
        header = ImageHeader::read(file.device());
        if (!header.isSized()) {
            // A HEIF picture under another name, by its first bytes.
            ImageFileStream stream(file, maxFileBytes, cancelled);
            char head[ContainerHead::bytes];
            const QByteArrayView view(head, stream.peek(0, head, sizeof head));
            if (stream.stopped())
                return {};
            if (ContainerHead::isHeif(view))
                return readPreview(stream, path, true, width, height, Use::AtItsSize);
        } else {
            scale = plannedScale(path, header, tag);
            if (scale == 0)
                return {};
            bytes = file.readAll(maxFileBytes, cancelled);
            if (bytes.isEmpty() || isCancelled(cancelled)) {
                if (!isCancelled(cancelled))
                    imagingLog(QStringLiteral("%1ReadFile failed: %2").arg(tag, path));
                return {};
            }
            if (walkRefuses(bytes, header, path, tag, &held))
                return {};
        }
    }
    const cv::Mat encoded(1, int(bytes.size()), CV_8U, bytes.data());
    cv::Mat image;
    DecoderMemory::Share memory;
    // OpenCV would decode a PNG whole, reduced read or not.
    const bool png = ContainerHead::isPng(QByteArrayView(bytes));
    if (scale > 0 && png) {
        image = pngReduced(bytes, header, path, tag, width, height, cancelled);
    } else if (scale > 0) {
        // Held for the read at 1/8 below too.
        memory = DecoderMemory::process().take(held, cancelled);
        if (!memory)
            return {};
        try {
            image = ImageCodecs::decode(encoded, reducedReadFlag(scale));
            if (image.empty()) {
                imagingLog(
                    QStringLiteral("[TReadImage]: cv::imdecode returned empty, full read. File: %1")
                        .arg(path));
            } else {
                width = image.cols;
                height = image.rows;
                if (scale > 1)
                    reportReducedSize(header, image, width, height);
                imagingLog(QStringLiteral("[TReadImage]: Full read success. File: %1, Size: %2x%3")
                               .arg(path)
                               .arg(width)
                               .arg(height));
            }
        } catch (const cv::Exception& e) {
            image.release();
            imagingLog(QStringLiteral(
                           "[TReadImage]: cv::imdecode Exception full read. File: %1, Error: %2")
                           .arg(path, QString::fromLocal8Bit(e.what())));
        } catch (const std::bad_alloc&) {
            image.release();
            imagingLog(
                QStringLiteral("[TReadImage]: cv::imdecode Out of memory full read. File: %1")
                    .arg(path));
        } catch (...) {
            image.release();
            imagingLog(
                QStringLiteral("[TReadImage]: Unknown exception full read. File: %1").arg(path));
        }
    }

    if (image.empty() && scale > 0 && scale < 8 && !png && !isCancelled(cancelled)) {
        try {
            image = ImageCodecs::decode(encoded, cv::IMREAD_REDUCED_COLOR_8);
            if (!image.empty()) {
                width = 8 * image.cols;
                height = 8 * image.rows;
                imagingLog(QStringLiteral(
                               "[TReadImage]: Reduced read success (1/8). File: %1, Size: %2x%3")
                               .arg(path)
                               .arg(image.cols)
                               .arg(image.rows));
            }
        } catch (...) {
            image.release();
            imagingLog(
                QStringLiteral("[TReadImage]: Exception or out of memory on reduced read. File: %1")
                    .arg(path));
        }
    }
    bytes = QByteArray();
    // Let go before Qt's reader takes its own: a wait for this thread's own share never ends.
    memory = DecoderMemory::Share();
    if (!image.empty())
        return limitSize(image);
    // Qt's reader would decode a PNG with the same library, and unpack whatever data follows
    // its last row.
    if (isCancelled(cancelled) || png)
        return {};

    try {
        // Qt's reader gets the file's bytes from memory, never the file (see ImageFile).
        MemoryImageReader source(path);
        const QSize reported = source.headSize();
        if (reported.width() < 1 || reported.height() < 1) {
            imagingLog(QStringLiteral("%1Image size unknown, skip. File: %2").arg(tag, path));
            return {};
        }
        width = reported.width();
        height = reported.height();
        imagingLog(QStringLiteral("[TReadImage]: QImageReader size. File: %1, Size: %2")
                       .arg(path, sizeText(reported)));
        if (tooManyPixels(path, reported, tag))
            return {};
        QImageReader* reader = source.load(ImageFile::qtDecodeBytes, cancelled);
        if (!reader) {
            if (!isCancelled(cancelled))
                imagingLog(QStringLiteral("[TReadImage]: QImageReader failed. File: %1").arg(path));
            return {};
        }
        bool refuse = false;
        const QSize scaled = qtReaderScaledSize(reported, refuse);
        if (scaled.isValid()) {
            reader->setScaledSize(scaled);
            imagingLog(
                QStringLiteral("[TReadImage]: QImageReader scaled size. File: %1, Scaled Size: %2")
                    .arg(path, sizeText(scaled)));
        }
        const QImage read = reader->read();
        if (read.isNull()) {
            imagingLog(QStringLiteral("[TReadImage]: QImageReader failed. File: %1").arg(path));
            return {};
        }
        return limitSize(qimage2Mat(read));
    } catch (...) {
        imagingLog(QStringLiteral("[TReadImage]: QImageReader failed. File: %1").arg(path));
        return {};
    }
}

QSize TImageRead::qtReaderScaledSize(const QSize& reported, bool& refuse)
{
    refuse = reported.width() >= 0 && reported.height() >= 0 &&
             qint64(reported.width()) * reported.height() > maxPixels;
    if (reported.width() <= imageSizeLimit && reported.height() <= imageSizeLimit)
        return {};
    return MemoryImageReader::scaledToFit(reported, QSize(imageSizeLimit, imageSizeLimit));
}

cv::Mat TImageRead::limitSize(const cv::Mat& m)
{
    if (m.empty() || withinLimit(m))
        return m;
    try {
        const cv::Size target = limitedSize(m.cols, m.rows);
        cv::Mat scaled;
        cv::resize(m, scaled, target, 0, 0, cv::INTER_AREA);
        imagingLog(QStringLiteral("[TReadImage]: Resized image from %1x%2 to %3x%4")
                       .arg(m.cols)
                       .arg(m.rows)
                       .arg(target.width)
                       .arg(target.height));
        return scaled;
    } catch (const cv::Exception& e) {
        imagingLog(QStringLiteral("[TReadImage]: cv::resize failed: %1")
                       .arg(QString::fromLocal8Bit(e.what())));
        return {};
    }
}

int TImageRead::fileKind(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return KindFolder;
    const QString suffix = info.suffix().toLower();
    if (rawSuffixes().contains(suffix))
        return KindRaw;
    if (heifSuffixes().contains(suffix))
        return KindHeif;
    return KindOther;
}

int TImageRead::rotationForFlip(int flip)
{
    switch (flip) {
    case 3:
        return 180;
    case 6:
        return 90;
    case 5:
    case 8:
        return 270;
    default:
        return 0;
    }
}

bool TImageRead::statedSizeUsable(qint64 width, qint64 height)
{
    return width > 0 && height > 0 && width * height <= maxPixels;
}

bool TImageRead::previewLengthPlausible(qint64 length, const QSize& size)
{
    // Every coefficient of three full components at its longest code takes less than 16 bytes
    // a pixel; metadata a megabyte at most.
    constexpr qint64 metadataBytes = qint64(1) << 20;
    return length <= metadataBytes + 16 * qint64(size.width()) * size.height();
}

bool TImageRead::bitmapThumbnailFits(qint64 width, qint64 height, qint64 length)
{
    return statedSizeUsable(width, height) && length >= 3 * width * height;
}

QImage TImageRead::readRawThumbnail(const QString& path, const std::atomic_bool* cancelled)
{
    ImageFile file(path);
    if (!openableImage(file, path, QStringLiteral("[TReadImage]: ")))
        return {};
    ImageFileStream stream(file, maxFileBytes, cancelled);
    return readRawThumbnail(stream, path, Use::AtItsSize);
}

QImage TImageRead::readRawThumbnail(ImageFileStream& stream, const QString& path, Use use)
{
    if (!startsAs(stream, ContainerHead::isRaw, path, QStringLiteral("a RAW picture")))
        return {};
    RawDataStream source(stream);
    auto raw = std::make_unique<RawPreview>();
    const int opened = raw->open_datastream(&source);
    if (stream.cancelled())
        return {};
    if (opened != LIBRAW_SUCCESS) {
        imagingLog(QStringLiteral("[TReadImage]: LibRaw open failed,error code %1. fies:%2")
                       .arg(opened)
                       .arg(path));
        return {};
    }
    if (!previewWithinBounds(stream, *raw, path))
        return {};
    const int unpacked = raw->unpack_thumb();
    // A read cut short (the file shrank, or the read was cancelled, capped or failed) leaves
    // LibRaw with part of a preview.
    if (stream.stopped())
        return {};
    if (unpacked != LIBRAW_SUCCESS) {
        imagingLog(QStringLiteral("[TReadImage]: LibRaw unpack_thumb failed. fies:%1").arg(path));
        return {};
    }
    const libraw_thumbnail_t& thumb = raw->imgdata.thumbnail;
    // The stated sizes come from the file: only trusted when they are plausible.
    const qint64 statedW = thumb.twidth;
    const qint64 statedH = thumb.theight;
    const bool statedValid = statedSizeUsable(statedW, statedH);
    QImage image;
    switch (thumb.tformat) {
    case LIBRAW_THUMBNAIL_UNKNOWN:
        imagingLog(QStringLiteral("[TReadImage]: LIBRAW_THUMBNAIL_UNKNOWN. fies:%1").arg(path));
        return {};
    case LIBRAW_THUMBNAIL_JPEG:
        if (thumb.tlength > 0 && thumb.thumb) {
            // Brought down to the size the file states, never up, and never beyond the limit.
            QSize box(imageSizeLimit, imageSizeLimit);
            if (statedValid)
                box = QSize(int(std::min<qint64>(statedW, imageSizeLimit)),
                            int(std::min<qint64>(statedH, imageSizeLimit)));
            image = jpegFromMemory(QByteArray::fromRawData(thumb.thumb, int(thumb.tlength)), path,
                                   box, use == Use::BroughtDown, stream.cancelFlag());
        }
        break;
    case LIBRAW_THUMBNAIL_BITMAP:
        if (thumb.thumb && bitmapThumbnailFits(statedW, statedH, thumb.tlength)) {
            image = QImage(reinterpret_cast<const uchar*>(thumb.thumb), int(statedW), int(statedH),
                           int(3 * statedW), QImage::Format_RGB888)
                        .copy();
        }
        break;
    default:
        imagingLog(QStringLiteral("[TReadImage]: UNKNOWN. fies:%1").arg(path));
        return {};
    }
    const int flip = raw->imgdata.sizes.flip;
    raw->recycle();
    const int degrees = rotationForFlip(flip);
    if (!image.isNull() && degrees != 0)
        image = image.transformed(QTransform().rotate(degrees), Qt::FastTransformation);
    return image;
}

QImage TImageRead::readHeif(const QString& path, const std::atomic_bool* cancelled)
{
    ImageFile file(path);
    if (!openableImage(file, path, QStringLiteral("[TReadImage]: ")))
        return {};
    ImageFileStream stream(file, maxFileBytes, cancelled);
    return readHeif(stream, path);
}

// The stream outlives the context, which reads through it.
QImage TImageRead::readHeif(ImageFileStream& stream, const QString& path)
{
    if (!startsAs(stream, ContainerHead::isIsoBoxes, path, QStringLiteral("a HEIF picture")))
        return {};
    stream.keepWhatIsRead();
    // Declared before the decode's results, so it is let go of after them.
    DecoderMemory::Share memory;
    HeifRead heif;
    if (!heif.context)
        return {};
    heif_error err =
        heif_context_read_from_reader(heif.context, &heifStreamReader, &stream, nullptr);
    if (stream.stopped())
        return {};
    if (err.code != heif_error_Ok) {
        imagingLog(QStringLiteral("[TReadImage]: Failed to read HEIF. message=%1. fies:%2")
                       .arg(QString::fromUtf8(err.message), path));
        return {};
    }
    err = heif_context_get_primary_image_handle(heif.context, &heif.primary);
    if (err.code != heif_error_Ok || !heif.primary) {
        imagingLog(QStringLiteral("[TReadImage]: Failed to get primary image handle:=%1. fies:%2")
                       .arg(QString::fromUtf8(err.message), path));
        return {};
    }

    const int count = heif_image_handle_get_number_of_thumbnails(heif.primary);
    if (count > 0) {
        std::vector<heif_item_id> ids(static_cast<size_t>(count));
        if (heif_image_handle_get_list_of_thumbnail_IDs(heif.primary, ids.data(), count) != count) {
            imagingLog(
                QStringLiteral("[TReadImage]: Failed to get thumbnail IDs. fies:%1").arg(path));
        } else {
            err = heif_image_handle_get_thumbnail(heif.primary, ids.front(), &heif.thumbnail);
            if (err.code != heif_error_Ok || !heif.thumbnail) {
                imagingLog(QStringLiteral("[TReadImage]: Failed to get thumbnail handle. fies:%1")
                               .arg(path));
            } else if (!heifHandleTooLarge(heif.thumbnail)) {
                if (!(memory = heifMemory(heif.thumbnail, stream)))
                    return {};
                err = heif_decode_image(heif.thumbnail, &heif.image, heif_colorspace_RGB,
                                        heif_chroma_interleaved_RGB, nullptr);
                if (err.code != heif_error_Ok)
                    imagingLog(QStringLiteral(
                                   "[TReadImage]: Failed to decode thumbnail. message=%1. fies:%2")
                                   .arg(QString::fromUtf8(err.message), path));
            }
        }
    } else if (!heifHandleTooLarge(heif.primary)) {
        if (!(memory = heifMemory(heif.primary, stream)))
            return {};
        err = heif_decode_image(heif.primary, &heif.image, heif_colorspace_RGB,
                                heif_chroma_interleaved_RGB, nullptr);
        if (err.code != heif_error_Ok || !heif.image)
            imagingLog(
                QStringLiteral("[TReadImage]: Failed to decode primary image. message=%1. fies:%2")
                    .arg(QString::fromUtf8(err.message), path));
    } else {
        imagingLog(QStringLiteral("[TReadImage]: Image too large, skip. File: %1").arg(path));
    }

    if (stream.stopped())
        return {};
    if (!heif.image) {
        imagingLog(QStringLiteral("[TReadImage]: Image is nullptr. fies:%1").arg(path));
        return {};
    }
    int stride = 0;
    const uint8_t* plane =
        heif_image_get_plane_readonly(heif.image, heif_channel_interleaved, &stride);
    // The decoded image's own sizes: a rotation may have swapped the handle's.
    const int w = heif_image_get_width(heif.image, heif_channel_interleaved);
    const int h = heif_image_get_height(heif.image, heif_channel_interleaved);
    if (!plane || w < 1 || h < 1 || stride < 1 || qint64(stride) < 3 * qint64(w)) {
        imagingLog(
            QStringLiteral("[TReadImage]: Failed to get image plane or invalid image size. fies:%1")
                .arg(path));
        return {};
    }
    // Brought down while the decode's share is held: the decoded picture lives until then.
    const cv::Mat reduced =
        limitSize(cv::Mat(h, w, CV_8UC3, const_cast<uint8_t*>(plane), size_t(stride)));
    if (reduced.empty())
        return {};
    return QImage(reduced.data, reduced.cols, reduced.rows, int(reduced.step),
                  QImage::Format_RGB888)
        .copy();
}

QImage TImageRead::limitImageSize(const QImage& img)
{
    if (img.isNull() || (img.width() <= imageSizeLimit && img.height() <= imageSizeLimit))
        return img;
    const qint64 w = img.width();
    const qint64 h = img.height();
    const qint64 limit = imageSizeLimit;
    const QSize target = w > h ? QSize(int(limit), int(std::max<qint64>(1, h * limit / w)))
                               : QSize(int(std::max<qint64>(1, w * limit / h)), int(limit));
    return img.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

cv::Mat getFileThumbnailToMat(const QString& path, const std::atomic_bool* cancelled)
{
    try {
        TImageRead* reader = TImageRead::instance();
        switch (reader->fileKind(path)) {
        case TImageRead::KindRaw:
            return qimage2Mat(reader->readRawThumbnail(path, cancelled));
        case TImageRead::KindHeif:
            return qimage2Mat(reader->readHeif(path, cancelled));
        default:
            return {};
        }
    } catch (...) {
        imagingLog(QStringLiteral("[TReadImage]: getFileThumbnailToMat Exception occurred while "
                                  "reading file to cv::Mat."));
        return {};
    }
}

cv::Mat qimage2Mat(const QImage& source)
{
    if (source.isNull() || source.width() == 0 || source.height() == 0)
        return {};
    try {
        QImage img = TImageRead::instance()->limitImageSize(source);
        cv::Mat result;
        switch (img.format()) {
        case QImage::Format_RGB888:
            cv::cvtColor(cv::Mat(img.height(), img.width(), CV_8UC3,
                                 const_cast<uchar*>(img.constBits()), size_t(img.bytesPerLine())),
                         result, cv::COLOR_RGB2BGR);
            break;
        default:
            if (img.format() != QImage::Format_RGB32 && img.format() != QImage::Format_ARGB32 &&
                img.format() != QImage::Format_ARGB32_Premultiplied)
                img = img.convertToFormat(QImage::Format_ARGB32);
            cv::cvtColor(cv::Mat(img.height(), img.width(), CV_8UC4,
                                 const_cast<uchar*>(img.constBits()), size_t(img.bytesPerLine())),
                         result, cv::COLOR_BGRA2BGR);
            break;
        }
        if (result.empty())
            imagingLog(QStringLiteral("[TReadImage]: qimage2Mat: result is empty!"));
        return result;
    } catch (const std::exception& e) {
        imagingLog(QStringLiteral("[TReadImage]: qimage2Mat exception: %1")
                       .arg(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        imagingLog(QStringLiteral("[TReadImage]: qimage2Mat exception: unknown"));
    }
    return {};
}

QImage mat2QImage(const cv::Mat& m)
{
    if (m.empty())
        return {};
    try {
        switch (m.type()) {
        case CV_8UC3: {
            cv::Mat rgb;
            cv::cvtColor(m, rgb, cv::COLOR_BGR2RGB);
            return QImage(rgb.data, rgb.cols, rgb.rows, int(rgb.step), QImage::Format_RGB888)
                .copy();
        }
        case CV_8UC4:
            return QImage(m.data, m.cols, m.rows, int(m.step), QImage::Format_ARGB32).copy();
        case CV_8UC1:
            return QImage(m.data, m.cols, m.rows, int(m.step), QImage::Format_Grayscale8).copy();
        default:
            imagingLog(QStringLiteral("[TReadImage]: mat2QImage: Unsupported cv::Mat type: %1")
                           .arg(m.type()));
            return {};
        }
    } catch (const std::exception& e) {
        imagingLog(QStringLiteral("[TReadImage]: mat2QImage exception: %1")
                       .arg(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        imagingLog(QStringLiteral("[TReadImage]: mat2QImage exception: unknown"));
    }
    return {};
}
