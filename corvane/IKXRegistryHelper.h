#pragma once

#include "CorvaneExport.h"
#include "KXWinCompat.h"

#include <memory>
#include <string>

namespace Kolvex {

class IKXError;

// Values of the user's registry (KXRegistry). A getter gives 0, "" or false for a value that
// is missing or of another kind; a setter returns an empty pointer once the value is written
// and an error object when it could not be.
class CORVANE_EXPORT IKXRegistryHelper
{
public:
    static unsigned int GetRegistryValueDWORD(HKEY root, const std::string& subKey,
                                              const std::string& valueName);
    static std::string GetRegistryValueString(HKEY root, const std::string& subKey,
                                              const std::string& valueName);
    static bool GetRegistryValueBool(HKEY root, const std::string& subKey,
                                     const std::string& valueName);
    static std::shared_ptr<const IKXError> SetRegistryValueDWORD(HKEY root,
                                                                 const std::string& subKey,
                                                                 const std::string& valueName,
                                                                 unsigned int value);
    static std::shared_ptr<const IKXError> SetRegistryValueString(HKEY root,
                                                                  const std::string& subKey,
                                                                  const std::string& valueName,
                                                                  const std::string& value);
    static std::shared_ptr<const IKXError> SetRegistryValueBool(HKEY root,
                                                                const std::string& subKey,
                                                                const std::string& valueName,
                                                                bool value);
    // True when the key exists and, for a non-empty value name, holds that value.
    static bool ExistRegistryEntry(HKEY root, const std::string& subKey,
                                   const std::string& valueName);

private:
    // Success when the key exists; `key` receives the root it was found under.
    static std::shared_ptr<const IKXError> GetRegistryEntryKey(HKEY root, const std::string& subKey,
                                                               HKEY* key);
};

} // namespace Kolvex
