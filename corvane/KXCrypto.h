/*
 * Declares the final IKXCrypto implementation. Encrypt and Decrypt each come in a std::string form
 * and a shared IKXData form, and every form takes the key as a string.
 */
#pragma once

#include "IKXCrypto.h"

namespace Kolvex {

class KXCrypto final : public IKXCrypto
{
public:
    std::string Encrypt(const std::string& data, const std::string& key) override;
    std::string Decrypt(const std::string& data, const std::string& key) override;
    std::shared_ptr<IKXData> Encrypt(std::shared_ptr<const IKXData> data,
                                     const std::string& key) override;
    std::shared_ptr<IKXData> Decrypt(std::shared_ptr<const IKXData> data,
                                     const std::string& key) override;
};

} // namespace Kolvex
