#pragma once

#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QString>

class QDBusConnection;

// Keeps the computer from sleeping or going idle while it lives, through a systemd-logind
// inhibitor lock. The lock is the file descriptor logind hands back: it ends when this object
// closes it, and with the process however that ends. Without logind there is a log line and
// nothing else; a run never waits for the answer.
class SleepInhibitor : public QObject
{
    Q_OBJECT
public:
    // What runs; the desktop shows it, in the user's language, as the reason for the lock.
    enum Reason { Scanning, Removing };
    explicit SleepInhibitor(Reason reason, QObject* parent = nullptr);
    static QString why(Reason reason);
    ~SleepInhibitor() override;

    bool isHeld() const { return lock.isValid(); }

    // The bus logind is asked on: the system bus unless replaced (tests bring a bus of their
    // own). The connection must stay open while inhibitors are made.
    static void setBus(const QDBusConnection& bus);

    static constexpr int timeoutMs = 5000;

signals:
    // The answer came: held or not.
    void answered(bool held);

private:
    QDBusUnixFileDescriptor lock;
};
