#pragma once

#include "CorvaneExport.h"
#include "IKXBrowserState.h"

#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace Kolvex {

class IKXError;

// Where the browsers of a Linux desktop show themselves: their processes in the process file
// system, the default browser in the desktop's own answer or its mimeapps lists, and Chrome's
// user folder with its native-messaging hosts and profiles. Every place comes in `Places`, so
// tests point them elsewhere; no child process is ever made from what these places hold.
class CORVANE_EXPORT KXBrowserLocator
{
public:
    struct Places
    {
        std::string procRoot = "/proc";
        // Run with the fixed arguments "get default-web-browser"; empty runs nothing.
        std::string xdgSettings = "xdg-settings";
        std::string configHome;              // $XDG_CONFIG_HOME or ~/.config
        std::vector<std::string> configDirs; // $XDG_CONFIG_DIRS or /etc/xdg
        std::string dataHome;                // $XDG_DATA_HOME or ~/.local/share
        std::vector<std::string> dataDirs;   // $XDG_DATA_DIRS or /usr/local/share, /usr/share
        // Whose browsers count: only this user's are seen running or closed.
        unsigned int uid = ::getuid();
    };

    // The places of this session, from the XDG variables and their defaults.
    static Places SystemPlaces();

    // The executable names a browser runs under on Linux; none for Safari and unknown.
    static const std::vector<std::string>& ProcessNames(KXDownloadBrowser browser);
    // The ids of the user's processes of the browser now running.
    static std::vector<unsigned int> RunningProcesses(KXDownloadBrowser browser,
                                                      const Places& places);
    // Asks the user's processes of the browser to end, and kills those still running after a
    // few seconds: 0, or the system error (ESRCH for a browser that does not run, never a
    // success).
    static int Close(KXDownloadBrowser browser, const Places& places);

    // The desktop's default web browser: its answer to xdg-settings, else the first mimeapps
    // list that names a handler of https (or of http); 8 when neither names one.
    static KXDownloadBrowser DefaultBrowser(const Places& places);
    // The first handler of `scheme` that the mimeapps lists name, "" when none does.
    static std::string MimeAppsHandler(const std::string& scheme, const Places& places);

    // Chrome's user folder; "" when Chrome has none (it is not installed or never ran).
    static std::string ChromeFolder(const Places& places);
    // Whether one of Chrome's profiles holds the extension of that id.
    static bool ChromeExtensionInstalled(const std::string& extensionId, const Places& places);
};

} // namespace Kolvex
