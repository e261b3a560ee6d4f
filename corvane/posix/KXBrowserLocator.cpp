/*
 * Finds browsers on a Linux desktop: which of the user's processes run a given browser and how to
 * end them, which browser is the default, and whether Chrome holds a given extension. Every lookup
 * takes its locations from a Places value, which SystemPlaces fills from the XDG variables and
 * their defaults. DefaultBrowser first asks the settings program named in Places, then falls back
 * to the mimeapps lists, read in XDG order. Both answers are lowercased and mapped through
 * IKXBrowserState::BrowserFromName. Close signals the pids that RunningProcesses finds, first with
 * SIGTERM, then with SIGKILL after a grace period.
 */
#include "KXBrowserLocator.h"

#include "IKXError.h"
#include "IKXJsonReader.h"
#include "IKXJsonValue.h"
#include "IKXStringHelper.h"
#include "IKXTask.h"
#include "KXProcessTable.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace Kolvex {

namespace {

// How long Close waits after SIGTERM before killing processes that are still running.
constexpr std::chrono::seconds closeGrace(5);

std::string variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// An XDG folder variable: used only when it holds an absolute path.
std::string folderVariable(const char* name, const std::string& fallback)
{
    const std::string value = variable(name);
    return !value.empty() && value.front() == '/' ? value : fallback;
}

// Relative and empty entries are dropped, and the fallback applies only when none is left. For
// example, "/opt/share::rel" gives just "/opt/share".
std::vector<std::string> folderListVariable(const char* name,
                                            const std::vector<std::string>& fallback)
{
    std::vector<std::string> folders;
    for (const std::string& folder : IKXStringHelper::Split(variable(name), ':')) {
        if (!folder.empty() && folder.front() == '/')
            folders.push_back(folder);
    }
    return folders.empty() ? fallback : folders;
}

bool isFolder(const std::string& path)
{
    std::error_code error;
    // The error_code form returns false for an unreadable path instead of throwing.
    return !path.empty() && fs::is_directory(path, error);
}

// The first desktop entry a mimeapps list names for `scheme` under [Default Applications].
std::string handlerIn(const std::string& file, const std::string& scheme)
{
    // A missing or unreadable file yields no lines, so the function returns "".
    std::ifstream in(file);
    std::string line;
    bool defaults = false;
    for (bool first = true; std::getline(in, line); first = false) {
        // Some editors begin the file with a byte-order mark.
        if (first && line.compare(0, 3, "\xEF\xBB\xBF") == 0)
            line.erase(0, 3);
        line = IKXStringHelper::Trimmed(line);
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[') {
            // Every section header resets the flag, so only lines inside [Default Applications]
            // count, wherever that section appears.
            defaults = line == "[Default Applications]";
            continue;
        }
        const size_t equals = line.find('=');
        // The trimmed key must equal the scheme exactly; "x-scheme-handler/https = a.desktop"
        // matches "x-scheme-handler/https".
        if (!defaults || equals == std::string::npos ||
            IKXStringHelper::Trimmed(line.substr(0, equals)) != scheme)
            continue;
        // The value is a ;-separated list in order of preference, and the first non-empty entry
        // wins. For example, " ;chromium.desktop;" gives "chromium.desktop".
        for (const std::string& entry : IKXStringHelper::Split(line.substr(equals + 1), ';')) {
            const std::string name = IKXStringHelper::Trimmed(entry);
            if (!name.empty())
                return name;
        }
    }
    return {};
}

// What the desktop itself says, through its settings tool; "" when it says nothing in time.
std::string desktopAnswer(const std::string& program)
{
    if (program.empty())
        return {};
    // Shared with the output handler so they outlive this call; the lock guards appends against
    // the final read.
    auto output = std::make_shared<std::string>();
    auto mutex = std::make_shared<std::mutex>();
    auto task = IKXTask::MallocTask();
    task->SetStandardOutputHandler([output, mutex](const std::string& chunk) {
        std::lock_guard<std::mutex> guard(*mutex);
        // Appends only while the total is under 4096 bytes, which caps the output.
        if (output->size() < 4096)
            output->append(chunk);
    });
    task->SetStandardErrorHandler([](const std::string&) {});
    // A start failure returns "", so DefaultBrowser falls back to the mimeapps lists.
    if (task->Start(program, {"get", "default-web-browser"}, true)->GetCode() != 0)
        return {};
    // Waits at most 5000 ms; a task still running then is terminated, and its output is ignored.
    if (task->Wait(5000) != KXErrSuccess) {
        task->Terminate();
        return {};
    }
    std::lock_guard<std::mutex> guard(*mutex);
    // Only the first line counts, trimmed; "firefox.desktop\n" gives "firefox.desktop".
    return IKXStringHelper::Trimmed(output->substr(0, output->find('\n')));
}

} // namespace

KXBrowserLocator::Places KXBrowserLocator::SystemPlaces()
{
    const std::string home = variable("HOME");
    Places places;
    // An empty HOME leaves configHome empty instead of "/.config", and ChromeFolder and
    // MimeAppsHandler then skip it.
    places.configHome = folderVariable("XDG_CONFIG_HOME", home.empty() ? "" : home + "/.config");
    places.configDirs = folderListVariable("XDG_CONFIG_DIRS", {"/etc/xdg"});
    places.dataHome = folderVariable("XDG_DATA_HOME", home.empty() ? "" : home + "/.local/share");
    places.dataDirs = folderListVariable("XDG_DATA_DIRS", {"/usr/local/share", "/usr/share"});
    return places;
}

