/*
 * Implements IKXError's non-virtual parts and its factories. The predicates compare GetCode with
 * the error-code constants. One factory formats a printf-style message in two passes, one rebuilds
 * an error from its JSON keys, and one turns a system error number into text through strerror_r.
 * All of them build a KXError.
 */
#include "IKXError.h"

#include "IKXJsonValue.h"
#include "KXError.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace Kolvex {

// Only code 0 counts as success.
bool IKXError::Succeed() const
{
    return GetCode() == KXErrorCodeSucceed;
}

bool IKXError::UserCancel() const
{
    return GetCode() == KXErrorCodeCancelled;
}

bool IKXError::IOError() const
{
    return GetCode() == KXErrorCodeIO;
}

bool IKXError::UnImplemented() const
{
    return GetCode() == KXErrorCodeUnImpl;
}

bool IKXError::IsTimeout() const
{
    return GetCode() == KXErrorCodeTimeout;
}

bool IKXError::IsQuestion() const
{
    return GetCode() == KXErrorCodeQuestion;
}

bool IKXError::ReachEOF() const
{
    return GetCode() == KXErrorCodeEOF;
}

std::shared_ptr<IKXError> IKXError::MallocError(const std::string& file, int line,
                                                const std::string& function, int code,
                                                const std::string& title, const char* format, ...)
{
    std::string text;
    if (format) {
        va_list args;
        va_start(args, format);
        // vsnprintf consumes a va_list, so the sizing pass runs on a copy and the original stays
        // usable for the write.
        va_list measure;
        va_copy(measure, args);
        // With a null buffer and size 0, vsnprintf only returns the length it would write, not
        // counting the terminator.
        const int length = std::vsnprintf(nullptr, 0, format, measure);
        va_end(measure);
        // A length of 0 leaves the text empty.
        if (length > 0) {
            // One extra byte holds the terminator that vsnprintf writes, and the resize after
            // drops it. For example, "%d" with 42 gives a length of 2, a buffer of 3 and a final
            // text of "42".
            text.resize(static_cast<size_t>(length) + 1);
            std::vsnprintf(text.data(), text.size(), format, args);
            text.resize(static_cast<size_t>(length));
        } else if (length < 0) {
            // The C library could not format it: keep the raw format, never a partial text.
            text = format;
        }
        va_end(args);
    }
    return std::make_shared<KXError>(code, title, std::move(text), file, line, function);
}

std::shared_ptr<IKXError> IKXError::MallocError(std::shared_ptr<const IKXJsonValue> json)
{
    // An empty pointer gives a blank error with code 0, which Succeed reports as success.
    if (!json)
        return std::make_shared<KXError>(0, std::string(), std::string(), std::string(), 0,
                                         std::string(), std::string());
    // Unlike the other factories, this passes the stored report under m_formatText through as a
    // seventh argument.
    return std::make_shared<KXError>(json->GetValueInt("m_code"), json->GetValueString("m_title"),
                                     json->GetValueString("m_text"), json->GetValueString("m_file"),
                                     json->GetValueInt("m_lineNumber"),
                                     json->GetValueString("m_func"),
                                     json->GetValueString("m_formatText"));
}

std::shared_ptr<IKXError> IKXError::MallocWinError(unsigned int errorCode, const std::string& file,
                                                   int line, const std::string& function)
{
    // Zeroed so that the buffer holds a terminated string before strerror_r writes to it.
    char buffer[256] = {0};
    // The GNU form returns the message, which may or may not live in the buffer.
    const char* message = strerror_r(static_cast<int>(errorCode), buffer, sizeof buffer);
    std::string text;
    // A null or empty message falls back to a text that quotes the current errno.
    if (message && *message) {
        const int code = static_cast<int>(errorCode);
        // Sized in a first pass, as in MallocError. For example, function "open", code 2 and
        // message "No such file or directory" give "open failed with error 2: No such file or
        // directory".
        const int length = std::snprintf(nullptr, 0, "%s failed with error %d: %s",
                                         function.c_str(), code, message);
        text.resize(static_cast<size_t>(length) + 1);
        std::snprintf(text.data(), text.size(), "%s failed with error %d: %s", function.c_str(),
                      code, message);
        text.resize(static_cast<size_t>(length));
    } else {
        text = "Failed format last error with last error " + std::to_string(errno);
    }
    // The raw error number becomes the code, so the predicates compare it with the constants as it
    // stands, and an errorCode of 0 reads as success.
    return std::make_shared<KXError>(static_cast<int>(errorCode), "Window system last error",
                                     std::move(text), file, line, function);
}

} // namespace Kolvex
