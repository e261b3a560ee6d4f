/*
 * Builds and holds the record of service addresses and registration values that requests are built
 * from. defaults gives the public hosts with no registration values. fromFile and fromSettings lay
 * an INI file's Cloud group over those defaults; a base address that fails the checks keeps its
 * default. setCurrent and current keep one process-wide copy behind a read-write lock. at and the
 * named URL methods join a base with a relative path, and isTransportAllowed and sameOrigin are
 * the address checks other classes use.
 */
#include "CloudEndpoints.h"

#include "CloudLog.h"
#include "DropboxCloud.h"
#include "OneDriver.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QReadWriteLock>
#include <QSettings>

namespace {

// Guards currentRecord: current copies it under a read lock, so a setCurrent on another thread
// never shows a half-written record.
QReadWriteLock currentLock;

CloudEndpoints& currentRecord()
{
    // A function-local static, built from defaults on first use, so current() before any
    // setCurrent gives the defaults.
    static CloudEndpoints record = CloudEndpoints::defaults();
    return record;
}

// A base ends with "/" so that relative paths resolve beneath it.
QUrl asBase(const QUrl& url)
{
    QUrl base = url;
    if (!base.path().endsWith(QLatin1Char('/')))
        base.setPath(base.path() + QLatin1Char('/'));
    return base;
}

void readBase(QSettings& settings, const char* key, QUrl& field)
{
    const QString text = settings.value(QLatin1String(key)).toString().trimmed();
    if (text.isEmpty())
        return;
    // StrictMode makes a malformed address invalid, so it is refused below instead of being
    // repaired.
    const QUrl url(text, QUrl::StrictMode);
    // A missing host also refuses relative text such as "api/".
    if (!url.isValid() || url.host().isEmpty() || !CloudEndpoints::isTransportAllowed(url)) {
        cloudLog(QStringLiteral("CloudEndpoints: refused address for %1").arg(QLatin1String(key)));
        return;
    }
    // The notice address is kept exactly as written, since it is used whole rather than as a base.
    field = key == QByteArrayView("authNoticeUrl") ? url : asBase(url);
}

void readText(QSettings& settings, const char* key, QString& field)
{
    const QVariant value = settings.value(QLatin1String(key));
    // A key that is present but empty still overrides and clears the value; only a missing key
    // keeps the default.
    if (value.isValid())
        field = value.toString();
}

} // namespace

CloudEndpoints CloudEndpoints::defaults()
{
    CloudEndpoints endpoints;
    endpoints.identity = QUrl(QStringLiteral("https://login.microsoftonline.com/"));
    endpoints.graph = QUrl(QStringLiteral("https://graph.microsoft.com/"));
    endpoints.dropboxApi = QUrl(QStringLiteral("https://api.dropboxapi.com/"));
    endpoints.dropboxContent = QUrl(QStringLiteral("https://content.dropboxapi.com/"));
    endpoints.dropboxWeb = QUrl(QStringLiteral("https://www.dropbox.com/"));
    endpoints.authNoticeUrl =
        QUrl(QStringLiteral("https://www.wexlor.com/API/receive_cloud_auth_notice"));
    // The registration values are not part of the source: they come from the settings.
    return endpoints;
}

bool CloudEndpoints::hasRegistration(int cloudType) const
{
    // For example, a OneDrive record with a client id but an empty secret gives false.
    if (cloudType == OneDriver::type)
        return !msClientId.isEmpty() && !msClientSecret.isEmpty();
    if (cloudType == DropboxCloud::type)
        return !dropboxAppKey.isEmpty() && !dropboxAppSecret.isEmpty();
    return false;
}

CloudEndpoints CloudEndpoints::fromSettings(QSettings& settings)
{
    CloudEndpoints endpoints = defaults();
    settings.beginGroup(QStringLiteral("Cloud"));
    readBase(settings, "identity", endpoints.identity);
    readBase(settings, "graph", endpoints.graph);
    readBase(settings, "dropboxApi", endpoints.dropboxApi);
    readBase(settings, "dropboxContent", endpoints.dropboxContent);
    readBase(settings, "dropboxWeb", endpoints.dropboxWeb);
    readBase(settings, "authNoticeUrl", endpoints.authNoticeUrl);
    readText(settings, "msClientId", endpoints.msClientId);
    readText(settings, "msClientSecret", endpoints.msClientSecret);
    readText(settings, "dropboxAppKey", endpoints.dropboxAppKey);
    readText(settings, "dropboxAppSecret", endpoints.dropboxAppSecret);
    settings.endGroup();
    return endpoints;
}

CloudEndpoints CloudEndpoints::fromFile(const QString& path)
{
    // A missing file is normal and is not logged.
    if (!QFileInfo::exists(path))
        return defaults();
    // A pipe or device there would hold the reader for ever.
    if (!QFileInfo(path).isFile()) {
        cloudLog(QStringLiteral("CloudEndpoints: %1 is no regular file").arg(path));
        return defaults();
    }
    QSettings settings(path, QSettings::IniFormat);
    // The error is only logged: fromSettings still runs, and each key it cannot read keeps its
    // default.
    if (settings.status() != QSettings::NoError)
        cloudLog(QStringLiteral("CloudEndpoints: cannot read %1").arg(path));
    return fromSettings(settings);
}

CloudEndpoints CloudEndpoints::current()
{
    QReadLocker locker(&currentLock);
    return currentRecord();
}

void CloudEndpoints::setCurrent(const CloudEndpoints& endpoints)
{
    QWriteLocker locker(&currentLock);
    currentRecord() = endpoints;
}

bool CloudEndpoints::isTransportAllowed(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool CloudEndpoints::sameOrigin(const QUrl& a, const QUrl& b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(a.scheme() == QLatin1String("http") ? 80 : 443) ==
               b.port(b.scheme() == QLatin1String("http") ? 80 : 443);
}

QUrl CloudEndpoints::at(const QUrl& base, const QString& path)
{
    // A path starting with "/" would replace the base's own path, so callers pass relative paths.
    return asBase(base).resolved(QUrl(path, QUrl::StrictMode));
}

QUrl CloudEndpoints::msAuthorizeUrl() const
{
    return at(identity, QStringLiteral("consumers/oauth2/v2.0/authorize"));
}

QUrl CloudEndpoints::msTokenUrl() const
{
    return at(identity, QStringLiteral("consumers/oauth2/v2.0/token"));
}

QUrl CloudEndpoints::dropboxAuthorizeUrl() const
{
    return at(dropboxWeb, QStringLiteral("oauth2/authorize"));
}

QUrl CloudEndpoints::dropboxTokenUrl() const
{
    return at(dropboxApi, QStringLiteral("oauth2/token"));
}

QUrl CloudEndpoints::dropboxFilesApi() const
{
    return at(dropboxApi, QStringLiteral("2/files"));
}
