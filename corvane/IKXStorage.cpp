/*
 * Adds offset-taking reads on top of the virtual Seek and reads, and makes the file-backed
 * storage. A failed seek is handed back through `error` in place of any read.
 */
#include "IKXStorage.h"

#include "IKXError.h"
#include "KXStorage.h"

namespace Kolvex {

std::shared_ptr<const IKXData> IKXStorage::ReadData(uint64_t offset, unsigned int count,
                                                    std::shared_ptr<const IKXError>* error)
{
    const std::shared_ptr<const IKXError> seek = Seek(offset);
    // Code 0 marks a successful seek, and only then does the read run from the new position. Any
    // other code returns an empty pointer and the seek's own error.
    if (seek->GetCode() == 0)
        return ReadData(count, error);
    if (error)
        *error = seek;
    return nullptr;
}

std::shared_ptr<const IKXData> IKXStorage::ReadDataToEnd(uint64_t offset,
                                                         std::shared_ptr<const IKXError>* error)
{
    const std::shared_ptr<const IKXError> seek = Seek(offset);
    if (seek->GetCode() == 0)
        return ReadDataToEnd(error);
    if (error)
        *error = seek;
    return nullptr;
}

std::shared_ptr<IKXStorage> IKXStorage::MallocStorage(const std::string& path, KXStorageMode mode)
{
    return std::make_shared<KXStorage>(path, mode);
}

} // namespace Kolvex
