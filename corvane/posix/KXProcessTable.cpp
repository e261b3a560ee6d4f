#include "KXProcessTable.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace Kolvex {

namespace {

bool readStat(const std::string& procRoot, unsigned int pid, std::string* shortName,
              unsigned int* parent)
{
    std::ifstream in(procRoot + "/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(in, text))
        return false;
    // "pid (name) state ppid ...": the name may itself hold blanks and parentheses.
    const size_t open = text.find('(');
    const size_t close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return false;
    *shortName = text.substr(open + 1, close - open - 1);
    std::istringstream rest(text.substr(close + 1));
    std::string state;
    long parentPid = 0;
    if (!(rest >> state >> parentPid))
        return false;
    *parent = static_cast<unsigned int>(parentPid);
    return true;
}

bool hasCommandLine(const std::string& procRoot, unsigned int pid)
{
    std::ifstream in(procRoot + "/" + std::to_string(pid) + "/cmdline");
    return in.get() != std::ifstream::traits_type::eof();
}

} // namespace

bool KXProcessTable::IsProcessId(unsigned int pid)
{
    return pid > 0 && pid <= static_cast<unsigned int>(INT_MAX);
}

std::string KXProcessTable::ExecutablePath(unsigned int pid, const std::string& procRoot)
{
    if (!IsProcessId(pid))
        return {};
    char buffer[PATH_MAX];
    const std::string link = procRoot + "/" + std::to_string(pid) + "/exe";
    const ssize_t n = ::readlink(link.c_str(), buffer, sizeof buffer);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof buffer)
        return {};
    std::string path(buffer, static_cast<size_t>(n));
    const std::string deleted = " (deleted)";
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
        if (!end || *end != '\0' || !IsProcessId(static_cast<unsigned int>(pid)))
            continue;
        Entry entry{static_cast<unsigned int>(pid), 0, {}};
        std::string shortName;
        if (!readStat(procRoot, entry.pid, &shortName, &entry.parentPid))
            continue;
        const std::string path = ExecutablePath(entry.pid, procRoot);
        if (!path.empty())
            entry.name = path.substr(path.rfind('/') + 1);
        else if (hasCommandLine(procRoot, entry.pid))
            entry.name = shortName;
        else
            continue;
        entries.push_back(entry);
    }
    ::closedir(proc);
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.pid < b.pid; });
    return entries;
}

} // namespace Kolvex
