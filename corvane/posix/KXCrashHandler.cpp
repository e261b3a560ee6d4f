/*
 * Installs one handler for five fatal signals that writes a plain-text report and then lets the
 * signal end the process. Install prepares everything the handler reads: the report path (or, for
 * Dump naming, the folder and random part), the release text, a warmed-up backtrace and an
 * alternate stack. After that, onFatalSignal only uses static buffers and calls such as open,
 * write, backtrace and sigaction. At a crash, writeReport builds the Dump name if asked and writes
 * the signal, address, time, pid, release and frames. callPrevious then hands the signal to the
 * handler saved in previousActions, and the default action is restored and the signal raised
 * again. Uninstall puts the saved actions back.
 */
#include "KXCrashHandler.h"

#include "IKXFileProvider.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <limits.h>
#include <time.h>
#include <unistd.h>

namespace Kolvex {

namespace {

// The position of each signal here is its slot in previousActions, and slotOf maps a signal back
// to that slot.
constexpr int fatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int signalCount = sizeof(fatalSignals) / sizeof(fatalSignals[0]);
constexpr int maxFrames = 64;

// Filled by sigaction at install in the same order as fatalSignals, and put back by Uninstall or
// by a failed install.
struct sigaction previousActions[signalCount];
// Set only after every handler is in place; a later Install then only refreshes the naming and the
// release text.
std::atomic<bool> installed{false};
// The Stamped path, fixed at install. In Dump mode makeDumpPath rebuilds it at each crash. It is
// static storage because the handler must not allocate.
char reportPath[PATH_MAX];
// Dump naming: the folder with its slash, and the random part, prepared at install.
char reportFolder[PATH_MAX];
// Ten characters from CreateRandomString plus the terminator fit in 16 bytes.
char randomPart[16];
// True means reportPath is rebuilt at the crash; false means it is used as stored.
std::atomic<bool> dumpNaming{false};
char releaseText[128];
// Static, so the frame list does not take room on the small alternate stack.
void* frames[maxFrames];
// Raised by the first signal to arrive and cleared only by a first Install.
std::atomic<bool> handling{false};
// Lets the handler run after a stack overflow of the main thread.
alignas(16) char alternateStack[64 * 1024];

// Writes the whole text with write, retrying short writes; on an error or a zero-byte write it
// gives up without a word, since a crash report has nowhere to report failure.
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

// Formats without snprintf, which is not async-signal-safe: digits come out lowest first, are
// padded with '0' up to minDigits, then reversed. For 255, base 16, minDigits 4 the buffer holds
// f,f,0,0 and prints 00ff. The 31-digit cap is above the 20 decimal or 16 hex digits a 64-bit
// value needs.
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

// Appends to a buffer of `size` bytes that always stays terminated.
void append(char* target, size_t size, const char* text)
{
    // Text that does not fit is cut off; target must already be terminated.
    size_t at = std::strlen(target);
    while (*text && at + 1 < size)
        target[at++] = *text++;
    target[at] = '\0';
}

// Decimal, padded on the left with pad up to width; a value with more digits than width is kept
// whole, so 123 with width 2 stays 123.
void appendNumber(char* target, size_t size, long value, int width, char pad)
{
    char digits[24];
    int n = 0;
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0 && n < 20);
    while (n < width)
        digits[n++] = pad;
    char text[24];
    for (int i = 0; i < n; ++i)
        text[i] = digits[n - 1 - i];
    text[n] = '\0';
    append(target, size, text);
}

// The dump's name from the UTC time of the crash; gmtime is not safe in a signal handler, so
// the calendar date is worked out here.
void makeDumpPath()
{
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    const long seconds = long(now.tv_sec);
    const long days = seconds / 86400;
    const long ofDay = seconds % 86400;
    // Days since 1970 become a civil date counted in 400-year eras of 146097 days, with years
    // starting in March so a leap day falls at a year's end. For seconds 0: z 719468, era 4,
    // dayOfEra 135080, yearOfEra 369, dayOfYear 306, shifted 10, giving day 1, month 1 and year
    // 369 + 1600 + 1 = 1970.
    const long z = days + 719468;
    const long era = z / 146097;
    const long dayOfEra = z - era * 146097;
    const long yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long shifted = (5 * dayOfYear + 2) / 153;
    const long day = dayOfYear - (153 * shifted + 2) / 5 + 1;
    // Shifted 0 is March, and 10 and 11 are January and February, which belong to the following
    // year, hence the +1 below.
    const long month = shifted < 10 ? shifted + 3 : shifted - 9;
    const long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);

