#pragma once

#include <cstdint>
#include <memory>
#include <string>

class QByteArray;
class QNetworkReply;

namespace Kolvex {

class IKXData;
class IKXError;

// How the network manager drives a fetch or a download.
class IKXHttpJob
{
public:
    virtual bool IsPost() const = 0;
    virtual std::string GetRequestURL() const = 0;
    virtual bool IsDownload() const = 0;
    virtual QNetworkReply* GetReply() const = 0;
    virtual void SetReply(QNetworkReply* reply) = 0;
    virtual std::shared_ptr<const IKXData> GetPostData() const = 0;
    virtual bool IsCancelled() const = 0;
    virtual std::shared_ptr<const IKXError> ReadyStart() = 0;
    virtual void AppendData(const QByteArray& data) = 0;
    virtual void UpdateProgress(int64_t received, int64_t total) = 0;
    // The answer's head has arrived; `announced` is its Content-Length, or -1.
    virtual void HeadersReceived(int64_t announced) = 0;
    virtual void Finish(std::shared_ptr<const IKXError> result) = 0;
    // Why the job stopped itself (a write that failed, an answer too large), or nothing.
    virtual std::shared_ptr<const IKXError> GetWriteError() const = 0;
};

} // namespace Kolvex
