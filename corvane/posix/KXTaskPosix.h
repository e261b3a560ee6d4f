#pragma once

#include "KXTask.h"

#include <sys/types.h>

#include <mutex>

namespace Kolvex {

// A child process started with an argument vector (no shell) as the leader of a process group
// of its own, its standard streams on pipes that only it inherits.
class KXTaskPosix final : public KXTask
{
public:
    KXTaskPosix() = default;
    ~KXTaskPosix() override;
    KXTaskPosix(const KXTaskPosix&) = delete;
    KXTaskPosix& operator=(const KXTaskPosix&) = delete;

    std::shared_ptr<const IKXError> Start(const std::string& program,
                                          const std::vector<std::string>& arguments,
                                          bool hideWindow) override;
    int Wait(unsigned int milliseconds) override;
    void Terminate() override;
    bool IsRunning() const override;

    // How long Terminate gives the child after SIGINT before it kills the group.
    static const unsigned int GracePeriodMs = 1500;

private:
    std::shared_ptr<const IKXError> CreateNonInheritHandlePipe();
    std::shared_ptr<const IKXError> CreateChildProcess(const std::string& program,
                                                       const std::vector<std::string>& arguments);
    std::shared_ptr<const IKXError> StartAsyncReadPipe();
    std::shared_ptr<const IKXError> WriteStandardInput(const void* bytes, unsigned int length);
    // Reads one chunk of at most 4096 bytes; "" at the end of the pipe or when stopped.
    std::string ReadPipe(int fd);
    // True once the child has ended (it stays unreaped, so its id is not reused meanwhile).
    bool WaitForExit(unsigned int milliseconds);
    // Reaps the ended child; false when it ended by a signal.
    bool Reap();
    void CloseInput();
    // Forgets the child; the read ends stay open until the loops have drained them.
    void CloseHandles();
    void StopLoops();
    void CloseAll();

    pid_t m_pid = -1;
    // The child's process group, kept after the child is reaped while a process it started
    // may still hold the output pipes: a later Wait goes on waiting, Terminate ends them.
    pid_t m_group = -1;
    int m_pidfd = -1;
    int m_outputRead = -1;
    int m_outputWrite = -1;
    int m_errorRead = -1;
    int m_errorWrite = -1;
    int m_inputRead = -1;
    int m_inputWrite = -1;
    // Readable once the loops are to stop, and once the input is to close.
    int m_stopEvent = -1;
    int m_inputEvent = -1;
    std::mutex m_inputMutex;
    bool m_started = false;
};

} // namespace Kolvex
