#pragma once

#include "IKXTask.h"

#include <atomic>
#include <future>

namespace Kolvex {

// What a task is apart from the platform: the handlers, the environment, the working folder
// and the three loops that move the child's streams.
class KXTask : public IKXTask
{
public:
    virtual ~KXTask();

    void SetEnvironment(const std::map<std::string, std::string>& variables) override;
    void SetStandardOutputHandler(std::function<void(const std::string&)> handler) override;
    void SetStandardErrorHandler(std::function<void(const std::string&)> handler) override;
    void SetStandardInputSource(std::function<std::shared_ptr<const IKXData>()> source) override;
    void SetWorkingDirectory(const std::string& folder) override;
    std::string GetWorkingDirectory() const override;

    // The command line as a person would type it, for logs: quoted where a part holds a blank.
    CORVANE_EXPORT static std::string CommandLine(const std::string& program,
                                                  const std::vector<std::string>& arguments);
    // What the child receives as its arguments, the program first: each part trimmed, one
    // pair of enclosing double quotes taken off, blank arguments left out.
    CORVANE_EXPORT static std::vector<std::string>
    ArgumentVector(const std::string& program, const std::vector<std::string>& arguments);

protected:
    // `reader` returns the next chunk, "" at the end.
    std::shared_ptr<const IKXError> AsyncReadStandardOutput(std::function<std::string()> reader);
    std::shared_ptr<const IKXError> AsyncReadStandardError(std::function<std::string()> reader);
    // `writer` sends one piece to the child; an empty pointer ends the input.
    std::shared_ptr<const IKXError>
    AsyncWriteStandardInput(std::function<void(std::shared_ptr<const IKXData>)> writer);

    bool HasReadRuns() const;
    // KXErrSuccess when both read loops finished in time, KXErrTimeout when not,
    // KXErrFailure when one never started.
    int WaitReadRuns(unsigned int milliseconds);
    // Waits without limit for every loop that was started.
    void JoinRuns();

    std::map<std::string, std::string> m_environment;
    std::function<void(const std::string&)> m_outputHandler;
    std::function<void(const std::string&)> m_errorHandler;
    std::function<std::shared_ptr<const IKXData>()> m_inputSource;
    std::future<void> m_outputRun;
    std::future<void> m_errorRun;
    std::future<void> m_inputRun;
    std::atomic<bool> m_stop{false};
    // Set once the child's input is closed for good: the input loop then asks for no more.
    std::atomic<bool> m_inputClosed{false};
    std::string m_workingDirectory;

private:
    std::shared_ptr<const IKXError>
    startReadRun(std::future<void>& run, std::function<std::string()> reader,
                 const std::function<void(const std::string&)>& handler);
};

} // namespace Kolvex
