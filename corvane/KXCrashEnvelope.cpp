/*
 * Builds the requests of the crash-ingestion service's envelope protocol. endpointOf turns a DSN
 * into the envelope URL and public key, and authHeaderName and authHeader give the header that
 * carries that key. build turns a stored event into a body of newline-separated JSON lines. Before
 * the body is built, every string in the event, at any depth, passes through withoutHome, which
 * uses replaceFolder to put "~" in place of the home folder and the user's removable-drive
 * folders. The functions keep no state between calls.
 */
#include "KXCrashEnvelope.h"

#include "IKXURLPolicy.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace Kolvex {

namespace {

// Name and version this client reports to the service.
const char* const clientName = "kolvex-crash/1.0";

// Stored events hold the level as the Level enum's integer, while a string level passes through
// unchanged. Any other number, or a value that is not a number (toInt(0) gives 0), becomes "info";
// for example 2 gives "error".
QString levelName(const QJsonValue& level)
{
    if (level.isString())
        return level.toString();
    switch (level.toInt(0)) {
    case -1:
        return QStringLiteral("debug");
    case 1:
        return QStringLiteral("warning");
    case 2:
        return QStringLiteral("error");
    case 3:
        return QStringLiteral("fatal");
    default:
        return QStringLiteral("info");
    }
}

// Only string leaves are rewritten. Object keys stay as they are, and numbers, booleans and null
// come back unchanged, so the event keeps its shape.
QJsonValue scrubbed(const QJsonValue& value, const QString& home, const QString& user)
{
    if (value.isString())
        return KXCrashEnvelope::withoutHome(value.toString(), home, user);
    if (value.isArray()) {
        QJsonArray array;
        for (const QJsonValue& item : value.toArray())
            array.append(scrubbed(item, home, user));
        return array;
    }
    if (value.isObject()) {
        QJsonObject object;
        const QJsonObject source = value.toObject();
        for (auto it = source.begin(); it != source.end(); ++it)
            object.insert(it.key(), scrubbed(it.value(), home, user));
        return object;
    }
    return value;
}

// Compact JSON holds no raw newline, so the trailing '\n' is the only line break and the service
// can split the envelope into lines.
QByteArray line(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

// One item: its header line (with the payload's length in bytes) and the payload.
QByteArray item(QJsonObject header, const QByteArray& payload)
{
    // The length counts the payload's bytes, not its characters; a UTF-8 payload "{}" gives length
    // 2.
    header.insert(QStringLiteral("length"), qint64(payload.size()));
    return line(header) + payload + '\n';
}

// These are characters that can continue a file or folder name, so a match bordered by one of them
// is only part of a longer name.
bool isNameCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('_') ||
           c == QLatin1Char('-');
}

} // namespace

KXCrashEnvelope::Endpoint KXCrashEnvelope::endpointOf(const QString& dsn)
{
    const QUrl url(dsn, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || url.userName().isEmpty())
        return {};
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString project = path.mid(slash + 1);
    // A DSN without a path has no project and gives an invalid Endpoint.
    if (slash < 0 || project.isEmpty())
        return {};
    // User info, query and fragment are dropped, so the key travels only in the header and never
    // in the URL.
    QUrl endpoint = url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
    endpoint.setPath(path.left(slash) + QStringLiteral("/api/") + project +
                     QStringLiteral("/envelope/"));
    if (!IKXURLPolicy::IsSecureOrLoopback(endpoint.toString().toStdString()))
        return {};
    return {endpoint, url.userName()};
}

QByteArray KXCrashEnvelope::authHeaderName()
{
    return QByteArrayLiteral("X-Sentry-Auth");
}

QByteArray KXCrashEnvelope::authHeader(const QString& publicKey)
{
    return "Sentry sentry_version=7, sentry_key=" + publicKey.toUtf8() +
           ", sentry_client=" + clientName;
}

