/*
 * Streams an HTTP GET answer into a local file as a job that the shared network manager drives.
 * Start hands the job over, ReadyStart opens the file, AppendData and UpdateProgress run as bytes
 * arrive, and Finish closes the file and reports once. A failed write or flush aborts the transfer
 * and replaces whatever result the network gave.
 */
#include "KXHTTPDownload.h"

#include "KXError.h"
#include "KXHttpNetMgr.h"

#include <QFile>
#include <QNetworkReply>

namespace Kolvex {

std::shared_ptr<const IKXError> KXHTTPDownload::Start(Completion completion, int timeoutSeconds)
{
    // A finished job has left the manager's table: started again it would never complete.
    if (m_reply || m_finished)
        return KX_ERROR(-1001, "waring", "Current request has run");
    // Stored before StartJob, which on the application thread may run ReadyStart and even Finish
    // before it returns.
    m_completion = std::move(completion);
    KXHttpNetMgr::SharedNetMgr()->StartJob(this, timeoutSeconds);
    return KX_SUCCEED();
}

void KXHTTPDownload::Cancel()
{
    if (!m_reply || !m_reply->isRunning())
        return;
    m_cancelled = true;
    m_reply->abort();
}

std::shared_ptr<const IKXError> KXHTTPDownload::ReadyStart()
{
    m_writeError.reset();
    // WriteOnly truncates any existing file at that path.
    m_file = std::make_shared<QFile>(QString::fromStdString(m_localPath));
    if (!m_file->open(QIODevice::WriteOnly)) {
        const std::string reason = m_file->errorString().toStdString();
        m_file.reset();
        return KX_ERROR(KXErrorCodeIO, "Error", "Failed to open file:%s", reason.c_str());
    }
    // The first speed sample is measured from the request's start.
    m_speedTimer.start();
    m_lastReceived = 0;
    return KX_SUCCEED();
}

void KXHTTPDownload::AppendData(const QByteArray& data)
{
    if (!m_file || data.isEmpty() || m_writeError)
        return;
    // A file that misses bytes is no download: stop at the first failed write.
    if (m_file->write(data) != data.size()) {
        const std::string reason = m_file->errorString().toStdString();
        m_writeError = KX_ERROR(KXErrorCodeIO, "Error", "Failed to write file:%s", reason.c_str());
        // The abort ends the reply in the manager's Finished, which prefers GetWriteError over the
        // abort's own error.
        if (m_reply && m_reply->isRunning())
            m_reply->abort();
    }
}

void KXHTTPDownload::UpdateProgress(int64_t received, int64_t total)
{
    if (!m_progress || total <= 0)
        return;
    // restart returns the milliseconds since the last sample; e.g. 512000 new bytes in 250 ms give
    // 2048000 bytes per second.
    const qint64 elapsed = m_speedTimer.restart();
    const int64_t speed =
        elapsed > 0 ? static_cast<int64_t>((received - m_lastReceived) * 1000.0 / elapsed) : 0;
    m_lastReceived = received;
    // Called through a copy, so the callback may replace the stored one without destroying itself
    // while it runs.
    const Progress progress = m_progress;
    progress(received, total, speed);
}

void KXHTTPDownload::Finish(std::shared_ptr<const IKXError> result)
{
    m_finished = true;
    if (m_file) {
        // Bytes still buffered reach the disk only now; a failure here is a failed write too.
        if (!m_file->flush() && !m_writeError)
            m_writeError = KX_ERROR(KXErrorCodeIO, "Error", "Failed to write file:%s",
                                    m_file->errorString().toStdString().c_str());
        m_file->close();
        m_file.reset();
    }
    if (m_writeError)
        result = m_writeError;
    if (m_completion) {
        const Completion completion = m_completion;
        completion(result);
    }
    // RemoveJob may drop the last handle and destroy this object, so it runs last and nothing
    // after it touches members.
    KXHttpNetMgr::SharedNetMgr()->RemoveJob(this);
}

} // namespace Kolvex
