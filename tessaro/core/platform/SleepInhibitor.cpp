/*
 * Asks logind over D-Bus for a sleep and idle inhibitor lock without blocking. The constructor
 * sends Inhibit asynchronously. The reply handler stores the returned descriptor in `lock` and
 * emits answered whether or not a lock came back. setBus fixes, by name, which connection later
 * inhibitors use. Every failure only logs, and isHeld tells whether a descriptor arrived.
 */
#include "SleepInhibitor.h"

#include "TLogger.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

// Empty: the system bus.
QString& busName()
{
    // Shared by all inhibitors. setBus writes it, and each later constructor reopens the
    // connection by this name.
    static QString name;
    return name;
}

QDBusConnection inhibitorBus()
{
    return busName().isEmpty() ? QDBusConnection::systemBus() : QDBusConnection(busName());
}

void logUnheld(const QString& reason)
{
    splog_d(QStringLiteral("[SleepInhibitor]: The computer may sleep during the run, no "
                           "inhibitor lock: %1")
                .arg(reason));
}

} // namespace

void SleepInhibitor::setBus(const QDBusConnection& bus)
{
    busName() = bus.name();
}

QString SleepInhibitor::why(Reason reason)
{
    // Any value but Removing, Scanning included, falls through to the scanning text after the
    // switch.
    switch (reason) {
    case Removing:
        return QCoreApplication::translate("SleepInhibitor", "Removing duplicates");
    case Scanning:
        break;
    }
    return QCoreApplication::translate("SleepInhibitor", "Scanning for duplicates");
}

SleepInhibitor::SleepInhibitor(Reason reason, QObject* parent) : QObject(parent)
{
    QDBusConnection bus = inhibitorBus();
    if (!bus.isConnected()) {
        logUnheld(QStringLiteral("no system bus (%1)").arg(bus.lastError().message()));
        // Queued, so a caller that connects to answered right after construction still hears the
        // refusal.
        QMetaObject::invokeMethod(
            this, [this] { emit answered(false); }, Qt::QueuedConnection);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    // Inhibit takes what to block, who asks, why, and the mode. With "block", sleep and idle stay
    // off for as long as the returned descriptor is open.
    call << QStringLiteral("sleep:idle") << QStringLiteral("Tessaro") << why(reason)
         << QStringLiteral("block");
    // A login manager that is not running is not started for this.
    call.setAutoStartService(false);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, timeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* answer) {
                // The watcher is parented to this object and is inside its own signal here, so it
                // is deleted later rather than at once.
                answer->deleteLater();
                const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *answer;
                if (reply.isError()) {
                    logUnheld(QStringLiteral("%1 (%2)").arg(reply.error().name(),
                                                            reply.error().message()));
                } else if (!reply.value().isValid()) {
                    logUnheld(QStringLiteral("the answer holds no lock"));
                } else {
                    lock = reply.value();
                    splog_d(QStringLiteral("[SleepInhibitor]: Sleep and idle are held off."));
                }
                // Emitted for a reply, an error or a timeout after timeoutMs alike.
                emit answered(isHeld());
            });
}

SleepInhibitor::~SleepInhibitor()
{
    if (isHeld())
        splog_d(QStringLiteral("[SleepInhibitor]: Sleep and idle are allowed again."));
}
