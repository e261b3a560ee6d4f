#pragma once

#include "CorvaneExport.h"

#include <memory>
#include <string>

namespace Kolvex {

class IKXJsonValue;

// Each non-zero code is a short word of capital letters packed big-endian into the value.
const int KXErrorCodeSucceed = 0;
const int KXErrorCodeCancelled = 0x434E4C;  // CNL
const int KXErrorCodeIO = 0x45494F;         // EIO
const int KXErrorCodeEOF = 0x454F46;        // EOF
const int KXErrorCodeTimeout = 0x544D4F54;  // TMOT
const int KXErrorCodeUnImpl = 0x494D504C;   // IMPL
const int KXErrorCodeQuestion = 0x51555354; // QUST
const int KXErrorCodeTooLarge = 0x424947;   // BIG

// Results of the wait operations; a family of their own, not error codes.
const int KXErrSuccess = 0;
const int KXErrFailure = -1;
const int KXErrTimeout = 1;
const unsigned int KXInfiniteTimeOut = 0xFFFFFFFF;

// The outcome of a fallible operation, success included. Immutable, so safe to share.
class CORVANE_EXPORT IKXError
{
public:
    virtual int GetCode() const = 0;
    virtual const std::string& GetTitle() const = 0;
    virtual const std::string& GetText() const = 0;
    virtual const std::string& GetFile() const = 0;
    virtual const std::string& GetFunction() const = 0;
    virtual int GetLineNumber() const = 0;
    // The ready-made multi-line report that logs print as it stands.
    virtual const std::string& GetFormatText() const = 0;
    virtual std::shared_ptr<IKXJsonValue> ToJsonValue() const = 0;
    virtual std::shared_ptr<IKXError> Copy() const = 0;

    bool Succeed() const;
    bool UserCancel() const;
    bool IOError() const;
    bool UnImplemented() const;
    bool IsTimeout() const;
    bool IsQuestion() const;
    bool ReachEOF() const;

    // The text is `format` filled printf-style; outside text belongs in the arguments.
    static std::shared_ptr<IKXError> MallocError(const std::string& file, int line,
                                                 const std::string& function, int code,
                                                 const std::string& title, const char* format, ...)
        __attribute__((format(printf, 6, 7)));
    static std::shared_ptr<IKXError> MallocError(std::shared_ptr<const IKXJsonValue> json);
    // Describes a system error number (errno here) with the system's message for it.
    static std::shared_ptr<IKXError> MallocWinError(unsigned int errorCode, const std::string& file,
                                                    int line, const std::string& function);
};

} // namespace Kolvex
