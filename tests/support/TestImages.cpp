/*
 * Makes synthetic image files for tests. OpenCV draws seeded pictures, and libjpeg, libpng,
 * libheif and zlib encode them in chosen layouts, including edge cases built byte by byte:
 * DNG-style TIFF headers, PNGs with extra image data, and gzip-compressed SVGs that inflate far
 * beyond their size. Most functions return encoded bytes, while writeHeif, appendBox and
 * largeOfEachKind write files. Helpers in anonymous namespaces share little-endian writers, a
 * libjpeg compressor wrapper and raw-deflate pieces.
 */
#include "TestImages.h"

#include <QFile>
#include <QList>

#include <libheif/heif.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>

extern "C" {
#include <jpeglib.h>
}

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

// values are written at the width type names; text, when not null, comes first with a closing NUL,
// and its byte count becomes the entry's count.
struct TiffEntry
{
    quint16 tag;
    quint16 type; // 1 byte, 2 text, 3 short, 4 long
    QList<quint32> values;
    QByteArray text = {};
};

void put16(QByteArray& bytes, quint32 value)
{
    // Low byte first: 0x1234 becomes the bytes 34 12.
    bytes.append(char(value & 0xFF)).append(char((value >> 8) & 0xFF));
}

void put32(QByteArray& bytes, quint32 value)
{
    put16(bytes, value & 0xFFFF);
    put16(bytes, value >> 16);
}

// A little-endian TIFF directory written at `at`; values too long for their entry follow it.
QByteArray tiffDirectory(QList<TiffEntry> entries, quint32 at)
{
    // Entries are sorted by tag, as TIFF requires of a directory, whatever order the caller gave.
    std::sort(entries.begin(), entries.end(),
              [](const TiffEntry& a, const TiffEntry& b) { return a.tag < b.tag; });
    // Out-of-line values begin after the 2-byte count, 12 bytes per entry and the 4-byte
    // next-directory offset; for 14 entries at 8 that is 8 + 2 + 168 + 4 = 182.
    const quint32 extraAt = at + 2 + 12 * quint32(entries.size()) + 4;
    QByteArray body;
    QByteArray extra;
    put16(body, quint32(entries.size()));
    for (const TiffEntry& entry : entries) {
        QByteArray value = entry.text.isNull() ? QByteArray() : entry.text + '\0';
        for (const quint32 v : entry.values) {
            if (entry.type == 1)
                value.append(char(v));
            else if (entry.type == 3)
                put16(value, v);
            else
                put32(value, v);
        }
        put16(body, entry.tag);
        put16(body, entry.type);
        put32(body, entry.type == 2 ? quint32(value.size()) : quint32(entry.values.size()));
        // Up to 4 bytes sit inside the entry, zero-padded; longer values go to extra with their
        // offset in the entry, each padded to an even length so the next offset stays even.
        if (value.size() <= 4) {
            body.append(value.leftJustified(4, '\0'));
        } else {
            put32(body, extraAt + quint32(extra.size()));
            extra.append(value.leftJustified(value.size() + value.size() % 2, '\0'));
        }
    }
    // A next-directory offset of 0 ends the chain after this directory.
    put32(body, 0);
    return body + extra;
}

} // namespace

cv::Mat TestImages::photo(int width, int height, int seed)
{
    // The seed alone fixes every draw, so the same seed and size give the same picture.
    cv::RNG rng(uint64(seed) * 7919 + 17);
    const cv::Scalar from(rng.uniform(0, 256), rng.uniform(0, 256), rng.uniform(0, 256));
    const cv::Scalar to(rng.uniform(0, 256), rng.uniform(0, 256), rng.uniform(0, 256));
    cv::Mat image(height, width, CV_8UC3);
    for (int y = 0; y < height; ++y) {
        // t runs from 0 at the top row to 1 at the bottom; max(1, …) keeps a one-row picture from
        // dividing by zero.
        const double t = double(y) / std::max(1, height - 1);
        image.row(y).setTo(from * (1 - t) + to * t);
    }
    // A tenth of the shorter side, at least 1; a 640×480 picture gets 48.
    const int unit = std::max(1, std::min(width, height) / 10);
    for (int k = 0; k < 24; ++k) {
        const cv::Point centre(rng.uniform(0, width), rng.uniform(0, height));
        const cv::Scalar colour(rng.uniform(0, 256), rng.uniform(0, 256), rng.uniform(0, 256));
        // Even k draws an antialiased circle and odd k a rectangle: 12 of each, which may run past
        // the picture's edges.
        if (k % 2 == 0)
            cv::circle(image, centre, rng.uniform(unit / 2 + 1, 2 * unit + 2), colour, cv::FILLED,
                       cv::LINE_AA);
        else
            cv::rectangle(image,
                          cv::Rect(centre.x, centre.y, rng.uniform(1, 3 * unit + 2),
                                   rng.uniform(1, 3 * unit + 2)),
                          colour, cv::FILLED);
    }
    return image;
}

