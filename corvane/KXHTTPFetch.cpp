#include "KXHTTPFetch.h"

#include "IKXData.h"
#include "KXError.h"
#include "KXHttpNetMgr.h"

#include <QNetworkReply>
#include <QTimer>

#include <algorithm>

namespace Kolvex {

namespace {
constexpr int64_t readAheadBytes = 64 * 1024;
} // namespace

std::shared_ptr<const IKXError> KXHTTPFetch::Start(Completion completion, int timeoutSeconds)
{
    // A finished job has left the manager's table: started again it would never complete.
    if (m_reply || m_finished)
        return KX_ERROR(-1001, "waring", "KXHTTPFetchWin has run");
    m_completion = std::move(completion);
    KXHttpNetMgr::SharedNetMgr()->StartJob(this, timeoutSeconds);
    return KX_SUCCEED();
}

std::shared_ptr<const IKXError> KXHTTPFetch::ReadyStart()
{
    m_buffer.clear();
    m_refusal.reset();
    return KX_SUCCEED();
}

void KXHTTPFetch::SetReply(QNetworkReply* reply)
{
    m_reply = reply;
    if (!m_reply)
        return;
    // Left alone, the network thread reads ahead without end: a bounded answer is read only
    // as fast as it is taken here, so that cutting it off stops the transfer.
    if (m_maxAnswerBytes > 0)
        m_reply->setReadBufferSize(std::min<int64_t>(m_maxAnswerBytes, readAheadBytes));
    // Aborted without a cancel, the reply reports as timed out. The timer goes with the reply.
    if (m_maxAnswerMilliseconds > 0)
        QTimer::singleShot(std::chrono::milliseconds(m_maxAnswerMilliseconds), m_reply, [reply] {
            if (reply->isRunning())
                reply->abort();
        });
}

void KXHTTPFetch::Cancel()
{
    if (!m_reply || !m_reply->isRunning())
        return;
    m_cancelled = true;
    m_reply->abort();
}

void KXHTTPFetch::RefuseIfOver(int64_t bytes)
{
    if (m_maxAnswerBytes <= 0 || bytes <= m_maxAnswerBytes || m_refusal)
        return;
    m_refusal = KX_ERROR(KXErrorCodeTooLarge, "Error", "The answer is larger than %lld bytes",
                         static_cast<long long>(m_maxAnswerBytes));
    m_buffer = QByteArray();
    // Nothing more of it is read: the reply ends here, through the manager's Finished.
    if (m_reply && m_reply->isRunning())
        m_reply->abort();
}

void KXHTTPFetch::HeadersReceived(int64_t announced)
{
    RefuseIfOver(announced);
}

void KXHTTPFetch::AppendData(const QByteArray& data)
{
    if (data.isEmpty() || m_refusal)
        return;
    RefuseIfOver(int64_t(m_buffer.size()) + data.size());
    if (!m_refusal)
        m_buffer.append(data);
}

void KXHTTPFetch::Finish(std::shared_ptr<const IKXError> result)
{
    m_finished = true;
    // The last bytes come with the end of the reply, which then no longer runs to be cut.
    if (m_refusal)
        result = m_refusal;
    if (m_completion) {
        std::shared_ptr<const IKXData> data;
        if (!m_buffer.isEmpty() && (!result || result->Succeed()))
            data = IKXData::MallocData(reinterpret_cast<const uint8_t*>(m_buffer.constData()),
                                       static_cast<unsigned int>(m_buffer.size()));
        const Completion completion = m_completion;
        completion(data, result);
    }
    KXHttpNetMgr::SharedNetMgr()->RemoveJob(this);
}

} // namespace Kolvex
