/*
 * Reads and builds CloudFileInfo records by field name, and derives three strings from plain text:
 * a grouping key, a record id safe as a file name, and a name suffix. Only fromVariantMap accepts
 * rawId and version; property does not return them.
 */
#include "CloudFileInfo.h"

#include <QCryptographicHash>
#include <QRegularExpression>

QVariant CloudFileInfo::property(const QString& propertyName) const
{
    if (propertyName == QLatin1String("id"))
        return id;
    if (propertyName == QLatin1String("name"))
        return name;
    if (propertyName == QLatin1String("mimeType"))
        return mimeType;
    if (propertyName == QLatin1String("parentId"))
        return parentId;
    if (propertyName == QLatin1String("md5"))
        return md5;
    if (propertyName == QLatin1String("thumbnail"))
        return thumbnail;
    if (propertyName == QLatin1String("width"))
        return width;
    if (propertyName == QLatin1String("height"))
        return height;
    if (propertyName == QLatin1String("size"))
        return QVariant::fromValue<qlonglong>(size);
    if (propertyName == QLatin1String("createdTime"))
        return createdTime;
    if (propertyName == QLatin1String("webContentLink"))
        return webContentLink;
    if (propertyName == QLatin1String("similarValue"))
        return similarValue;
    if (propertyName == QLatin1String("similar"))
        return similar;
    if (propertyName == QLatin1String("webViewLink"))
        return webViewLink;
    if (propertyName == QLatin1String("cloudPath"))
        return cloudPath;
    return {};
}

CloudFileInfo CloudFileInfo::fromVariantMap(const QVariantMap& fields)
{
    CloudFileInfo info;
    // A field is overwritten only when its key is present, so a missing key leaves the default
    // empty string.
    auto text = [&fields](const char* key, QString& field) {
        const auto it = fields.constFind(QLatin1String(key));
        if (it != fields.cend())
            field = it->toString();
    };
    text("id", info.id);
    text("name", info.name);
    text("mimeType", info.mimeType);
    text("parentId", info.parentId);
    text("md5", info.md5);
    text("thumbnail", info.thumbnail);
    text("createdTime", info.createdTime);
    text("webContentLink", info.webContentLink);
    text("webViewLink", info.webViewLink);
    text("cloudPath", info.cloudPath);
    text("version", info.version);
    // Each number falls back to the field's own default, so a missing "width" stays 0 and a
    // missing "similarValue" stays 100.
    info.width = fields.value(QStringLiteral("width"), info.width).toInt();
    info.height = fields.value(QStringLiteral("height"), info.height).toInt();
    info.similarValue = fields.value(QStringLiteral("similarValue"), info.similarValue).toInt();
    info.similar = fields.value(QStringLiteral("similar"), info.similar).toBool();
    info.size = fields.value(QStringLiteral("size"), info.size).toLongLong();
    // This must come after the "id" read: rawId starts as the id and is replaced only when the map
    // has its own "rawId".
    info.rawId = info.id;
    text("rawId", info.rawId);
    return info;
}

QString CloudFileInfo::groupKey() const
{
    if (!md5.isEmpty())
        return md5;
    // Adding the id makes each key unique per record, so two files without a hash never share a
    // group.
    return QStringLiteral("\x01nohash:") + id;
}

QString CloudFileInfo::safeRecordId(const QString& candidate, const QString& rawId)
{
    // A candidate of 1 to 128 letters, digits, '!', '_', '=' or '-' is returned unchanged. "a.b"
    // contains a dot, so it becomes "x-" plus the 32 hex digits of the MD5 of rawId, not of the
    // candidate.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9!_=-]{1,128}$"));
    if (plain.match(candidate).hasMatch())
        return candidate;
    return QStringLiteral("x-") +
           QString::fromLatin1(
               QCryptographicHash::hash(rawId.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString CloudFileInfo::suffixOf(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]{1,16}$"));
    // Only the last dot counts. "archive.tar.gz" gives "gz". "name." leaves an empty suffix, which
    // fails the 1-to-16 pattern and returns empty. Case is kept, so "IMG.JPG" gives "JPG".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    const QString suffix = name.mid(dot + 1);
    return plain.match(suffix).hasMatch() ? suffix : QString();
}
