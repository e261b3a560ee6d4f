/*
 * Builds error records that hold a code, a title, a text and the source location. A readable
 * report is made from these once, at construction. Code 0 counts as success, and its report leaves
 * out the code, title and description. ToJsonValue writes every field under keys prefixed with m_,
 * and Copy passes the stored report along instead of rebuilding it.
 */
#include "KXError.h"

#include "IKXJsonValue.h"

namespace Kolvex {

namespace {
std::string buildReport(int code, const std::string& title, const std::string& text,
                        const std::string& file, int line, const std::string& function)
{
    // For code -1 the report lists File, Line number and Function, then Status: Failure, followed
    // by the code, title and description, one per line.
    std::string report = "File: " + file + "\n";
    report += "Line number: " + std::to_string(line) + "\n";
    report += "Function: " + function + "\n";
    if (code == 0) {
        report += "Status: Success \n";
    } else {
        report += "Status: Failure \n";
        report += "Error code: " + std::to_string(code) + "\n";
        report += "Error title: " + title + "\n";
        report += "Error description: " + text + "\n";
    }
    return report;
}
} // namespace

// m_report is declared last, so every member that buildReport reads is already set when it runs.
KXError::KXError(int code, std::string title, std::string text, std::string file, int line,
                 std::string function)
    : m_code(code), m_title(std::move(title)), m_text(std::move(text)), m_file(std::move(file)),
      m_function(std::move(function)), m_line(line),
      m_report(buildReport(m_code, m_title, m_text, m_file, m_line, m_function))
{
}

KXError::KXError(int code, std::string title, std::string text, std::string file, int line,
                 std::string function, std::string report)
    : m_code(code), m_title(std::move(title)), m_text(std::move(text)), m_file(std::move(file)),
      m_function(std::move(function)), m_line(line), m_report(std::move(report))
{
}

std::shared_ptr<IKXJsonValue> KXError::ToJsonValue() const
{
    std::shared_ptr<IKXJsonValue> json = IKXJsonValue::JsonValueNull();
    json->SetValueInt("m_code", m_code);
    json->SetValueString("m_title", m_title);
    json->SetValueString("m_text", m_text);
    json->SetValueString("m_file", m_file);
    json->SetValueInt("m_lineNumber", m_line);
    json->SetValueString("m_formatText", m_report);
    json->SetValueString("m_func", m_function);
    return json;
}

std::shared_ptr<IKXError> KXError::Copy() const
{
    return std::make_shared<KXError>(m_code, m_title, m_text, m_file, m_line, m_function, m_report);
}

} // namespace Kolvex
