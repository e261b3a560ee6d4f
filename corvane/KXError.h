/*
 * Declares an immutable error record and the macros the library uses to create one through
 * IKXError::MallocError. The macros pass the caller's file, line and function along automatically.
 * Code 0 marks success and -1 a general failure.
 */
#pragma once

#include "IKXError.h"

namespace Kolvex {

class KXError final : public IKXError
{
public:
    // Builds the report text from the other fields.
    KXError(int code, std::string title, std::string text, std::string file, int line,
            std::string function);
    // Takes every field as given, the report included (it is not rebuilt).
    KXError(int code, std::string title, std::string text, std::string file, int line,
            std::string function, std::string report);

    int GetCode() const override { return m_code; }
    const std::string& GetTitle() const override { return m_title; }
    const std::string& GetText() const override { return m_text; }
    const std::string& GetFile() const override { return m_file; }
    const std::string& GetFunction() const override { return m_function; }
    int GetLineNumber() const override { return m_line; }
    const std::string& GetFormatText() const override { return m_report; }
    std::shared_ptr<IKXJsonValue> ToJsonValue() const override;
    std::shared_ptr<IKXError> Copy() const override;

private:
    int m_code;
    std::string m_title;
    std::string m_text;
    std::string m_file;
    std::string m_function;
    int m_line;
    // Declared last so that it is initialised after the fields the report is built from.
    std::string m_report;
};

} // namespace Kolvex

// The library's own call sites: the source location comes along by itself.
#define KX_ERROR(code, title, ...)                                                                 \
    ::Kolvex::IKXError::MallocError(__FILE__, __LINE__, __func__, (code), (title), __VA_ARGS__)
#define KX_SUCCEED() KX_ERROR(0, "Succeed", "Operation was succeed")
// The text and any further arguments pass on as given, for example KX_FAILED("Failed to create
// file %s", path.c_str()).
#define KX_FAILED(...) KX_ERROR(-1, "Error", __VA_ARGS__)
