/*
 * Connects under the service name as the connection's name, then exports the object's slots and
 * claims the name; the destructor undoes these in reverse.
 */
#include "FakeBusName.h"

#include <QObject>

FakeBusName::FakeBusName(const QString& serviceName, const QString& objectPath, QObject* object)
    : service(serviceName), path(objectPath),
      connection(QDBusConnection::connectToBus(QDBusConnection::SessionBus, serviceName))
{
    // Short-circuits: a failed connection skips both registrations and leaves running false.
    running = connection.isConnected() &&
              connection.registerObject(path, object, QDBusConnection::ExportAllSlots) &&
              connection.registerService(service);
}

FakeBusName::~FakeBusName()
{
    connection.unregisterService(service);
    connection.unregisterObject(path);
    QDBusConnection::disconnectFromBus(service);
}
