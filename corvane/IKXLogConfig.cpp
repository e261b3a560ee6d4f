/*
 * Routes every logging call to the shared logger once it exists, and otherwise to the debugger
 * output after a notice. Printf-style calls pass through VPrintf and logFormatted, where the text
 * is formatted twice: once to measure it and once to fill it. String and error calls skip
 * formatting and get a line feed appended. The Debug forms always go to the debugger output, and
 * debugOutput ends each text in exactly one line feed. InitializeLogConfig creates the logger, so
 * calls made before it never reach the file.
 */
#include "IKXLogConfig.h"

#include "IKXError.h"
#include "KXDebugOutput.h"
#include "KXLogger.h"

#include <cstdio>

namespace Kolvex {

namespace {
const char* const notInitialised = "The log isn't initialize.\n";

// The debugger rule: format, then end the text with exactly one line feed.
int debugOutput(const char* format, va_list args)
{
    // vsnprintf consumes a va_list, so the measuring pass works on a copy and leaves args intact
    // for the real write.
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    // A negative length (an encoding error) or an empty result lands here; the raw format is then
    // shown instead of nothing.
    if (length <= 0) {
        KXDebugOutput::Write("Failed to calc output buffer.\n");
        KXDebugOutput::Write(format);
        return 0;
    }
    // The extra byte holds the terminator that vsnprintf writes, and the resize drops it. For "id
    // %d" with 42: length 5, buffer 6, text "id 42", then "id 42\n".
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(length));
    if (text.back() != '\n')
        text += '\n';
    KXDebugOutput::Write(text);
    return 0;
}

// The attribute lets the compiler check the fixed formats used below against their arguments.
int debugOutputFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
int debugOutputFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int result = debugOutput(format, args);
    va_end(args);
    return result;
}

std::string formatted(const char* format, va_list args)
{
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0)
        return std::string();
    // Unlike debugOutput, a failed or empty format yields "" here, and the buffer keeps 10 spare
    // bytes beyond the terminator before the resize cuts it to the measured length.
    std::string text(static_cast<size_t>(length) + 10, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(length));
    return text;
}

int logFormatted(int level, const char* format, va_list args)
{
    // A null or empty format writes nothing, not even the not-initialised notice.
    if (!format || !*format)
        return 0;
    if (KXLogger* logger = KXLogger::Shared())
        return logger->WriteLine(level, formatted(format, args));
    KXDebugOutput::Write(notInitialised);
    return debugOutput(format, args);
}

int logString(int level, const std::string& message)
{
    if (KXLogger* logger = KXLogger::Shared())
        return logger->WriteLine(level, message + "\n");
    KXDebugOutput::Write(notInitialised);
    return debugOutputFormat("%s", message.c_str());
}

int logError(int level, const std::shared_ptr<const IKXError>& error)
{
    if (!error)
        return 0;
    if (KXLogger* logger = KXLogger::Shared())
        return logger->WriteLine(level, error->GetFormatText() + "\n");
    KXDebugOutput::Write(notInitialised);
    return debugOutputFormat("%s\n", error->GetFormatText().c_str());
}
} // namespace

// This is a macro rather than a helper because va_start must run inside the variadic function that
// owns the arguments.
#define KX_LOG_VARIADIC(level)                                                                     \
    va_list args;                                                                                  \
    va_start(args, format);                                                                        \
    const int result = VPrintf((level), format, args);                                             \
    va_end(args);                                                                                  \
    return result;

int IKXLogConfig::Info(const char* format, ...)
{
    KX_LOG_VARIADIC(LogLevelInfo)
}

int IKXLogConfig::Info(const std::string& message)
{
    return Printf(LogLevelInfo, message);
}

int IKXLogConfig::Info(const std::shared_ptr<const IKXError>& error)
{
    return Printf(LogLevelInfo, error);
}

// The level-less Printf logs at the Info level.
int IKXLogConfig::Printf(const char* format, ...)
{
    KX_LOG_VARIADIC(LogLevelInfo)
}

int IKXLogConfig::Printf(const std::string& message)
{
    return Printf(LogLevelInfo, message);
}

int IKXLogConfig::Printf(const std::shared_ptr<const IKXError>& error)
{
    return Printf(LogLevelInfo, error);
}

int IKXLogConfig::Warning(const char* format, ...)
{
    KX_LOG_VARIADIC(LogLevelWarning)
}

int IKXLogConfig::Warning(const std::string& message)
{
    return Printf(LogLevelWarning, message);
}

int IKXLogConfig::Warning(const std::shared_ptr<const IKXError>& error)
{
    return Printf(LogLevelWarning, error);
}

int IKXLogConfig::Fatal(const char* format, ...)
{
    KX_LOG_VARIADIC(LogLevelFatal)
}

int IKXLogConfig::Fatal(const std::string& message)
{
    return Printf(LogLevelFatal, message);
}

int IKXLogConfig::Fatal(const std::shared_ptr<const IKXError>& error)
{
    return Printf(LogLevelFatal, error);
}

int IKXLogConfig::Printf(LogLevel level, const char* format, ...)
{
    KX_LOG_VARIADIC(level)
}

int IKXLogConfig::Printf(LogLevel level, const std::string& message)
{
    return logString(level, message);
}

int IKXLogConfig::Printf(LogLevel level, const std::shared_ptr<const IKXError>& error)
{
    return logError(level, error);
}

int IKXLogConfig::VPrintf(LogLevel level, const char* format, va_list args)
{
    return logFormatted(level, format, args);
}

int IKXLogConfig::DebugPrintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int result = VDebugPrintf(format, args);
    va_end(args);
    return result;
}

int IKXLogConfig::DebugPrintf(const std::string& message)
{
    // The message is written as given: unlike the format and error forms, no line feed is added.
    KXDebugOutput::Write(message);
    return 0;
}

int IKXLogConfig::DebugPrintf(const std::shared_ptr<const IKXError>& error)
{
    if (!error)
        return 0;
    return debugOutputFormat("%s\n", error->GetFormatText().c_str());
}

int IKXLogConfig::VDebugPrintf(const char* format, va_list args)
{
    if (!format || !*format)
        return 0;
    return debugOutput(format, args);
}

bool IKXLogConfig::InitializeLogConfig(const std::string& folder, bool installCrashHandler)
{
    return KXLogger::Initialize(folder, installCrashHandler);
}

bool IKXLogConfig::InitializeLogConfig(const std::string& folder)
{
    // The one-argument form always installs the crash handler.
    return InitializeLogConfig(folder, true);
}

// Lines are written and closed at once: there is nothing to flush.
void IKXLogConfig::FlushBuffer()
{
    if (!KXLogger::Shared())
        KXDebugOutput::Write(notInitialised);
}

std::string IKXLogConfig::GetLogPathFile()
{
    if (KXLogger* logger = KXLogger::Shared())
        return logger->Path();
    // The notice is written again on every call while no logger exists.
    KXDebugOutput::Write(notInitialised);
    return std::string();
}

} // namespace Kolvex