    // The name is laid out as folder, yyyymmdd, _, HHhMMmSSs, milliseconds padded with blanks to
    // two places (7 ms gives " 7ms", 123 gives "123ms"), _, the random part and .dmp.
    reportPath[0] = '\0';
    append(reportPath, sizeof reportPath, reportFolder);
    appendNumber(reportPath, sizeof reportPath, year, 4, '0');
    appendNumber(reportPath, sizeof reportPath, month, 2, '0');
    appendNumber(reportPath, sizeof reportPath, day, 2, '0');
    append(reportPath, sizeof reportPath, "_");
    appendNumber(reportPath, sizeof reportPath, ofDay / 3600, 2, '0');
    append(reportPath, sizeof reportPath, "h");
    appendNumber(reportPath, sizeof reportPath, ofDay / 60 % 60, 2, '0');
    append(reportPath, sizeof reportPath, "m");
    appendNumber(reportPath, sizeof reportPath, ofDay % 60, 2, '0');
    append(reportPath, sizeof reportPath, "s");
    appendNumber(reportPath, sizeof reportPath, now.tv_nsec / 1000000, 2, ' ');
    append(reportPath, sizeof reportPath, "ms_");
    append(reportPath, sizeof reportPath, randomPart);
    append(reportPath, sizeof reportPath, ".dmp");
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

// The time line is raw seconds from time(), apart from the formatted time in a Dump name.
void writeReport(int signal, const siginfo_t* info)
{
    if (dumpNaming)
        makeDumpPath();
    // O_NOFOLLOW keeps a link at the report path from being followed, and O_TRUNC replaces an
    // earlier file. If open fails, nothing is written and the handler goes on to the previous
    // handler.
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
        // Sixteen zero-padded hex digits, so every address has the same width.
        putNumber(fd, reinterpret_cast<unsigned long long>(info->si_addr), 16, 16);
        put(fd, "\ncode: ");
        putNumber(fd, unsigned(info->si_code), 10);
        put(fd, "\n");
    } else {
        put(fd, "address: none (sent by a process)\n");
    }
    put(fd, "time: ");
    putNumber(fd, static_cast<unsigned long long>(::time(nullptr)), 10);
    put(fd, "\npid: ");
    putNumber(fd, static_cast<unsigned long long>(::getpid()), 10);
    put(fd, "\nrelease: ");
    put(fd, releaseText);
    put(fd, "\nbacktrace:\n");
    // backtrace_symbols_fd writes one line per frame straight to the file without allocating; the
    // frames include those of the handler itself.
    const int count = ::backtrace(frames, maxFrames);
    ::backtrace_symbols_fd(frames, count, fd);
    ::close(fd);
}

// -1 for a signal outside fatalSignals.
int slotOf(int signal)
{
    for (int i = 0; i < signalCount; ++i) {
        if (fatalSignals[i] == signal)
            return i;
    }
    return -1;
}

// Whoever watched for crashes before us still hears of this one.
void callPrevious(int signal, siginfo_t* info, void* context)
{
    const int slot = slotOf(signal);
    if (slot < 0)
        return;
    // A handler saved with SA_SIGINFO gets all three arguments. SIG_DFL and SIG_IGN are passed
    // over here because onFatalSignal applies the default action right after.
    const struct sigaction& previous = previousActions[slot];
    if (previous.sa_flags & SA_SIGINFO) {
        if (previous.sa_sigaction)
            previous.sa_sigaction(signal, info, context);
    } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
        previous.sa_handler(signal);
    }
}

void onFatalSignal(int signal, siginfo_t* info, void* context)
{
    // A second thread failing at the same time goes straight to the default action.
    if (!handling.exchange(true)) {
        // open, write and close can change errno, and the previous handler should see the value it
        // had at the fault.
        const int savedErrno = errno;
        writeReport(signal, info);
        errno = savedErrno;
        callPrevious(signal, info, context);
    }
    // Without resetting to SIG_DFL, the raise below would come back into this handler instead of
    // ending the process.
    struct sigaction defaultAction;
    std::memset(&defaultAction, 0, sizeof defaultAction);
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    ::sigaction(signal, &defaultAction, nullptr);
    // Blocked while this handler runs, so it strikes with the default action on return. A
    // hardware fault would also strike again at the faulting instruction.
    ::raise(signal);
}