QByteArray TestImages::encode(const cv::Mat& image, const char* extension, int jpegQuality)
{
    std::vector<uchar> bytes;
    cv::imencode(extension, image, bytes, {cv::IMWRITE_JPEG_QUALITY, jpegQuality});
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

namespace {

// The DC scan of all three components, then each component's AC coefficients split into bands:
// `scans` scans in all, 2 to 190.
std::vector<jpeg_scan_info> bandedScript(int scans)
{
    // The first entry is value-initialised, so Ss, Se, Ah and Al are all 0: the DC scan of all
    // three components.
    std::vector<jpeg_scan_info> script(1);
    script[0].comps_in_scan = 3;
    for (int c = 0; c < 3; ++c)
        script[0].component_index[c] = c;
    // The scans after the DC one are shared out as evenly as they go. For scans = 5, left = 4:
    // component 0 gets 4/3 = 1 band, component 1 gets 3/2 = 1 and component 2 gets the last 2. Two
    // bands cover coefficients 1–31 and 32–63. At 190 each component gets 63 bands of one
    // coefficient each.
    int left = std::clamp(scans, 2, 190) - 1;
    for (int c = 0; c < 3; ++c) {
        const int bands = left / (3 - c);
        left -= bands;
        for (int b = 0; b < bands; ++b) {
            jpeg_scan_info band{};
            band.comps_in_scan = 1;
            band.component_index[0] = c;
            band.Ss = 1 + 63 * b / bands;
            band.Se = 63 * (b + 1) / bands;
            script.push_back(band);
        }
    }
    return script;
}

QByteArray takeBytes(unsigned char* out, unsigned long size)
{
    // The buffer from jpeg_mem_dest belongs to the caller once compression ends; it is copied and
    // then freed with free.
    const QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(size));
    std::free(out);
    return bytes;
}

// libjpeg's compressor of an RGB picture of width x height into memory, set as `layout` says
// but for its scans.
class Compressor
{
public:
    Compressor(int width, int height, const TestImages::JpegLayout& layout)
    {
        // The default error manager ends the program on a libjpeg error, so nothing here returns a
        // failure.
        info.err = jpeg_std_error(&errors);
        jpeg_create_compress(&info);
        jpeg_mem_dest(&info, &out, &outSize);
        info.image_width = JDIMENSION(width);
        info.image_height = JDIMENSION(height);
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        // jpeg_set_defaults needs in_color_space already set and overwrites quality and sampling,
        // which is why those come after it.
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, layout.quality, TRUE);
        // The chroma components keep 1×1 from the defaults, so 444 gives luma 1×1, 420 gives 2×2
        // and any other value gives 2×1.
        info.comp_info[0].h_samp_factor = layout.sampling == 444 ? 1 : 2;
        info.comp_info[0].v_samp_factor = layout.sampling == 420 ? 2 : 1;
        info.arith_code = layout.arithmetic ? TRUE : FALSE;
        // The restart interval is counted in MCU rows; 0 writes no restart markers.
        info.restart_in_rows = layout.restartRows;
    }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;

    QByteArray finish()
    {
        // finish writes the end of the stream into the memory buffer before destroy releases the
        // library's own state; only then are the bytes taken.
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        return takeBytes(out, outSize);
    }

    jpeg_compress_struct info{};

private:
    jpeg_error_mgr errors{};
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
};

// An RGB picture of width x height written by libjpeg as `layout` says, its rows asked of
// `rowAt` one by one.
template <typename RowAt>
QByteArray writeJpeg(int width, int height, const TestImages::JpegLayout& layout, RowAt rowAt)
{
    Compressor compressor(width, height, layout);
    jpeg_compress_struct& info = compressor.info;
    // script lives until compressor.finish() below, as libjpeg reads info.scan_info throughout
    // compression.
    std::vector<jpeg_scan_info> script;
    // A positive scans count gives the banded script; otherwise progressive uses libjpeg's
    // standard progression, and a baseline image keeps its single scan.
    if (layout.progressive && layout.scans > 0) {
        script = bandedScript(layout.scans);
        info.scan_info = script.data();
        info.num_scans = int(script.size());
    } else if (layout.progressive) {
        jpeg_simple_progression(&info);
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Rows are asked in order, and the pointer rowAt returns need only stay valid until
        // jpeg_write_scanlines has copied that row.
        JSAMPROW row = rowAt(int(info.next_scanline));
        jpeg_write_scanlines(&info, &row, 1);
    }
    return compressor.finish();
}

} // namespace

QByteArray TestImages::progressiveJpeg(const cv::Mat& image, int scans, bool fullChroma)
{
    cv::Mat rgb;
    // libjpeg is given RGB rows, while OpenCV keeps pixels as BGR.
    cv::cvtColor(image, rgb, cv::COLOR_BGR2RGB);
    JpegLayout layout;
    layout.sampling = fullChroma ? 444 : 420;
    layout.progressive = true;
    layout.scans = std::clamp(scans, 2, 190);
    return writeJpeg(rgb.cols, rgb.rows, layout, [&rgb](int y) { return rgb.ptr(y); });
}

