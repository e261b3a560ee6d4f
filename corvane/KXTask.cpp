/*
 * Holds the platform-free half of a child process: factories for the POSIX task, a display command
 * line and an argument vector built from program and arguments, and three std::async loops. Those
 * loops pump the child's output and error into handlers and feed its input from a source. The
 * loops poll m_stop and m_inputClosed, and the destructor joins each loop that was started, so
 * destroying a task blocks until its loops end.
 */
#include "KXTask.h"

#include "IKXData.h"
#include "IKXStringHelper.h"
#include "KXError.h"
#include "KXTaskPosix.h"

#include <chrono>

namespace Kolvex {

namespace {

bool quoted(const std::string& text)
{
    return text.size() >= 2 && text.front() == '"' && text.back() == '"';
}

std::string forCommandLine(const std::string& part)
{
    // Only a space triggers quoting, and a part already wrapped in quotes is kept as it is: a b
    // becomes "a b".
    if (part.find(' ') != std::string::npos && !quoted(part))
        return "\"" + part + "\"";
    return part;
}

std::string unquoted(const std::string& part)
{
    // Strips exactly one enclosing pair: ""x"" becomes "x".
    return quoted(part) ? part.substr(1, part.size() - 2) : part;
}

bool finishedWithin(std::future<void>& run, unsigned int milliseconds)
{
    // The infinite value waits with no limit instead of being turned into a duration.
    if (milliseconds == KXInfiniteTimeOut) {
        run.wait();
        return true;
    }
    return run.wait_for(std::chrono::milliseconds(milliseconds)) == std::future_status::ready;
}

} // namespace

std::shared_ptr<IKXTask> IKXTask::MallocTask()
{
    return std::make_shared<KXTaskPosix>();
}

std::shared_ptr<IKXTask> IKXTask::LaunchTask(const std::string& program,
                                             const std::vector<std::string>& arguments)
{
    auto task = MallocTask();
    // Any non-zero code from Start yields null, so the caller gets no task and no error detail.
    if (task->Start(program, arguments, true)->GetCode() != 0)
        return nullptr;
    return task;
}

KXTask::~KXTask()
{
    JoinRuns();
}

void KXTask::SetEnvironment(const std::map<std::string, std::string>& variables)
{
    if (&variables != &m_environment)
        m_environment = variables;
}

void KXTask::SetStandardOutputHandler(std::function<void(const std::string&)> handler)
{
    m_outputHandler = std::move(handler);
}

void KXTask::SetStandardErrorHandler(std::function<void(const std::string&)> handler)
{
    m_errorHandler = std::move(handler);
}

void KXTask::SetStandardInputSource(std::function<std::shared_ptr<const IKXData>()> source)
{
    m_inputSource = std::move(source);
}

void KXTask::SetWorkingDirectory(const std::string& folder)
{
    m_workingDirectory = folder;
}

std::string KXTask::GetWorkingDirectory() const
{
    return m_workingDirectory;
}

std::string KXTask::CommandLine(const std::string& program,
                                const std::vector<std::string>& arguments)
{
    std::string line = forCommandLine(IKXStringHelper::Trimmed(program));
    for (const std::string& argument : arguments) {
        const std::string trimmed = IKXStringHelper::Trimmed(argument);
        // Appended in two steps: GCC 12 warns, wrongly, of " " + a temporary in a Release build.
        if (!trimmed.empty()) {
            line += ' ';
            line += forCommandLine(trimmed);
        }
    }
    return line;
}

std::vector<std::string> KXTask::ArgumentVector(const std::string& program,
                                                const std::vector<std::string>& arguments)
{
    // The program always stays first, even when empty, while blank arguments are dropped.
    std::vector<std::string> vector{unquoted(IKXStringHelper::Trimmed(program))};
    for (const std::string& argument : arguments) {
        const std::string trimmed = IKXStringHelper::Trimmed(argument);
        if (!trimmed.empty())
            vector.push_back(unquoted(trimmed));
    }
    return vector;
}

std::shared_ptr<const IKXError>
KXTask::startReadRun(std::future<void>& run, std::function<std::string()> reader,
                     const std::function<void(const std::string&)>& handler)
{
    // A valid future means this stream already has a loop, so a second call fails rather than
    // starting a rival reader.
    if (run.valid())
        return KX_ERROR(-1, "The task was allready started.", "It can't start the task again.");
    // The handler is captured by reference to the member, so each chunk calls whatever that member
    // holds at that moment. The loop ends on an empty chunk, or when m_stop is seen between reads.
    run = std::async(std::launch::async, [this, reader = std::move(reader), &handler] {
        while (!m_stop) {
            const std::string chunk = reader();
            if (chunk.empty())
                break;
            if (handler)
                handler(chunk);
        }
    });
    return KX_SUCCEED();
}

std::shared_ptr<const IKXError> KXTask::AsyncReadStandardOutput(std::function<std::string()> reader)
{
    return startReadRun(m_outputRun, std::move(reader), m_outputHandler);
}

std::shared_ptr<const IKXError> KXTask::AsyncReadStandardError(std::function<std::string()> reader)
{
    return startReadRun(m_errorRun, std::move(reader), m_errorHandler);
}

std::shared_ptr<const IKXError>
KXTask::AsyncWriteStandardInput(std::function<void(std::shared_ptr<const IKXData>)> writer)
{
    if (m_inputRun.valid())
        return KX_ERROR(-1, "Standard input has been redirected.", "It can't redirection again.");
    m_inputRun = std::async(std::launch::async, [this, writer = std::move(writer)] {
        if (!m_inputSource || m_stop)
            return;
        for (;;) {
            std::shared_ptr<const IKXData> piece = m_inputSource();
            writer(piece);
            // The null piece is still handed to writer so the child's input can be closed. The
            // loop then stops, as it also does on m_stop or once m_inputClosed is set.
            if (!piece || m_stop || m_inputClosed)
                return;
        }
    });
    return KX_SUCCEED();
}

bool KXTask::HasReadRuns() const
{
    // Both read loops must have started; one alone counts as none.
    return m_outputRun.valid() && m_errorRun.valid();
}

int KXTask::WaitReadRuns(unsigned int milliseconds)
{
    if (!HasReadRuns())
        return KXErrFailure;
    // Each loop gets the full timeout in turn, so the total wait can reach twice the milliseconds.
    if (!finishedWithin(m_outputRun, milliseconds) || !finishedWithin(m_errorRun, milliseconds))
        return KXErrTimeout;
    return KXErrSuccess;
}

void KXTask::JoinRuns()
{
    // get() waits for each loop and rethrows anything it threw. Futures already consumed are no
    // longer valid and are skipped.
    for (std::future<void>* run : {&m_errorRun, &m_outputRun, &m_inputRun}) {
        if (!run->valid())
            continue;
        try {
            run->get();
        } catch (...) {
            // A handler's exception ends its loop and goes no further.
        }
    }
}

} // namespace Kolvex
