#pragma once

#include "CorvaneExport.h"
#include "KXWinCompat.h"

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Kolvex {

class IKXError;

// The registry of this system: keys and values in one file of the user's configuration
// folder, shared by every process of the user. Key paths take "\" or "/" between names; key
// and value names match without regard to case. The empty value name is the key's default
// value. A change is written to a temporary file that then replaces the registry file, so a
// reader never sees half a file.
class CORVANE_EXPORT KXRegistry
{
public:
    using Value = std::variant<unsigned int, std::string>;

    // <configuration folder>/Kolvex/registry.json unless another file was set.
    static std::string FilePath();
    // Points every later call at another file; empty restores the default.
    static void SetFilePath(const std::string& path);

    // "Software" under the current user always exists.
    static bool KeyExists(HKEY root, const std::string& subKey);
    static std::optional<Value> ReadValue(HKEY root, const std::string& subKey,
                                          const std::string& name);
    // Empty pointer on success; the key and its parents come into being as needed.
    static std::shared_ptr<const IKXError> WriteValue(HKEY root, const std::string& subKey,
                                                      const std::string& name, const Value& value);
    // Empty pointer on success, a value that was not there included.
    static std::shared_ptr<const IKXError> RemoveValue(HKEY root, const std::string& subKey,
                                                       const std::string& name);
    // The names of the keys directly below, in the case they were written.
    static std::vector<std::string> ChildKeys(HKEY root, const std::string& subKey);
    // The names of the key's values, in the case they were written.
    static std::vector<std::string> ValueNames(HKEY root, const std::string& subKey);
    // Whether a change could be written now.
    static bool IsWritable();
};

} // namespace Kolvex
