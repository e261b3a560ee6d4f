/*
 * Finds processes by scanning a fresh KXProcessTable snapshot on each call, and acts on them with
 * POSIX signals. Lookups and kills by name walk the snapshot with matches. Killing with children
 * first stops the parent, then kills each direct child through KillProcessChildren, and only then
 * kills the parent. Errors come back as IKXError objects built from errno values, and KX_SUCCEED
 * marks success.
 */
#include "IKXProcessHelper.h"

#include "IKXFileProvider.h"
#include "IKXLogConfig.h"
#include "KXError.h"
#include "KXProcessTable.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace Kolvex {

// The all-ones value returned when no process matches; ExistProcess tests against it.
const unsigned int IKXProcessHelper::ProcessIDNone = 0xFFFFFFFF;

namespace {

bool matches(const std::string& processName, const std::string& name, bool exact)
{
    // Non-exact matching is a substring test: "cal" matches both "calc" and "local".
    return exact ? processName == name : processName.find(name) != std::string::npos;
}

} // namespace

unsigned int IKXProcessHelper::GetProcessID(const std::string& name, bool exact)
{
    if (name.empty())
        return ProcessIDNone;
    for (const auto& entry : KXProcessTable::Snapshot()) {
        if (matches(entry.name, name, exact))
            return entry.pid;
    }
    return ProcessIDNone;
}

bool IKXProcessHelper::ExistProcess(const std::string& name, bool exact)
{
    return GetProcessID(name, exact) != ProcessIDNone;
}

std::string IKXProcessHelper::GetProcessPathFileName(unsigned int processId)
{
    const std::string path = KXProcessTable::ExecutablePath(processId);
    if (path.empty()) {
        // The failure is only logged, as ESRCH when the id is a valid process id and EINVAL when
        // it is not; the caller still receives "".
        IKXLogConfig::Info(std::shared_ptr<const IKXError>(
            IKXError::MallocWinError(KXProcessTable::IsProcessId(processId) ? ESRCH : EINVAL,
                                     __FILE__, __LINE__, "GetProcessPathFileName")));
    }
    return path;
}

std::string IKXProcessHelper::GetProcessName(unsigned int processId)
{
    return IKXFileProvider::LastPathComponent(GetProcessPathFileName(processId));
}

std::shared_ptr<const IKXError> IKXProcessHelper::KillProcess(unsigned int processId,
                                                              bool withChildren)
{
    // Ids that kill() reads as a group or as every process are no process here.
    const bool valid = KXProcessTable::IsProcessId(processId);
    if (withChildren) {
        // Held still while its children go: told of their end, it could start another child
        // or end on its own before its turn, and be reported as having ended normally.
        const pid_t pid = static_cast<pid_t>(processId);
        // The parent is not held when its id is invalid or is the caller itself, since stopping
        // itself would halt the code that is about to kill the children.
        const bool held = valid && pid != ::getpid() && ::kill(pid, SIGSTOP) == 0;
        auto error = KillProcessChildren(processId);
        if (error->GetCode() != 0) {
            // The parent is resumed only if this call stopped it. On success it stays stopped
            // until the SIGKILL below, which ends a stopped process too.
            if (held)
                ::kill(pid, SIGCONT);
            return error;
        }
    }
    if (!valid)
        return IKXError::MallocWinError(ESRCH, __FILE__, __LINE__, "KillProcess");
    if (::kill(static_cast<pid_t>(processId), SIGKILL) != 0)
        return IKXError::MallocWinError(errno, __FILE__, __LINE__, "KillProcess");
    return KX_SUCCEED();
}

std::shared_ptr<const IKXError> IKXProcessHelper::KillProcessChildren(unsigned int processId)
{
    for (const auto& entry : KXProcessTable::Snapshot()) {
        // Only direct children are killed, and processes started after the snapshot are missed.
        // The first failure stops the loop, and children killed before it stay killed.
        if (entry.parentPid != processId)
            continue;
        auto error = KillProcess(entry.pid, false);
        if (error->GetCode() != 0)
            return error;
    }
    return KX_SUCCEED();
}

std::shared_ptr<const IKXError> IKXProcessHelper::KillProcess(const std::string& name, bool exact)
{
    if (name.empty())
        return KX_FAILED("An empty process name names no process");
    for (const auto& entry : KXProcessTable::Snapshot()) {
        if (!matches(entry.name, name, exact))
            continue;
        auto error = KillProcess(entry.pid, false);
        if (error->GetCode() != 0)
            return error;
    }
    return KX_SUCCEED();
}

std::shared_ptr<const IKXError> IKXProcessHelper::ExitProcessGracefully(unsigned int processId)
{
    if (!KXProcessTable::IsProcessId(processId))
        return IKXError::MallocWinError(ESRCH, __FILE__, __LINE__, "ExitProcessGracefully");
    // The signal goes to a whole group: never to the caller's own.
    const pid_t group = static_cast<pid_t>(processId);
    // kill with a negative id signals the whole group of that id: 1234 sends SIGINT to group 1234.
    // The caller's own group or own pid is refused with EPERM.
    if (group == ::getpgrp() || group == ::getpid())
        return IKXError::MallocWinError(EPERM, __FILE__, __LINE__, "ExitProcessGracefully");
    if (::kill(-static_cast<pid_t>(processId), SIGINT) != 0)
        return IKXError::MallocWinError(errno, __FILE__, __LINE__, "ExitProcessGracefully");
    return KX_SUCCEED();
}

} // namespace Kolvex
