#pragma once

#include "NubiloExport.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

class QNetworkAccessManager;

// The small blocking HTTP client of the token requests. Waits in a nested event loop that
// takes no user input, so other events of the GUI thread are served meanwhile.
class NUBILO_EXPORT WNetServer : public QObject
{
    Q_OBJECT
public:
    static constexpr int defaultTimeoutMs = 5000;

    // Created on first use, in the calling (GUI) thread; never deleted.
    static WNetServer* instance();

    // The HTTP status; 0 when no answer came (time-out, refused address, network error),
    // -1 for a method other than "POST", "PATCH" or "DELETE". Unless the status is 200 without
    // error, result gets "error"; else it is the answer's JSON object. A negative timeoutMs
    // waits the client's own time.
    int sendRequest(const QUrl& url, const QByteArray& body, QJsonObject& result,
                    const QString& method, const QString& contentType, const QString& authorization,
                    int timeoutMs = -1);
    // sendRequest with the form as an application/x-www-form-urlencoded POST body.
    int postForm(const QUrl& url, const QUrlQuery& form, QJsonObject& result,
                 const QString& authorization);

    // Every value percent-encoded, so "+", "&" and "=" inside a token keep their meaning.
    static QByteArray encodeForm(const QUrlQuery& form);

    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    int timeoutMs() const { return m_timeoutMs; }

private:
    explicit WNetServer(QObject* parent = nullptr);

    QNetworkAccessManager* m_manager;
    int m_timeoutMs = defaultTimeoutMs;
};
