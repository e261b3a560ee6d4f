#pragma once

#include "CorvaneExport.h"
#include "KXBrowserLocator.h"

#include <memory>
#include <string>
#include <vector>

namespace Kolvex {

class IKXError;

// Registers the browser helper as Chrome's native-messaging host "com.wexlor.browserhelper":
// the helper and what it needs are copied from the application's folder into a folder of
// their own, and the registration is the host's manifest in Chrome's own folder for such
// hosts (NativeMessagingHosts in Chrome's user folder): the copied manifest, naming the
// helper copy by its full path as Chrome on Linux requires.
class CORVANE_EXPORT KXBrowserPluginMgr
{
public:
    static const char* const ManifestName;
    static const char* const HelperName;
    static const char* const RegistrationName;

    // The files copied, in order; a source that is missing is skipped.
    static const std::vector<std::string>& HelperFiles();
    static std::string ApplicationFolder();
    // <configuration folder>/<application name>/Zintorb.
    static std::string HelperFolder();

    // Where the registration lies; "" without Chrome's user folder.
    static std::string RegistrationPath(const KXBrowserLocator::Places& places);

    // Copies, checks that the helper and the manifest arrived whole, then registers. Without
    // Chrome there is nowhere to register: the IO error, never a success.
    static std::shared_ptr<const IKXError>
    Regist(const std::string& applicationFolder, const std::string& helperFolder,
           const KXBrowserLocator::Places& places = KXBrowserLocator::SystemPlaces());
    static std::shared_ptr<const IKXError>
    UnRegist(const KXBrowserLocator::Places& places = KXBrowserLocator::SystemPlaces());
    static bool
    IsRegistered(const std::string& helperFolder,
                 const KXBrowserLocator::Places& places = KXBrowserLocator::SystemPlaces());
};

} // namespace Kolvex
