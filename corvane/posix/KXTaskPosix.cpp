#include "KXTaskPosix.h"

#include "IKXData.h"
#include "IKXLogConfig.h"
#include "IKXProcessHelper.h"
#include "KXError.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

extern char** environ;

namespace Kolvex {

namespace {

// Starts are serialised, as the pipe ends and the spawn set-up are made in one piece.
std::mutex& startMutex()
{
    static std::mutex mutex;
    return mutex;
}

void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

int pidfdOpen(pid_t pid)
{
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    errno = ENOSYS;
    return -1;
#endif
}

// Milliseconds for poll: -1 waits without limit.
int pollTimeout(unsigned int milliseconds, std::chrono::steady_clock::time_point deadline)
{
    if (milliseconds == KXInfiniteTimeOut)
        return -1;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 1 << 30));
}

bool validName(const std::string& name)
{
    return !name.empty() && name.find('=') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

} // namespace

KXTaskPosix::~KXTaskPosix()
{
    // A child that has ended by now is reaped; one still running is left to run, and reaped
    // when it ends, so it leaves no zombie behind.
    if (m_pid >= 0 && ::waitpid(m_pid, nullptr, WNOHANG) == 0) {
        std::thread([pid = m_pid] {
            while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    }
    CloseHandles();
    StopLoops();
    JoinRuns();
    CloseAll();
}

std::shared_ptr<const IKXError> KXTaskPosix::Start(const std::string& program,
                                                   const std::vector<std::string>& arguments,
                                                   bool hideWindow)
{
    (void)hideWindow;
    if (m_started)
        return KX_ERROR(-1, "The task was allready started.", "It can't start the task again.");
    for (const auto& [name, value] : m_environment) {
        if (!validName(name) || value.find('\0') != std::string::npos)
            return KX_ERROR(-1, "Error", "Invalid environment variable name");
    }
    std::shared_ptr<const IKXError> result;
    {
        std::lock_guard<std::mutex> guard(startMutex());
        result = CreateNonInheritHandlePipe();
        if (result->GetCode() == 0)
            result = CreateChildProcess(program, arguments);
    }
    if (result->GetCode() != 0) {
        CloseAll();
        return result;
    }
    m_started = true;
    result = StartAsyncReadPipe();
    if (result->GetCode() != 0)
        Terminate();
    return result;
}

std::shared_ptr<const IKXError> KXTaskPosix::CreateNonInheritHandlePipe()
{
    int output[2];
    int error[2];
    int input[2];
    if (::pipe2(output, O_CLOEXEC) != 0)
        return IKXError::MallocWinError(errno, __FILE__, __LINE__, "CreateNonInheritHandlePipe");
    m_outputRead = output[0];
    m_outputWrite = output[1];
    if (::pipe2(error, O_CLOEXEC) != 0)
        return IKXError::MallocWinError(errno, __FILE__, __LINE__, "CreateNonInheritHandlePipe");
    m_errorRead = error[0];
    m_errorWrite = error[1];
    if (::pipe2(input, O_CLOEXEC) != 0)
        return IKXError::MallocWinError(errno, __FILE__, __LINE__, "CreateNonInheritHandlePipe");
    m_inputRead = input[0];
    m_inputWrite = input[1];
    m_stopEvent = ::eventfd(0, EFD_CLOEXEC);
    m_inputEvent = ::eventfd(0, EFD_CLOEXEC);
    if (m_stopEvent < 0 || m_inputEvent < 0)
        return IKXError::MallocWinError(errno, __FILE__, __LINE__, "CreateNonInheritHandlePipe");
    // Writes wait in poll, where a stop can reach them.
    ::fcntl(m_inputWrite, F_SETFL, ::fcntl(m_inputWrite, F_GETFL) | O_NONBLOCK);
    return KX_SUCCEED();
}

std::shared_ptr<const IKXError>
KXTaskPosix::CreateChildProcess(const std::string& program,
                                const std::vector<std::string>& arguments)
{
    const std::vector<std::string> argumentVector = ArgumentVector(program, arguments);
    if (argumentVector.front().empty())
        return IKXError::MallocWinError(ENOENT, __FILE__, __LINE__, "CreateChildProcess");
    std::vector<char*> argv;
    for (const std::string& argument : argumentVector)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> variables;
    std::vector<char*> envp;
    for (const auto& [name, value] : m_environment)
        variables.push_back(name + "=" + value);
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_adddup2(&actions, m_inputRead, 0);
    posix_spawn_file_actions_adddup2(&actions, m_outputWrite, 1);
    posix_spawn_file_actions_adddup2(&actions, m_errorWrite, 2);
    if (!m_workingDirectory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, m_workingDirectory.c_str());
    // Its own process group, so that stopping it reaches everything it started; and the
    // signals it would get by default, whatever this process does with them.
    sigset_t none;
    sigset_t defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGCHLD})
        sigaddset(&defaults, signal);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK |
                                              POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    // A program that cannot be run makes the spawn fail; no child is left behind.
    const int error = ::posix_spawnp(&pid, argv.front(), &actions, &attributes, argv.data(),
                                     m_environment.empty() ? environ : envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0)
        return IKXError::MallocWinError(error, __FILE__, __LINE__, "CreateChildProcess");
    m_pid = pid;
    m_group = pid;
    m_pidfd = pidfdOpen(pid);
    // Only the child keeps its ends, so the reads see the end of the pipes when it is gone.
    closeFd(m_outputWrite);
    closeFd(m_errorWrite);
    closeFd(m_inputRead);
    return KX_SUCCEED();
}

