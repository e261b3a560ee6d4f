/*
 * XORs bytes with a key repeated over the data. Because XOR with the same key twice restores the
 * input, both Decrypt overloads call Encrypt. The string overload copies and transforms, and the
 * IKXData overload does the same into a new buffer.
 */
#include "KXCrypto.h"

#include "IKXData.h"

namespace Kolvex {

namespace {
// An empty key leaves the bytes as they are.
void applyKey(uint8_t* bytes, size_t length, const std::string& key)
{
    if (key.empty())
        return;
    // Byte i uses key byte i mod key size; with a 3-byte key, byte 4 uses key byte 1.
    for (size_t i = 0; i < length; ++i)
        bytes[i] ^= static_cast<uint8_t>(key[i % key.size()]);
}
} // namespace

std::string KXCrypto::Encrypt(const std::string& data, const std::string& key)
{
    std::string result = data;
    applyKey(reinterpret_cast<uint8_t*>(result.data()), result.size(), key);
    return result;
}

std::string KXCrypto::Decrypt(const std::string& data, const std::string& key)
{
    return Encrypt(data, key);
}

std::shared_ptr<IKXData> KXCrypto::Encrypt(std::shared_ptr<const IKXData> data,
                                           const std::string& key)
{
    // A null or empty input gives nullptr rather than an empty buffer.
    if (!data || data->GetLength() == 0)
        return nullptr;
    std::shared_ptr<IKXData> result = IKXData::MallocData(data->GetLength());
    if (result->GetLength() != data->GetLength())
        return result;
    std::copy(data->GetBytes(), data->GetBytes() + data->GetLength(), result->GetMutableBytes());
    applyKey(result->GetMutableBytes(), result->GetLength(), key);
    return result;
}

std::shared_ptr<IKXData> KXCrypto::Decrypt(std::shared_ptr<const IKXData> data,
                                           const std::string& key)
{
    return Encrypt(std::move(data), key);
}

} // namespace Kolvex
