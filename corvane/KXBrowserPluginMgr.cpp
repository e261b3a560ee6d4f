#include "KXBrowserPluginMgr.h"

#include "IKXFileProvider.h"
#include "KXError.h"
#include "KXRegistry.h"

#include <filesystem>
#include <system_error>

namespace Kolvex {

const char* const KXBrowserPluginMgr::ManifestName = "Chrome.json";
const char* const KXBrowserPluginMgr::HelperName = "Zintorb.exe";
const char* const KXBrowserPluginMgr::RegistrationKey =
    "Software\\Google\\Chrome\\NativeMessagingHosts\\com.wexlor.browserhelper";

namespace {

std::string manifestPath(const std::string& helperFolder)
{
    return IKXFileProvider::AppendPathComponent(helperFolder, KXBrowserPluginMgr::ManifestName);
}

// The copy is there and as long as its source.
bool arrived(const std::string& applicationFolder, const std::string& helperFolder,
             const std::string& name)
{
    std::error_code error;
    const auto source = std::filesystem::file_size(
        IKXFileProvider::AppendPathComponent(applicationFolder, name), error);
    if (error)
        return false;
    const auto copy =
        std::filesystem::file_size(IKXFileProvider::AppendPathComponent(helperFolder, name), error);
    return !error && copy == source;
}

} // namespace

const std::vector<std::string>& KXBrowserPluginMgr::HelperFiles()
{
    static const std::vector<std::string> files = {
        HelperName,       "Corvane.dll",      "msvcp140.dll",       "msvcp140_1.dll",
        "msvcp140_2.dll", "vcruntime140.dll", "vcruntime140_1.dll", "Qt6Core.dll",
        "Qt6Gui.dll",     "Qt6Network.dll",   "Qt6Widgets.dll",     "zip.dll",
        "zlib.dll",       ManifestName};
    return files;
}

std::string KXBrowserPluginMgr::ApplicationFolder()
{
    return IKXFileProvider::GetApplicationPath();
}

std::string KXBrowserPluginMgr::HelperFolder()
{
    return IKXFileProvider::AppendPathComponent(
        IKXFileProvider::GetGenericPath(IKXFileProvider::PathNameApplicationSupport), "Zintorb");
}

std::shared_ptr<const IKXError> KXBrowserPluginMgr::Regist(const std::string& applicationFolder,
                                                           const std::string& helperFolder)
{
    if (!IKXFileProvider::IsDirectory(helperFolder))
        IKXFileProvider::CreateDir(helperFolder);
    for (const std::string& name : HelperFiles()) {
        const std::string source = IKXFileProvider::AppendPathComponent(applicationFolder, name);
        if (!IKXFileProvider::PathFileExist(source))
            continue;
        if (IKXFileProvider::IsDirectory(source))
            IKXFileProvider::CopyDir(source, helperFolder, true);
        else
            IKXFileProvider::CpFile(source,
                                    IKXFileProvider::AppendPathComponent(helperFolder, name), true);
    }
    // The browser would start whatever the registration names: only a complete copy of the
    // helper and its manifest is registered.
    if (!arrived(applicationFolder, helperFolder, HelperName) ||
        !arrived(applicationFolder, helperFolder, ManifestName))
        return KX_ERROR(KXErrorCodeIO, "IO Error", "IO error, try again later");
    if (!KXRegistry::IsWritable())
        return KX_ERROR(KXErrorCodeIO, "IO Error", "IO error, try again later");
    if (auto error = KXRegistry::WriteValue(HKEY_CURRENT_USER, RegistrationKey, "",
                                            manifestPath(helperFolder)))
        return error;
    return KX_SUCCEED();
}

std::shared_ptr<const IKXError> KXBrowserPluginMgr::UnRegist()
{
    if (!KXRegistry::IsWritable())
        return KX_ERROR(KXErrorCodeIO, "IO Error", "IO error, try again later");
    if (auto error = KXRegistry::RemoveValue(HKEY_CURRENT_USER, RegistrationKey, ""))
        return error;
    return KX_SUCCEED();
}

bool KXBrowserPluginMgr::IsRegistered(const std::string& helperFolder)
{
    const auto value = KXRegistry::ReadValue(HKEY_CURRENT_USER, RegistrationKey, "");
    const std::string* text = value ? std::get_if<std::string>(&*value) : nullptr;
    return text && *text == manifestPath(helperFolder);
}

} // namespace Kolvex