std::string KXTaskPosix::ReadPipe(int fd)
{
    char buffer[4096];
    for (;;) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {m_stopEvent, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return {};
        }
        if (fds[1].revents & POLLIN)
            return {};
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0)
            return std::string(buffer, static_cast<size_t>(n));
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        return {};
    }
}

std::shared_ptr<const IKXError> KXTaskPosix::StartAsyncReadPipe()
{
    auto result = AsyncReadStandardOutput([this] { return ReadPipe(m_outputRead); });
    if (result->GetCode() != 0)
        return result;
    result = AsyncReadStandardError([this] { return ReadPipe(m_errorRead); });
    if (result->GetCode() != 0)
        return result;
    AsyncWriteStandardInput([this](std::shared_ptr<const IKXData> piece) {
        if (!piece) {
            CloseInput();
            return;
        }
        if (piece->GetLength() > 0)
            WriteStandardInput(piece->GetBytes(), piece->GetLength());
    });
    return KX_SUCCEED();
}

std::shared_ptr<const IKXError> KXTaskPosix::WriteStandardInput(const void* bytes,
                                                                unsigned int length)
{
    std::lock_guard<std::mutex> guard(m_inputMutex);
    if (m_inputWrite < 0)
        return KX_ERROR(-1, "No standard input pipe exist",
                        "Please create child process input pipe first.");
    // A child that stopped reading must not take this process down with SIGPIPE: the signal
    // is held back in this thread and a pending one taken away again.
    sigset_t pipeSignal;
    sigset_t previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    sigset_t pendingBefore;
    sigpending(&pendingBefore);
    const bool wasPending = sigismember(&pendingBefore, SIGPIPE);
    const char* at = static_cast<const char*>(bytes);
    size_t left = length;
    int failure = 0;
    while (left > 0) {
        const ssize_t n = ::write(m_inputWrite, at, left);
        if (n > 0) {
            at += n;
            left -= static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN) {
            failure = errno;
            break;
        }
        pollfd fds[2] = {{m_inputWrite, POLLOUT, 0}, {m_inputEvent, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR) {
            failure = errno;
            break;
        }
        if (fds[1].revents & POLLIN) {
            failure = ECANCELED;
            break;
        }
    }
    if (failure == EPIPE && !wasPending) {
        const timespec now = {0, 0};
        ::sigtimedwait(&pipeSignal, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (failure == 0)
        return KX_SUCCEED();
    // The child will read no more: its input ends here.
    closeFd(m_inputWrite);
    m_inputClosed = true;
    return IKXError::MallocWinError(failure, __FILE__, __LINE__, "WriteStandardInput");
}

void KXTaskPosix::CloseInput()
{
    std::lock_guard<std::mutex> guard(m_inputMutex);
    closeFd(m_inputWrite);
    m_inputClosed = true;
}

bool KXTaskPosix::WaitForExit(unsigned int milliseconds)
{
    const auto deadline =
        std::chrono::steady_clock::now() +
        std::chrono::milliseconds(milliseconds == KXInfiniteTimeOut ? 0 : milliseconds);
    if (m_pidfd >= 0) {
        for (;;) {
            pollfd fd = {m_pidfd, POLLIN, 0};
            const int ready = ::poll(&fd, 1, pollTimeout(milliseconds, deadline));
            if (ready > 0)
                return true;
            if (ready == 0)
                return false;
            if (errno != EINTR)
                break;
        }
    }
    // Without a process descriptor: look now and then, leaving the child unreaped.
    for (;;) {
        siginfo_t info = {};
        if (::waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == m_pid)
            return true;
        if (pollTimeout(milliseconds, deadline) == 0)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool KXTaskPosix::Reap()
{
    int status = 0;
    pid_t got;
    do {
        got = ::waitpid(m_pid, &status, 0);
    } while (got < 0 && errno == EINTR);
    return got == m_pid && WIFEXITED(status);
}

int KXTaskPosix::Wait(unsigned int milliseconds)
{
    if (m_pid < 0 && m_group < 0)
        return KXErrFailure;
    if (m_pid >= 0) {
        if (!WaitForExit(milliseconds))
            return KXErrTimeout;
        const bool normal = Reap();
        CloseHandles();
        if (!normal) {
            m_group = -1;
            return KXErrFailure;
        }
    }
    // Everything the child wrote before it ended is read to the end of the pipes, which
    // a process it left running may still hold.
    const int read = WaitReadRuns(milliseconds);
    if (read != KXErrTimeout)
        m_group = -1;
    return read;
}

void KXTaskPosix::Terminate()
{
    if (m_pid < 0 && m_group >= 0) {
        // The child is gone, what it left running holds the pipes: it goes with its group,
        // whose id stays taken while any member lives.
        ::kill(-m_group, SIGKILL);
        m_group = -1;
        StopLoops();
        JoinRuns();
        return;
    }
    if (m_pid < 0)
        return;
    const auto polite = IKXProcessHelper::ExitProcessGracefully(static_cast<unsigned int>(m_pid));
    if (polite->GetCode() != 0) {
        IKXLogConfig::Info("Not exit process gracefully, error: %s",
                           polite->GetFormatText().c_str());
        IKXProcessHelper::KillProcess(static_cast<unsigned int>(m_pid), true);
    }
    WaitForExit(GracePeriodMs);
    // Whatever of the group is still there goes now. The child is not reaped yet, so its id,
    // which names the group, cannot have been given to another process.
    ::kill(-m_pid, SIGKILL);
    Reap();
    CloseHandles();
    m_group = -1;
    StopLoops();
    JoinRuns();
}

bool KXTaskPosix::IsRunning() const
{
    return m_pid >= 0 || m_group >= 0;
}

void KXTaskPosix::CloseHandles()
{
    if (m_inputEvent >= 0) {
        const uint64_t one = 1;
        // Wakes a write that waits for room in the pipe.
        (void)!::write(m_inputEvent, &one, sizeof one);
    }
    CloseInput();
    closeFd(m_pidfd);
    m_pid = -1;
}

void KXTaskPosix::StopLoops()
{
    m_stop = true;
    if (m_stopEvent >= 0) {
        const uint64_t one = 1;
        (void)!::write(m_stopEvent, &one, sizeof one);
    }
}

void KXTaskPosix::CloseAll()
{
    for (int* fd : {&m_outputRead, &m_outputWrite, &m_errorRead, &m_errorWrite, &m_inputRead,
                    &m_inputWrite, &m_stopEvent, &m_inputEvent, &m_pidfd})
        closeFd(*fd);
}

} // namespace Kolvex