QByteArray TestImages::skyJpeg(int width, int height, const JpegLayout& layout)
{
    // Deep blue at the top to a pale horizon, with slow bands of haze across: the haze's
    // sin(x a + y b) is taken apart so that a row costs no sine per pixel.
    constexpr double across = 0.0021;
    constexpr double down = 0.0013;
    std::vector<double> sinX(static_cast<size_t>(width));
    std::vector<double> cosX(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) {
        sinX[size_t(x)] = std::sin(x * across);
        cosX[size_t(x)] = std::cos(x * across);
    }
    std::vector<unsigned char> row(size_t(width) * 3);
    const auto level = [](double value) {
        return static_cast<unsigned char>(std::clamp(value, 0.0, 255.0));
    };
    // One row buffer is reused for every row, since writeJpeg hands each row to libjpeg before
    // asking for the next. The haze uses sin(xa + yb) = sin(xa)·cos(yb) + cos(xa)·sin(yb), scaled
    // by a depth that swings between −12 and 12 down the picture.
    return writeJpeg(width, height, layout, [&](int y) {
        const double t = double(y) / std::max(1, height - 1);
        const double depth = 12 * std::sin(y * 0.0047);
        const double sinY = std::sin(y * down) * depth;
        const double cosY = std::cos(y * down) * depth;
        for (size_t x = 0; x < size_t(width); ++x) {
            const double haze = sinX[x] * cosY + cosX[x] * sinY;
            // Without haze the top row is (40, 90, 200) and the bottom row (190, 210, 240); level
            // clamps the sum to 0..255.
            row[x * 3] = level(40 + 150 * t + haze);
            row[x * 3 + 1] = level(90 + 120 * t + haze);
            row[x * 3 + 2] = level(200 + 40 * t + haze / 2);
        }
        return row.data();
    });
}

QByteArray TestImages::progressiveCopy(const QByteArray& jpeg)
{
    // Transcodes losslessly: the DCT coefficients are read and written again with libjpeg's
    // standard progression, so decoded pixels stay the same. The compressor is finished before the
    // decompressor because the coefficient arrays belong to the decompressor. Critical parameters
    // are copied before the progression is set.
    jpeg_decompress_struct in{};
    jpeg_compress_struct copy{};
    jpeg_error_mgr errors{};
    in.err = jpeg_std_error(&errors);
    copy.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&in);
    jpeg_create_compress(&copy);
    jpeg_mem_src(&in, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                 static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&in, TRUE);
    jvirt_barray_ptr* coefficients = jpeg_read_coefficients(&in);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&copy, &out, &outSize);
    jpeg_copy_critical_parameters(&in, &copy);
    jpeg_simple_progression(&copy);
    jpeg_write_coefficients(&copy, coefficients);
    jpeg_finish_compress(&copy);
    jpeg_destroy_compress(&copy);
    jpeg_finish_decompress(&in);
    jpeg_destroy_decompress(&in);
    return takeBytes(out, outSize);
}

QByteArray TestImages::oneCoefficientJpeg(int width, int height, const JpegLayout& layout,
                                          int position)
{
    // position, clamped to 0..63, indexes this table to choose the single coefficient set to 1 in
    // every block.
    static constexpr std::array<int, 64> naturalOrder{
        0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
        41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
        30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};
    Compressor compressor(width, height, layout);
    jpeg_compress_struct& info = compressor.info;
    // The largest horizontal and vertical sampling factors, as set up by Compressor for the
    // layout.
    const int across = layout.sampling == 444 ? 1 : 2;
    const int down = layout.sampling == 420 ? 2 : 1;
    // Each component's blocks as the library sizes them: its pixels, in whole units.
    std::array<jvirt_barray_ptr, 3> arrays{};
    for (int c = 0; c < 3; ++c) {
        jpeg_component_info& component = info.comp_info[c];
        const auto blocks = [](int side, int sampling, int most) {
            // Blocks are rounded up to whole MCUs. For a 100-pixel-wide 4:2:0 picture, luma (h =
            // 2, most = 2) needs (200 + 15)/16 = 13 blocks, rounded up to 14. Chroma (h = 1) needs
            // (100 + 15)/16 = 7.
            const int own = (side * sampling + 8 * most - 1) / (8 * most);
            return JDIMENSION((own + sampling - 1) / sampling * sampling);
        };
        component.width_in_blocks = blocks(width, component.h_samp_factor, across);
        component.height_in_blocks = blocks(height, component.v_samp_factor, down);
        // The block arrays are requested pre-zeroed, with v_samp_factor block rows as the access
        // unit.
        arrays[size_t(c)] = info.mem->request_virt_barray(
            reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, TRUE, component.width_in_blocks,
            component.height_in_blocks, JDIMENSION(component.v_samp_factor));
    }
    // The arrays must be realised before any access_virt_barray.
    info.mem->realize_virt_arrays(reinterpret_cast<j_common_ptr>(&info));
    for (int c = 0; c < 3; ++c) {
        const jpeg_component_info& component = info.comp_info[c];
        for (JDIMENSION row = 0; row < component.height_in_blocks; ++row) {
            // One block row at a time, opened writable.
            JBLOCKARRAY blocks = info.mem->access_virt_barray(reinterpret_cast<j_common_ptr>(&info),
                                                              arrays[size_t(c)], row, 1, TRUE);
            for (JDIMENSION x = 0; x < component.width_in_blocks; ++x) {
                // Each block is cleared and then given a single coefficient of 1, the same in
                // every component.
                std::fill(std::begin(blocks[0][x]), std::end(blocks[0][x]), JCOEF(0));
                blocks[0][x][naturalOrder[size_t(std::clamp(position, 0, 63))]] = 1;
            }
        }
    }
    // The progression is set on the same info before writing; without it the coefficients go out
    // as one sequential scan.
    if (layout.progressive)
        jpeg_simple_progression(&info);
    // The component sizes set above stand in for jpeg_copy_critical_parameters, as no source
    // decompressor exists here.
    jpeg_write_coefficients(&info, arrays.data());
    return compressor.finish();
}

