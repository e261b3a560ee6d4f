/*
 * Creates GET or POST fetches through the shared network manager. DetachHTTPFetch builds a fetch
 * and starts it at once, handing back only Start's result.
 */
#include "IKXHTTPFetch.h"

#include "IKXData.h"
#include "KXError.h"
#include "KXHttpNetMgr.h"

namespace Kolvex {

std::shared_ptr<IKXHTTPFetch> IKXHTTPFetch::MallocHTTPFetch(const std::string& url,
                                                            HTTPFetchMethod method)
{
    return KXHttpNetMgr::SharedNetMgr()->CreateFetchJob(url, method);
}

std::shared_ptr<const IKXError> IKXHTTPFetch::DetachHTTPFetch(const std::string& url,
                                                              Completion completion,
                                                              HTTPFetchMethod method,
                                                              int timeoutSeconds)
{
    std::shared_ptr<IKXHTTPFetch> fetch = MallocHTTPFetch(url, method);
    // A job the manager failed to create becomes a failure error here, not a dereference.
    if (!fetch)
        return KX_FAILED("Failed to create IKXHTTPFetch object.");
    return fetch->Start(
        [completion](std::shared_ptr<const IKXData> data, std::shared_ptr<const IKXError> result) {
            if (completion)
                completion(data, result);
        },
        timeoutSeconds);
}

} // namespace Kolvex
