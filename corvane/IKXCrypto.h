#pragma once

#include "CorvaneExport.h"

#include <memory>
#include <string>

namespace Kolvex {

class IKXData;

// A repeating-key XOR. This is obfuscation, not encryption: anyone can undo it, so it must
// never guard a secret.
class CORVANE_EXPORT IKXCrypto
{
public:
    virtual std::string Encrypt(const std::string& data, const std::string& key) = 0;
    virtual std::string Decrypt(const std::string& data, const std::string& key) = 0;
    virtual std::shared_ptr<IKXData> Encrypt(std::shared_ptr<const IKXData> data,
                                             const std::string& key) = 0;
    virtual std::shared_ptr<IKXData> Decrypt(std::shared_ptr<const IKXData> data,
                                             const std::string& key) = 0;

    // The key is accepted and not kept: every operation takes it again.
    static std::shared_ptr<IKXCrypto> MallocCryto(const std::string& key);
};

} // namespace Kolvex
