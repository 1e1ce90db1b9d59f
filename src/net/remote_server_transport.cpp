
#include "net/remote_transport.h"

#include <algorithm>
#include <limits>

#include "net/socket_close.h"
#include "platform/tcp_keepalive.h"

namespace corvane::net {

namespace {

// Pieces of the upload as the socket drains: large ones, so a fast link is kept full with few
// rounds through the event loop.
constexpr std::size_t kDrainedPiece = 1u << 20;
// How much of an upload may wait in a socket's send buffer before the next records are made.
constexpr qint64 kUploadBacklog = static_cast<qint64>(kDrainedPiece);
// A closed connection whose peer does not take the last bytes is dropped after this long.
constexpr int kCloseGraceMs = 10000;
// How often a running capture is checked for an end that came without its notice.
constexpr int kEndWatchMs = 250;
// A silent peer is probed after a minute, and given up after six unanswered probes 10 s apart.
constexpr int kKeepAliveIdleSeconds = 60;
constexpr int kKeepAliveIntervalSeconds = 10;
constexpr int kKeepAliveProbes = 6;

std::string dotted(const QHostAddress& address) {
    bool ok = false;
    const quint32 v4 = address.toIPv4Address(&ok);
    if (!ok) return address.toString().toStdString();
    return QHostAddress(v4).toString().toStdString();
}

}  // namespace

QtServerTransport::QtServerTransport(AppState& state, RemoteCaptureSource& source)
    : source_(source), server_(state, *this) {
    limit_.setSingleShot(true);
    QObject::connect(&limit_, &QTimer::timeout, &context_, [this] { server_.timerFired(); });
    endWatch_.setInterval(kEndWatchMs);
    QObject::connect(&endWatch_, &QTimer::timeout, &context_, [this] {
        if (!source_.running()) captureEnded();
    });
    QObject::connect(&listener_, &QTcpServer::newConnection, &context_, [this] { acceptPending(); });
    QObject::connect(&listener_, &QTcpServer::acceptError, &context_,
                     [this](QAbstractSocket::SocketError error) { acceptFailed(error); });
    acceptPause_.setSingleShot(true);
    QObject::connect(&acceptPause_, &QTimer::timeout, &context_, [this] {
        listener_.resumeAccepting();
        acceptPending();
    });
    // Precise, so that a delayed login is never let through before its time.
    loginDelay_.setSingleShot(true);
    loginDelay_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&loginDelay_, &QTimer::timeout, &context_, [this] {
        server_.loginDelayPassed();
        readReleased();
    });
    // The notice comes on the capture thread; it is handled here, in the transport's thread, and
    // dropped when the transport is gone by then.
    source_.ended = [this] {
        QMetaObject::invokeMethod(
            &context_, [this] { captureEnded(); }, Qt::QueuedConnection);
    };
}

QtServerTransport::~QtServerTransport() {
    source_.ended = nullptr;
    for (auto& [id, socket] : sockets_) {
        QObject::disconnect(socket, nullptr, &context_, nullptr);
        socket->abort();
        delete socket;
    }
}

bool QtServerTransport::listen(std::uint16_t port) {
    listener_.setListenBacklogSize(1);
    const bool bound = listener_.listen(QHostAddress::AnyIPv4, port);
    server_.listening(bound);
    return bound;
}

std::uint16_t QtServerTransport::port() const { return listener_.serverPort(); }

void QtServerTransport::acceptFailed(QAbstractSocket::SocketError error) {
    // The listener has paused itself; a failure that lasts (no descriptor left) would otherwise
    // be retried at once, over and over.
    if (acceptPauseMs_ == 0) {
        debug(error == QAbstractSocket::SocketResourceError
                  ? "Cannot accept a connection: no descriptor left; accepting again shortly"
                  : "Cannot accept a connection; accepting again shortly");
    }
    acceptPauseMs_ = acceptPauseMs_ == 0 ? kFirstAcceptPauseMs : std::min(acceptPauseMs_ * 2, kLongestAcceptPauseMs);
    listener_.pauseAccepting();
    acceptPause_.start(acceptPauseMs_);
}

