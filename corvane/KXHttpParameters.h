#pragma once

#include <memory>
#include <string>

namespace Kolvex {

class IKXDictionary;

// The query parameters of a job, shared by fetches and downloads.
class KXHttpParameters
{
public:
    KXHttpParameters();

    void Set(const std::string& key, const std::string& value);
    void Remove(const std::string& key);
    void RemoveAll();
    // The URL followed by the parameters in key order, each key and value percent-encoded.
    std::string RequestURL(const std::string& url) const;

private:
    std::shared_ptr<IKXDictionary> m_parameters;
};

} // namespace Kolvex