const std::vector<std::string>& KXBrowserLocator::ProcessNames(KXDownloadBrowser browser)
{
    static const std::vector<std::vector<std::string>> names = {
        {"chrome", "google-chrome", "google-chrome-stable"},
        {"msedge", "microsoft-edge", "microsoft-edge-stable"},
        {},
        {"firefox", "firefox-esr", "firefox-bin"},
        {"brave", "brave-browser"},
        {"opera"},
        {"vivaldi", "vivaldi-bin"},
        {"chromium", "chromium-browser"},
        {},
    };
    // The values 2 and 8, and anything outside 0 to 7, get an empty list.
    return names[browser >= 0 && browser < 8 ? browser : 8];
}

std::vector<unsigned int> KXBrowserLocator::RunningProcesses(KXDownloadBrowser browser,
                                                             const Places& places)
{
    const std::vector<std::string>& names = ProcessNames(browser);
    std::vector<unsigned int> running;
    if (names.empty())
        return running;
    // Matched by exact name and by owner, so other users' processes are never included.
    for (const auto& entry : KXProcessTable::Snapshot(places.procRoot)) {
        if (entry.uid == places.uid &&
            std::find(names.begin(), names.end(), entry.name) != names.end())
            running.push_back(entry.pid);
    }
    return running;
}

int KXBrowserLocator::Close(KXDownloadBrowser browser, const Places& places)
{
    const std::vector<unsigned int> running = RunningProcesses(browser, places);
    // ESRCH instead of 0 when nothing runs, so a caller can tell "nothing to close" apart from a
    // successful close.
    if (running.empty())
        return ESRCH;
    int failure = 0;
    // A process of the browser that ended meanwhile is no failure.
    auto signal = [&failure](unsigned int pid, int number) {
        // Only the first real error is kept.
        if (::kill(static_cast<pid_t>(pid), number) != 0 && errno != ESRCH && failure == 0)
            failure = errno;
    };
    // Asked first, the browser saves its session and open work as it does at a log-out.
    for (unsigned int pid : running)
        signal(pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + closeGrace;
    auto anyRunning = [&] {
        return std::any_of(running.begin(), running.end(), [&places](unsigned int pid) {
            return KXProcessTable::IsRunning(pid, places.procRoot);
        });
    };
    // Polls every 50 ms until all processes are gone or closeGrace has passed.
    while (anyRunning() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    for (unsigned int pid : running) {
        if (KXProcessTable::IsRunning(pid, places.procRoot))
            signal(pid, SIGKILL);
    }
    // 0 when every signal either succeeded or found the process already gone.
    return failure;
}

std::string KXBrowserLocator::MimeAppsHandler(const std::string& scheme, const Places& places)
{
    // Order is user config, system config folders, user data, then system data folders. The first
    // file that names a handler wins, so a user's setting overrides the system's.
    std::vector<std::string> files;
    if (!places.configHome.empty())
        files.push_back(places.configHome + "/mimeapps.list");
    for (const std::string& folder : places.configDirs)
        files.push_back(folder + "/mimeapps.list");
    if (!places.dataHome.empty())
        files.push_back(places.dataHome + "/applications/mimeapps.list");
    for (const std::string& folder : places.dataDirs)
        files.push_back(folder + "/applications/mimeapps.list");
    for (const std::string& file : files) {
        const std::string handler = handlerIn(file, scheme);
        if (!handler.empty())
            return handler;
    }
    return {};
}

KXDownloadBrowser KXBrowserLocator::DefaultBrowser(const Places& places)
{
    // "google-chrome.desktop", "firefox-esr.desktop", "org.chromium.Chromium.desktop"...
    // Desktop entries are named in any case ("com.microsoft.Edge.desktop").
    auto browserOf = [](std::string entry) {
        std::transform(entry.begin(), entry.end(), entry.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        return IKXBrowserState::BrowserFromName(entry);
    };
    const std::string answer = desktopAnswer(places.xdgSettings);
    // A non-empty answer is used even if BrowserFromName doesn't know it; the lists are consulted
    // only when the desktop gave no answer.
    if (!answer.empty())
        return browserOf(answer);
    std::string handler = MimeAppsHandler("x-scheme-handler/https", places);
    // http is tried only when no list names an https handler.
    if (handler.empty())
        handler = MimeAppsHandler("x-scheme-handler/http", places);
    return browserOf(handler);
}

std::string KXBrowserLocator::ChromeFolder(const Places& places)
{
    if (places.configHome.empty())
        return {};
    const std::string folder = places.configHome + "/google-chrome";
    // A file of that name, rather than a folder, also gives "".
    return isFolder(folder) ? folder : std::string();
}

bool KXBrowserLocator::ChromeExtensionInstalled(const std::string& extensionId,
                                                const Places& places)
{
    const std::string folder = ChromeFolder(places);
    if (extensionId.empty() || folder.empty())
        return false;
    std::error_code error;
    // If the folder can't be opened, the iterator starts at its end and the function returns
    // false.
    for (const auto& profile : fs::directory_iterator(folder, error)) {
        // is_directory follows links, so the is_symlink check is what keeps linked profile folders
        // out.
        if (!profile.is_directory(error) || profile.is_symlink(error))
            continue;
        // The extension records, as Chrome keeps them in each profile.
        for (const char* name : {"Secure Preferences", "Preferences"}) {
            const auto json =
                IKXJsonReader::ReadJsonFile((profile.path() / name).string(), nullptr);
            if (!json || !json->IsObject())
                continue;
            const auto extensions = json->GetValue("extensions");
            if (!extensions || !extensions->IsObject())
                continue;
            const auto settings = extensions->GetValue("settings");
            if (!settings || !settings->IsObject())
                continue;
            // The whole id, not a key that merely occurs inside it.
            for (const std::string& key : settings->GetMemberNames()) {
                if (key == extensionId)
                    return true;
            }
        }
    }
    return false;
}

} // namespace Kolvex
