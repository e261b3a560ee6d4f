#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <opencv2/core.hpp>

// Pictures drawn by the tests: no fixture files are stored.
class TestImages
{
public:
    // A photo-like picture: a colour gradient with shapes placed by the seed. Different seeds
    // give pictures with different layouts and colours.
    static cv::Mat photo(int width, int height, int seed);
    // A photo with sensor-like grain (of that deviation): coded, it is as large as a camera's,
    // not a drawing's.
    static cv::Mat grainyPhoto(int width, int height, int seed, double grain = 24);
    // The picture encoded by its extension (".jpg", ".png", ".bmp"...).
    static QByteArray encode(const cv::Mat& image, const char* extension, int jpegQuality = 90);
    // A progressive JPEG (4:2:0, or 4:4:4 with `fullChroma`) whose scans follow a valid script
    // of `scans` scans, 2 to 190: the DC coefficients of all components, then each component's
    // AC ones in bands.
    static QByteArray progressiveJpeg(const cv::Mat& image, int scans, bool fullChroma = false);
    // How skyJpeg() writes a picture, as the standard tools can: chroma sampling (444, 422 or
    // 420), quality, progressive (libjpeg's own script, or `scans` as progressiveJpeg's),
    // arithmetic coding and a restart marker every `restartRows` rows of units.
    struct JpegLayout
    {
        int sampling = 420;
        int quality = 90;
        bool progressive = false;
        int scans = 0;
        bool arithmetic = false;
        int restartRows = 0;
    };
    // A smooth sky of width x height, which codes in little data for its size, written row by
    // row: made without the picture in memory.
    static QByteArray skyJpeg(int width, int height, const JpegLayout& layout);
    // The same picture with its coefficients written again progressive, losslessly, as
    // picture optimisers do.
    static QByteArray progressiveCopy(const QByteArray& jpeg);
    // A JPEG written as `layout` says (its quality aside) whose every block, in every component,
    // holds one coefficient, of 1, the `position`th in zigzag order: the last one (63) makes a
    // decoder walk each block's whole band, which an arithmetic coder codes in about a bit.
    static QByteArray oneCoefficientJpeg(int width, int height, const JpegLayout& layout,
                                         int position);
    // How png() writes a picture: PNG colour type (0 grey, 2 RGB, 3 palette, 4 grey and alpha,
    // 6 RGB and alpha) and bit depth, Adam7 interlacing, a transparent colour or palette
    // entries (tRNS), and an EXIF orientation in an eXIf chunk after the picture data.
    struct PngLayout
    {
        int colourType = 2;
        int bitDepth = 8;
        bool interlaced = false;
        bool transparency = false;
        int orientation = 1;       // 1: no eXIf chunk
        int dataChunkBytes = 8192; // the most image data in one chunk, as libpng writes it
        bool smallest = false;     // compressed as tightly as zlib can, else as libpng does
    };
    // The picture as libpng writes it in `layout` (grey from its luminance, the palette a cube
    // of 216 colours, alpha a pattern of its own, 16-bit samples with noise in their low bytes).
    static QByteArray png(const cv::Mat& bgr, const PngLayout& layout);
    // A PNG of one colour (blue, green, red) and width x height pixels, written row by row: a
    // few hundred kilobytes for 100 megapixels, made without the picture in memory; 8 or 16 bits
    // a sample. Its image data is compressed as tightly as zlib can and comes in chunks of a
    // megabyte, as some encoders write it: a piece of it unpacks to tens of megabytes.
    static QByteArray flatPng(int width, int height, const cv::Scalar& bgr, bool interlaced,
                              int bitDepth = 8);
    // The PNG with `zeroBytes` zero bytes compressed into its image data after its last row (a
    // megabyte of them in about a kilobyte), its image data in chunks of 8 KB as libpng writes
    // them. Made in a few milliseconds whatever the count; empty when `png` is none.
    static QByteArray pngWithDataAfterRows(const QByteArray& png, qint64 zeroBytes);
    // A 1 x 1 GIF whose only pixel is pure red (Qt reads GIF but cannot write it).
    static QByteArray redGif();
    // A gzip-compressed 8 x 8 drawing (.svgz) that unpacks to at least `inflatedBytes` bytes,
    // almost all blanks: about a thousandth of that when compressed. Made in a few milliseconds
    // whatever its unpacked size.
    static QByteArray svgzBomb(qint64 inflatedBytes);
    // The start of a camera RAW file (a DNG) holding `preview` (a JPEG of the given size) in
    // its first directory, as cameras write them: everything but the 16-bit Bayer data of
    // rawWidth x rawHeight that follows it. A file of it extended to dngBytes() (a sparse
    // file will do) is whole.
    // `previewLength`, when given, is the length the directory states for the preview.
    static QByteArray dngHead(const QByteArray& preview, int previewWidth, int previewHeight,
                              int rawWidth, int rawHeight, qint64 previewLength = -1);
    static qint64 dngBytes(const QByteArray& head, int rawWidth, int rawHeight);
    // Writes an HEVC-coded HEIF file of the picture with embedded thumbnails of the given
    // longer sides. False when this machine has no HEVC encoder.
    static bool writeHeif(const QString& path, const cv::Mat& bgr,
                          const QList<int>& thumbnailSides = {}, int quality = 60);
    // Appends an ISO box of `type` and `size` bytes in all to a HEIF file; its content is a hole.
    static bool appendBox(const QString& path, const char* type, quint32 size);
    // A picture for each road under `folder`: a photo with grain of 20 MB (a.jpg), a RAW file
    // holding it as its preview (b.dng), both read in several pieces, and a HEIF file of a
    // smaller one (c.heic, 2 MB: encoding takes long). Empty when this machine has no HEVC
    // encoder.
    static QStringList largeOfEachKind(const QString& folder);
};
