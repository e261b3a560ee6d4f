/*
 * Keeps the token, its single refresh and the provider-wide hold behind one mutex, so any thread
 * may query them while the refresh itself runs in the gate's thread. renew queues runRenewal once
 * per outstanding refresh, and every caller waits for renewalFinished. throttle turns a 429 or 503
 * into a hold, which waitMs and deferWhileHeld then report to every sender.
 */
#include "CloudServiceGate.h"

#include "CloudLog.h"

#include <QLocale>
#include <QTimer>

CloudServiceGate::CloudServiceGate(QObject* parent) : QObject(parent) {}

QString CloudServiceGate::token() const
{
    QMutexLocker locker(&m_mutex);
    return m_token;
}

void CloudServiceGate::setToken(const QString& token)
{
    QMutexLocker locker(&m_mutex);
    m_token = token;
}

bool CloudServiceGate::refused() const
{
    QMutexLocker locker(&m_mutex);
    // The refusal is tied to the failed token: once setToken stores another token, refused turns
    // false.
    return m_hasRefused && m_refusedToken == m_token;
}

CloudServiceGate::Renewal CloudServiceGate::renew(const QString& staleToken)
{
    {
        QMutexLocker locker(&m_mutex);
        // The checks run in order: a changed token beats an old refusal, and a refusal beats
        // starting a second refresh.
        if (m_token != staleToken)
            return Renewal::Renewed; // renewed since that request left
        if (m_hasRefused && m_refusedToken == staleToken)
            return Renewal::Refused;
        if (m_renewing)
            return Renewal::Pending;
        m_renewing = true;
    }
    // The call is queued even from the gate's own thread, so the refresh always runs later from
    // its event loop, never inside the caller.
    QMetaObject::invokeMethod(this, &CloudServiceGate::runRenewal, Qt::QueuedConnection);
    return Renewal::Pending;
}

void CloudServiceGate::runRenewal()
{
    // The renewer runs outside the lock, so a renewer that stores the token through setToken does
    // not block on the mutex. Having no renewer counts as a failed refresh.
    const bool renewed = m_renewer && m_renewer();
    {
        QMutexLocker locker(&m_mutex);
        m_renewing = false;
        if (!renewed) {
            m_hasRefused = true;
            m_refusedToken = m_token;
        }
    }
    cloudLog(renewed ? QStringLiteral("Access token renewed after a 401")
                     : QStringLiteral("Access token could not be renewed: a new sign-in is due"));
    emit renewalFinished(renewed);
    if (!renewed)
        emit renewalFailed();
}

void CloudServiceGate::holdOff(int ms)
{
    const Clock::time_point until =
        Clock::now() + std::chrono::milliseconds(qBound(0, ms, maxHoldMs));
    QMutexLocker locker(&m_mutex);
    // A new hold can only lengthen the wait: with 30 s left, a 5 s hold changes nothing.
    m_resumeAt = std::max(m_resumeAt, until);
}

int CloudServiceGate::waitMs() const
{
    QMutexLocker locker(&m_mutex);
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(m_resumeAt - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

bool CloudServiceGate::deferWhileHeld(QObject* context, bool& scheduled,
                                      std::function<void()> resume) const
{
    const int wait = waitMs();
    if (wait <= 0)
        return false;
    if (!scheduled) {
        scheduled = true;
        // The lambda holds scheduled by reference, so that flag must outlive the timer. Destroying
        // context drops the timer, and a repeated call still returns true.
        QTimer::singleShot(wait, context, [&scheduled, resume = std::move(resume)] {
            scheduled = false;
            resume();
        });
    }
    return true;
}

bool CloudServiceGate::throttle(int status, const QByteArray& retryAfter, int& throttled)
{
    const int hold = throttleMs(status, retryAfter, QDateTime::currentDateTimeUtc());
    if (hold < 0 || throttled >= maxThrottled)
        return false;
    ++throttled;
    holdOff(hold);
    return true;
}

int CloudServiceGate::throttleMs(int status, const QByteArray& retryAfter, const QDateTime& now)
{
    if (status != 429 && status != 503)
        return -1;
    const QByteArray value = retryAfter.trimmed();
    qint64 ms = -1;
    bool isNumber = false;
    const qlonglong seconds = value.toLongLong(&isNumber);
    if (isNumber) {
        if (seconds >= 0)
            ms = qMin<qint64>(seconds, maxHoldMs / 1000) * 1000;
    } else if (!value.isEmpty()) {
        // An HTTP date, always in English and in GMT.
        const QDateTime at =
            QLocale::c().toDateTime(QString::fromLatin1(value).remove(QStringLiteral(" GMT")),
                                    QStringLiteral("ddd, dd MMM yyyy HH:mm:ss"));
        if (at.isValid())
            ms = qMax<qint64>(0, now.msecsTo(QDateTime(at.date(), at.time(), Qt::UTC)));
    }
    if (ms < 0)
        return status == 429 ? defaultHoldMs : -1;
    return int(qMin<qint64>(ms, maxHoldMs));
}
