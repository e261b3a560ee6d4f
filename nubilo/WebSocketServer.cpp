/*
 * Listens on a loopback port and re-emits each connection's first text message as
 * onReceivedWebMessage. listen binds the first free port of the range. onNewConnection screens
 * each socket by origin and caps its message size. The first text message closes its socket before
 * it is passed on.
 */
#include "WebSocketServer.h"

#include "CloudLog.h"

#include <QHostAddress>
#include <QWebSocket>
#include <QWebSocketServer>

WebSocketServer::WebSocketServer(QObject* parent)
    : QObject(parent), m_server(new QWebSocketServer(QStringLiteral("Wexlor WebSocket Server"),
                                                     QWebSocketServer::NonSecureMode, this))
{
    connect(m_server, &QWebSocketServer::newConnection, this, &WebSocketServer::onNewConnection);
}

WebSocketServer::~WebSocketServer()
{
    if (m_server->isListening()) {
        m_server->close();
        // A port of 0 afterwards tells callers that no port is held.
        m_port = 0;
    }
}

int WebSocketServer::listen()
{
    if (m_server->isListening())
        return m_port;
    // Ports are tried upward from firstPort: if 12545 is taken but 12546 is free, the result is
    // 12546.
    for (quint16 port = firstPort; port <= lastPort; ++port) {
        if (m_server->listen(QHostAddress::LocalHost, port)) {
            m_port = port;
            return m_port;
        }
    }
    m_port = 0;
    return m_port;
}

void WebSocketServer::onNewConnection()
{
    // Drains every pending connection, since one newConnection signal may stand for several.
    while (QWebSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
        // A web page the user happens to open must not push a token of its choosing.
        const QString origin = socket->origin();
        // A handshake without an Origin header passes, and so does any origin when no allowed
        // origin is set.
        if (!origin.isEmpty() && !m_allowedOrigin.isEmpty() &&
            origin.compare(m_allowedOrigin, Qt::CaseInsensitive) != 0) {
            cloudLog(QStringLiteral("WebSocketServer: connection from a foreign origin refused"));
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
            continue;
        }
        socket->setMaxAllowedIncomingMessageSize(maxMessageBytes);
        socket->setMaxAllowedIncomingFrameSize(maxMessageBytes);
        connect(socket, &QWebSocket::textMessageReceived, this,
                [this, socket](const QString& message) {
                    // One message per sign-in: nothing more is read on this connection.
                    disconnect(socket, &QWebSocket::textMessageReceived, this, nullptr);
                    socket->close();
                    onTextMessageReceived(message);
                });
    }
}

void WebSocketServer::onTextMessageReceived(QString message)
{
    emit onReceivedWebMessage(message);
}