namespace {

void appendToBytes(png_structp png, png_bytep data, size_t count)
{
    // libpng's write callback; the I/O pointer is the QByteArray registered by png_set_write_fn.
    static_cast<QByteArray*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), qsizetype(count));
}

// Writes the rows with libpng; false when it fails. The caller owns every buffer: a failure
// jumps back here.
bool writePng(png_structp png, png_infop info, const TestImages::PngLayout& layout, int width,
              int height, std::vector<png_bytep>& rows, const std::vector<png_color>& palette,
              const std::vector<png_byte>& alphas, const png_color_16& transparent,
              const QByteArray& exif, QByteArray& out)
{
    // libpng longjmps back here on any error, so only buffers the caller owns are used past this
    // point.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, &out, &appendToBytes, nullptr);
    // libpng flushes an IDAT chunk each time this buffer fills, so dataChunkBytes bounds the size
    // of each chunk.
    png_set_compression_buffer_size(png, size_t(layout.dataChunkBytes));
    if (layout.smallest) {
        png_set_compression_level(png, Z_BEST_COMPRESSION);
        png_set_compression_strategy(png, Z_DEFAULT_STRATEGY);
    }
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), layout.bitDepth,
                 layout.colourType, layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (layout.colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
    if (layout.transparency)
        png_set_tRNS(png, info, alphas.data(), int(alphas.size()), &transparent);
    png_write_info(png, info);
    // With a single row the same pointer is written height times in every pass;
    // png_set_interlace_handling returns 7 for Adam7 and 1 otherwise, and libpng picks each pass's
    // pixels from the full row.
    if (rows.size() == 1) { // one row for every row of the picture
        const int passes = png_set_interlace_handling(png);
        for (int pass = 0; pass < passes; ++pass)
            for (int y = 0; y < height; ++y)
                png_write_row(png, rows.front());
    } else {
        png_write_image(png, rows.data());
    }
    // Set only now, the chunk comes after the picture data.
    if (!exif.isEmpty())
        png_set_eXIf_1(png, info, png_uint_32(exif.size()),
                       reinterpret_cast<png_bytep>(const_cast<char*>(exif.constData())));
    png_write_end(png, info);
    return true;
}

QByteArray pngOfRows(const TestImages::PngLayout& layout, int width, int height,
                     std::vector<png_bytep> rows, const std::vector<png_color>& palette = {},
                     const std::vector<png_byte>& alphas = {}, png_color_16 transparent = {})
{
    QByteArray exif;
    // Orientation 1 writes no eXIf chunk; any higher value gives 18 fixed bytes, the orientation
    // byte and 7 zeros, 26 bytes in all.
    if (layout.orientation > 1) {
        // A little-endian TIFF directory of one entry: the orientation, a SHORT.
        exif = QByteArray("II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0", 18);
        exif += char(layout.orientation);
        exif += QByteArray(7, '\0');
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    QByteArray out;
    const bool written =
        png && info &&
        writePng(png, info, layout, width, height, rows, palette, alphas, transparent, exif, out);
    png_destroy_write_struct(&png, &info);
    // An empty array means the structures could not be made or writePng failed.
    return written ? out : QByteArray();
}

} // namespace

