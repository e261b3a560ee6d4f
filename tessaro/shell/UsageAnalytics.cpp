/*
 * Sends one usage event a day to an analytics collection endpoint and records the day the service
 * accepted it. send() reads or creates the client id in the user settings. It returns early when
 * the stored accepted day equals today; otherwise it posts the JSON from eventBody to the address
 * from eventUrl. handleReply then stores the day only on success and logs failures with the secret
 * masked by maskSecret. The object deletes itself on both paths, so each send needs a fresh
 * object, and finished is emitted only when a request was actually posted.
 */
#include "UsageAnalytics.h"

#include "AppGlobals.h"
#include "TLogger.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QUrlQuery>
#include <QUuid>

namespace {

const QString clientIdKey = QStringLiteral("ClientID");
const QString lastRunKey = QStringLiteral("LastRunSuccessDate");

} // namespace

UsageAnalytics::UsageAnalytics(const ServiceSettings& services, QObject* parent)
    : QObject(parent), services(services)
{
}

QUrl UsageAnalytics::eventUrl(const ServiceSettings& s)
{
    // Stripping a trailing slash first keeps a base address that ends in a slash from giving a
    // double slash before mp/collect.
    QUrl url(s.analyticsUrl.toString(QUrl::StripTrailingSlash) + QStringLiteral("/mp/collect"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("measurement_id"), s.analyticsMeasurementId);
    query.addQueryItem(QStringLiteral("api_secret"), s.analyticsApiSecret);
    url.setQuery(query);
    return url;
}

QByteArray UsageAnalytics::eventBody(const QString& clientId)
{
    const QJsonObject params{{QStringLiteral("installer_version"), appVersion},
                             {QStringLiteral("product_name"), productName}};
    // A single event named run_success carries the program's version and product name; the body
    // wraps it in the events array beside client_id.
    const QJsonObject event{{QStringLiteral("name"), QStringLiteral("run_success")},
                            {QStringLiteral("params"), params}};
    const QJsonObject body{{QStringLiteral("client_id"), clientId},
                           {QStringLiteral("events"), QJsonArray{event}}};
    return QJsonDocument(body).toJson(QJsonDocument::Indented);
}

QString UsageAnalytics::maskSecret(QString text, const QString& secret)
{
    // Everything after api_secret= up to the next & or whitespace becomes ***, so
    // ...&api_secret=XYZ&v=1 turns into ...&api_secret=***&v=1; the literal pass below then
    // catches the secret anywhere else in the text.
    static const QRegularExpression query(QStringLiteral("(api_secret=)[^&\\s]*"));
    text.replace(query, QStringLiteral("\\1***"));
    if (!secret.isEmpty())
        text.replace(secret, QStringLiteral("***"));
    return text;
}

bool UsageAnalytics::send()
{
    // The ISO form yyyy-MM-dd of the local date, compared as a string with the stored day, so a
    // new day starts at local midnight.
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    auto settings = makeUserSettings();
    QString stored = settings->value(clientIdKey).toString();
    // A missing id is created and stored before the daily check, so later runs reuse it even when
    // this one posts nothing.
    if (stored.isEmpty()) {
        stored = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        settings->setValue(clientIdKey, stored);
    }
    static const QRegularExpression braces(QStringLiteral("^[{]|[}]$"));
    // A leading { or trailing } in a stored id is dropped, so the id is sent without braces
    // whichever form the settings hold.
    const QString clientId = QString(stored).remove(braces);

    if (settings->value(lastRunKey).toString() == today) {
        splog_d(QStringLiteral("[MainWindows]: send_ga4_run_log:: Already sent today. clientId: %1")
                    .arg(clientId));
        deleteLater();
        return false;
    }

    QNetworkRequest request(eventUrl(services));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setTransferTimeout(timeout);
    // Parented to this object, so the manager goes away with it when handleReply calls
    // deleteLater.
    auto* manager = new QNetworkAccessManager(this);
    QNetworkReply* reply = manager->post(request, eventBody(clientId));
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, clientId, today] { handleReply(reply, clientId, today); });
    return true;
}

void UsageAnalytics::handleReply(QNetworkReply* reply, const QString& clientId,
                                 const QString& today)
{
    const bool accepted = reply->error() == QNetworkReply::NoError;
    if (accepted) {
        splog_d(QStringLiteral("[MainWindows]: send_ga4_run_log:: run_success event sent "
                               "successfully. clientId:[%1]")
                    .arg(clientId));
        // Only an accepted event records the day; after a failure, the next send() on the same day
        // posts again.
        makeUserSettings()->setValue(lastRunKey, today);
    } else {
        // The error text of an HTTP failure quotes the whole address, secret included.
        splog_d(QStringLiteral("[MainWindows]: send_ga4_run_log:: run_success event sent failed. "
                               "clientId: %1. error=%2")
                    .arg(clientId, maskSecret(reply->errorString(), services.analyticsApiSecret)));
    }
    reply->deleteLater();
    // Emitted before deleteLater; the deletion is deferred, so receivers can still use the object.
    emit finished(accepted);
    deleteLater();
}
