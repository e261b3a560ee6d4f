/*
 * Creates HTTP downloads through the shared network manager. DetachHTTPDownload builds one and
 * starts it straight away, so the caller gets only Start's result and the completion, never the
 * object. The upload factory is declared here too.
 */
#include "IKXHTTPDownload.h"

#include "KXError.h"
#include "KXHttpNetMgr.h"

namespace Kolvex {

std::shared_ptr<IKXHTTPDownload> IKXHTTPDownload::MallocHTTPDownload(const std::string& url,
                                                                     const std::string& localPath)
{
    return KXHttpNetMgr::SharedNetMgr()->CreateDownloadJob(url, localPath);
}

std::shared_ptr<const IKXError> IKXHTTPDownload::DetachHTTPDownload(const std::string& url,
                                                                    const std::string& localPath,
                                                                    Completion completion,
                                                                    int timeoutSeconds)
{
    std::shared_ptr<IKXHTTPDownload> download = MallocHTTPDownload(url, localPath);
    // When the manager cannot create a job, this is reported as a failure error instead of
    // dereferencing an empty pointer.
    if (!download)
        return KX_FAILED("Failed to create download object.");
    return download->Start(
        [completion](std::shared_ptr<const IKXError> result) {
            if (completion)
                completion(result);
        },
        timeoutSeconds);
}

std::shared_ptr<IKXHTTPUpload> IKXHTTPUpload::MallocHTTPUpload(const std::string&,
                                                               const std::string&)
{
    return nullptr;
}

} // namespace Kolvex
