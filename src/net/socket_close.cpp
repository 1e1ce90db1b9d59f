/*
 * Lets a socket finish its pending writes before it closes, with a timer as the fallback.
 */
#include "net/socket_close.h"

#include <QTimer>

namespace corvane::net {

void closeGracefully(QTcpSocket* socket, const QObject& context, int graceMs) {
    QObject::disconnect(socket, nullptr, &context, nullptr);
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(graceMs, socket, [socket] { socket->abort(); });
    socket->disconnectFromHost();
    // A socket that is already unconnected emits no disconnected signal, so its deletion is
    // scheduled here.
    if (socket->state() == QAbstractSocket::UnconnectedState) socket->deleteLater();
}

}  // namespace corvane::net
