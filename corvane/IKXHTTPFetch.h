#pragma once

#include "CorvaneExport.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Kolvex {

class IKXData;
class IKXError;

enum HTTPFetchMethod : int {
    HTTPFetchMethodGet = 0,
    HTTPFetchMethodPost = 1,
};

// A GET or POST whose whole answer body reaches the completion. All network work runs on the
// application thread; the completion is called there exactly once (not after the application
// has begun to quit), with data only for a successful answer that has a body.
class CORVANE_EXPORT IKXHTTPFetch
{
public:
    using Completion =
        std::function<void(std::shared_ptr<const IKXData>, std::shared_ptr<const IKXError>)>;

    virtual std::string GetURL() const = 0;
    // The URL with the parameters, in key order, percent-encoded.
    virtual std::string GetRequestURL() const = 0;
    virtual void SetParameter(const std::string& key, const std::string& value) = 0;
    virtual void RemoveParameter(const std::string& key) = 0;
    virtual void RemoveAllParameters() = 0;
    virtual void SetPostData(std::shared_ptr<const IKXData> data) = 0;
    virtual std::shared_ptr<const IKXData> GetPostData() const = 0;
    // The most bytes the answer's body may have; 0 (the default) sets no bound. An answer that
    // announces or brings more is cut off as it arrives and ends the job with
    // KXErrorCodeTooLarge and no data.
    virtual void SetMaxAnswerBytes(int64_t bytes) = 0;
    // The most time the whole answer may take from the start, in milliseconds; 0 (the default)
    // sets no bound. The transfer time-out of Start begins anew with every byte, so an answer
    // dripped a byte at a time would never end without it. Past it the job ends with
    // KXErrorCodeTimeout.
    virtual void SetMaxAnswerMilliseconds(int64_t milliseconds) = 0;
    // The result says only whether the job was handed over; on the application thread the
    // completion may already have run with an error.
    virtual std::shared_ptr<const IKXError> Start(Completion completion, int timeoutSeconds) = 0;
    // Ends a running request; its completion then comes with KXErrorCodeCancelled. Before the
    // start and after the end it does nothing.
    virtual void Cancel() = 0;

    static std::shared_ptr<IKXHTTPFetch> MallocHTTPFetch(const std::string& url,
                                                         HTTPFetchMethod method);
    static std::shared_ptr<const IKXError> DetachHTTPFetch(const std::string& url,
                                                           Completion completion,
                                                           HTTPFetchMethod method,
                                                           int timeoutSeconds);
};

} // namespace Kolvex