QByteArray TestImages::png(const cv::Mat& bgr, const PngLayout& layout)
{
    const int type = layout.colourType;
    const int depth = layout.bitDepth;
    // The palette and grey types carry one sample per pixel.
    const int channels = type == PNG_COLOR_TYPE_RGB         ? 3
                         : type == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                         : type == PNG_COLOR_TYPE_GA        ? 2
                                                            : 1;
    // Bytes per row, rounded up: 10 pixels of 16-bit RGB take (10 × 3 × 16 + 7)/8 = 60; 10 palette
    // pixels at depth 2 take (20 + 7)/8 = 3.
    const size_t rowBytes = (size_t(bgr.cols) * size_t(channels) * size_t(depth) + 7) / 8;
    // Zero-filled because sub-byte samples are ORed into place.
    std::vector<png_byte> pixels(rowBytes * size_t(bgr.rows), 0);
    std::vector<png_bytep> rows(size_t(bgr.rows));
    // A fixed seed, so the noise low bytes of 16-bit samples are the same on every run.
    cv::RNG noise(5);
    for (int y = 0; y < bgr.rows; ++y) {
        png_bytep row = pixels.data() + rowBytes * size_t(y);
        rows[size_t(y)] = row;
        size_t bit = 0;
        // At depth 16 the value is the high byte and noise the low byte. Below 8 only the top bits
        // are kept, packed from the most significant bit: at depth 2, 200 becomes 3, placed at bit
        // 0 as 0xC0.
        const auto put = [&](int value) { // value in 0..255, written at the layout's depth
            if (depth == 16) {
                row[bit / 8] = png_byte(value);
                row[bit / 8 + 1] = png_byte(noise.uniform(0, 256));
            } else if (depth == 8) {
                row[bit / 8] = png_byte(value);
            } else {
                const int sample = value >> (8 - depth);
                row[bit / 8] |= png_byte(sample << (8 - depth - int(bit % 8)));
            }
            bit += size_t(depth);
        };
        for (int x = 0; x < bgr.cols; ++x) {
            const cv::Vec3b p = bgr.at<cv::Vec3b>(y, x);
            // Alpha changes along the diagonal, covering 0..255.
            const int alpha = (x * 7 + y * 3) % 256;
            // Integer luma with the well-known 0.299, 0.587 and 0.114 weights.
            const int grey = (299 * p[2] + 587 * p[1] + 114 * p[0]) / 1000;
            switch (type) {
            case PNG_COLOR_TYPE_PALETTE:
                // Each channel divided by 43 gives 0..5. BGR (0, 128, 255) maps to 5 × 36 + 2 × 6
                // + 0 = 192, an index into the 216-entry palette built below.
                put((p[2] / 43) * 36 + (p[1] / 43) * 6 + p[0] / 43);
                break;
            case PNG_COLOR_TYPE_GRAY:
            case PNG_COLOR_TYPE_GA:
                put(grey);
                if (type == PNG_COLOR_TYPE_GA)
                    put(alpha);
                break;
            default:
                put(p[2]);
                put(p[1]);
                put(p[0]);
                if (type == PNG_COLOR_TYPE_RGB_ALPHA)
                    put(alpha);
            }
        }
    }
    std::vector<png_color> palette;
    std::vector<png_byte> alphas;
    for (int i = 0; i < 216; ++i) {
        // Entry i decodes the same index back: 192 becomes red 5 × 51 = 255, green 2 × 51 = 102,
        // blue 0.
        palette.push_back({png_byte(i / 36 * 51), png_byte(i / 6 % 6 * 51), png_byte(i % 6 * 51)});
        // One alpha per palette entry; other colour types clear the list and use the single
        // transparent colour instead.
        alphas.push_back(png_byte(i * 37 % 256));
    }
    // The colour of the first pixel is the transparent one of a picture without a palette.
    const cv::Vec3b first = bgr.at<cv::Vec3b>(0, 0);
    const int scale = depth == 16 ? 257 : 1;
    png_color_16 transparent{};
    transparent.red = png_uint_16(first[2] * scale);
    transparent.green = png_uint_16(first[1] * scale);
    transparent.blue = png_uint_16(first[0] * scale);
    // The grey key is shifted to a sub-byte depth or scaled by 257 for 16 bits: grey 200 gives 12
    // at depth 4 and 51400 at depth 16.
    transparent.gray = png_uint_16(
        ((299 * first[2] + 587 * first[1] + 114 * first[0]) / 1000 >> (depth < 8 ? 8 - depth : 0)) *
        (depth == 16 ? 257 : 1));
    if (type != PNG_COLOR_TYPE_PALETTE)
        alphas.clear();
    // palette is passed for every type, but writePng sets PLTE only for the palette type.
    return pngOfRows(layout, bgr.cols, bgr.rows, rows, palette, alphas, transparent);
}

QByteArray TestImages::flatPng(int width, int height, const cv::Scalar& bgr, bool interlaced,
                               int bitDepth)
{
    // For 16 bits each channel byte fills both bytes of its sample, so 0x80 becomes 0x8080;
    // channels are stored red first, reversing bgr.
    const size_t sampleBytes = bitDepth == 16 ? 2 : 1;
    std::vector<png_byte> row(size_t(width) * 3 * sampleBytes);
    for (size_t x = 0; x < row.size(); x += 3 * sampleBytes)
        for (size_t c = 0; c < 3; ++c)
            for (size_t b = 0; b < sampleBytes; ++b)
                row[x + c * sampleBytes + b] = png_byte(bgr[2 - int(c)]);
    PngLayout layout;
    layout.interlaced = interlaced;
    layout.bitDepth = int(8 * sampleBytes);
    // A 1 MiB compression buffer gives few, large IDAT chunks.
    layout.dataChunkBytes = 1 << 20;
    layout.smallest = true;
    // One row pointer takes writePng's path that repeats a single row.
    return pngOfRows(layout, width, height, {row.data()});
}