// Copies at most size - 1 bytes and always terminates; size must be at least 1.
void copyText(char* target, size_t size, const std::string& text)
{
    const size_t n = std::min(size - 1, text.size());
    std::memcpy(target, text.data(), n);
    target[n] = '\0';
}

// The install time in UTC as yyyymmddTHHMMSS plus three millisecond digits. It runs outside the
// handler, so gmtime_r and snprintf are usable here.
std::string installStamp()
{
    const auto now = std::chrono::system_clock::now();
    const time_t seconds = std::chrono::system_clock::to_time_t(now);
    const long millis =
        long(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
             1000);
    struct tm parts;
    ::gmtime_r(&seconds, &parts);
    char text[64];
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02d%03ld", parts.tm_year + 1900,
                  parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
                  millis);
    return text;
}

} // namespace

// The longest path the naming can produce is checked before anything is stored, so a folder that
// is too long leaves the earlier settings untouched.
bool KXCrashHandler::Install(const std::string& folder, const std::string& release,
                             ReportName naming, std::string* error)
{
    std::string path;
    if (naming == ReportName::Stamped) {
        path = folder + "/crash-" + installStamp() + "-" + std::to_string(::getpid()) + ".crash";
    } else {
        // The longest name the crash can give: "yyyymmdd_HHhMMmSSsNNNms_" + 10 + ".dmp".
        path = folder + "/" + std::string(38, 'x');
    }
    // The check counts the terminator: a path of PATH_MAX - 1 characters still fits. The 38 Dump
    // characters are 24 for date and time, 10 random and 4 for .dmp.
    if (path.size() >= sizeof reportPath) {
        if (error)
            *error = "crash report path too long";
        return false;
    }
    if (naming == ReportName::Stamped) {
        copyText(reportPath, sizeof reportPath, path);
    } else {
        copyText(reportFolder, sizeof reportFolder, folder + "/");
        // The random part is fixed at install, so the dumps of one process share it and differ
        // only in their time.
        copyText(randomPart, sizeof randomPart, IKXFileProvider::CreateRandomString(10));
    }
    dumpNaming = naming == ReportName::Dump;
    copyText(releaseText, sizeof releaseText, release);
    // A repeated Install stops here: the handlers, the alternate stack and previousActions from
    // the first install stay as they are.
    if (installed)
        return true;

    // The first backtrace() may load a library and allocate; do it now, not in the handler.
    ::backtrace(frames, maxFrames);

    // sigaltstack applies to the calling thread; with SA_ONSTACK below, a fatal signal on that
    // thread runs there, so even a stack overflow leaves room for the handler.
    stack_t stack;
    std::memset(&stack, 0, sizeof stack);
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    ::sigaltstack(&stack, nullptr);

    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    // On the first failure the handlers already set are put back, leaving the process as it was
    // before the call.
    for (int i = 0; i < signalCount; ++i) {
        if (::sigaction(fatalSignals[i], &action, &previousActions[i]) != 0) {
            for (int j = 0; j < i; ++j)
                ::sigaction(fatalSignals[j], &previousActions[j], nullptr);
            if (error)
                *error = std::string("cannot install the crash handler: ") + std::strerror(errno);
            return false;
        }
    }
    // Cleared here so that a fresh install after Uninstall can report again.
    handling = false;
    installed = true;
    return true;
}

void KXCrashHandler::Uninstall()
{
    // A second call finds installed false and does nothing.
    if (!installed)
        return;
    for (int i = 0; i < signalCount; ++i)
        ::sigaction(fatalSignals[i], &previousActions[i], nullptr);
    installed = false;
}

bool KXCrashHandler::IsInstalled()
{
    return installed;
}

std::string KXCrashHandler::ReportPattern()
{
    // Matches Stamped names only; Dump reports end in .dmp.
    return "crash-*.crash";
}

} // namespace Kolvex
