/*
 * Parses a JSON-object header line, then pairs of item header and payload; both members are reset
 * first, so a failed read leaves no stale items.
 */
#include "CrashEnvelopeReader.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace {
bool objectLine(const QByteArray& line, QJsonObject* object)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    *object = document.object();
    // The object is overwritten even when the line is not a JSON object.
    return error.error == QJsonParseError::NoError && document.isObject();
}
} // namespace

bool CrashEnvelopeReader::read(const QByteArray& body)
{
    header = {};
    items.clear();
    qsizetype at = body.indexOf('\n');
    if (at < 0 || !objectLine(body.left(at), &header))
        return false;
    ++at;
    while (at < body.size()) {
        const qsizetype end = body.indexOf('\n', at);
        Item item;
        if (end < 0 || !objectLine(body.mid(at, end - at), &item.header) ||
            !item.header.value("length").isDouble() || !item.header.value("type").isString())
            return false;
        const qsizetype length = item.header.value("length").toInteger();
        item.payload = body.mid(end + 1, length);
        // With length 5 and the payload starting at p, bytes p to p+4 must exist and byte p+5 must
        // be a newline; a truncated body fails the size check.
        if (length < 0 || item.payload.size() != length || body.mid(end + 1 + length, 1) != "\n")
            return false;
        items.append(item);
        at = end + 1 + length + 1;
    }
    return !items.isEmpty();
}
