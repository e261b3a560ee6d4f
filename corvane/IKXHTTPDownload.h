#pragma once

#include "CorvaneExport.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Kolvex {

class IKXError;

// A GET whose answer body streams into a local file. The file stays in every case: complete
// after success, partial after a failure, time-out or cancellation. A file that cannot be
// written ends the download with an IO error, never with success.
class CORVANE_EXPORT IKXHTTPDownload
{
public:
    using Completion = std::function<void(std::shared_ptr<const IKXError>)>;
    using Progress =
        std::function<void(int64_t bytesReceived, int64_t bytesTotal, int64_t bytesPerSecond)>;

    virtual void SetProgressCallback(Progress callback) = 0;
    virtual std::string GetLocalPath() const = 0;
    virtual std::string GetURL() const = 0;
    virtual std::string GetRequestURL() const = 0;
    virtual void SetParameter(const std::string& key, const std::string& value) = 0;
    virtual void RemoveParameter(const std::string& key) = 0;
    virtual void RemoveAllParameters() = 0;
    virtual std::shared_ptr<const IKXError> Start(Completion completion, int timeoutSeconds) = 0;
    // Ends a running download with a cancel result; does nothing otherwise.
    virtual void Cancel() = 0;

    static std::shared_ptr<IKXHTTPDownload> MallocHTTPDownload(const std::string& url,
                                                               const std::string& localPath);
    static std::shared_ptr<const IKXError> DetachHTTPDownload(const std::string& url,
                                                              const std::string& localPath,
                                                              Completion completion,
                                                              int timeoutSeconds);
};

// Uploads are declared but not offered: the factory gives nothing.
class CORVANE_EXPORT IKXHTTPUpload
{
public:
    static std::shared_ptr<IKXHTTPUpload> MallocHTTPUpload(const std::string& url,
                                                           const std::string& localPath);
};

} // namespace Kolvex