void QtServerTransport::acceptPending() {
    while (QTcpSocket* socket = listener_.nextPendingConnection()) {
        acceptPauseMs_ = 0;
        const ConnectionId id = ++nextId_;
        socket->setParent(nullptr);
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        socket->setReadBufferSize(kReadBufferSize);
        // A logged-in session keeps the server for itself, so a client that vanished without
        // closing must be noticed: its connection then fails like any other.
        enableKeepAlive(static_cast<int>(socket->socketDescriptor()), kKeepAliveIdleSeconds, kKeepAliveIntervalSeconds,
                        kKeepAliveProbes);
        sockets_[id] = socket;
        QObject::connect(socket, &QTcpSocket::readyRead, &context_, [this, id] { readFrom(id); });
        QObject::connect(socket, &QTcpSocket::bytesWritten, &context_, [this, id] { keepUploading(id); });
        // Queued, so that a close never runs inside the handling of another event of the server.
        QObject::connect(
            socket, &QTcpSocket::disconnected, &context_, [this, id] { peerClosed(id); }, Qt::QueuedConnection);
        QObject::connect(
            socket, &QTcpSocket::errorOccurred, &context_, [this, id] { peerClosed(id); }, Qt::QueuedConnection);
        server_.accepted(id, dotted(socket->peerAddress()));
    }
}

void QtServerTransport::readFrom(ConnectionId connection) {
    const auto it = sockets_.find(connection);
    if (it == sockets_.end() || server_.holdsInput(connection) || it->second->bytesAvailable() == 0) return;
    const QByteArray bytes = it->second->readAll();
    server_.received(connection,
                     {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())});
    // What this piece did may have let other connections' logins be checked.
    readReleased();
}

void QtServerTransport::readReleased() {
    if (readingReleased_) return;
    readingReleased_ = true;
    // The server may close connections meanwhile, so the ids are taken first.
    std::vector<ConnectionId> ids;
    for (const auto& entry : sockets_) ids.push_back(entry.first);
    for (ConnectionId id : ids) readFrom(id);
    readingReleased_ = false;
}

void QtServerTransport::keepUploading(ConnectionId connection) {
    const auto it = sockets_.find(connection);
    if (it == sockets_.end() || !server_.uploading() || server_.current() != connection) return;
    if (it->second->bytesToWrite() < kUploadBacklog) server_.uploadMore(kDrainedPiece);
    // The upload's end lets the client's waiting bytes in.
    readFrom(connection);
}

QTcpSocket* QtServerTransport::detach(ConnectionId connection) {
    const auto it = sockets_.find(connection);
    if (it == sockets_.end()) return nullptr;
    QTcpSocket* socket = it->second;
    sockets_.erase(it);
    return socket;
}

void QtServerTransport::peerClosed(ConnectionId connection) {
    QTcpSocket* socket = detach(connection);
    if (!socket) return;
    QObject::disconnect(socket, nullptr, &context_, nullptr);
    socket->abort();
    socket->deleteLater();
    server_.connectionClosed(connection);
}

void QtServerTransport::send(ConnectionId connection, std::span<const std::uint8_t> bytes) {
    const auto it = sockets_.find(connection);
    if (it == sockets_.end() || bytes.empty()) return;
    it->second->write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

void QtServerTransport::closeConnection(ConnectionId connection) {
    // What was written (a refusal) still goes out before the close.
    if (QTcpSocket* socket = detach(connection)) closeGracefully(socket, context_, kCloseGraceMs);
}

bool QtServerTransport::startCapture() {
    if (!source_.start()) return false;
    awaitingEnd_ = true;
    endWatch_.start();
    return true;
}

void QtServerTransport::captureEnded() {
    if (!awaitingEnd_) return;
    awaitingEnd_ = false;
    endWatch_.stop();
    if (const std::string figures = source_.endFigures(); !figures.empty()) debug("Capture ended; " + figures);
    server_.captureEnded();
}

void QtServerTransport::armTimer(std::uint32_t milliseconds) { limit_.start(static_cast<int>(milliseconds)); }

void QtServerTransport::cancelTimer() { limit_.stop(); }

void QtServerTransport::armLoginDelay(std::uint32_t milliseconds) {
    loginDelay_.start(static_cast<int>(std::min<std::uint32_t>(milliseconds, std::numeric_limits<int>::max())));
}

void QtServerTransport::shutDown() {
    server_.shutDown();
    listener_.close();
    endWatch_.stop();
    loginDelay_.stop();
    acceptPause_.stop();
    awaitingEnd_ = false;
}

}  // namespace corvane::net
