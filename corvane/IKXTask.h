#pragma once

#include "CorvaneExport.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Kolvex {

class IKXData;
class IKXError;

// Runs another program as a child process and talks to it through its standard streams. The
// handlers and the input source must be set before Start; they are called on the task's own
// threads, the output and error handlers concurrently with each other. One task, one child.
class CORVANE_EXPORT IKXTask
{
public:
    static std::shared_ptr<IKXTask> MallocTask();
    // The started task, or an empty pointer when the start failed.
    static std::shared_ptr<IKXTask> LaunchTask(const std::string& program,
                                               const std::vector<std::string>& arguments);

    // The program is found on PATH unless it holds a "/". Arguments are passed as they are,
    // trimmed; blank ones are left out. No shell takes part. `hideWindow` has no meaning here.
    virtual std::shared_ptr<const IKXError> Start(const std::string& program,
                                                  const std::vector<std::string>& arguments,
                                                  bool hideWindow) = 0;
    // The child's whole environment; empty means the caller's.
    virtual void SetEnvironment(const std::map<std::string, std::string>& variables) = 0;
    virtual void SetStandardOutputHandler(std::function<void(const std::string&)> handler) = 0;
    virtual void SetStandardErrorHandler(std::function<void(const std::string&)> handler) = 0;
    // Called for each piece to send; an empty pointer ends the child's input.
    virtual void SetStandardInputSource(std::function<std::shared_ptr<const IKXData>()> source) = 0;
    virtual void SetWorkingDirectory(const std::string& folder) = 0;
    virtual std::string GetWorkingDirectory() const = 0;
    // KXErrSuccess once the child has ended by itself and all its output has been handed
    // over, KXErrTimeout when that did not happen in time, KXErrFailure when there is no
    // child or it ended abnormally (by a signal).
    virtual int Wait(unsigned int milliseconds) = 0;
    // Asks the child's process group to stop (SIGINT); what has not ended after a short
    // grace period is killed (SIGKILL). Returns once the child has ended.
    virtual void Terminate() = 0;
    // From a successful start until the end of the child was seen.
    virtual bool IsRunning() const = 0;
};

} // namespace Kolvex
