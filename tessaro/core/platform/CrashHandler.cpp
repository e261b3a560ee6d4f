/*
 * Installs handlers for five fatal signals that write a plain-text crash report and then let the
 * signal kill the process as it would have. install() fills fixed buffers with the report path and
 * release text, primes backtrace() and sets up an alternate stack before any signal arrives.
 * onFatalSignal() then uses only those buffers and raw system calls. The replaced handlers are
 * kept for uninstall().
 */
#include "CrashHandler.h"

#include <QDateTime>
#include <QFile>

#include <atomic>
#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

namespace {

// previousActions is indexed in this same order.
constexpr int fatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int signalCount = sizeof(fatalSignals) / sizeof(fatalSignals[0]);
constexpr int maxFrames = 64;

// The handlers install() replaced, put back by uninstall() or by a failed install.
struct sigaction previousActions[signalCount];
std::atomic<bool> installed{false};
// Filled by install() beforehand, so the handler reads fixed buffers and allocates nothing.
char reportPath[PATH_MAX];
char releaseText[128];
void* frames[maxFrames];
// Set by the first thread to fail and cleared by each successful install().
std::atomic<bool> handling{false};
// Lets the handler run after a stack overflow of the main thread.
alignas(16) char alternateStack[64 * 1024];

// write() may take only part of the text; the loop goes on from where it stopped and gives up
// silently on an error or a zero write.
void put(int fd, const char* text)
{
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t written = ::write(fd, text, left);
        if (written <= 0)
            return;
        text += written;
        left -= size_t(written);
    }
}

// Digits are produced least significant first and then reversed, padded to minDigits, with at most
// 31 of them. For example, 255 in base 16 with minDigits 4 gives "ff", then "ff00", and is written
// as "00ff".
void putNumber(int fd, unsigned long long value, unsigned base, int minDigits = 1)
{
    char digits[32];
    int n = 0;
    do {
        digits[n++] = "0123456789abcdef"[value % base];
        value /= base;
    } while (value != 0 && n < 31);
    while (n < minDigits && n < 31)
        digits[n++] = '0';
    char text[33];
    for (int i = 0; i < n; ++i)
        text[i] = digits[n - 1 - i];
    text[n] = '\0';
    put(fd, text);
}

const char* signalName(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "?";
    }
}

void writeReport(int signal, const siginfo_t* info)
{
    // O_TRUNC empties an older report of the same name, O_NOFOLLOW refuses a link at the path, and
    // mode 0600 keeps the report to its owner.
    const int fd = ::open(reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    put(fd, "signal: ");
    putNumber(fd, unsigned(signal), 10);
    put(fd, " (");
    put(fd, signalName(signal));
    put(fd, ")\n");
    if (info &&
        info->si_code > 0) { // raised by the kernel for a fault: the address means something
        put(fd, "address: 0x");
        putNumber(fd, reinterpret_cast<unsigned long long>(info->si_addr), 16, 16);
        put(fd, "\ncode: ");
        putNumber(fd, unsigned(info->si_code), 10);
        put(fd, "\n");
    } else {
        put(fd, "address: none (sent by a process)\n");
    }
    put(fd, "time: ");
    // Raw seconds since the epoch; the readable timestamp is already in the file name.
    putNumber(fd, static_cast<unsigned long long>(::time(nullptr)), 10);
    put(fd, "\npid: ");
    putNumber(fd, static_cast<unsigned long long>(::getpid()), 10);
    put(fd, "\nrelease: ");
    put(fd, releaseText);
    put(fd, "\nbacktrace:\n");
    // backtrace_symbols_fd writes the frames straight to the file without allocating.
    const int count = ::backtrace(frames, maxFrames);
    ::backtrace_symbols_fd(frames, count, fd);
    ::close(fd);
}

void onFatalSignal(int signal, siginfo_t* info, void*)
{
    // A second thread failing at the same time goes straight to the default action.
    if (!handling.exchange(true))
        writeReport(signal, info);
    // With the default action back in place, raising the signal again ends the process as if no
    // handler had been installed.
    struct sigaction defaultAction;
    std::memset(&defaultAction, 0, sizeof defaultAction);
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    ::sigaction(signal, &defaultAction, nullptr);
    // Blocked while this handler runs, so it strikes with the default action on return. A
    // hardware fault would also strike again at the faulting instruction.
    ::raise(signal);
}

void copyText(char* target, size_t size, const QByteArray& text)
{
    // size must be at least 1; longer text is cut to size - 1 bytes and always terminated, so a
    // release of more than 127 bytes is shortened.
    const size_t n = qMin(size - 1, size_t(text.size()));
    std::memcpy(target, text.constData(), n);
    target[n] = '\0';
}

} // namespace

bool CrashHandler::install(const QString& folder, const QString& release, QString* error)
{
    // UTC time down to milliseconds, plus the pid, gives each run its own report name.
    const QByteArray path = QFile::encodeName(
        folder +
        QStringLiteral("/crash-%1-%2.crash")
            .arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddTHHmmsszzz")))
            .arg(::getpid()));
    if (size_t(path.size()) >= sizeof reportPath) {
        if (error)
            *error = QStringLiteral("crash report path too long");
        return false;
    }
    // The buffers are refreshed even when the handlers are already installed, so a second
    // install() only moves where reports go.
    copyText(reportPath, sizeof reportPath, path);
    copyText(releaseText, sizeof releaseText, release.toUtf8());
    if (installed)
        return true;

    // The first backtrace() may load a library and allocate; do it now, not in the handler.
    ::backtrace(frames, maxFrames);

    stack_t stack;
    std::memset(&stack, 0, sizeof stack);
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    ::sigaltstack(&stack, nullptr);

    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_sigaction = onFatalSignal;
    // SA_ONSTACK runs the handler on the alternate stack; without SA_NODEFER, the handled signal
    // stays blocked while the handler runs.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < signalCount; ++i) {
        if (::sigaction(fatalSignals[i], &action, &previousActions[i]) != 0) {
            // Restores the handlers already replaced, so a failure leaves none of this program's
            // handlers in place.
            for (int j = 0; j < i; ++j)
                ::sigaction(fatalSignals[j], &previousActions[j], nullptr);
            if (error)
                *error = QStringLiteral("cannot install the crash handler: %1")
                             .arg(QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
    }
    handling = false;
    installed = true;
    return true;
}

void CrashHandler::uninstall()
{
    if (!installed)
        return;
    for (int i = 0; i < signalCount; ++i)
        ::sigaction(fatalSignals[i], &previousActions[i], nullptr);
    installed = false;
}

bool CrashHandler::isInstalled()
{
    return installed;
}

QString CrashHandler::reportPattern()
{
    return QStringLiteral("crash-*.crash");
}
