#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>

// Reads a crash-report body the way the ingestion service does: a header line, then per item a
// header line whose "length" is the exact size of the payload that follows, each payload ended
// by a newline. Anything else is refused, so a test sees a body the service would refuse.
class CrashEnvelopeReader
{
public:
    struct Item
    {
        QJsonObject header;
        QByteArray payload;
    };

    // False on any deviation from the format.
    bool read(const QByteArray& body);

    QJsonObject header;
    QList<Item> items;
};
