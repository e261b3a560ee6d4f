#pragma once

#include "CorvaneExport.h"

#include <memory>
#include <string>
#include <vector>

namespace Kolvex {

class IKXError;

// Registers the browser helper as Chrome's native-messaging host "com.wexlor.browserhelper":
// the helper and what it needs are copied from the application's folder into a folder of
// their own, and the registration (in the registry, KXRegistry) names the manifest there.
class CORVANE_EXPORT KXBrowserPluginMgr
{
public:
    static const char* const ManifestName;
    static const char* const HelperName;
    static const char* const RegistrationKey;

    // The files copied, in order; a source that is missing is skipped.
    static const std::vector<std::string>& HelperFiles();
    static std::string ApplicationFolder();
    // <configuration folder>/<application name>/Zintorb.
    static std::string HelperFolder();

    // Copies, checks that the helper and the manifest arrived whole, then registers.
    static std::shared_ptr<const IKXError> Regist(const std::string& applicationFolder,
                                                  const std::string& helperFolder);
    static std::shared_ptr<const IKXError> UnRegist();
    static bool IsRegistered(const std::string& helperFolder);
};

} // namespace Kolvex
