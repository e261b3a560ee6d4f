/*
 * Declares a job that fetches an answer into memory, by GET or by a POST carrying an optional
 * body, for the network manager to drive. It can also cap the answer's size and how long it may
 * take. A refused answer is reported through GetWriteError, so the manager puts the refusal ahead
 * of the abort it caused.
 */
#pragma once

#include "IKXHTTPFetch.h"
#include "IKXHttpJob.h"
#include "KXHttpParameters.h"

#include <QByteArray>

namespace Kolvex {

class KXHTTPFetch final : public IKXHTTPFetch, public IKXHttpJob
{
public:
    KXHTTPFetch(std::string url, HTTPFetchMethod method) : m_method(method), m_url(std::move(url))
    {
    }

    std::string GetURL() const override { return m_url; }
    std::string GetRequestURL() const override { return m_parameters.RequestURL(m_url); }
    void SetParameter(const std::string& key, const std::string& value) override
    {
        m_parameters.Set(key, value);
    }
    void RemoveParameter(const std::string& key) override { m_parameters.Remove(key); }
    void RemoveAllParameters() override { m_parameters.RemoveAll(); }
    void SetPostData(std::shared_ptr<const IKXData> data) override { m_postData = data; }
    std::shared_ptr<const IKXData> GetPostData() const override { return m_postData; }
    void SetMaxAnswerBytes(int64_t bytes) override { m_maxAnswerBytes = bytes; }
    void SetMaxAnswerMilliseconds(int64_t milliseconds) override
    {
        m_maxAnswerMilliseconds = milliseconds;
    }
    std::shared_ptr<const IKXError> Start(Completion completion, int timeoutSeconds) override;
    void Cancel() override;

    // Every method other than HTTPFetchMethodGet is sent as a POST, with the post data as its
    // body.
    bool IsPost() const override { return m_method != HTTPFetchMethodGet; }
    bool IsDownload() const override { return false; }
    QNetworkReply* GetReply() const override { return m_reply; }
    void SetReply(QNetworkReply* reply) override;
    bool IsCancelled() const override { return m_cancelled; }
    std::shared_ptr<const IKXError> ReadyStart() override;
    void AppendData(const QByteArray& data) override;
    // Fetches report no progress.
    void UpdateProgress(int64_t, int64_t) override {}
    void HeadersReceived(int64_t announced) override;
    void Finish(std::shared_ptr<const IKXError> result) override;
    std::shared_ptr<const IKXError> GetWriteError() const override { return m_refusal; }

private:
    void RefuseIfOver(int64_t bytes);

    // Stored as an int holding an HTTPFetchMethod value.
    int m_method;
    std::string m_url;
    KXHttpParameters m_parameters;
    std::shared_ptr<const IKXData> m_postData;
    QNetworkReply* m_reply = nullptr;
    bool m_finished = false;
    Completion m_completion;
    // Collects the answer; cleared in ReadyStart and emptied when the answer is refused.
    QByteArray m_buffer;
    // Zero or less means no limit; above zero, an announced or accumulated size beyond it refuses
    // the answer.
    int64_t m_maxAnswerBytes = 0;
    // Zero or less means no time limit; above zero, a timer aborts the reply, which then reports
    // as a timeout.
    int64_t m_maxAnswerMilliseconds = 0;
    bool m_cancelled = false;
    // The first over-size error, reset in ReadyStart; once set, further data is dropped.
    std::shared_ptr<const IKXError> m_refusal;
};

} // namespace Kolvex