QByteArray TestImages::redGif()
{
    static const unsigned char gif[] = {
        'G',  'I',  'F',  '8',  '9',  'a',  0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, // header
        0xff, 0x00, 0x00, 0x00, 0x00, 0x00,                                           // palette
        0x2c, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00,                   // image
        0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};                                          // pixels
    // The fixed bytes are copied whole; sizeof counts the entire table.
    return QByteArray(reinterpret_cast<const char*>(gif), sizeof gif);
}

namespace {

// Raw deflate data of bytes that needs no earlier data, ending on a byte; `last` ends the stream.
QByteArray deflatedPiece(const QByteArray& bytes, bool last)
{
    z_stream stream{};
    // Negative window bits give raw deflate with no zlib header or trailer, so pieces can be
    // joined into one outer stream.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        return {};
    // The bound plus 64 lets one deflate call finish the whole piece.
    QByteArray out(int(deflateBound(&stream, uLong(bytes.size())) + 64), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    // Z_FULL_FLUSH ends on a byte boundary and drops the history, so a piece never refers to
    // earlier data and can be repeated; Z_FINISH instead closes the stream with a final block.
    const int result = deflate(&stream, last ? Z_FINISH : Z_FULL_FLUSH);
    out.truncate(int(stream.total_out));
    deflateEnd(&stream);
    // Any result other than the expected one gives an empty piece.
    return result == (last ? Z_STREAM_END : Z_OK) ? out : QByteArray();
}

void appendLittleEndian(QByteArray& out, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

} // namespace

QByteArray TestImages::pngWithDataAfterRows(const QByteArray& png, qint64 zeroBytes)
{
    // PNG chunk lengths are 4-byte big-endian numbers.
    const auto number = [&png](qsizetype at) {
        return (quint32(quint8(png[at])) << 24) | (quint32(quint8(png[at + 1])) << 16) |
               (quint32(quint8(png[at + 2])) << 8) | quint8(png[at + 3]);
    };
    // The chunks before the image data, the image data, and the chunks after it.
    QByteArray head = png.left(8);
    QByteArray data;
    QByteArray tail;
    // A chunk is its length plus 12 bytes (length, type and CRC); the walk stops when fewer than
    // 12 bytes remain. Chunks before the first IDAT go to head and the rest to tail, while IDAT
    // payloads join data. CRCs are not checked.
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const qsizetype length = qsizetype(number(at));
        const QByteArray chunk = png.mid(at, length + 12);
        if (png.mid(at + 4, 4) == "IDAT")
            data += chunk.mid(8, length);
        else
            (data.isEmpty() ? head : tail) += chunk;
        at += length + 12;
    }
    QByteArray rows;
    z_stream in{};
    if (data.isEmpty() || inflateInit(&in) != Z_OK)
        return {};
    in.next_in = reinterpret_cast<Bytef*>(data.data());
    in.avail_in = uInt(data.size());
    int result = Z_OK;
    // Inflates 64 KiB at a time until the stream ends or fails; rows gets the filtered scanlines,
    // filter bytes included.
    while (result == Z_OK) {
        char out[65536];
        in.next_out = reinterpret_cast<Bytef*>(out);
        in.avail_out = sizeof out;
        result = inflate(&in, Z_NO_FLUSH);
        rows.append(out, qsizetype(sizeof out - in.avail_out));
    }
    inflateEnd(&in);
    if (result != Z_STREAM_END)
        return {};

    // The rows, then the zeros a piece at a time, each piece needing nothing before it, then an
    // empty last block and the check of all.
    const QByteArray zeros(1 << 20, '\0');
    // A single 1 MiB piece of zeros is compressed once and repeated.
    const QByteArray zeroPiece = deflatedPiece(zeros, false);
    const uLong zerosCheck =
        adler32(1, reinterpret_cast<const Bytef*>(zeros.constData()), uInt(zeros.size()));
    QByteArray stream("\x78\xDA", 2);
    stream += deflatedPiece(rows, false);
    // The Adler-32 of everything is grown with adler32_combine, so the zeros need not be summed
    // again for each piece.
    uLong check = adler32(1, reinterpret_cast<const Bytef*>(rows.constData()), uInt(rows.size()));
    stream.reserve(stream.size() + zeroPiece.size() * (zeroBytes >> 20) + 64);
    // zeroBytes rounds up to whole MiB: 3 MiB + 1 byte gives 4 pieces, and 0 gives none.
    for (qint64 piece = 0; piece < (zeroBytes + zeros.size() - 1) / zeros.size(); ++piece) {
        stream += zeroPiece;
        check = adler32_combine(check, zerosCheck, z_off_t(zeros.size()));
    }
    const auto bigEndian = [](QByteArray& into, quint32 value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            into += char((value >> shift) & 0xFF);
    };
    stream += QByteArray("\x01\x00\x00\xFF\xFF", 5);
    // The zlib trailer is the Adler-32 in big-endian order.
    bigEndian(stream, quint32(check));

    QByteArray out = head;
    // The stream is cut into 8192-byte IDAT payloads; 20000 bytes become chunks of 8192, 8192 and
    // 3616. Each chunk's CRC covers its type and data.
    for (qsizetype at = 0; at < stream.size(); at += 8192) {
        const QByteArray body = "IDAT" + stream.mid(at, 8192);
        bigEndian(out, quint32(body.size() - 4));
        out += body;
        bigEndian(out, quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()),
                                     uInt(body.size()))));
    }
    // tail carries the original chunks after the image data, IEND among them.
    return out + tail;
}

