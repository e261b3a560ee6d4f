#include "PngRowReader.h"

#include "PngStream.h"

#include <png.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace {

void ignoreWarning(png_structp, png_const_charp) {}

// Where a pixel of the picture falls on one axis of the result: the cell it starts in, the part
// of it inside that cell and the part in the next one (a pixel spans at most two, since the
// result is never larger).
struct Share
{
    int cell = 0;
    float first = 1;
    float second = 0;
};

struct Axis
{
    std::vector<Share> shares;
    std::vector<float> cellWeights; // what each cell holds in all
};

// Cell j covers [j * from / to, (j + 1) * from / to) of the picture; in units of 1 / to these
// bounds are whole numbers, so each share is exact.
Axis axisShares(png_uint_32 from, int to)
{
    Axis axis;
    axis.shares.resize(from);
    axis.cellWeights.assign(size_t(to), 0.f);
    const qint64 total = from;
    for (qint64 x = 0; x < total; ++x) {
        Share& share = axis.shares[size_t(x)];
        share.cell = int(x * to / total);
        const qint64 end = (share.cell + qint64(1)) * total;
        if ((x + 1) * to > end) {
            share.first = float(double(end - x * to) / to);
            share.second = 1.f - share.first;
            axis.cellWeights[size_t(share.cell) + 1] += share.second;
        }
        axis.cellWeights[size_t(share.cell)] += share.first;
    }
    return axis;
}

// What the rows add up to, cell by cell, `channels` a pixel. Rows that come in order fill two
// rows of cells at a time, each written to the result once no later row adds to it; the passes
// of an interlaced picture go all over it, so all its rows of cells are kept. With four
// channels the fourth is alpha, and the colours are summed premultiplied by it: a transparent
// pixel adds no colour to its cell.
struct Reduction
{
    cv::Size target;
    int channels = 3;
    Axis across;
    Axis down;
    std::vector<float> rowSums;
    // Rows of cells from the result's row `firstRow` on.
    std::vector<float> sums;
    int firstRow = 0;
    bool allRows = false;
    cv::Mat result;

    // The buffers of a picture of width x height: the sums and the result, at most 16 MB for an
    // interlaced picture and a few megabytes for others (with the decoder's rows), too little to
    // take from the decoders' budget (DecoderMemory).
    void prepare(png_uint_32 width, png_uint_32 height, int pixelChannels, bool interlaced)
    {
        target.width = std::clamp(target.width, 1, int(std::min<png_uint_32>(width, INT_MAX)));
        target.height = std::clamp(target.height, 1, int(std::min<png_uint_32>(height, INT_MAX)));
        channels = pixelChannels;
        across = axisShares(width, target.width);
        down = axisShares(height, target.height);
        rowSums.resize(size_t(target.width) * size_t(channels));
        allRows = interlaced;
        sums.assign(rowSums.size() * size_t(allRows ? target.height : 2), 0.f);
        result.create(target, CV_8UC(channels));
    }

    // The pixels of a row come in order, many to a cell: a run of them wholly in one cell is
    // summed apart and added to the cell once, which keeps the sums out of memory.
    template <int C>
    void sumRow(const unsigned char* pixel, png_uint_32 count, png_uint_32 x0, int shift)
    {
        float* const rowSum = rowSums.data();
        const Share* const shares = across.shares.data();
        float run[C] = {};
        int runCell = -1;
        const auto endRun = [&] {
            if (runCell < 0)
                return;
            float* const cell = rowSum + C * runCell;
            for (int c = 0; c < C; ++c) {
                cell[c] += run[c];
                run[c] = 0.f;
            }
            runCell = -1;
        };
        for (png_uint_32 i = 0; i < count; ++i, pixel += C) {
            const Share& share = shares[x0 + (i << shift)];
            float value[C];
            for (int c = 0; c < C; ++c)
                value[c] = pixel[c];
            if constexpr (C == 4) {
                const float opacity = value[3] * (1.f / 255.f);
                for (int c = 0; c < 3; ++c)
                    value[c] *= opacity;
            }
            if (share.second == 0.f) {
                if (share.cell != runCell) {
                    endRun();
                    runCell = share.cell;
                }
                for (int c = 0; c < C; ++c)
                    run[c] += value[c];
            } else {
                endRun();
                float* const cell = rowSum + C * share.cell;
                for (int c = 0; c < C; ++c) {
                    cell[c] += share.first * value[c];
                    cell[C + c] += share.second * value[c];
                }
            }
        }
        endRun();
    }

