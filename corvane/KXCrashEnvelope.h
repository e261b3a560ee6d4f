#pragma once

#include "CorvaneExport.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QUrl>

namespace Kolvex {

// The crash-ingestion service's envelope protocol, as pure functions: where a DSN's events go,
// the header that carries its public key, and the body that carries one stored event with its
// attachments. Nothing here touches the disk or the network.
class CORVANE_EXPORT KXCrashEnvelope
{
public:
    struct Endpoint
    {
        QUrl url;          // <scheme>://<host>[:port][/<prefix>]/api/<project>/envelope/
        QString publicKey; // the DSN's user part
        bool isValid() const { return url.isValid() && !publicKey.isEmpty(); }
    };

    // "<scheme>://<key>@<host>[:port][/<prefix>]/<project>"; invalid (empty) when a part is
    // missing or the address is neither https nor http to this computer.
    static Endpoint endpointOf(const QString& dsn);

    // The value of the authentication header for the key, with this client's name.
    static QByteArray authHeader(const QString& publicKey);
    static QByteArray authHeaderName();

    // The request body for an event as the reporter stores it: the envelope header line, the
    // event item and one item per stored attachment. The home folder becomes "~" in every text,
    // as does the user's login name in the folders removable drives are mounted in, and the
    // event's level becomes the protocol's level name.
    static QByteArray build(const QJsonObject& storedEvent, const QString& dsn,
                            const QDateTime& sentAt, const QString& home,
                            const QString& user = QString());

    // text with each mention of the home folder (as a whole path component) replaced by "~",
    // and "/media/<user>" and "/run/media/<user>" by "/media/~" and "/run/media/~".
    static QString withoutHome(const QString& text, const QString& home,
                               const QString& user = QString());
};

} // namespace Kolvex
