/*
 * Keeps a job's query parameters in a dictionary and appends them to a URL on request,
 * percent-encoding each key and value while leaving the URL itself as given.
 */
#include "KXHttpParameters.h"

#include "IKXDictionary.h"

#include <QByteArray>
#include <QUrl>

namespace Kolvex {

namespace {
std::string encoded(const std::string& text)
{
    return QUrl::toPercentEncoding(QByteArray::fromStdString(text)).toStdString();
}
} // namespace

KXHttpParameters::KXHttpParameters() : m_parameters(IKXDictionary::MallocDictionary()) {}

void KXHttpParameters::Set(const std::string& key, const std::string& value)
{
    m_parameters->SetValueString(key, value);
}

void KXHttpParameters::Remove(const std::string& key)
{
    m_parameters->RemoveKey(key);
}

void KXHttpParameters::RemoveAll()
{
    for (const std::string& key : m_parameters->GetAllKeys())
        m_parameters->RemoveKey(key);
}

std::string KXHttpParameters::RequestURL(const std::string& url) const
{
    std::string result = url;
    const std::vector<std::string> keys = m_parameters->GetAllKeys();
    // With no parameters the URL comes back unchanged, with no trailing '?'.
    if (keys.empty())
        return result;
    // A URL that already has a '?' gets '&' before its first pair; otherwise '?' opens the query.
    // For example, "h/p?a=1" with b set to "x y" gives "h/p?a=1&b=x%20y".
    bool first = result.find('?') == std::string::npos;
    if (first)
        result += '?';
    for (const std::string& key : keys) {
        if (!first)
            result += '&';
        first = false;
        result += encoded(key) + "=" + encoded(m_parameters->GetValueString(key));
    }
    return result;
}

} // namespace Kolvex
