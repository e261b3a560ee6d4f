/*
 * Declares the file-backed storage. The public overrides check the mode through Allow, then hand
 * off to the Internal helpers, which skip that check. ClearFileContent, TruncInPlace and
 * ReopenForReadWrite close and reopen m_stream, so they change its open mode.
 */
#pragma once

#include "IKXStorage.h"

#include <fstream>

namespace Kolvex {

class KXStorage final : public IKXStorage
{
public:
    KXStorage(const std::string& path, int mode);
    ~KXStorage();

    using IKXStorage::ReadData;
    using IKXStorage::ReadDataToEnd;

    void Flush() override;
    bool IsGood() override;
    std::shared_ptr<const IKXData> ReadData(unsigned int count,
                                            std::shared_ptr<const IKXError>* error) override;
    std::shared_ptr<const IKXData> ReadDataToEnd(std::shared_ptr<const IKXError>* error) override;
    std::shared_ptr<const IKXError> WriteData(const std::shared_ptr<const IKXData>& data) override;
    std::shared_ptr<const IKXError> WriteData(const IKXData* data) override;
    std::shared_ptr<const IKXError> WriteData(const char* bytes, unsigned int length) override;
    std::shared_ptr<const IKXError> Trunc(uint64_t length) override;
    std::shared_ptr<const IKXError> Seek(uint64_t offset) override;
    void SeekToEnd() override;
    int64_t GetSize() override;
    int64_t Tell() override;

private:
    bool Allow(bool refused, const char* refusal, std::shared_ptr<const IKXError>* error);
    bool AllowRead(std::shared_ptr<const IKXError>* error);
    bool AllowWrite(std::shared_ptr<const IKXError>* error);
    bool AllowTrunc(std::shared_ptr<const IKXError>* error);
    std::shared_ptr<const IKXData> ReadDataInternal(unsigned int count,
                                                    std::shared_ptr<const IKXError>* error);
    std::shared_ptr<const IKXError> WriteDataInternal(const char* bytes, unsigned int length);
    std::shared_ptr<const IKXError> ClearFileContent();
    std::shared_ptr<const IKXError> TruncInPlace(uint64_t length);
    void ReopenForReadWrite();
    bool IsOpen() const { return m_stream.is_open(); }

    // One stream serves both reading and writing. Its open mode follows m_mode until a trunc
    // reopens it read-write.
    std::fstream m_stream;
    // One of the KXStorageMode values; any other int leaves the stream unopened.
    int m_mode;
    // The path after IKXStringHelper::ToCString, kept so the file can be reopened.
    std::string m_path;
};

} // namespace Kolvex
