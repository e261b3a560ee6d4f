/*
 * Compresses and decompresses a whole std::istream into a std::ostream with zlib's deflate and
 * inflate, one 16 KiB input block and one 16 KiB output block at a time. Both functions first seek
 * to the end to learn the length, then seek back to the start, so input is always read from its
 * beginning. Each pass reads a block, reports progress from the read position, feeds the block to
 * zlib and writes every output block before reading on. Every exit after zlib is set up ends the
 * zlib stream, and failures come back as IKXError values.
 */
#include "KXZipStream.h"

#include "IKXData.h"
#include "IKXError.h"
#include "IKXLogConfig.h"
#include "KXError.h"

#include <istream>
#include <ostream>
#include <zlib.h>

namespace Kolvex {

namespace {

constexpr unsigned int blockSize = 16384;

// On a stream that can't seek, tellg gives -1, which reportProgress treats like an empty input by
// reporting 100.
std::streamoff inputLength(std::istream& in)
{
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    in.seekg(0, std::ios::beg);
    return length;
}

void reportProgress(const KXZipStream::Progress& progress, std::istream& in, bool atEnd,
                    std::streamoff length)
{
    if (!progress)
        return;
    if (atEnd || length <= 0) {
        progress(100.0f);
        return;
    }
    // For example, read position 8192 of 32768 bytes gives 25.
    progress(float(in.tellg()) * 100.0f / float(length));
}

const char* zlibMessage(const z_stream& stream, int code)
{
    // zlib sets msg only for some errors; otherwise zError gives the generic text for the code.
    return stream.msg ? stream.msg : zError(code);
}

} // namespace

std::shared_ptr<const IKXError> KXZipStream::CompressStream(std::istream& in, std::ostream& out,
                                                            int level, const Progress& progress)
{
    const std::streamoff length = inputLength(in);
    const auto inBlock = IKXData::MallocData(blockSize);
    const auto outBlock = IKXData::MallocData(blockSize);
    // Zeroed so that zalloc, zfree and opaque are null, which makes zlib use its default
    // allocator.
    z_stream stream = {};
    int code = deflateInit(&stream, level);
    if (code != Z_OK)
        return KX_ERROR(-1, "DeflateInit error", "Error %d, message %s", code,
                        zlibMessage(stream, code));

    bool atEnd = false;
    do {
        // A short last read sets eof, but gcount still gives the bytes actually read, so the final
        // partial block is compressed too.
        in.read(reinterpret_cast<char*>(inBlock->GetMutableBytes()), blockSize);
        if (in.bad()) {
            deflateEnd(&stream);
            return KX_ERROR(-1, "Read file error.", "Read input file error.");
        }
        atEnd = in.eof();
        reportProgress(progress, in, atEnd, length);
        stream.next_in = inBlock->GetMutableBytes();
        stream.avail_in = unsigned(in.gcount());
        // Z_FINISH, given only with the last block, makes deflate flush everything and close the
        // stream. Earlier blocks use Z_NO_FLUSH, which lets deflate hold data back.
        const int flush = atEnd ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = outBlock->GetMutableBytes();
            stream.avail_out = blockSize;
            code = deflate(&stream, flush);
            if (code == Z_STREAM_ERROR) {
                deflateEnd(&stream);
                return KX_FAILED("Deflate error %d, %s", code, zlibMessage(stream, code));
            }
            const unsigned int produced = blockSize - stream.avail_out;
            if (!out.write(reinterpret_cast<const char*>(outBlock->GetBytes()), produced)) {
                deflateEnd(&stream);
                return KX_FAILED("Write file failed.");
            }
        } while (stream.avail_out == 0);
        if (stream.avail_in != 0)
            IKXLogConfig::Info("Warning: Zip file have data left");
    } while (!atEnd);
    deflateEnd(&stream);
    // After Z_FINISH, the last call returns Z_STREAM_END once all output is out; any other code
    // means the stream was not completed.
    if (code != Z_STREAM_END)
        return KX_FAILED("Deflate error %d, %s", code, zError(code));
    return KX_SUCCEED();
}

std::shared_ptr<const IKXError> KXZipStream::UnCompressStream(std::istream& in, std::ostream& out,
                                                              const Progress& progress,
                                                              uint64_t maxOutput)
{
    // Output bytes so far, checked against maxOutput before each write.
    uint64_t written = 0;
    const std::streamoff length = inputLength(in);
    const auto inBlock = IKXData::MallocData(blockSize);
    const auto outBlock = IKXData::MallocData(blockSize);
    z_stream stream = {};
    int code = inflateInit(&stream);
    if (code != Z_OK)
        return KX_FAILED("InflateInit error %d, %s", code, zlibMessage(stream, code));

    // Runs until inflate reports the end of the zlib stream; input bytes after that end are left
    // unread.
    while (code != Z_STREAM_END) {
        in.read(reinterpret_cast<char*>(inBlock->GetMutableBytes()), blockSize);
        if (in.bad()) {
            inflateEnd(&stream);
            return KX_FAILED("failed to read stream to inflate");
        }
        // Input that runs out before the stream ends leaves the loop without Z_STREAM_END, and
        // that fails below.
        if (in.gcount() == 0)
            break;
        reportProgress(progress, in, in.eof(), length);
        stream.next_in = inBlock->GetMutableBytes();
        stream.avail_in = unsigned(in.gcount());
        do {
            stream.next_out = outBlock->GetMutableBytes();
            stream.avail_out = blockSize;
            code = inflate(&stream, Z_NO_FLUSH);
            // No room to move on: the output block filled just as the input ran out. The next
            // input block goes on; a stream that really ends early fails below.
            if (code == Z_BUF_ERROR)
                break;
            if (code < 0 || code == Z_NEED_DICT) {
                const std::string message = zlibMessage(stream, code);
                inflateEnd(&stream);
                return KX_FAILED("Inflate error %d, %s", code, message.c_str());
            }
            const unsigned int produced = blockSize - stream.avail_out;
            // A small stream can stand for a huge output: stop before it is all made.
            if (produced > maxOutput - written) {
                inflateEnd(&stream);
                return KX_FAILED("The data is too big(more than %llu bytes).",
                                 static_cast<unsigned long long>(maxOutput));
            }
            written += produced;
            if (!out.write(reinterpret_cast<const char*>(outBlock->GetBytes()), produced)) {
                inflateEnd(&stream);
                return KX_FAILED("Write output stream error.");
            }
        } while (stream.avail_out == 0 && code != Z_STREAM_END);
    }
    // Copied before inflateEnd tears down the stream's state.
    const std::string message = zlibMessage(stream, code);
    inflateEnd(&stream);
    if (code != Z_STREAM_END)
        return KX_FAILED("Inflate error %d, %s", code, message.c_str());
    return KX_SUCCEED();
}

} // namespace Kolvex
