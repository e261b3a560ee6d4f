#pragma once

#include <QString>
#include <QUrl>

class QSettings;

// The program's outside services and the values it identifies itself with to them. Read once
// from "services.ini" in the data folder, group [Services]; every key that is missing keeps its
// built-in value. Keys: webHost, analyticsUrl, analyticsMeasurementId, analyticsApiSecret,
// crashReportDsn, copyrightHolder. Addresses must be https, or http to this computer; others are
// refused (and logged) in favour of the built-in value. Secrets are never logged.
class ServiceSettings
{
public:
    QUrl webHost;      // the maker's web pages
    QUrl analyticsUrl; // the analytics collection host
    QString analyticsMeasurementId;
    QString analyticsApiSecret;
    QString crashReportDsn;  // "https://" key "@" host "/" project
    QString copyrightHolder; // named in the About dialog

    static ServiceSettings defaults();
    static ServiceSettings fromSettings(QSettings& settings);
    // The defaults when the file does not exist.
    static ServiceSettings fromFile(const QString& path);

    // Loaded from the data folder on first use.
    static ServiceSettings current();
    static void setCurrent(const ServiceSettings& settings);

    // "https://host/" followed by path.
    QUrl webPage(const QString& path) const;
};
