#pragma once

#include "CorvaneExport.h"

#include <cstdarg>
#include <memory>
#include <string>
#include <type_traits>

namespace Kolvex {

class IKXError;

// The library's logging. Until a program sets up a log file, every message goes to the debugger
// output (see KXDebugOutput), preceded by a notice saying so; afterwards each message is one line
// of that file. Messages handed in as strings or errors are never used as a format.
class CORVANE_EXPORT IKXLogConfig
{
public:
    enum LogLevel : int {
        LogLevelInfo = 0,
        LogLevelDebug = 1,
        LogLevelWarning = 2,
        LogLevelFatal = 3,
    };

    // The argument-list forms take a va_list; a template keeps a literal 0 among the printf
    // arguments from being taken for one.
    template <typename Args>
    using IfArgList = std::enable_if_t<std::is_same_v<void(Args), void(va_list)>, int>;

    static int Info(const char* format, ...) __attribute__((format(printf, 1, 2)));
    template <typename Args> static IfArgList<Args> Info(const char* format, Args args)
    {
        return VPrintf(LogLevelInfo, format, args);
    }
    static int Info(const std::string& message);
    static int Info(const std::shared_ptr<const IKXError>& error);

    static int Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
    template <typename Args> static IfArgList<Args> Printf(const char* format, Args args)
    {
        return VPrintf(LogLevelInfo, format, args);
    }
    static int Printf(const std::string& message);
    static int Printf(const std::shared_ptr<const IKXError>& error);

    static int Warning(const char* format, ...) __attribute__((format(printf, 1, 2)));
    template <typename Args> static IfArgList<Args> Warning(const char* format, Args args)
    {
        return VPrintf(LogLevelWarning, format, args);
    }
    static int Warning(const std::string& message);
    static int Warning(const std::shared_ptr<const IKXError>& error);

    static int Fatal(const char* format, ...) __attribute__((format(printf, 1, 2)));
    template <typename Args> static IfArgList<Args> Fatal(const char* format, Args args)
    {
        return VPrintf(LogLevelFatal, format, args);
    }
    static int Fatal(const std::string& message);
    static int Fatal(const std::shared_ptr<const IKXError>& error);

    static int Printf(LogLevel level, const char* format, ...)
        __attribute__((format(printf, 2, 3)));
    template <typename Args>
    static IfArgList<Args> Printf(LogLevel level, const char* format, Args args)
    {
        return VPrintf(level, format, args);
    }
    static int Printf(LogLevel level, const std::string& message);
    static int Printf(LogLevel level, const std::shared_ptr<const IKXError>& error);

    static int DebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
    template <typename Args> static IfArgList<Args> DebugPrintf(const char* format, Args args)
    {
        return VDebugPrintf(format, args);
    }
    static int DebugPrintf(const std::string& message);
    static int DebugPrintf(const std::shared_ptr<const IKXError>& error);

    // Sets up the log file "<local %m_%d_%Y %H-%M-%S>.log" (made unique) in an existing folder,
    // and a crash report in the same folder unless told not to. Only the first call does
    // anything; later ones return false.
    static bool InitializeLogConfig(const std::string& folder, bool installCrashHandler);
    static bool InitializeLogConfig(const std::string& folder);

    static void FlushBuffer();
    // The log file's path; "" while no log file is set up.
    static std::string GetLogPathFile();

    // The targets of the argument-list forms.
    static int VPrintf(LogLevel level, const char* format, va_list args);
    static int VDebugPrintf(const char* format, va_list args);
};

} // namespace Kolvex