QByteArray KXCrashEnvelope::build(const QJsonObject& storedEvent, const QString& dsn,
                                  const QDateTime& sentAt, const QString& home, const QString& user)
{
    // Scrubbing comes before the attachments are taken out, so their inline data loses the home
    // folder too.
    QJsonObject event = scrubbed(storedEvent, home, user).toObject();
    const QJsonArray attachments = event.take(QStringLiteral("attachments")).toArray();
    event.insert(QStringLiteral("level"), levelName(storedEvent.value(QStringLiteral("level"))));
    event.insert(QStringLiteral("platform"), QStringLiteral("native"));

    // The envelope header line gives the event id, the DSN and the sending time in UTC with
    // milliseconds.
    QByteArray body =
        line({{QStringLiteral("event_id"), event.value(QStringLiteral("event_id"))},
              {QStringLiteral("dsn"), dsn},
              {QStringLiteral("sent_at"), sentAt.toUTC().toString(Qt::ISODateWithMs)}});
    body += item({{QStringLiteral("type"), QStringLiteral("event")}},
                 QJsonDocument(event).toJson(QJsonDocument::Compact));
    // Events stored by older versions name their attachments by path only: nothing to send.
    for (const QJsonValue& entry : attachments) {
        const QJsonObject attachment = entry.toObject();
        const QString name =
            QFileInfo(attachment.value(QStringLiteral("filename")).toString()).fileName();
        // QFileInfo::fileName keeps only the base name, so no local folder leaves the machine.
        // Entries with no name or no inline data string are skipped.
        if (name.isEmpty() || !attachment.value(QStringLiteral("data")).isString())
            continue;
        body += item({{QStringLiteral("type"), QStringLiteral("attachment")},
                      {QStringLiteral("filename"), name},
                      {QStringLiteral("content_type"), QStringLiteral("text/plain")}},
                     attachment.value(QStringLiteral("data")).toString().toUtf8());
    }
    return body;
}

namespace {
// text with each mention of folder (as a whole path component) replaced by replacement.
QString replaceFolder(const QString& text, const QString& folder, const QString& replacement)
{
    QString result;
    qsizetype from = 0;
    // from marks how far text has been copied into result. Each match is either copied as it is or
    // replaced, and the search then goes on after it; for example, "/home/al/x /home/alice" with
    // folder "/home/al" gives "~/x /home/alice".
    for (qsizetype at = text.indexOf(folder); at >= 0; at = text.indexOf(folder, from)) {
        const qsizetype end = at + folder.size();
        // "/home/al" inside "/home/alice" or "/data/home/al" is not the home folder.
        if ((end < text.size() && isNameCharacter(text.at(end))) ||
            (at > 0 && isNameCharacter(text.at(at - 1)))) {
            // A partial match is copied unchanged. Searching on from its end keeps the loop from
            // finding the same place again.
            result += text.mid(from, end - from);
            from = end;
            continue;
        }
        result += text.mid(from, at - from) + replacement;
        from = end;
    }
    // Whatever follows the last match is appended unchanged.
    return result + text.mid(from);
}
} // namespace

QString KXCrashEnvelope::withoutHome(const QString& text, const QString& home, const QString& user)
{
    QString result = text;
    QString folder = home;
    // Trailing slashes are stripped, but never the last character, so "/" stays "/" and the size
    // check below skips it.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    // The root as home would turn every path into nonsense; nothing personal is in it.
    if (folder.size() >= 2)
        result = replaceFolder(result, folder, QStringLiteral("~"));
    // Removable drives are mounted in a folder named after the user.
    if (!user.isEmpty() && !user.contains(QLatin1Char('/'))) {
        // A user name containing '/' would match more than one path component, so it is ignored.
        result =
            replaceFolder(result, QStringLiteral("/media/") + user, QStringLiteral("/media/~"));
        result = replaceFolder(result, QStringLiteral("/run/media/") + user,
                               QStringLiteral("/run/media/~"));
    }
    return result;
}

} // namespace Kolvex
