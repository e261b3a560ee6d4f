/*
 * Records what a compression operation reports through its callbacks. onProgress and onCompletion
 * return lambdas that capture this, so the object must outlive the operation. Both take m_mutex,
 * and so does finished. The other getters read without the lock.
 */
#pragma once

#include "IKXError.h"
#include "IKXZipCompression.h"

#include <QList>
#include <QMutex>
#include <QString>

#include <thread>

// What a compression operation reported through its callbacks, which may come on a worker
// thread.
class ZipOutcome
{
public:
    Kolvex::IKXZipCompression::Progress onProgress()
    {
        return [this](float value) {
            QMutexLocker lock(&m_mutex);
            m_progress << value;
        };
    }
    Kolvex::IKXZipCompression::Completion onCompletion()
    {
        return [this](std::shared_ptr<const Kolvex::IKXError> error) {
            QMutexLocker lock(&m_mutex);
            m_result = error;
            // Kept so a test can check which thread delivered the completion.
            m_completionThread = std::this_thread::get_id();
            m_done = true;
        };
    }

    bool finished()
    {
        QMutexLocker lock(&m_mutex);
        return m_done;
    }
    // Read these once finished() is true.
    QList<float> progress() const { return m_progress; }
    std::shared_ptr<const Kolvex::IKXError> result() const { return m_result; }
    // A null result counts as not succeeded.
    bool succeeded() const { return m_result && m_result->Succeed(); }
    QString text() const
    {
        return m_result ? QString::fromStdString(m_result->GetText()) : QString();
    }
    std::thread::id completionThread() const { return m_completionThread; }

private:
    QMutex m_mutex;
    QList<float> m_progress;
    std::shared_ptr<const Kolvex::IKXError> m_result;
    std::thread::id m_completionThread;
    bool m_done = false;
};
