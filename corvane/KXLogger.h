#pragma once

#include <memory>
#include <string>

namespace Kolvex {

class IKXCriticalSection;

// The log file a program sets up once; it lives until the process ends. Each line is opened,
// written and closed under one lock, so it reaches the system before the call returns.
class KXLogger
{
public:
    KXLogger(std::string path, std::shared_ptr<IKXCriticalSection> lock);

    // The logger, or null while none was set up.
    static KXLogger* Shared();
    // Makes the logger unless there is one; the folder must exist.
    static bool Initialize(const std::string& folder, bool installCrashHandler);

    const std::string& Path() const { return m_path; }
    // "[<%c time> <level word>] <message>\n"; the count of characters of the message and its
    // line feed, 0 when the file does not open.
    int WriteLine(int level, const std::string& message);

    static const char* LevelWord(int level);

private:
    std::string m_path;
    std::shared_ptr<IKXCriticalSection> m_lock;
};

} // namespace Kolvex
