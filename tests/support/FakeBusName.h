#pragma once

#include <QDBusConnection>
#include <QString>

class QObject;

// Puts an object's slots on the test's session bus under a well-known name, on a connection of
// its own (so that calls to it travel through the bus as a real service's do), for as long as
// this lives.
class FakeBusName
{
public:
    FakeBusName(const QString& service, const QString& path, QObject* object);
    ~FakeBusName();
    FakeBusName(const FakeBusName&) = delete;
    FakeBusName& operator=(const FakeBusName&) = delete;

    // False when the bus or the name could not be had.
    bool isRunning() const { return running; }

private:
    QString service;
    QString path;
    QDBusConnection connection;
    bool running = false;
};
