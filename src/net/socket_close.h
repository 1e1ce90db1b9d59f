#pragma once
// The close of a connection whose last bytes (a refusal, a goodbye) must still reach the peer.
#include <QObject>
#include <QTcpSocket>

namespace corvane::net {

// Stops socket's signals reaching context, lets what was written go out, and deletes the socket
// once it is closed, or aborts it after graceMs when the peer does not take the last bytes.
void closeGracefully(QTcpSocket* socket, const QObject& context, int graceMs);

}  // namespace corvane::net
