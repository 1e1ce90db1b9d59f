
#include "net/remote_transport.h"

#include <limits>

#include "net/socket_close.h"
#include "platform/available_memory.h"
#include "platform/socket_read.h"

namespace corvane::net {

namespace {
constexpr int kCloseGraceMs = 5000;
}

QtClientTransport::QtClientTransport(AppState& state) : client_(state, *this) {}

QtClientTransport::~QtClientTransport() {
    if (socket_) {
        QObject::disconnect(socket_, nullptr, &context_, nullptr);
        socket_->abort();
        delete socket_;
    }
}

void QtClientTransport::connectTo(std::uint32_t ipv4, std::uint16_t port) {
    if (socket_) release(socket_);
    auto* socket = new QTcpSocket;
    socket_ = socket;
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // What the socket object buffers itself stays small: a download's bytes are read past it.
    socket->setReadBufferSize(kSocketBuffer);
    QObject::connect(socket, &QTcpSocket::connected, &context_, [this] { client_.connected(); });
    QObject::connect(socket, &QTcpSocket::readyRead, &context_, [this, socket] { readFrom(socket); });
    // Queued, so that a close never runs inside the handling of another event of the client.
    auto closed = [this, socket] {
        if (socket_ != socket) return;
        socket_ = nullptr;
        release(socket);
        client_.connectionClosed();
    };
    QObject::connect(socket, &QTcpSocket::disconnected, &context_, closed, Qt::QueuedConnection);
    QObject::connect(
        socket, &QTcpSocket::errorOccurred, &context_,
        [this, socket, closed](QAbstractSocket::SocketError error) {
            if (socket_ != socket) return;
            if (client_.phase() != ClientPhase::Connecting) {
                closed();
                return;
            }
            socket_ = nullptr;
            release(socket);
            client_.connectFailed(error == QAbstractSocket::ConnectionRefusedError ? ConnectError::Refused
                                  : error == QAbstractSocket::SocketTimeoutError   ? ConnectError::TimedOut
                                                                                   : ConnectError::Other);
        },
        Qt::QueuedConnection);
    socket->connectToHost(QHostAddress(ipv4), port);
}

void QtClientTransport::readFrom(QTcpSocket* socket) {
    // Into one buffer kept for the connection's life: a fresh one per read would be new memory,
    // and new pages, for every piece of a download.
    if (readBuffer_.empty()) readBuffer_.resize(kReadPiece);
    // The client may close the socket while it handles a piece; then nothing more is read.
    while (socket_ == socket) {
        // A download is read straight to where its records are kept: first what the socket object
        // has buffered, then, past it, what the connection holds, without a copy through that
        // buffer (its close and errors are still the socket object's to find).
        if (const std::span<std::uint8_t> space = client_.receiveSpace(); !space.empty()) {
            std::size_t n = 0;
            if (socket->bytesAvailable() > 0) {
                const qint64 got = socket->read(reinterpret_cast<char*>(space.data()), static_cast<qint64>(space.size()));
                n = got > 0 ? static_cast<std::size_t>(got) : 0;
            } else {
                n = readHeldBytes(static_cast<int>(socket->socketDescriptor()), space);
            }
            if (n == 0) return;
            client_.receivedInPlace(n);
            continue;
        }
        const qint64 n = socket->read(reinterpret_cast<char*>(readBuffer_.data()), static_cast<qint64>(readBuffer_.size()));
        if (n <= 0) return;
        client_.received({readBuffer_.data(), static_cast<std::size_t>(n)});
    }
}

void QtClientTransport::send(std::span<const std::uint8_t> bytes) {
    if (socket_) socket_->write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

void QtClientTransport::closeConnection() {
    if (!socket_) return;
    QTcpSocket* socket = socket_;
    socket_ = nullptr;
    release(socket);
}

std::int64_t QtClientTransport::memoryAvailable() {
    return availableMemoryBytes().value_or(std::numeric_limits<std::int64_t>::max());
}

void QtClientTransport::release(QTcpSocket* socket) { closeGracefully(socket, context_, kCloseGraceMs); }

}  // namespace corvane::net
