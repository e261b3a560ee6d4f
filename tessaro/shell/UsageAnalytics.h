#pragma once

#include "ServiceSettings.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkReply;

// The daily run event of the usage analytics: sent at most once per calendar day, until the
// service has accepted one. The client id and the day of the last accepted event are kept in
// the user settings ("ClientID", "LastRunSuccessDate"). The API secret never reaches the log.
class UsageAnalytics : public QObject
{
    Q_OBJECT
public:
    // A request that gets no answer in this time counts as failed.
    static constexpr int timeoutMs = 30000;

    explicit UsageAnalytics(const ServiceSettings& services, QObject* parent = nullptr);

    // Posts the run event unless one was accepted today; false when nothing was posted. The
    // object deletes itself once the answer has been handled (at once when nothing is posted).
    bool send();

    static QUrl eventUrl(const ServiceSettings& services);
    static QByteArray eventBody(const QString& clientId);
    // The text with every occurrence of the secret, and any api_secret query value, hidden.
    static QString maskSecret(QString text, const QString& secret);

    int timeout = timeoutMs;

signals:
    void finished(bool accepted);

private:
    void handleReply(QNetworkReply* reply, const QString& clientId, const QString& today);

    ServiceSettings services;
};