QByteArray TestImages::svgzBomb(qint64 inflatedBytes)
{
    const QByteArray head = "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                            "width=\"8\" height=\"8\"><rect width=\"8\" height=\"8\" "
                            "fill=\"red\"/>";
    const QByteArray tail = "</svg>\n";
    // Padding that makes the file inflate far beyond its compressed size, inside an otherwise
    // valid SVG.
    const QByteArray blanks(1 << 20, ' ');
    // Each piece of blanks deflates alike, needing nothing before it: one is made and repeated.
    const QByteArray blankPiece = deflatedPiece(blanks, false);
    // At least one piece; 1 GiB asks for 1024 pieces, so the inflated size is head + 1024 MiB +
    // tail.
    const qint64 pieces = qMax<qint64>(1, (inflatedBytes + blanks.size() - 1) / blanks.size());
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(head.constData()), uInt(head.size()));
    const uLong blankCrc =
        crc32(0, reinterpret_cast<const Bytef*>(blanks.constData()), uInt(blanks.size()));
    // The fixed 10-byte gzip header, followed by raw deflate pieces.
    QByteArray out("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    out.reserve(int(pieces * blankPiece.size() + 4096));
    out += deflatedPiece(head, false);
    for (qint64 i = 0; i < pieces; ++i) {
        out += blankPiece;
        // crc32_combine extends the CRC by each repeated MiB without running over its bytes again.
        crc = crc32_combine(crc, blankCrc, z_off_t(blanks.size()));
    }
    out += deflatedPiece(tail, true);
    crc = crc32_combine(
        crc, crc32(0, reinterpret_cast<const Bytef*>(tail.constData()), uInt(tail.size())),
        z_off_t(tail.size()));
    const qint64 total = head.size() + pieces * blanks.size() + tail.size();
    appendLittleEndian(out, quint32(crc));
    // The gzip trailer stores the CRC-32 and the inflated length modulo 2^32.
    appendLittleEndian(out, quint32(total & 0xFFFFFFFF));
    return out;
}

QByteArray TestImages::dngHead(const QByteArray& preview, int previewWidth, int previewHeight,
                               int rawWidth, int rawHeight, qint64 previewLength)
{
    // A negative previewLength states the preview's true size; any other value is written as
    // given, even when it differs from the bytes that follow.
    const quint32 statedLength = quint32(previewLength < 0 ? preview.size() : previewLength);
    // The first directory describes the preview, holds its offset and stated length, and points to
    // the second directory through the entry tagged 330.
    const auto first = [&](quint32 subAt, quint32 previewAt) {
        return tiffDirectory({{254, 4, {1}},
                              {256, 4, {quint32(previewWidth)}},
                              {257, 4, {quint32(previewHeight)}},
                              {258, 3, {8, 8, 8}},
                              {259, 3, {7}}, // JPEG
                              {262, 3, {6}},
                              {271, 2, {}, "Tessaro"},
                              {272, 2, {}, "Test Camera"},
                              {273, 4, {previewAt}},
                              {277, 3, {3}},
                              {278, 4, {quint32(previewHeight)}},
                              {279, 4, {statedLength}},
                              {330, 4, {subAt}},
                              {50706, 1, {1, 4, 0, 0}}},
                             8);
    };
    // The second directory describes 16-bit raw data of rawWidth × rawHeight at rawAt, its stated
    // length being 2 bytes per pixel.
    const auto sub = [&](quint32 at, quint32 rawAt) {
        return tiffDirectory({{254, 4, {0}},
                              {256, 4, {quint32(rawWidth)}},
                              {257, 4, {quint32(rawHeight)}},
                              {258, 3, {16}},
                              {259, 3, {1}},
                              {262, 3, {32803}}, // colour filter array
                              {273, 4, {rawAt}},
                              {277, 3, {1}},
                              {278, 4, {quint32(rawHeight)}},
                              {279, 4, {quint32(qint64(rawWidth) * rawHeight * 2)}},
                              {33421, 3, {2, 2}},
                              {33422, 1, {0, 1, 1, 2}}},
                             at);
    };
    // The lengths do not depend on the offsets: measured with zeros first.
    const quint32 subAt = 8 + quint32(first(0, 0).size());
    // The layout is an 8-byte header, the first directory at 8, the second right after it and then
    // the preview; the raw data would start after the preview but is not included.
    const quint32 previewAt = subAt + quint32(sub(0, 0).size());
    const quint32 rawAt = previewAt + quint32(preview.size());
    QByteArray head("II*\0", 4);
    // 8 is the offset of the first directory, right after this header.
    put32(head, 8);
    return head + first(subAt, previewAt) + sub(subAt, rawAt) + preview;
}

