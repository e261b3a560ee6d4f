#pragma once

#include "CorvaneExport.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Kolvex {

class IKXError;

// A heap byte buffer of exactly its length: the library's currency for byte payloads.
class CORVANE_EXPORT IKXData
{
public:
    static const unsigned int KXMaxDataSize = 0xFFFFFFFF;

    virtual uint8_t* GetMutableBytes() = 0;
    virtual const uint8_t* GetBytes() const = 0;
    virtual unsigned int GetLength() const = 0;
    virtual std::shared_ptr<IKXData> Copy() const = 0;
    // Keeps the leading bytes; bytes gained are not cleared.
    virtual void Resize(unsigned int length) = 0;
    virtual void AppendBytes(const uint8_t* bytes, unsigned int length) = 0;
    virtual void AppendData(const IKXData& other) = 0;
    virtual void AppendData(const std::shared_ptr<const IKXData>& other) = 0;
    virtual std::string ToString() const = 0;
    virtual std::shared_ptr<const IKXError> SaveToFile(const std::string& path) const = 0;
    // A copy of a range, clipped to the end; empty when the offset is not inside the buffer.
    virtual std::shared_ptr<IKXData> SubData(unsigned int offset, unsigned int length) const = 0;

    std::shared_ptr<IKXData> RightData(unsigned int offset) const;
    std::shared_ptr<IKXData> LeftData(unsigned int length) const;
    bool Empty() const;

    // length zero bytes
    static std::shared_ptr<IKXData> MallocData(unsigned int length);
    static std::shared_ptr<IKXData> MallocData(const uint8_t* bytes, unsigned int length);
    // The whole file; an object of length 0 when it cannot be read.
    static std::shared_ptr<IKXData> MallocData(const std::string& filePath);
    static std::shared_ptr<IKXData> MallocDataFromUTF8String(const std::string& text);
};

} // namespace Kolvex
