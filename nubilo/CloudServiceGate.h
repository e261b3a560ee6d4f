#pragma once

#include "NubiloExport.h"

#include <QByteArray>
#include <QDateTime>
#include <QMutex>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>

// What every request to one provider shares, whichever thread sends it: the access token, a
// single refresh of it after a 401 (the requests in flight wait for that one refresh), and a
// pause the service asked for with Retry-After, which holds every request, not only the one
// that was told. Lives in the thread of its provider; the other calls are thread-safe.
class NUBILO_EXPORT CloudServiceGate : public QObject
{
    Q_OBJECT
public:
    using Renewer = std::function<bool()>;
    enum class Renewal { Renewed, Refused, Pending };

    // The longest pause one answer may impose, whatever its Retry-After says.
    static constexpr int maxHoldMs = 60000;
    // A 429 without Retry-After pauses this long.
    static constexpr int defaultHoldMs = 2000;
    // How often one request may be told to wait before it counts as refused.
    static constexpr int maxThrottled = 5;

    explicit CloudServiceGate(QObject* parent = nullptr);

    // How a refresh is made; called in the gate's thread, true when a new token is there.
    void setRenewer(Renewer renewer) { m_renewer = std::move(renewer); }

    QString token() const;
    void setToken(const QString& token);
    QByteArray bearer() const { return "Bearer " + token().toUtf8(); }

    // A request sent with staleToken was answered 401. Renewed when the token changed since,
    // Refused when its refresh failed already; else Pending: one refresh is made for everyone
    // who asks meanwhile, and renewalFinished tells its outcome (connect before asking).
    Renewal renew(const QString& staleToken);
    // The refresh of the current token failed: no request can succeed until a new sign-in.
    bool refused() const;

    // The service asked every request to wait this long.
    void holdOff(int ms);
    // How long a request must still wait before it may leave; 0 when it may go now.
    int waitMs() const;
    // For a worker that sends from its event loop: true while requests must wait, and then
    // resume runs in context's thread when the wait is over. The flag, the context's own,
    // keeps it to one such call at a time.
    bool deferWhileHeld(QObject* context, bool& scheduled, std::function<void()> resume) const;
    // After an answer that failed with status: when it asked to wait (see throttleMs) and the
    // request was told so fewer than maxThrottled times (counted in throttled), every request
    // is held that long, and true: the request goes again after the hold.
    bool throttle(int status, const QByteArray& retryAfter, int& throttled);

    // The pause an answer asks for: Retry-After (seconds or an HTTP date) of a 429 or 503,
    // bounded by maxHoldMs; a 429 without one gets defaultHoldMs. -1 when the answer is no
    // request to wait (a 503 without Retry-After is an ordinary failure).
    static int throttleMs(int status, const QByteArray& retryAfter, const QDateTime& now);

signals:
    void renewalFinished(bool renewed);
    // A refresh failed: the account must be signed in again.
    void renewalFailed();

private:
    using Clock = std::chrono::steady_clock;

    void runRenewal();

    mutable QMutex m_mutex;
    QString m_token;
    QString m_refusedToken; // the token whose refresh failed
    bool m_hasRefused = false;
    bool m_renewing = false;
    Clock::time_point m_resumeAt;
    Renewer m_renewer;
};
