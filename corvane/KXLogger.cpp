/*
 * Writes a process-wide log to one file named after the local start time. Initialize succeeds only
 * once: it picks and creates a fresh file, publishes the shared logger and can install the crash
 * handler. WriteLine then reopens the file for each line under a lock and writes a timestamp and
 * level word before the text.
 */
#include "KXLogger.h"

#include "IKXCriticalSection.h"
#include "IKXDateTime.h"
#include "IKXFileProvider.h"
#include "IKXLogConfig.h"
#include "KXCrashHandler.h"
#include "KXDebugOutput.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace Kolvex {

namespace {

// Stored with release and read with acquire, so a thread that sees the pointer also sees a fully
// built logger.
std::atomic<KXLogger*> shared{nullptr};
std::mutex initializing;
// Read and set only while initializing is held.
bool crashHandlerSet = false;

std::string localTime(time_t when, const char* format)
{
    struct tm fields;
    localtime_r(&when, &fields);
    char text[64];
    // strftime returns 0 when the text does not fit, which would give an empty string; these
    // formats need far less than 64 bytes.
    const size_t length = std::strftime(text, sizeof text, format, &fields);
    return std::string(text, length);
}

void reportUnopened(const std::string& path)
{
    std::printf("failed to open log file %s.\n", path.c_str());
    std::fflush(stdout);
}

// Characters, not bytes: the text is UTF-8.
int characters(const std::string& text)
{
    // Counts every byte except UTF-8 continuation bytes (10xxxxxx); for example, "é!" is three
    // bytes but two characters.
    int count = 0;
    for (const unsigned char c : text)
        count += (c & 0xC0) != 0x80;
    return count;
}

} // namespace

KXLogger::KXLogger(std::string path, std::shared_ptr<IKXCriticalSection> lock)
    : m_path(std::move(path)), m_lock(std::move(lock))
{
}

KXLogger* KXLogger::Shared()
{
    return shared.load(std::memory_order_acquire);
}

bool KXLogger::Initialize(const std::string& folder, bool installCrashHandler)
{
    std::lock_guard guard(initializing);
    if (Shared())
        return false;
    const time_t now = std::time(nullptr);
    // Month_day_year, then hour-minute-second joined by hyphens, so the name holds no colons.
    const std::string name = localTime(now, "%m_%d_%Y") + " " + localTime(now, "%H-%M-%S");
    // Made at once, and never over a file another process took in the meantime.
    std::string path;
    int fd = -1;
    // Up to 100 tries; EEXIST means the path was taken first and another is tried, while any other
    // error ends the loop.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        path = IKXFileProvider::CreateUniquePathFile(name, "log", folder);
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    // The descriptor only reserves the file, since lines are written later through fopen; if no
    // file could be made, the logger is still published with the last path tried.
    if (fd >= 0)
        ::close(fd);
    else
        reportUnopened(path);
    // Never freed: lines may be written until the process ends.
    shared.store(new KXLogger(path, IKXCriticalSection::MallocCriticalSection()),
                 std::memory_order_release);

    // Only the first call that asks for it installs the crash handler; an install error is passed
    // to IKXLogConfig::Info.
    if (installCrashHandler && !crashHandlerSet) {
        crashHandlerSet = true;
        std::string error;
        if (!KXCrashHandler::Install(folder, "", KXCrashHandler::ReportName::Dump, &error))
            IKXLogConfig::Info(error);
    }
    return true;
}

const char* KXLogger::LevelWord(int level)
{
    switch (level) {
    case IKXLogConfig::LogLevelInfo:
        return "Info";
    case IKXLogConfig::LogLevelDebug:
        return "Debug";
    case IKXLogConfig::LogLevelWarning:
        return "Warning";
    case IKXLogConfig::LogLevelFatal:
        return "Fatal";
    default:
        // Unknown levels still get a word, so the line keeps its format.
        return "Unknown:";
    }
}

// Opens in append mode for each line, with glibc's "e" for close-on-exec, so nothing stays open
// between calls. Returns 0 when the file can't be opened or the message write fails; otherwise it
// returns the message's characters plus one for the newline, leaving out the stamp and level. For
// example, "ok" returns 3.
int KXLogger::WriteLine(int level, const std::string& message)
{
    m_lock->Enter();
    FILE* file = std::fopen(m_path.c_str(), "ae");
    if (!file) {
        reportUnopened(m_path);
        m_lock->Leave();
        return 0;
    }
    const std::string stamp = IKXDateTime::Now()->ToString("");
    std::fprintf(file, "[%s", stamp.c_str());
    std::fprintf(file, " %s] ", LevelWord(level));
    const int written =
        std::fprintf(file, "%s\n", message.c_str()) < 0 ? 0 : characters(message) + 1;
    if (level == IKXLogConfig::LogLevelDebug)
        IKXLogConfig::DebugPrintf("%s", message.c_str());
    std::fclose(file);
    m_lock->Leave();
    return written;
}

} // namespace Kolvex