    // One row of `count` pixels, the first at column `x0` and each `1 << shift` after the last.
    void add(const unsigned char* row, png_uint_32 y, png_uint_32 count, png_uint_32 x0, int shift)
    {
        std::fill(rowSums.begin(), rowSums.end(), 0.f);
        if (channels == 4)
            sumRow<4>(row, count, x0, shift);
        else
            sumRow<3>(row, count, x0, shift);
        const float* const rowSum = rowSums.data();
        const Share& share = down.shares[y];
        const size_t length = rowSums.size();
        while (!allRows && share.cell > firstRow) {
            // No later row adds to the first row of cells.
            write(firstRow, sums.data());
            std::copy(sums.begin() + qsizetype(length), sums.end(), sums.begin());
            std::fill(sums.begin() + qsizetype(length), sums.end(), 0.f);
            ++firstRow;
        }
        float* into = sums.data() + size_t(share.cell - firstRow) * length;
        for (size_t i = 0; i < length; ++i)
            into[i] += share.first * rowSum[i];
        if (share.second != 0.f) {
            into += length;
            for (size_t i = 0; i < length; ++i)
                into[i] += share.second * rowSum[i];
        }
    }

    // Every row of cells not written yet.
    void finish()
    {
        for (int y = firstRow; y < target.height; ++y)
            write(y, sums.data() + size_t(y - firstRow) * rowSums.size());
    }

    void write(int y, const float* sum)
    {
        auto* out = result.ptr<unsigned char>(y);
        for (int x = 0; x < target.width; ++x, sum += channels, out += channels) {
            const float weight = across.cellWeights[size_t(x)] * down.cellWeights[size_t(y)];
            for (int c = 0; c < channels; ++c)
                out[c] = cv::saturate_cast<unsigned char>(sum[c] / weight);
            // A premultiplied colour never exceeds its alpha, rounding aside.
            if (channels == 4)
                for (int c = 0; c < 3; ++c)
                    out[c] = std::min(out[c], out[3]);
        }
    }
};

// One read: what the decoder's callbacks share with the loop that gives it the data.
struct Decode
{
    Reduction reduction;
    const std::atomic_bool* cancelled = nullptr;
    bool keepAlpha = false;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    bool interlaced = false;
    // Rows (of every pass) still to come; -1 before the header is read.
    qint64 rowsLeft = -1;
    bool stopped = false; // cancelled
    char message[200] = {};
};

bool heardCancel(Decode& decode)
{
    if (decode.cancelled && decode.cancelled->load())
        decode.stopped = true;
    return decode.stopped;
}

// The decoder's errors jump back to decodeRows: nothing on the way has a destructor to run.
void fail(png_structp png, png_const_charp message)
{
    auto* decode = static_cast<Decode*>(png_get_error_ptr(png));
    std::snprintf(decode->message, sizeof decode->message, "%s", message);
    png_longjmp(png, 1);
}

// Chunks the reduction never uses, which the decoder would otherwise unpack and keep.
const png_byte unusedChunks[] = "iCCP\0iTXt\0sPLT\0tEXt\0zTXt";

