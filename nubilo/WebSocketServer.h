#pragma once

#include "NubiloExport.h"

#include <QObject>
#include <QString>

class QWebSocketServer;

// Receives the sign-in result that the maker's web service pushes after a browser sign-in:
// one JSON text message per connection, on a loopback port only.
class NUBILO_EXPORT WebSocketServer : public QObject
{
    Q_OBJECT
public:
    static constexpr quint16 firstPort = 12545;
    static constexpr quint16 lastPort = 12600;
    static constexpr qint64 maxMessageBytes = 64 * 1024;

    explicit WebSocketServer(QObject* parent = nullptr);
    ~WebSocketServer() override;

    // Listens on the first free loopback port of the range once; later calls keep it.
    // The port, or 0 when none was free.
    int listen();
    int port() const { return m_port; }
    // A connection whose handshake names another origin is refused ("" accepts any).
    void setAllowedOrigin(const QString& origin) { m_allowedOrigin = origin; }

signals:
    void onReceivedWebMessage(QString message);

private slots:
    void onNewConnection();
    void onTextMessageReceived(QString message);

private:
    QWebSocketServer* m_server;
    int m_port = 0;
    QString m_allowedOrigin;
};
