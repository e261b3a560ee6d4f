#pragma once

#include "FakeBusName.h"

#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QStringList>

// The login manager's inhibitor call on the test's session bus. Each lock is a pipe: the caller
// gets the write end, the fake keeps the read end and sees the lock released once every copy of
// the write end is closed, as the real login manager does.
class FakeLogind : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    FakeLogind();
    ~FakeLogind() override;

    bool isRunning() const { return name.isRunning(); }

    struct Call
    {
        QStringList arguments; // what, who, why, mode
        int readEnd = -1;
    };
    QList<Call> calls;

    // Whether the lock of call i was let go.
    bool released(int i) const;

public slots:
    QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why,
                                    const QString& mode);

private:
    FakeBusName name;
};
