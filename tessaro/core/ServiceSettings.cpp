/*
 * Starts from the built-in values and overrides them key by key from the [Services] group of an
 * INI file. current loads that file the first time it is asked and keeps the result under a mutex;
 * later edits to the file are not read again, and setCurrent replaces the cached copy. The address
 * keys go through the URL policy, while the other keys are taken as stored.
 */
#include "ServiceSettings.h"

#include "FileOps.h"

#include "AppGlobals.h"
#include "IKXURLPolicy.h"
#include "TLogger.h"

#include <QFileInfo>
#include <QMutex>
#include <QSettings>
#include <optional>

namespace {

QMutex currentMutex;
std::optional<ServiceSettings> currentSettings;

// The address stored under key, or the fallback when it is unset or refused.
QString address(QSettings& settings, const char* key, const QString& fallback)
{
    // An unset key and an empty value both read as empty here, and both keep the fallback.
    const QString text = settings.value(QLatin1String(key)).toString();
    if (text.isEmpty())
        return fallback;
    if (!Kolvex::IKXURLPolicy::IsSecureOrLoopback(text.toStdString())) {
        // Only the key name is logged, never the refused value.
        splog_d(QStringLiteral("[Main]: Service address refused for %1: only https, or http to "
                               "this computer")
                    .arg(QLatin1String(key)));
        return fallback;
    }
    return text;
}

QUrl address(QSettings& settings, const char* key, const QUrl& fallback)
{
    // The check works on text: the fallback goes through its string form and comes back as a URL.
    return QUrl(address(settings, key, fallback.toString()));
}

} // namespace

ServiceSettings ServiceSettings::defaults()
{
    ServiceSettings s;
    s.webHost = QUrl(QStringLiteral("https://www.wexlor.com"));
    s.analyticsUrl = QUrl(QStringLiteral("https://www.google-analytics.com"));
    s.analyticsMeasurementId = QStringLiteral("G-4QK7TRW2XP");
    s.analyticsApiSecret = QStringLiteral("pL2mSo7RaFv9JbOt0MjDyF");
    s.crashReportDsn = QStringLiteral(
        "https://3fa91c07be5d4820a6c4e19d72b8f053@crash.wexlor.com/4508217306593281");
    s.copyrightHolder = QStringLiteral("Wexlor Software Ltd.");
    return s;
}

ServiceSettings ServiceSettings::fromSettings(QSettings& settings)
{
    ServiceSettings s = defaults();
    settings.beginGroup(QStringLiteral("Services"));
    s.webHost = address(settings, "webHost", s.webHost);
    s.analyticsUrl = address(settings, "analyticsUrl", s.analyticsUrl);
    // A key present with an empty value reads as empty and replaces the built-in value, unlike the
    // address keys.
    s.analyticsMeasurementId =
        settings.value(QStringLiteral("analyticsMeasurementId"), s.analyticsMeasurementId)
            .toString();
    s.analyticsApiSecret =
        settings.value(QStringLiteral("analyticsApiSecret"), s.analyticsApiSecret).toString();
    s.crashReportDsn = address(settings, "crashReportDsn", s.crashReportDsn);
    s.copyrightHolder =
        settings.value(QStringLiteral("copyrightHolder"), s.copyrightHolder).toString();
    settings.endGroup();
    return s;
}

ServiceSettings ServiceSettings::fromFile(const QString& path)
{
    // A missing file is the normal case and is not logged.
    if (!QFileInfo::exists(path))
        return defaults();
    // A path that exists but is refused by FileOps::isRegularOrMissing, such as a folder, falls
    // back to the built-in values.
    if (!FileOps::isRegularOrMissing(path)) {
        splog_d(QStringLiteral("[ServiceSettings]: Not a regular file; built-in values are used. "
                               "file=%1")
                    .arg(path));
        return defaults();
    }
    QSettings settings(path, QSettings::IniFormat);
    return fromSettings(settings);
}

ServiceSettings ServiceSettings::current()
{
    QMutexLocker lock(&currentMutex);
    // The file is read at most once per process unless setCurrent has stored values first.
    if (!currentSettings)
        currentSettings = fromFile(appDataFolder() + QStringLiteral("/services.ini"));
    // A copy is returned while the lock is held, so callers never share the cached object.
    return *currentSettings;
}

void ServiceSettings::setCurrent(const ServiceSettings& settings)
{
    QMutexLocker lock(&currentMutex);
    currentSettings = settings;
}

QUrl ServiceSettings::webPage(const QString& path) const
{
    QString base = webHost.toString(QUrl::StripTrailingSlash);
    return QUrl(base + QLatin1Char('/') + path, QUrl::TolerantMode);
}
