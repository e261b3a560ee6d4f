#pragma once

#include "CorvaneExport.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Kolvex {

class IKXData;
class IKXError;

enum KXStorageMode : int {
    // An existing file, read only.
    KXStorageModeRead = 0,
    // Created or emptied, write only.
    KXStorageModeWrite = 1,
    // Created when missing; every write lands at the end of the file.
    KXStorageModeReadWrite = 2,
};

// A binary file opened once in one mode, read and written in blocks, positioned by offset and
// truncatable to any length. Opening problems show in the later operations.
class CORVANE_EXPORT IKXStorage
{
public:
    IKXStorage() = default;
    IKXStorage(const IKXStorage&) = default;
    IKXStorage(IKXStorage&&) = default;
    IKXStorage& operator=(const IKXStorage&) = default;
    IKXStorage& operator=(IKXStorage&&) = default;

    virtual void Flush() = 0;
    virtual bool IsGood() = 0;
    // A read that meets the end of the file gives the shorter data and success.
    virtual std::shared_ptr<const IKXData> ReadData(unsigned int count,
                                                    std::shared_ptr<const IKXError>* error) = 0;
    // Refused when 4 GiB or more remain.
    virtual std::shared_ptr<const IKXData>
    ReadDataToEnd(std::shared_ptr<const IKXError>* error) = 0;
    virtual std::shared_ptr<const IKXError>
    WriteData(const std::shared_ptr<const IKXData>& data) = 0;
    virtual std::shared_ptr<const IKXError> WriteData(const IKXData* data) = 0;
    virtual std::shared_ptr<const IKXError> WriteData(const char* bytes, unsigned int length) = 0;
    // Shrinks in place or grows with zero bytes; the file stays open for reading and appending.
    virtual std::shared_ptr<const IKXError> Trunc(uint64_t length) = 0;
    // Only offsets inside the file: the length itself is refused.
    virtual std::shared_ptr<const IKXError> Seek(uint64_t offset) = 0;
    virtual void SeekToEnd() = 0;
    virtual int64_t GetSize() = 0;
    virtual int64_t Tell() = 0;

    std::shared_ptr<const IKXData> ReadData(uint64_t offset, unsigned int count,
                                            std::shared_ptr<const IKXError>* error);
    std::shared_ptr<const IKXData> ReadDataToEnd(uint64_t offset,
                                                 std::shared_ptr<const IKXError>* error);

    static std::shared_ptr<IKXStorage> MallocStorage(const std::string& path, KXStorageMode mode);
};

} // namespace Kolvex
