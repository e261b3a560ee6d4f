/*
 * Lists and inspects processes by reading a proc file system rooted at procRoot. readStat, readUid
 * and the exe link each read one file of a process, and Snapshot combines them for every numeric
 * entry. It skips entries whose files vanish or that have neither an executable link nor a command
 * line, and sorts the result by pid. A process that ends mid-read simply drops out, because every
 * reader turns a failure into an empty or false result.
 */
#include "KXProcessTable.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace Kolvex {

namespace {

// The files of a process that ends while they are read fail with ESRCH, where the stream
// readers would throw: such a process is as gone as one whose files cannot be opened.
std::string readFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<size_t>(n));
            continue;
        }
        // EINTR is retried; any other error discards what was read, so a half-read file is never
        // parsed.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            text.clear();
        break;
    }
    ::close(fd);
    return text;
}

// "pid (name) state ppid ...": the name may itself hold blanks, parentheses and line breaks.
bool readStat(const std::string& procRoot, unsigned int pid, std::string* shortName, char* state,
              unsigned int* parent)
{
    const std::string text = readFile(procRoot + "/" + std::to_string(pid) + "/stat");
    // The first "(" and the last ")" bound the name, so "12 (a) b) S 1" gives the name "a) b",
    // state S and parent 1. Empty text fails the find.
    const size_t open = text.find('(');
    const size_t close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return false;
    *shortName = text.substr(open + 1, close - open - 1);
    std::istringstream rest(text.substr(close + 1));
    std::string stateWord;
    long parentPid = 0;
    if (!(rest >> stateWord >> parentPid))
        return false;
    *state = stateWord.front();
    *parent = static_cast<unsigned int>(parentPid);
    return true;
}

// The real user id from the "Uid:" line of the process's status.
unsigned int readUid(const std::string& procRoot, unsigned int pid)
{
    std::ifstream in(procRoot + "/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, 4, "Uid:") != 0)
            continue;
        std::istringstream fields(line.substr(4));
        unsigned long uid = 0;
        // The first number after "Uid:" is the real id; a value at or above NoUser, or a missing
        // line or file, gives NoUser.
        if (fields >> uid && uid < KXProcessTable::NoUser)
            return static_cast<unsigned int>(uid);
        break;
    }
    return KXProcessTable::NoUser;
}

bool hasCommandLine(const std::string& procRoot, unsigned int pid)
{
    std::ifstream in(procRoot + "/" + std::to_string(pid) + "/cmdline");
    // False for an empty cmdline, as kernel threads have, and for a file that cannot be opened.
    return in.get() != std::ifstream::traits_type::eof();
}

} // namespace

bool KXProcessTable::IsProcessId(unsigned int pid)
{
    // Positive values that fit in an int.
    return pid > 0 && pid <= static_cast<unsigned int>(INT_MAX);
}

bool KXProcessTable::IsRunning(unsigned int pid, const std::string& procRoot)
{
    std::string name;
    char state = 0;
    unsigned int parent = 0;
    // The zombie state "Z" and the dead state "X" count as not running, as does a pid whose stat
    // cannot be read.
    return IsProcessId(pid) && readStat(procRoot, pid, &name, &state, &parent) && state != 'Z' &&
           state != 'X';
}

std::string KXProcessTable::ExecutablePath(unsigned int pid, const std::string& procRoot)
{
    if (!IsProcessId(pid))
        return {};
    char buffer[PATH_MAX];
    const std::string link = procRoot + "/" + std::to_string(pid) + "/exe";
    const ssize_t n = ::readlink(link.c_str(), buffer, sizeof buffer);
    // readlink does not terminate the text and truncates without saying so; a result that fills
    // the whole buffer may be cut, so it is refused.
    if (n <= 0 || static_cast<size_t>(n) >= sizeof buffer)
        return {};
    std::string path(buffer, static_cast<size_t>(n));
    const std::string deleted = " (deleted)";
    // The kernel appends " (deleted)" once the executable file has been removed; it is stripped to
    // give the path itself.
    if (path.size() > deleted.size() &&
        path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0)
        path.resize(path.size() - deleted.size());
    return path;
}

std::vector<KXProcessTable::Entry> KXProcessTable::Snapshot(const std::string& procRoot)
{
    std::vector<Entry> entries;
    DIR* proc = ::opendir(procRoot.c_str());
    if (!proc)
        return entries;
    while (const dirent* item = ::readdir(proc)) {
        char* end = nullptr;
        const unsigned long pid = std::strtoul(item->d_name, &end, 10);
        // Entries such as "self" or "." leave end at a non-digit and are skipped.
        if (!end || *end != '\0' || !IsProcessId(static_cast<unsigned int>(pid)))
            continue;
        Entry entry{static_cast<unsigned int>(pid), 0, {}};
        std::string shortName;
        char state = 0;
        if (!readStat(procRoot, entry.pid, &shortName, &state, &entry.parentPid))
            continue;
        entry.uid = readUid(procRoot, entry.pid);
        const std::string path = ExecutablePath(entry.pid, procRoot);
        // The name is the executable's base name, else the stat name when the process has a
        // command line; otherwise the entry is left out.
        if (!path.empty())
            entry.name = path.substr(path.rfind('/') + 1);
        else if (hasCommandLine(procRoot, entry.pid))
            entry.name = shortName;
        else
            continue;
        entries.push_back(entry);
    }
    ::closedir(proc);
    // readdir gives no order, so the entries are sorted by pid.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.pid < b.pid; });
    return entries;
}

} // namespace Kolvex
