/*
 * Sends one HTTP request and blocks until its answer or a time-out. sendRequest checks the method
 * and the address, then builds the request on the shared network manager. It waits in a local
 * event loop that ends on the reply or on a single-shot timer, and turns the answer into a status
 * and a JSON result. postForm only encodes its form with encodeForm and posts it. One instance,
 * made on first call, serves every caller.
 */
#include "WNetServer.h"

#include "CloudEndpoints.h"

#include <QDebug>
#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

WNetServer* WNetServer::instance()
{
    static WNetServer* server = new WNetServer;
    return server;
}

WNetServer::WNetServer(QObject* parent)
    : QObject(parent), m_manager(new QNetworkAccessManager(this))
{
    // Token requests carry secrets in the body and the header: never to another host.
    m_manager->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
}

QByteArray WNetServer::encodeForm(const QUrlQuery& form)
{
    QByteArray body;
    // Items come out fully decoded, then each key and value is encoded once: a value a+b=c goes
    // out as a%2Bb%3Dc. An empty form gives an empty body.
    const auto items = form.queryItems(QUrl::FullyDecoded);
    for (const auto& [key, value] : items) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

int WNetServer::postForm(const QUrl& url, const QUrlQuery& form, QJsonObject& result,
                         const QString& authorization)
{
    return sendRequest(url, encodeForm(form), result, QStringLiteral("POST"),
                       QStringLiteral("application/x-www-form-urlencoded"), authorization);
}

int WNetServer::sendRequest(const QUrl& url, const QByteArray& body, QJsonObject& result,
                            const QString& method, const QString& contentType,
                            const QString& authorization, int timeoutMs)
{
    if (method != QLatin1String("POST") && method != QLatin1String("PATCH") &&
        method != QLatin1String("DELETE")) {
        qDebug() << "Unsupported HTTP method:" << method;
        return -1;
    }
    if (!CloudEndpoints::isTransportAllowed(url)) {
        qDebug() << "WNetServer: refused insecure address" << url.host();
        result.insert(QStringLiteral("error"), QStringLiteral("insecure address"));
        return 0;
    }

    QNetworkRequest request(url);
    if (!authorization.isEmpty())
        request.setRawHeader("Authorization", authorization.toUtf8());
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    QNetworkReply* reply = nullptr;
    // Only POST and PATCH carry the body; DELETE is sent without it.
    if (method == QLatin1String("POST"))
        reply = m_manager->post(request, body);
    else if (method == QLatin1String("PATCH"))
        reply = m_manager->sendCustomRequest(request, "PATCH", body);
    else
        reply = m_manager->deleteResource(request);

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs < 0 ? m_timeoutMs : timeoutMs);
    // A reply that has already finished emits nothing more, so waiting on it would last the whole
    // time-out.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    if (!reply->isFinished()) {
        // A half-read answer is never taken for a whole one.
        reply->abort();
        reply->deleteLater();
        qDebug() << "HTTP Error: timeout";
        result.insert(QStringLiteral("error"), QStringLiteral("timeout"));
        return 0;
    }

    // Without an HTTP answer the status attribute is empty and reads as 0, which is what the
    // caller gets after a network error.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QJsonDocument document = QJsonDocument::fromJson(reply->readAll());
    if (reply->error() != QNetworkReply::NoError || status != 200) {
        qDebug() << "HTTP Error:" << reply->errorString();
        if (document.isObject()) {
            const QJsonObject answer = document.object();
            if (answer.contains(QLatin1String("error_description")))
                qDebug() << "Error Description:"
                         << answer.value(QLatin1String("error_description")).toString();
            if (answer.contains(QLatin1String("error")))
                qDebug() << "Error:" << answer.value(QLatin1String("error")).toVariant();
        }
        // The caller's result keeps its earlier keys; only error is added or replaced.
        result.insert(QStringLiteral("error"), reply->errorString());
    } else {
        // A 200 answer that is not a JSON object leaves result as an empty object.
        result = document.object();
    }
    reply->deleteLater();
    return status;
}