qint64 TestImages::dngBytes(const QByteArray& head, int rawWidth, int rawHeight)
{
    // The full file length the head describes: for 6000×4000 raw pixels, the head plus 48000000
    // bytes.
    return head.size() + qint64(rawWidth) * rawHeight * 2;
}

cv::Mat TestImages::grainyPhoto(int width, int height, int seed, double grain)
{
    cv::Mat photo = TestImages::photo(width, height, seed);
    // Noise is drawn with standard deviation grain around 0.
    cv::Mat noise(photo.size(), CV_16SC3);
    cv::randn(noise, 0, grain);
    cv::Mat grainy;
    // Signed 16-bit holds negative noise and sums above 255 until convertTo saturates back to
    // 0..255.
    photo.convertTo(grainy, CV_16SC3);
    grainy += noise;
    grainy.convertTo(photo, CV_8UC3);
    return photo;
}

bool TestImages::writeHeif(const QString& path, const cv::Mat& bgr,
                           const QList<int>& thumbnailSides, int quality)
{
    // Returns false at once when libheif has no HEVC encoder, before anything is allocated.
    if (!heif_have_encoder_for_format(heif_compression_HEVC))
        return false;
    heif_context* ctx = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    heif_context_get_encoder_for_format(ctx, heif_compression_HEVC, &encoder);
    heif_encoder_set_lossy_quality(encoder, quality);
    heif_image* image = nullptr;
    heif_image_create(bgr.cols, bgr.rows, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
    heif_image_add_plane(image, heif_channel_interleaved, bgr.cols, bgr.rows, 8);
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    cv::Mat rgb;
    cv::cvtColor(bgr, rgb, cv::COLOR_BGR2RGB);
    // Copied row by row because the plane's stride may be wider than width × 3.
    for (int y = 0; y < rgb.rows; ++y)
        std::memcpy(plane + qsizetype(y) * stride, rgb.ptr(y), size_t(rgb.cols) * 3);
    heif_image_handle* handle = nullptr;
    bool ok =
        heif_context_encode_image(ctx, image, encoder, nullptr, &handle).code == heif_error_Ok;
    // Each thumbnail is encoded with its side as the bound; once ok is false the later encodes and
    // the file write are skipped, but every handle is still released.
    for (const int side : thumbnailSides) {
        heif_image_handle* thumb = nullptr;
        ok = ok && heif_context_encode_thumbnail(ctx, image, handle, encoder, nullptr, side, &thumb)
                           .code == heif_error_Ok;
        if (thumb)
            heif_image_handle_release(thumb);
    }
    ok = ok &&
         heif_context_write_to_file(ctx, QFile::encodeName(path).constData()).code == heif_error_Ok;
    heif_image_handle_release(handle);
    heif_image_release(image);
    heif_encoder_release(encoder);
    heif_context_free(ctx);
    return ok;
}

bool TestImages::appendBox(const QString& path, const char* type, quint32 size)
{
    QFile file(path);
    // A box header alone takes 8 bytes, so smaller sizes are refused.
    if (size < 8 || !file.open(QIODevice::Append))
        return false;
    // The 32-bit size is big-endian, followed by the first four characters of type.
    const char header[] = {char(size >> 24), char(size >> 16), char(size >> 8), char(size),
                           type[0],          type[1],          type[2],         type[3]};
    const bool written = file.write(header, sizeof header) == sizeof header;
    file.close();
    // Growing the file by size − 8 bytes fills the box body with zeros, so the appended box
    // occupies exactly size bytes.
    return written && file.resize(file.size() - 8 + size);
}

QStringList TestImages::largeOfEachKind(const QString& folder)
{
    // A 4800×3200 JPEG at quality 100 serves both as a.jpg and as the DNG's preview.
    const QByteArray photo = encode(grainyPhoto(4800, 3200, 23), ".jpg", 100);
    const QString heif = folder + "/c.heic";
    // The HEIF is written first, so without an encoder the function returns before a.jpg or b.dng
    // exists.
    if (!writeHeif(heif, grainyPhoto(1600, 1200, 23), {}, 90))
        return {};
    const QString plain = folder + "/a.jpg";
    const QString raw = folder + "/b.dng";
    const QByteArray head = dngHead(photo, 4800, 3200, 6000, 4000);
    QFile plainFile(plain);
    QFile rawFile(raw);
    // The DNG is its head, then a resize to the full length the 6000×4000 raw data needs, filled
    // with zeros.
    if (!plainFile.open(QIODevice::WriteOnly) || plainFile.write(photo) != photo.size() ||
        !rawFile.open(QIODevice::WriteOnly) || rawFile.write(head) != head.size() ||
        !rawFile.resize(dngBytes(head, 6000, 4000)))
        return {};
    // The paths come in the order plain, raw, HEIF; an empty list means some step failed.
    return {plain, raw, heif};
}
