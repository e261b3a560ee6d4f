#pragma once

#include "StellixExport.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Kolvex {

class IKXError;

// Starts a downloaded installer. Nothing is started that was not checked first: the file must
// be a non-empty regular file of the announced size and of the SHA-256 the update service
// gave; it must be a program this system can run itself. It is started with an argument
// vector, never through a shell.
class STELLIX_EXPORT KXInstallerLauncher
{
public:
    // Starts program with arguments; true when it started.
    using Starter =
        std::function<bool(const std::string& program, const std::vector<std::string>& arguments)>;

    // expectedSize < 0 skips the size check; an empty sha256 (hexadecimal) fails: a file that
    // cannot be checked is not vouched for.
    static std::shared_ptr<const IKXError> Verify(const std::string& path, int64_t expectedSize,
                                                  const std::string& sha256);
    // Starts a native executable or a "#!" script at path, without arguments.
    static std::shared_ptr<const IKXError> Launch(const std::string& path);
    // Replaces the real start (tests record what would have run); an empty starter restores it.
    static void SetStarter(Starter starter);
};

} // namespace Kolvex
