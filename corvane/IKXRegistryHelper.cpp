/*
 * Typed reads and writes of registry values over KXRegistry. Reads pick the expected type out of
 * the optional variant that ReadValue returns, and fall back to 0 or "". Writes pass on the result
 * of WriteValue. Booleans are stored as the DWORD 1 or 0.
 */
#include "IKXRegistryHelper.h"

#include "KXError.h"
#include "KXRegistry.h"

#include <cerrno>

namespace Kolvex {

unsigned int IKXRegistryHelper::GetRegistryValueDWORD(HKEY root, const std::string& subKey,
                                                      const std::string& valueName)
{
    const auto value = KXRegistry::ReadValue(root, subKey, valueName);
    // An absent value and a value of another type, such as a string, both read as 0, the same as a
    // stored 0.
    const unsigned int* number = value ? std::get_if<unsigned int>(&*value) : nullptr;
    return number ? *number : 0;
}

std::string IKXRegistryHelper::GetRegistryValueString(HKEY root, const std::string& subKey,
                                                      const std::string& valueName)
{
    const auto value = KXRegistry::ReadValue(root, subKey, valueName);
    const std::string* text = value ? std::get_if<std::string>(&*value) : nullptr;
    return text ? *text : std::string();
}

bool IKXRegistryHelper::GetRegistryValueBool(HKEY root, const std::string& subKey,
                                             const std::string& valueName)
{
    // Any nonzero DWORD is true; a missing value or a string value is false.
    return GetRegistryValueDWORD(root, subKey, valueName) != 0;
}

std::shared_ptr<const IKXError>
IKXRegistryHelper::SetRegistryValueDWORD(HKEY root, const std::string& subKey,
                                         const std::string& valueName, unsigned int value)
{
    return KXRegistry::WriteValue(root, subKey, valueName, value);
}

std::shared_ptr<const IKXError>
IKXRegistryHelper::SetRegistryValueString(HKEY root, const std::string& subKey,
                                          const std::string& valueName, const std::string& value)
{
    return KXRegistry::WriteValue(root, subKey, valueName, value);
}

std::shared_ptr<const IKXError>
IKXRegistryHelper::SetRegistryValueBool(HKEY root, const std::string& subKey,
                                        const std::string& valueName, bool value)
{
    return KXRegistry::WriteValue(root, subKey, valueName, value ? 1u : 0u);
}

bool IKXRegistryHelper::ExistRegistryEntry(HKEY root, const std::string& subKey,
                                           const std::string& valueName)
{
    HKEY key = root;
    if (GetRegistryEntryKey(root, subKey, &key)->GetCode() != 0)
        return false;
    // An empty value name asks only whether the key exists. Because key equals root here, the
    // value is read under root and subKey again.
    return valueName.empty() || KXRegistry::ReadValue(key, subKey, valueName).has_value();
}

std::shared_ptr<const IKXError>
IKXRegistryHelper::GetRegistryEntryKey(HKEY root, const std::string& subKey, HKEY* key)
{
    if (!KXRegistry::KeyExists(root, subKey))
        return IKXError::MallocWinError(ENOENT, __FILE__, __LINE__, "GetRegistryEntryKey");
    if (key)
        *key = root;
    // Code 0 marks success, since callers such as ExistRegistryEntry test GetCode() != 0.
    return KX_ERROR(0, "Succeed", "Operation was succeed");
}

} // namespace Kolvex
