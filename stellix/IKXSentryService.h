#pragma once

#include "StellixExport.h"

#include <cstdarg>
#include <memory>
#include <string>
#include <type_traits>

namespace Kolvex {

class IKXError;

// Crash reporting for a product built on these libraries, over the process's crash-report
// client: events are stored in "sentrydb" in the temporary folder and sent to the address of
// the DSN. The product's version (from the update service's record) is the release, the debug
// log the attachment, and this installation's device id the user.
class STELLIX_EXPORT IKXSentryService
{
public:
    // Fails ("sentry init") on a DSN that is empty, has no key or host, or whose address is
    // neither https nor on this computer.
    static std::shared_ptr<const IKXError> StartSentryWith(const std::string& dsn);
    static void EndSentry();

    // A fatal-level event with the feature as logger and tag, and the message as extra.
    static void Fatal(const std::string& feature, const std::string& message);
    // Nothing is sent for a null format or an empty result.
    static void Fatal(const std::string& feature, const char* format, ...)
        __attribute__((format(printf, 2, 3)));
    // The argument-list form; a template keeps a literal 0 among the printf arguments from
    // being taken for one.
    template <typename Args>
    static std::enable_if_t<std::is_same_v<void(Args), void(va_list)>>
    Fatal(const std::string& feature, const char* format, Args args)
    {
        VFatal(feature, format, args);
    }
    // The error's report text, never used as a format; nothing for an empty error.
    static void Fatal(const std::string& feature, const std::shared_ptr<const IKXError>& error);

    static void VFatal(const std::string& feature, const char* format, va_list args);

private:
    // The database folder, made when missing.
    static std::string GetSentrydb();
};

} // namespace Kolvex
