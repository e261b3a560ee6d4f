#include "PngRowReader.h"

#include <png.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace {

struct Input
{
    const unsigned char* data;
    size_t size;
    size_t at;
};

struct Failure
{
    char message[200] = {};
};

void readInput(png_structp png, png_bytep into, size_t count)
{
    auto* input = static_cast<Input*>(png_get_io_ptr(png));
    if (count > input->size - input->at)
        png_error(png, "the data ends before the picture does");
    std::memcpy(into, input->data + input->at, count);
    input->at += count;
}

// The decoder's errors jump back to decodeRows: nothing on the way has a destructor to run.
void fail(png_structp png, png_const_charp message)
{
    auto* failure = static_cast<Failure*>(png_get_error_ptr(png));
    std::snprintf(failure->message, sizeof failure->message, "%s", message);
    png_longjmp(png, 1);
}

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

// What the rows add up to, cell by cell, three channels a pixel. Rows that come in order fill
// two rows of cells at a time, each written to the result once no later row adds to it; the
// passes of an interlaced picture go all over it, so all its rows of cells are kept.
struct Reduction
{
    cv::Size target;
    const std::atomic_bool* cancelled = nullptr;
    Axis across;
    Axis down;
    std::vector<unsigned char> row;
    std::vector<float> rowSums;
    // Rows of cells from the result's row `firstRow` on.
    std::vector<float> sums;
    int firstRow = 0;
    bool allRows = false;
    cv::Mat result;
    bool rowsRead = false;
    bool stopped = false;

    // The buffers of a picture of width x height whose rows are `rowBytes` long: the row (libpng
    // holds two more of it), the sums and the result, at most 16 MB for an interlaced picture and
    // a few megabytes for others, too little to take from the decoders' budget (DecoderMemory).
    void prepare(png_uint_32 width, png_uint_32 height, size_t rowBytes, bool interlaced)
    {
        target.width = std::clamp(target.width, 1, int(std::min<png_uint_32>(width, INT_MAX)));
        target.height = std::clamp(target.height, 1, int(std::min<png_uint_32>(height, INT_MAX)));
        across = axisShares(width, target.width);
        down = axisShares(height, target.height);
        row.resize(rowBytes);
        rowSums.resize(size_t(target.width) * 3);
        allRows = interlaced;
        sums.assign(rowSums.size() * size_t(allRows ? target.height : 2), 0.f);
        result.create(target, CV_8UC3);
    }

    // One row of `count` pixels, the first at column `x0` and each `1 << shift` after the last.
    void add(png_uint_32 y, png_uint_32 count, png_uint_32 x0, int shift)
    {
        std::fill(rowSums.begin(), rowSums.end(), 0.f);
        float* const rowSum = rowSums.data();
        const unsigned char* pixel = row.data();
        for (png_uint_32 i = 0; i < count; ++i, pixel += 3) {
            const Share& share = across.shares[x0 + (i << shift)];
            float* const cell = rowSum + 3 * share.cell;
            if (share.second == 0.f) {
                cell[0] += pixel[0];
                cell[1] += pixel[1];
                cell[2] += pixel[2];
            } else {
                cell[0] += share.first * pixel[0];
                cell[1] += share.first * pixel[1];
                cell[2] += share.first * pixel[2];
                cell[3] += share.second * pixel[0];
                cell[4] += share.second * pixel[1];
                cell[5] += share.second * pixel[2];
            }
        }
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
        for (int x = 0; x < target.width; ++x) {
            const float weight = across.cellWeights[size_t(x)] * down.cellWeights[size_t(y)];
            for (int c = 0; c < 3; ++c, ++sum, ++out)
                *out = cv::saturate_cast<unsigned char>(*sum / weight);
        }
    }
};

// Chunks the reduction never uses, which the decoder would otherwise unpack and keep.
const png_byte unusedChunks[] = "iCCP\0iTXt\0sPLT\0tEXt\0zTXt";

// Decodes every row into the reduction. False when the decoder failed or the read was
// cancelled; a failure past the last row (in the chunks after the picture) keeps the picture.
// Nothing here may own memory: a failure jumps out of libpng back to the setjmp.
bool decodeRows(png_structp png, png_infop info, Reduction& reduction)
{
    if (setjmp(png_jmpbuf(png)))
        return reduction.rowsRead;
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, unusedChunks,
                                int(sizeof unusedChunks / 5));
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int depth = png_get_bit_depth(png, info);
    const int type = png_get_color_type(png, info);
    const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    // What OpenCV asks of the decoder for a colour picture.
    if (depth == 16)
        png_set_strip_16(png);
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
    if (png_get_channels(png, info) != 3 || png_get_bit_depth(png, info) != 8)
        png_error(png, "the decoder gives no 8-bit colour rows for this picture");
    reduction.prepare(width, height, png_get_rowbytes(png, info), interlaced);

    // Without the decoder's own interlace handling, which needs the whole picture, an
    // interlaced picture comes as the rows of its seven passes, each a sparse grid of pixels.
    const int passes = interlaced ? 7 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const png_uint_32 columns = interlaced ? PNG_PASS_COLS(width, pass) : width;
        const png_uint_32 rows = interlaced ? PNG_PASS_ROWS(height, pass) : height;
        if (columns == 0 || rows == 0)
            continue;
        for (png_uint_32 y = 0; y < rows; ++y) {
            if (y % 64 == 0 && reduction.cancelled && reduction.cancelled->load()) {
                reduction.stopped = true;
                return false;
            }
            png_read_row(png, reduction.row.data(), nullptr);
            if (interlaced)
                reduction.add(PNG_ROW_FROM_PASS_ROW(y, pass), columns, PNG_PASS_START_COL(pass),
                              PNG_PASS_COL_SHIFT(pass));
            else
                reduction.add(y, columns, 0, 0);
        }
    }
    reduction.rowsRead = true;
    // The chunks after the picture: an eXIf chunk may come there.
    png_read_end(png, info);
    return true;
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

PngRowReader::PngRowReader(const unsigned char* data, size_t size) : m_data(data), m_size(size) {}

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

cv::Mat PngRowReader::read(cv::Size target, const std::atomic_bool* cancelled)
{
    m_error.clear();
    m_uprightSize = QSize();
    Failure failure;
    Input input{m_data, m_size, 0};
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, &fail, &ignoreWarning);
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
    png_set_read_fn(png, &input, &readInput);
    Reduction reduction;
    reduction.target = target;
    reduction.cancelled = cancelled;
    cv::Mat result;
    try {
        if (decodeRows(png, info, reduction)) {
            png_bytep exif = nullptr;
            png_uint_32 exifBytes = 0;
            const int turn = png_get_eXIf_1(png, info, &exifBytes, &exif) != 0
                                 ? orientation(exif, exifBytes)
                                 : 1;
            const QSize stored(int(png_get_image_width(png, info)),
                               int(png_get_image_height(png, info)));
            m_uprightSize = turn >= 5 ? stored.transposed() : stored;
            reduction.finish();
            result = upright(reduction.result, turn);
        } else if (!reduction.stopped) {
            m_error = QString::fromLocal8Bit(failure.message);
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
