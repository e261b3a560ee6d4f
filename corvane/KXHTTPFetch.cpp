#include "KXHTTPFetch.h"

#include "IKXData.h"
#include "KXError.h"
#include "KXHttpNetMgr.h"

namespace Kolvex {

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
    return KX_SUCCEED();
}

void KXHTTPFetch::AppendData(const QByteArray& data)
{
    if (!data.isEmpty())
        m_buffer.append(data);
}

void KXHTTPFetch::Finish(std::shared_ptr<const IKXError> result)
{
    m_finished = true;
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
