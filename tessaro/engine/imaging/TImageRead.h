#pragma once

#include <QImage>
#include <QSet>
#include <QSize>
#include <QString>

#include <opencv2/core.hpp>

#include <atomic>

class ImageFileStream;

// Turns image files into pixels: a blue-green-red matrix for the feature code and a QImage for
// previews. Every result is at most imageSizeLimit pixels on its longer side; RAW and HEIF files
// yield their embedded thumbnail. Failures give an empty result and a log line, never an
// exception. Stateless: any number of threads may call it at once.
class TImageRead
{
public:
    static constexpr int imageSizeLimit = 1024;
    // Largest file the in-memory path reads (and the most a RAW or HEIF read takes of a file),
    // and the largest pixel count any path decodes.
    static constexpr qint64 maxFileBytes = 536870912;
    static constexpr qint64 maxPixels = 100000000;

    // File kinds of fileKind(); 2 is not used.
    enum FileKind { KindRaw = 0, KindHeif = 1, KindFolder = 3, KindOther = 4 };

    static TImageRead* instance();

    static const QSet<QString>& rawSuffixes();
    static const QSet<QString>& heifSuffixes();
    // A RAW or HEIF file by its name: its picture is the preview or thumbnail it embeds, read
    // by its own decoder (readMat), never by Qt's reader, whose TIFF decoder reads a RAW whole.
    // readMat reads a JPEG or PNG under such a name (its first bytes tell) as under its own,
    // and a HEIF picture under any name (see ContainerHead::isHeif) as under a HEIF name.
    static bool embedsPreview(const QString& path);

    // What a road does with its picture: uses it at its size (a histogram, the preview pane),
    // or brings it down further anyway (a hash, feature points, a grid card). For the latter a
    // RAW's JPEG preview may be decoded at a fast scale that falls a few percent short of the
    // size limit, and is brought up to it (see MemoryImageReader::fastJpegScale).
    enum class Use { AtItsSize, BroughtDown };

    // Every road reads the file's bytes itself (ImageFile, at most maxFileBytes). Most decode
    // them from memory; RAW and HEIF decoders read through ImageFileStream only the parts they
    // ask for, once the file's first bytes are of the kind its name gives.
    // `width` and `height` receive the picture's own size, upright where the decoder turns it.
    // Once `cancelled` is set, no more of the file is read and nothing more is decoded: the
    // result is empty.
    QImage readQImage(const QString& path);
    QImage readQImage(const QString& path, int& width, int& height,
                      const std::atomic_bool* cancelled = nullptr, Use use = Use::AtItsSize);
    cv::Mat readMat(const QString& path, int& width, int& height,
                    const std::atomic_bool* cancelled = nullptr, Use use = Use::AtItsSize);
    // A picture to compare with others: as readMat, but a cut-off picture gives an empty
    // matrix, since the part it lacks would compare as grey.
    cv::Mat readComparable(const QString& path, int& width, int& height,
                           const std::atomic_bool* cancelled = nullptr, Use use = Use::AtItsSize);
    // `cutOff`, when given, tells whether the file's bytes end before its picture does (logged).
    cv::Mat decodeFromFile(const QString& path, int& width, int& height, bool* cutOff = nullptr,
                           const std::atomic_bool* cancelled = nullptr);
    cv::Mat readWithFallbacks(const QString& path, int& width, int& height,
                              const std::atomic_bool* cancelled = nullptr);
    cv::Mat limitSize(const cv::Mat& m);
    int fileKind(const QString& path);
    QImage readRawThumbnail(const QString& path, const std::atomic_bool* cancelled = nullptr);
    QImage readHeif(const QString& path, const std::atomic_bool* cancelled = nullptr);
    QImage limitImageSize(const QImage& img);

    // The size Qt's reader is asked to scale to: invalid when no scaling is needed. Sets
    // refuse when the image holds more than maxPixels pixels.
    static QSize qtReaderScaledSize(const QSize& reported, bool& refuse);
    // Degrees (clockwise) a RAW thumbnail is turned by for the camera's orientation flag.
    static int rotationForFlip(int flip);
    // A RAW file's stated thumbnail size is trusted only when positive and within maxPixels;
    // a bitmap thumbnail is read only when the file gave bytes for all its RGB pixels.
    static bool statedSizeUsable(qint64 width, qint64 height);
    static bool bitmapThumbnailFits(qint64 width, qint64 height, qint64 length);
    // Whether a JPEG preview of `size` may be `length` bytes long: LibRaw reads all the length
    // the file states.
    static bool previewLengthPlausible(qint64 length, const QSize& size);

private:
    TImageRead() = default;
    // The preview roads on a stream that may have read the file's first bytes already.
    QImage readRawThumbnail(ImageFileStream& stream, const QString& path, Use use);
    QImage readHeif(ImageFileStream& stream, const QString& path);
    // A RAW's preview or a HEIF's picture as the roads take it; its own size (the preview's) goes
    // to `width` and `height`.
    cv::Mat readPreview(ImageFileStream& stream, const QString& path, bool heif, int& width,
                        int& height, Use use);
    cv::Mat read(const QString& path, int& width, int& height, bool wholeOnly,
                 const std::atomic_bool* cancelled, Use use);
    bool tooManyPixels(const QString& path, const QSize& size, const QString& tag);
};

cv::Mat getFileThumbnailToMat(const QString& path, const std::atomic_bool* cancelled = nullptr);
cv::Mat qimage2Mat(const QImage& img);
QImage mat2QImage(const cv::Mat& m);
