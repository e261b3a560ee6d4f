/*
 * Runs zlib streams over memory buffers or files, and hands folder archives to the zip archive
 * code. The in-memory path wraps the input data in a read stream, writes into a growable buffer,
 * checks the size and adopts that buffer as the result without copying. The file path opens both
 * files, runs the stream operation and reports through the completion. The file and archive-making
 * calls copy their arguments into a detached thread, so the caller returns at once.
 */
#include "IKXZipCompression.h"

#include "IKXData.h"
#include "IKXError.h"
#include "IKXStringHelper.h"
#include "KXBufferStreamBuf.h"
#include "KXData.h"
#include "KXError.h"
#include "KXSpanStreamBuf.h"
#include "KXZipArchive.h"
#include "KXZipStream.h"

#include <algorithm>
#include <fstream>
#include <thread>

namespace Kolvex {

namespace {

using StreamOperation =
    std::function<std::shared_ptr<const IKXError>(std::istream&, std::ostream&)>;

// `expected` is a first guess at the output's size, so it seldom has to grow.
std::shared_ptr<IKXData> inMemory(const std::shared_ptr<const IKXData>& data,
                                  std::shared_ptr<const IKXError>* error, size_t expected,
                                  const StreamOperation& operation)
{
    std::shared_ptr<const IKXError> result;
    // An empty data pointer is reported as a parameter error instead of being compressed as zero
    // bytes.
    if (!data) {
        result = KX_ERROR(-1, "Invalid parameter", "The data is empty.");
    } else {
        KXSpanStreamBuf input(reinterpret_cast<const char*>(data->GetBytes()), data->GetLength());
        KXBufferStreamBuf output;
        output.Reserve(expected);
        std::istream in(&input);
        std::ostream out(&output);
        result = operation(in, out);
        // The result's length is an unsigned int, so anything above KXMaxDataSize is refused
        // before the cast to unsigned below could cut it short.
        if (result->Succeed() && output.Size() > IKXData::KXMaxDataSize)
            result = KX_FAILED("The data is too big(%zu bytes).", output.Size());
        if (result->Succeed()) {
            const size_t size = output.Size();
            // Release hands the buffer over, and KXData takes ownership of it. A null buffer means
            // nothing usable was produced.
            if (uint8_t* bytes = output.Release())
                return KXData::Adopt(bytes, unsigned(size));
            result = KX_FAILED("Write output stream error.");
        }
    }
    // Every failure returns an empty pointer. The reason reaches the caller only when it passed
    // `error`.
    if (error)
        *error = result;
    return nullptr;
}

// Opens the input before the output, so a missing input never empties an existing output.
void betweenFiles(const std::string& inPath, const std::string& outPath,
                  const IKXZipCompression::Completion& completion, const StreamOperation& operation)
{
    std::shared_ptr<const IKXError> result;
    std::ifstream in(IKXStringHelper::ToCString(inPath), std::ios::binary);
    if (!in.is_open()) {
        result = KX_FAILED("Can't open input file %s.", inPath.c_str());
    } else {
        std::ofstream out(IKXStringHelper::ToCString(outPath), std::ios::binary | std::ios::trunc);
        if (!out.good()) {
            result = KX_FAILED("Can't open output file %s.", outPath.c_str());
        } else {
            result = operation(in, out);
            // Closing flushes the last buffered bytes, so a write error at that point shows in
            // fail().
            out.close();
            // A failure from the operation itself is kept ahead of the later write error.
            if (result->Succeed() && out.fail())
                result = KX_FAILED("Write file failed.");
        }
    }
    // The completion also reports failures to open either file, on the same thread as the work.
    if (completion)
        completion(result);
}

} // namespace

std::shared_ptr<IKXData> IKXZipCompression::CompressData(std::shared_ptr<const IKXData> data,
                                                         int level,
                                                         std::shared_ptr<const IKXError>* error)
{
    const size_t length = data ? data->GetLength() : 0;
    // Guesses the output at half the input plus 64 bytes. For example, 1000 bytes reserves 564.
    return inMemory(data, error, length / 2 + 64, [level](std::istream& in, std::ostream& out) {
        return KXZipStream::CompressStream(in, out, level, nullptr);
    });
}

std::shared_ptr<IKXData> IKXZipCompression::UncompressData(std::shared_ptr<const IKXData> data,
                                                           std::shared_ptr<const IKXError>* error,
                                                           unsigned int maxLength)
{
    const size_t length = data ? data->GetLength() : 0;
    // For example, 1000 bytes reserves 2064, but never more than `maxLength`.
    const size_t expected = std::min<size_t>(length * 2 + 64, maxLength);
    return inMemory(data, error, expected, [maxLength](std::istream& in, std::ostream& out) {
        return KXZipStream::UnCompressStream(in, out, nullptr, maxLength);
    });
}

void IKXZipCompression::CompressLargeFile(const std::string& inPath, const std::string& outPath,
                                          int level, Progress progress, Completion completion)
{
    // [=] copies the paths and callbacks into the thread, so they outlive this call. The inner [&]
    // then refers to those copies.
    std::thread([=] {
        betweenFiles(inPath, outPath, completion, [&](std::istream& in, std::ostream& out) {
            return KXZipStream::CompressStream(in, out, level, progress);
        });
    }).detach();
}

void IKXZipCompression::UnCompressLargeFile(const std::string& inPath, const std::string& outPath,
                                            Progress progress, Completion completion)
{
    std::thread([=] {
        betweenFiles(inPath, outPath, completion, [&](std::istream& in, std::ostream& out) {
            return KXZipStream::UnCompressStream(in, out, progress);
        });
    }).detach();
}

void IKXZipCompression::ZipArchive(const std::string& folder, const std::string& zipPath,
                                   Progress progress, Completion completion,
                                   std::shared_ptr<const IKXZipArchiveOption>)
{
    // The option is not passed on, because the archive code takes none.
    std::thread([=] { KXZipArchive::ZipArchive(folder, zipPath, progress, completion); }).detach();
}

void IKXZipCompression::UnzipArchive(const std::string& zipPath, const std::string& outFolder,
                                     Progress progress, Completion completion,
                                     std::shared_ptr<const IKXUnzipArchiveOption>)
{
    // There is no thread here, so progress and completion run before this call returns.
    KXZipArchive::UnzipArchive(zipPath, outFolder, progress, completion);
}

} // namespace Kolvex
