#pragma once

#include "CorvaneExport.h"

#include <string>
#include <vector>

namespace Kolvex {

// The processes of the machine as /proc lists them.
class CORVANE_EXPORT KXProcessTable
{
public:
    struct Entry
    {
        unsigned int pid;
        unsigned int parentPid;
        // The executable's file name; the kernel's short name where the executable cannot be
        // read (another user's process).
        std::string name;
        // The real user id; NoUser when the process's status cannot be read.
        unsigned int uid = NoUser;
    };
    static constexpr unsigned int NoUser = static_cast<unsigned int>(-1);

    // Every user-space process at this moment, by ascending id. Kernel threads are left out.
    // `procRoot` is where the process file system is mounted (another place in tests).
    static std::vector<Entry> Snapshot(const std::string& procRoot = "/proc");
    // The full path of the process's executable; "" when it cannot be had.
    static std::string ExecutablePath(unsigned int pid, const std::string& procRoot = "/proc");
    // Whether the process is there and has not ended (a zombie has ended).
    static bool IsRunning(unsigned int pid, const std::string& procRoot = "/proc");
    // True for an id that names one process (never 0, never a group or "every process").
    static bool IsProcessId(unsigned int pid);
};

} // namespace Kolvex
