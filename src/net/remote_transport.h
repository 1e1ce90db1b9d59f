#pragma once
// The remote capture protocol's two ends on QtNetwork: the server on a QTcpServer and the client on
// a QTcpSocket, both driven by the event loop of the thread that makes them (the CLI runs a
// QCoreApplication). They carry bytes, closes and timers to and from the core state machines; what
// the ends show (Debug lines, status texts) is left to the front end that derives from them.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app_state.h"
#include "remote/remote_client.h"
#include "remote/remote_server.h"

// Qt after the core headers: its "slots" keyword macro would otherwise rewrite a core field name.
#include <QCoreApplication>
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace corvane::net {

// The capture that a remote client activates: the adapter's live capture, or a source a test feeds.
class RemoteCaptureSource {
public:
    virtual ~RemoteCaptureSource() = default;
    // Starts a capture on a new thread (the stop flag has been cleared); false when none can start,
    // also when the adapter cannot be opened.
    virtual bool start() = 0;
    // False once the capture has ended, also when it ended without its end-of-capture notice (an
    // adapter that could not be opened).
    virtual bool running() const = 0;
    // What the capture that has just ended says of itself for the Debug list (the kernel's
    // figures of frames received and dropped); empty when it has nothing to say.
    virtual std::string endFigures() const { return {}; }
    // The end-of-capture notice, set by the server; may be called on any thread.
    std::function<void()> ended;
};

class QtServerTransport : public RemoteServerHost {
public:
    QtServerTransport(AppState& state, RemoteCaptureSource& source);
    ~QtServerTransport() override;

    // Listens on every local IPv4 address with a backlog of 1 and reports it to the Debug list.
    bool listen(std::uint16_t port);
    std::uint16_t port() const;
    RemoteServer& server() { return server_; }
    // Server mode ends: the capture stops and every connection closes.
    void shutDown();

    void send(ConnectionId connection, std::span<const std::uint8_t> bytes) override;
    void closeConnection(ConnectionId connection) override;
    bool startCapture() override;
    void armTimer(std::uint32_t milliseconds) override;
    void cancelTimer() override;
    void armLoginDelay(std::uint32_t milliseconds) override;

    // Bytes a socket buffers from its peer at most; while the server holds a connection's input
    // nothing more is read from it, so a peer that keeps sending meets a full window instead.
    static constexpr qint64 kReadBufferSize = 64 * 1024;
    // While accept fails (no descriptor left), accepting pauses for a while that doubles up to
    // the longest.
    static constexpr int kFirstAcceptPauseMs = 50;
    static constexpr int kLongestAcceptPauseMs = 2000;

private:
    void acceptPending();
    void acceptFailed(QAbstractSocket::SocketError error);
    // Hands what a connection's socket holds to the server, unless the server holds its input.
    void readFrom(ConnectionId connection);
    // Reads from every connection whose input the server no longer holds.
    void readReleased();
    // The connection's socket taken out of the table (null when it is not there).
    QTcpSocket* detach(ConnectionId connection);
    void peerClosed(ConnectionId connection);
    void captureEnded();
    void keepUploading(ConnectionId connection);

    QObject context_;
    QTcpServer listener_;
    QTimer limit_;
    QTimer endWatch_;
    QTimer loginDelay_;
    bool readingReleased_ = false;
    QTimer acceptPause_;
    int acceptPauseMs_ = 0;
    RemoteCaptureSource& source_;
    RemoteServer server_;
    std::map<ConnectionId, QTcpSocket*> sockets_;
    ConnectionId nextId_ = 0;
    bool awaitingEnd_ = false;
};

class QtClientTransport : public RemoteClientHost {
public:
    explicit QtClientTransport(AppState& state);
    ~QtClientTransport() override;

    RemoteClient& client() { return client_; }

    void connectTo(std::uint32_t ipv4, std::uint16_t port) override;
    void send(std::span<const std::uint8_t> bytes) override;
    void closeConnection() override;
    // The system's available memory, as the kernel estimates it.
    std::int64_t memoryAvailable() override;

protected:
    QObject context_;

    // The most a read hands the client at once.
    static constexpr std::size_t kReadPiece = 1u << 20;
    // The most the socket object buffers before its owner reads.
    static constexpr qint64 kSocketBuffer = 64 * 1024;

private:
    void release(QTcpSocket* socket);
    void readFrom(QTcpSocket* socket);

    RemoteClient client_;
    QTcpSocket* socket_ = nullptr;
    std::vector<std::uint8_t> readBuffer_;
};

}  // namespace corvane::net
