#pragma once

#include "IKXData.h"

namespace Kolvex {

class KXData final : public IKXData
{
public:
    // Made with `length` zero bytes; on allocation failure the object holds nothing and the
    // message tells which factory asked.
    KXData(unsigned int length, const char* allocationMessage);
    ~KXData();
    KXData(const KXData&) = delete;
    KXData& operator=(const KXData&) = delete;

    uint8_t* GetMutableBytes() override { return m_bytes; }
    const uint8_t* GetBytes() const override { return m_bytes; }
    unsigned int GetLength() const override { return m_length; }
    std::shared_ptr<IKXData> Copy() const override;
    void Resize(unsigned int length) override;
    void AppendBytes(const uint8_t* bytes, unsigned int length) override;
    void AppendData(const IKXData& other) override;
    void AppendData(const std::shared_ptr<const IKXData>& other) override;
    std::string ToString() const override;
    std::shared_ptr<const IKXError> SaveToFile(const std::string& path) const override;
    std::shared_ptr<IKXData> SubData(unsigned int offset, unsigned int length) const override;

    // A buffer holding a copy of the bytes, made as the two-argument factory makes it.
    static std::shared_ptr<KXData> FromBytes(const void* bytes, size_t length);
    // Takes over a block from malloc or realloc (at least one byte), with no copy.
    static std::shared_ptr<KXData> Adopt(uint8_t* bytes, unsigned int length);

private:
    uint8_t* m_bytes = nullptr;
    unsigned int m_length = 0;
};

} // namespace Kolvex
