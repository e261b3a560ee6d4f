/*
 * Installs and removes a browser native-messaging registration for the helper program. Regist
 * copies the files listed by HelperFiles from the application folder into the helper folder and
 * checks by size that the helper and its manifest arrived. It then reads the copied manifest, sets
 * its name and the helper's full path, and writes it whole to RegistrationPath. UnRegist deletes
 * that file, and IsRegistered reads it back and compares both fields with what Regist wrote. Every
 * path comes from the folders passed in and from KXBrowserLocator::Places.
 */
#include "KXBrowserPluginMgr.h"

#include "IKXFileProvider.h"
#include "IKXJsonReader.h"
#include "IKXJsonValue.h"
#include "KXError.h"
#include "KXReplaceFile.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace Kolvex {

// Each name is a file to copy. RegistrationName is also the name written into the registration and
// the registration file's base name.
const char* const KXBrowserPluginMgr::ManifestName = "Chrome.json";
const char* const KXBrowserPluginMgr::HelperName = "Zintorb.exe";
const char* const KXBrowserPluginMgr::RegistrationName = "com.wexlor.browserhelper";

namespace {

// The manifest copy inside the helper folder, which Regist reads back and edits.
std::string manifestPath(const std::string& helperFolder)
{
    return IKXFileProvider::AppendPathComponent(helperFolder, KXBrowserPluginMgr::ManifestName);
}

// The full path written into the registration; IsRegistered compares against this same string.
std::string helperPath(const std::string& helperFolder)
{
    return IKXFileProvider::AppendPathComponent(helperFolder, KXBrowserPluginMgr::HelperName);
}

// The copy is there and as long as its source.
bool arrived(const std::string& applicationFolder, const std::string& helperFolder,
             const std::string& name)
{
    // file_size reports failure through error instead of throwing, so a missing source or copy
    // gives false.
    std::error_code error;
    const auto source = std::filesystem::file_size(
        IKXFileProvider::AppendPathComponent(applicationFolder, name), error);
    if (error)
        return false;
    // Only sizes are compared: a 100-byte copy of a 100-byte source counts as arrived, while a
    // 60-byte one does not.
    const auto copy =
        std::filesystem::file_size(IKXFileProvider::AppendPathComponent(helperFolder, name), error);
    return !error && copy == source;
}

} // namespace

const std::vector<std::string>& KXBrowserPluginMgr::HelperFiles()
{
    // Built once on the first call. ManifestName is last in the list, so the manifest is copied
    // after every other file.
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
                                                           const std::string& helperFolder,
                                                           const KXBrowserLocator::Places& places)
{
    if (!IKXFileProvider::IsDirectory(helperFolder))
        IKXFileProvider::CreateDir(helperFolder);
    for (const std::string& name : HelperFiles()) {
        const std::string source = IKXFileProvider::AppendPathComponent(applicationFolder, name);
        // A listed file that is absent from the application folder is skipped without error; only
        // the helper and the manifest are checked afterwards.
        if (!IKXFileProvider::PathFileExist(source))
            continue;
        // A directory source is copied into the helper folder with CopyDir, and any other file is
        // copied under the same name there.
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
    const std::string registration = RegistrationPath(places);
    // The copy in the helper folder is read, not the source, so what gets registered is the file
    // that was just checked.
    const auto manifest = IKXJsonReader::ReadJsonFile(manifestPath(helperFolder), nullptr);
    // An empty registration path means no browser folder was found, which is reported as the IO
    // error rather than as success.
    if (registration.empty() || !manifest || !manifest->IsObject())
        return KX_ERROR(KXErrorCodeIO, "IO Error", "IO error, try again later");
    // Both fields are overwritten, so the registration points at this helper copy whatever the
    // shipped manifest held.
    manifest->SetValueString("name", RegistrationName);
    manifest->SetValueString("path", helperPath(helperFolder));
    const std::string folder = IKXFileProvider::RemoveLastPathComponent(registration);
    // The NativeMessagingHosts folder may not exist yet inside the browser's folder.
    if (!IKXFileProvider::IsDirectory(folder))
        IKXFileProvider::CreateDir(folder);
    // Put in place in one step: the browser never reads half a manifest.
    if (!KXReplaceFile::Write(registration, manifest->ToJsonString()))
        return KX_ERROR(KXErrorCodeIO, "IO Error", "IO error, try again later");
    return KX_SUCCEED();
}

std::string KXBrowserPluginMgr::RegistrationPath(const KXBrowserLocator::Places& places)
{
    const std::string chrome = KXBrowserLocator::ChromeFolder(places);
    if (chrome.empty())
        return {};
    // For a browser folder F this gives F/NativeMessagingHosts/<RegistrationName>.json.
    return chrome + "/NativeMessagingHosts/" + RegistrationName + ".json";
}

std::shared_ptr<const IKXError> KXBrowserPluginMgr::UnRegist(const KXBrowserLocator::Places& places)
{
    const std::string registration = RegistrationPath(places);
    // A failed remove still counts as success when the file is already absent, so unregistering
    // twice reports no error.
    if (registration.empty() ||
        (std::remove(registration.c_str()) != 0 && IKXFileProvider::PathFileExist(registration)))
        return KX_ERROR(KXErrorCodeIO, "IO Error", "IO error, try again later");
    return KX_SUCCEED();
}

bool KXBrowserPluginMgr::IsRegistered(const std::string& helperFolder,
                                      const KXBrowserLocator::Places& places)
{
    const std::string registration = RegistrationPath(places);
    if (registration.empty())
        return false;
    const auto manifest = IKXJsonReader::ReadJsonFile(registration, nullptr);
    // A registration with a different name, or whose path names another helper copy, counts as not
    // registered.
    return manifest && manifest->IsObject() &&
           manifest->GetValueString("name") == RegistrationName &&
           manifest->GetValueString("path") == helperPath(helperFolder);
}

} // namespace Kolvex
