/*
 * Wraps one binary fstream around a file path with a mode fixed at construction: read, write
 * (which truncates on open), or read-write appending. Every public read, write, seek and trunc
 * first passes a gate on mode and open state that fills an optional error out-parameter, then
 * works on the single shared file position. Trunc either grows the file by writing zeros or cuts
 * it by closing the stream, resizing the file through the filesystem and reopening it. After any
 * trunc the stream is in read-write append mode.
 */
#include "KXStorage.h"

#include "IKXData.h"
#include "IKXError.h"
#include "IKXStringHelper.h"
#include "KXError.h"

#include <filesystem>
#include <vector>

namespace Kolvex {

namespace {

std::ios::openmode openModeOf(int mode)
{
    switch (mode) {
    case KXStorageModeRead:
        return std::ios::in | std::ios::binary;
    case KXStorageModeWrite:
        return std::ios::out | std::ios::binary;
    default:
        // Any other mode, read-write included, opens in append mode: every write goes to the end
        // of the file, wherever a seek left the position.
        return std::ios::in | std::ios::out | std::ios::app | std::ios::binary;
    }
}

} // namespace

KXStorage::KXStorage(const std::string& path, int mode)
    : m_mode(mode), m_path(IKXStringHelper::ToCString(path))
{
    // An empty path or an unknown mode leaves the stream closed, so every later gate refuses with
    // the "doesn't opened" error.
    if (!m_path.empty() && mode >= KXStorageModeRead && mode <= KXStorageModeReadWrite)
        m_stream.open(m_path, openModeOf(mode));
}

KXStorage::~KXStorage()
{
    if (IsOpen()) {
        m_stream.flush();
        m_stream.close();
    }
}

void KXStorage::Flush()
{
    if (IsOpen())
        m_stream.flush();
}

bool KXStorage::IsGood()
{
    return m_stream.good();
}

// A refusal by mode wins over a closed stream. When the out-parameter is given it always receives
// the result, success included.
bool KXStorage::Allow(bool refused, const char* refusal, std::shared_ptr<const IKXError>* error)
{
    std::shared_ptr<const IKXError> result;
    if (refused)
        result = KX_FAILED("%s", refusal);
    else if (!IsOpen())
        result = KX_FAILED("The storage doesn't opened.");
    else
        result = KX_SUCCEED();
    if (error)
        *error = result;
    return result->Succeed();
}

bool KXStorage::AllowRead(std::shared_ptr<const IKXError>* error)
{
    return Allow(m_mode == KXStorageModeWrite, "The storage is unreadable.", error);
}

bool KXStorage::AllowWrite(std::shared_ptr<const IKXError>* error)
{
    return Allow(m_mode == KXStorageModeRead, "The storage is unwritable.", error);
}

bool KXStorage::AllowTrunc(std::shared_ptr<const IKXError>* error)
{
    // Only a read-write storage may be truncated.
    return Allow(m_mode != KXStorageModeReadWrite, "The storage is untrunced.", error);
}

std::shared_ptr<const IKXData> KXStorage::ReadData(unsigned int count,
                                                   std::shared_ptr<const IKXError>* error)
{
    if (!AllowRead(error))
        return nullptr;
    return ReadDataInternal(count, error);
}

std::shared_ptr<const IKXData> KXStorage::ReadDataInternal(unsigned int count,
                                                           std::shared_ptr<const IKXError>* error)
{
    if (error)
        *error = KX_SUCCEED();
    const std::shared_ptr<IKXData> data = IKXData::MallocData(count);
    // A length short of count means the allocation fell short; that buffer is returned together
    // with the error.
    if (data->GetLength() != count) {
        if (error)
            *error = KX_FAILED("Read error occurred.");
        return data;
    }
    m_stream.read(reinterpret_cast<char*>(data->GetMutableBytes()), std::streamsize(count));
    const std::streamsize got = m_stream.gcount();
    if (got < std::streamsize(count)) {
        data->Resize(unsigned(got));
        // A short read at the end of the file sets eof and fail. Clearing them and parking at the
        // end lets later calls work, and keeps a plain end of data from being reported as an
        // error.
        if (m_stream.eof()) {
            m_stream.clear();
            m_stream.seekg(0, std::ios::end);
        }
        if (!m_stream.good() && error)
            *error = KX_FAILED("Read error occurred.");
    }
    return data;
}

std::shared_ptr<const IKXData> KXStorage::ReadDataToEnd(std::shared_ptr<const IKXError>* error)
{
    if (!AllowRead(error))
        return nullptr;
    // Measures the rest of the file from the current position, then restores that position before
    // reading.
    const std::streamoff at = m_stream.tellg();
    m_stream.seekg(0, std::ios::end);
    const std::streamoff end = m_stream.tellg();
    m_stream.seekg(at);
    // The count is 32 bits: a longer remainder would be cut to its low part.
    if (at < 0 || end < at || uint64_t(end - at) > uint64_t(0xFFFFFFFFu)) {
        if (error)
            *error = KX_FAILED("Read error occurred.");
        return nullptr;
    }
    return ReadDataInternal(unsigned(end - at), error);
}

std::shared_ptr<const IKXError> KXStorage::WriteData(const std::shared_ptr<const IKXData>& data)
{
    return WriteData(data.get());
}

std::shared_ptr<const IKXError> KXStorage::WriteData(const IKXData* data)
{
    if (!data)
        return KX_ERROR(-1, "Invalid parameter", "Can't write empty data to storage.");
    return WriteData(reinterpret_cast<const char*>(data->GetBytes()), data->GetLength());
}

std::shared_ptr<const IKXError> KXStorage::WriteData(const char* bytes, unsigned int length)
{
    std::shared_ptr<const IKXError> allowed;
    if (!AllowWrite(&allowed))
        return allowed;
    return WriteDataInternal(bytes, length);
}

std::shared_ptr<const IKXError> KXStorage::WriteDataInternal(const char* bytes, unsigned int length)
{
    // A zero-length write is allowed even with null bytes; it only reports the stream's state.
    if (length > 0) {
        if (!bytes)
            return KX_ERROR(-1, "Invalid parameter", "Can't write empty data to storage.");
        m_stream.write(bytes, std::streamsize(length));
    }
    if (!m_stream.good())
        return KX_FAILED("Writing data to storage error.");
    return KX_SUCCEED();
}

std::shared_ptr<const IKXError> KXStorage::Seek(uint64_t offset)
{
    std::shared_ptr<const IKXError> allowed;
    // Seeking needs read rights, so a write-only storage cannot seek.
    if (!AllowRead(&allowed))
        return allowed;
    // One file position serves reading and writing.
    const std::streampos at = m_stream.tellg();
    m_stream.seekg(0, std::ios::end);
    const std::streamoff length = m_stream.tellg();
    // Offsets from 0 to length minus one are accepted, so seeking to the exact end fails here;
    // SeekToEnd covers that case. On failure the old position is restored.
    if (length >= 0 && offset < uint64_t(length)) {
        m_stream.seekg(std::streamoff(offset));
        return allowed;
    }
    m_stream.seekg(at);
    return KX_ERROR(-1, "Error", "%lld Out of data range(0 - %lld)", (long long)offset,
                    (long long)length);
}

void KXStorage::SeekToEnd()
{
    if (m_mode == KXStorageModeWrite || !IsOpen())
        return;
    m_stream.seekg(0, std::ios::end);
}

int64_t KXStorage::GetSize()
{
    if (!IsOpen())
        return 0;
    // A write-only storage cannot seek, so its put position only grows from the truncated start
    // and is taken as the size.
    if (m_mode == KXStorageModeWrite)
        return int64_t(m_stream.tellp());
    const std::streampos at = m_stream.tellg();
    m_stream.seekg(0, std::ios::end);
    const int64_t size = int64_t(m_stream.tellg());
    m_stream.seekg(at);
    return size;
}

int64_t KXStorage::Tell()
{
    return int64_t(m_mode == KXStorageModeWrite ? m_stream.tellp() : m_stream.tellg());
}

void KXStorage::ReopenForReadWrite()
{
    m_stream.close();
    m_stream.clear();
    m_stream.open(m_path, openModeOf(KXStorageModeReadWrite));
}

std::shared_ptr<const IKXError> KXStorage::ClearFileContent()
{
    m_stream.close();
    m_stream.clear();
    // Opening with out|trunc empties the file; the stream is then reopened read-write for further
    // use.
    m_stream.open(m_path, std::ios::out | std::ios::trunc | std::ios::binary);
    m_stream.close();
    ReopenForReadWrite();
    if (!m_stream.good())
        return KX_ERROR(-1, "Clear Error", "Failed to clear file content.");
    return KX_SUCCEED();
}

std::shared_ptr<const IKXError> KXStorage::Trunc(uint64_t length)
{
    std::shared_ptr<const IKXError> allowed;
    if (!AllowTrunc(&allowed))
        return allowed;
    if (length == 0)
        return ClearFileContent();

    m_stream.seekp(0, std::ios::end);
    const std::streamoff current = m_stream.tellp();
    if (current < 0 || uint64_t(current) < length) {
        // A failed tellp is treated as size 0, so the whole length is written as zeros.
        uint64_t missing = current < 0 ? length : length - uint64_t(current);
        m_stream.clear();
        // Zeros go out in blocks of at most 1 MiB: growing a file from 100 bytes to 3 MiB + 100
        // writes 1 MiB three times.
        const std::vector<char> zeros(std::min<uint64_t>(missing, 1 << 20), '\0');
        while (missing > 0 && m_stream.good()) {
            const uint64_t step = std::min<uint64_t>(missing, zeros.size());
            m_stream.write(zeros.data(), std::streamsize(step));
            missing -= step;
        }
        m_stream.flush();
        if (!m_stream.good())
            return KX_FAILED("Writing data to storage error.");
        return allowed;
    }
    return TruncInPlace(length);
}

// The file is cut where it is: no copy, so nothing can be lost half-way and the file keeps
// its identity (links, permissions).
std::shared_ptr<const IKXError> KXStorage::TruncInPlace(uint64_t length)
{
    m_stream.flush();
    m_stream.close();
    m_stream.clear();
    std::error_code failure;
    // The stream is closed first so no buffered bytes are written after the resize. The reopen
    // happens even if the resize failed, so the storage stays usable.
    std::filesystem::resize_file(m_path, length, failure);
    ReopenForReadWrite();
    if (failure)
        return KX_ERROR(-1, "Trunc Error", "Failed to trunc file.");
    if (!m_stream.good())
        return KX_ERROR(-1, "Open error.", "Failed to open truncated file.");
    return KX_SUCCEED();
}

} // namespace Kolvex