// The header is read: what OpenCV asks of the decoder for a colour picture, alpha aside when
// it is kept.
void startRows(png_structp png, png_infop info)
{
    auto* decode = static_cast<Decode*>(png_get_progressive_ptr(png));
    decode->width = png_get_image_width(png, info);
    decode->height = png_get_image_height(png, info);
    const int depth = png_get_bit_depth(png, info);
    const int type = png_get_color_type(png, info);
    decode->interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    const bool alpha = decode->keepAlpha && ((type & PNG_COLOR_MASK_ALPHA) != 0 ||
                                             png_get_valid(png, info, PNG_INFO_tRNS) != 0);
    if (depth == 16)
        png_set_strip_16(png);
    if (alpha)
        png_set_tRNS_to_alpha(png);
    else
        png_set_strip_alpha(png);
    if (type == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if ((type & PNG_COLOR_MASK_COLOR) == 0 && depth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (type & PNG_COLOR_MASK_COLOR)
        png_set_bgr(png);
    else
        png_set_gray_to_rgb(png);
    png_read_update_info(png, info);
    const int channels = alpha ? 4 : 3;
    if (png_get_channels(png, info) != channels || png_get_bit_depth(png, info) != 8)
        png_error(png, "the decoder gives no 8-bit colour rows for this picture");
    // Without the decoder's own interlace handling, which needs the whole picture, an
    // interlaced picture comes as the rows of its seven passes, each a sparse grid of pixels.
    qint64 rows = decode->height;
    if (decode->interlaced) {
        rows = 0;
        for (int pass = 0; pass < 7; ++pass)
            if (PNG_PASS_COLS(decode->width, pass) != 0)
                rows += PNG_PASS_ROWS(decode->height, pass);
    }
    bool prepared = false;
    try {
        decode->reduction.prepare(decode->width, decode->height, channels, decode->interlaced);
        prepared = true;
    } catch (...) {
        // Thrown no further: the decoder's C frames lie between here and the caller.
    }
    if (!prepared)
        png_error(png, "out of memory");
    decode->rowsLeft = rows;
}

void addRow(png_structp png, png_bytep row, png_uint_32 number, int pass)
{
    auto* decode = static_cast<Decode*>(png_get_progressive_ptr(png));
    if (!row || decode->rowsLeft <= 0)
        return;
    if (decode->interlaced)
        decode->reduction.add(row, PNG_ROW_FROM_PASS_ROW(number, pass),
                              PNG_PASS_COLS(decode->width, pass), PNG_PASS_START_COL(pass),
                              PNG_PASS_COL_SHIFT(pass));
    else
        decode->reduction.add(row, number, decode->width, 0, 0);
    // The picture is whole: whatever data follows its last row is not unpacked.
    if (--decode->rowsLeft == 0)
        png_longjmp(png, 1);
    // Heard after every row, not every few: a row of a wide picture holds megabytes, and a
    // piece of data may unpack to tens of them.
    if (heardCancel(*decode))
        png_longjmp(png, 1);
}

// Gives the decoder the data until every row is in. Image data goes in pieces, a cancel heard
// between them; any other chunk whole, which the decoder would otherwise gather piece by piece,
// copying all it holds each time.
void feed(png_structp png, png_infop info, Decode& decode, const unsigned char* data, size_t size)
{
    size_t at = std::min<size_t>(8, size);
    png_process_data(png, info, const_cast<png_bytep>(data), at);
    while (at < size) {
        size_t chunkEnd = size;
        bool imageData = false;
        if (size - at >= 8) {
            const size_t length = (size_t(data[at]) << 24) | (size_t(data[at + 1]) << 16) |
                                  (size_t(data[at + 2]) << 8) | data[at + 3];
            chunkEnd = at + std::min(12 + length, size - at);
            imageData = std::memcmp(data + at + 4, "IDAT", 4) == 0;
        }
        while (at < chunkEnd) {
            if (heardCancel(decode))
                return;
            const size_t piece =
                imageData ? std::min(PngRowReader::pieceBytes, chunkEnd - at) : chunkEnd - at;
            png_process_data(png, info, const_cast<png_bytep>(data + at), piece);
            at += piece;
        }
    }
}

// Every row decoded into the reduction: false when the decoder failed, the data ended before
// the picture did, or the read was cancelled. Nothing here may own memory: a failure, the last
// row and a cancel jump out of libpng back to the setjmp.
bool decodeRows(png_structp png, png_infop info, Decode& decode, const unsigned char* data,
                size_t size)
{
    if (setjmp(png_jmpbuf(png)))
        return decode.rowsLeft == 0;
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, unusedChunks,
                                int(sizeof unusedChunks / 5));
    png_set_progressive_read_fn(png, &decode, &startRows, &addRow, nullptr);
    feed(png, info, decode, data, size);
    return decode.rowsLeft == 0;
}

// As OpenCV turns a picture for its EXIF orientation: 5 to 8 transposed first, then flipped
// across (2, 6), both ways (3, 7) or top to bottom (4, 8).
cv::Mat upright(const cv::Mat& image, int orientation)
{
    if (orientation < 2 || orientation > 8)
        return image;
    cv::Mat turned = image;
    if (orientation >= 5)
        cv::transpose(image, turned);
    const int kind = orientation >= 5 ? orientation - 4 : orientation;
    if (kind == 1)
        return turned;
    cv::Mat flipped;
    cv::flip(turned, flipped, kind == 2 ? 1 : kind == 3 ? -1 : 0);
    return flipped;
}

} // namespace

