/*
 * Declares a download job that serves both as the public download handle and as the job the
 * network manager drives. Query parameters are kept apart from the base URL and merged into the
 * request URL on demand. The reply pointer is set and cleared by the manager, and the request is
 * always a GET.
 */
#pragma once

#include "IKXHTTPDownload.h"
#include "IKXHttpJob.h"
#include "KXHttpParameters.h"

#include <QElapsedTimer>

class QFile;

namespace Kolvex {

class KXHTTPDownload final : public IKXHTTPDownload, public IKXHttpJob
{
public:
    KXHTTPDownload(std::string url, std::string localPath)
        : m_localPath(std::move(localPath)), m_url(std::move(url))
    {
    }

    void SetProgressCallback(Progress callback) override { m_progress = std::move(callback); }
    std::string GetLocalPath() const override { return m_localPath; }
    std::string GetURL() const override { return m_url; }
    std::string GetRequestURL() const override { return m_parameters.RequestURL(m_url); }
    void SetParameter(const std::string& key, const std::string& value) override
    {
        m_parameters.Set(key, value);
    }
    void RemoveParameter(const std::string& key) override { m_parameters.Remove(key); }
    void RemoveAllParameters() override { m_parameters.RemoveAll(); }
    std::shared_ptr<const IKXError> Start(Completion completion, int timeoutSeconds) override;
    void Cancel() override;

    bool IsPost() const override { return false; }
    bool IsDownload() const override { return true; }
    QNetworkReply* GetReply() const override { return m_reply; }
    void SetReply(QNetworkReply* reply) override { m_reply = reply; }
    std::shared_ptr<const IKXData> GetPostData() const override { return nullptr; }
    bool IsCancelled() const override { return m_cancelled; }
    std::shared_ptr<const IKXError> ReadyStart() override;
    void AppendData(const QByteArray& data) override;
    void UpdateProgress(int64_t received, int64_t total) override;
    // Downloads have no size limit, so the announced length is ignored.
    void HeadersReceived(int64_t) override {}
    void Finish(std::shared_ptr<const IKXError> result) override;
    std::shared_ptr<const IKXError> GetWriteError() const override { return m_writeError; }

private:
    std::string m_localPath;
    std::string m_url;
    KXHttpParameters m_parameters;
    Progress m_progress;
    // Not owned; set by the manager when the request starts and cleared when it ends or on
    // Release. Start refuses while it is non-null.
    QNetworkReply* m_reply = nullptr;
    // Set in Finish; with m_reply it keeps a second Start from running.
    bool m_finished = false;
    std::shared_ptr<QFile> m_file;
    Completion m_completion;
    // Set only by Cancel, so the manager can tell a cancel from an abort after a write failure or
    // a timeout.
    bool m_cancelled = false;
    QElapsedTimer m_speedTimer;
    // Byte count at the previous progress report, against which the speed is measured.
    int64_t m_lastReceived = 0;
    // Reset in ReadyStart; the first write or flush failure, which the manager and Finish put
    // ahead of the network's result.
    std::shared_ptr<const IKXError> m_writeError;
};

} // namespace Kolvex
