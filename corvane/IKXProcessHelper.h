#pragma once

#include "CorvaneExport.h"

#include <memory>
#include <string>

namespace Kolvex {

class IKXError;

// Finding, naming, stopping and killing processes of the machine. A process's name is the
// file name of its executable; names compare byte for byte, case matters.
class CORVANE_EXPORT IKXProcessHelper
{
public:
    static const unsigned int ProcessIDNone;

    // The lowest id whose name equals `name` (exact) or contains it; ProcessIDNone for none,
    // and for an empty name, which names no process.
    static unsigned int GetProcessID(const std::string& name, bool exact);
    static bool ExistProcess(const std::string& name, bool exact);
    // "" when it cannot be had.
    static std::string GetProcessPathFileName(unsigned int processId);
    static std::string GetProcessName(unsigned int processId);
    // Kills (SIGKILL) the process, with `withChildren` its direct children first.
    static std::shared_ptr<const IKXError> KillProcess(unsigned int processId, bool withChildren);
    static std::shared_ptr<const IKXError> KillProcessChildren(unsigned int processId);
    // Every process whose name matches; an empty name is refused.
    static std::shared_ptr<const IKXError> KillProcess(const std::string& name, bool exact);
    // Sends SIGINT to the process group the process leads. Success means only that it was
    // sent.
    static std::shared_ptr<const IKXError> ExitProcessGracefully(unsigned int processId);
};

} // namespace Kolvex