PngRowReader::PngRowReader(const unsigned char* data, size_t size) : m_data(data), m_size(size)
{
    constexpr unsigned char head[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                        0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    if (size < 24 || std::memcmp(data, head, sizeof head) != 0)
        return;
    const auto side = [data](size_t at) {
        return (quint32(data[at]) << 24) | (quint32(data[at + 1]) << 16) |
               (quint32(data[at + 2]) << 8) | data[at + 3];
    };
    if (side(16) > 0 && side(16) <= INT_MAX && side(20) > 0 && side(20) <= INT_MAX)
        m_storedSize = QSize(int(side(16)), int(side(20)));
    // The eXIf chunk may follow the picture data, where the decoder, stopped at the last row,
    // never comes: the walk finds it wherever it lies.
    const PngStream::Span exif = PngStream::firstChunk(data, size, "eXIf");
    m_orientation = orientation(data + exif.at, exif.size);
}

int PngRowReader::orientation(const unsigned char* exif, size_t size)
{
    if (!exif || size < 8)
        return 1;
    const bool little = exif[0] == 'I' && exif[1] == 'I';
    if (!little && !(exif[0] == 'M' && exif[1] == 'M'))
        return 1;
    const auto number = [exif, little](size_t at, int bytes) {
        quint32 value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= quint32(exif[at + size_t(i)]) << (8 * (little ? i : bytes - 1 - i));
        return value;
    };
    if (number(2, 2) != 42)
        return 1;
    const size_t directory = number(4, 4);
    if (directory > size - 2)
        return 1;
    const size_t entries = number(directory, 2);
    for (size_t i = 0; i < entries; ++i) {
        const size_t at = directory + 2 + 12 * i;
        if (at > size - 12)
            return 1;
        // The orientation, a SHORT at the start of the entry's value.
        if (number(at, 2) == 0x0112) {
            const quint32 value = number(at + 2, 2) == 3 ? number(at + 8, 2) : 1;
            return value >= 1 && value <= 8 ? int(value) : 1;
        }
    }
    return 1;
}

cv::Mat PngRowReader::read(cv::Size target, const std::atomic_bool* cancelled, Alpha alpha)
{
    m_error.clear();
    m_uprightSize = QSize();
    Decode decode;
    decode.reduction.target = target;
    decode.cancelled = cancelled;
    decode.keepAlpha = alpha == Alpha::Kept;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &decode, &fail, &ignoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        m_error = QStringLiteral("the decoder could not be set up");
        return {};
    }
    // The decoder's own bounds, set here rather than left to how the library was built: the
    // shares of each axis follow its pixels, and a chunk longer than this is passed over.
    png_set_user_limits(png, 1000000, 1000000);
    png_set_chunk_malloc_max(png, 8000000);
    cv::Mat result;
    try {
        if (decodeRows(png, info, decode, m_data, m_size)) {
            const QSize stored(int(decode.width), int(decode.height));
            m_uprightSize = m_orientation >= 5 ? stored.transposed() : stored;
            decode.reduction.finish();
            result = upright(decode.reduction.result, m_orientation);
        } else if (!decode.stopped) {
            m_error = decode.message[0] != 0
                          ? QString::fromLocal8Bit(decode.message)
                          : QStringLiteral("the data ends before the picture does");
        }
    } catch (const std::bad_alloc&) {
        result.release();
        m_error = QStringLiteral("out of memory");
    } catch (const cv::Exception& e) {
        result.release();
        m_error = QString::fromLocal8Bit(e.what());
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return result;
}
