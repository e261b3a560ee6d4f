/*
 * Holds the byte buffer's non-virtual range helpers and its factories. The helpers are built only
 * on the virtual SubData and GetLength. The factories build KXData objects from a length, from raw
 * bytes, from a whole file or from a string's bytes.
 */
#include "IKXData.h"

#include "IKXLogConfig.h"
#include "IKXStringHelper.h"
#include "KXData.h"

#include <fstream>

namespace Kolvex {

std::shared_ptr<IKXData> IKXData::RightData(unsigned int offset) const
{
    // An offset past the length wraps this unsigned subtraction, but SubData still gives an empty
    // result because the offset lies outside the buffer.
    return SubData(offset, GetLength() - offset);
}

std::shared_ptr<IKXData> IKXData::LeftData(unsigned int length) const
{
    return SubData(0, length);
}

bool IKXData::Empty() const
{
    return GetLength() == 0;
}

std::shared_ptr<IKXData> IKXData::MallocData(unsigned int length)
{
    return std::make_shared<KXData>(length, "IKXData Fatal error malloc memory size %lu");
}

std::shared_ptr<IKXData> IKXData::MallocData(const uint8_t* bytes, unsigned int length)
{
    return KXData::FromBytes(bytes, length);
}

std::shared_ptr<IKXData> IKXData::MallocData(const std::string& filePath)
{
    // When the file cannot be opened, or tellg fails, the result is a buffer of length 0, never an
    // empty pointer.
    std::ifstream in(IKXStringHelper::ToCString(filePath), std::ios::binary);
    if (!in.is_open())
        return std::make_shared<KXData>(0, "IKXData Fatal error malloc memory size %lu");
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0)
        return std::make_shared<KXData>(0, "IKXData Fatal error malloc memory size %lu");
    // KXMaxDataSize is the largest unsigned int. A file of that size or more cannot be described
    // by a length, so it is logged and refused.
    if (static_cast<unsigned long long>(size) >= KXMaxDataSize) {
        IKXLogConfig::Fatal("The file(%s) is too big(than 4G)", filePath.c_str());
        return std::make_shared<KXData>(0, "IKXData Fatal error malloc memory size %lu");
    }
    in.seekg(0, std::ios::beg);
    auto data = std::make_shared<KXData>(static_cast<unsigned int>(size),
                                         "IKXData Fatal error malloc memory size %lu");
    // The read is skipped for an empty file, where there is nothing to read.
    if (data->GetLength())
        in.read(reinterpret_cast<char*>(data->GetMutableBytes()), data->GetLength());
    return data;
}

std::shared_ptr<IKXData> IKXData::MallocDataFromUTF8String(const std::string& text)
{
    // Takes size() bytes from data(), so embedded zero bytes count and no terminator is added.
    return KXData::FromBytes(text.data(), text.size());
}

} // namespace Kolvex
