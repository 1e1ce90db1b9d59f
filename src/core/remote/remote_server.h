#pragma once
// The capture server's side of the remote capture protocol as a state machine: accepted
// connections, received bytes, closes, the time limit and the end of the capture come in; replies,
// closes, Debug lines, the start of a capture and the timer go out through RemoteServerHost. The
// transport (sockets, timers, threads) belongs to the front end.
//
// One client is served at a time: the current connection. A newer connection that is accepted
// while the server is not busy replaces it (the older one is closed); while a capture runs a new
// connection is refused with "- Server is Busy\n" and closed. Events of a connection that is not
// the current one never touch the current one.
//
// The upload after RETR is sent in pieces: the front end calls uploadMore() whenever its socket
// has taken what was sent, so memory stays bounded and the front end stays responsive. While an
// upload runs, newly accepted connections and further bytes from the client wait until it ends,
// as they would behind an upload that ran to its end in one go.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "remote/remote_protocol.h"

namespace corvane {

struct AppState;

using ConnectionId = std::uint64_t;

class RemoteServerHost {
public:
    virtual ~RemoteServerHost() = default;
    virtual void send(ConnectionId connection, std::span<const std::uint8_t> bytes) = 0;
    // Sends what was queued for the connection, then closes it. Never reports the close back.
    virtual void closeConnection(ConnectionId connection) = 0;
    // One line of the Debug list.
    virtual void debug(std::string_view line) = 0;
    // Starts the capture on a new thread; the end comes back as RemoteServer::captureEnded(). False
    // when no capture could be started.
    virtual bool startCapture() = 0;
    // A one-shot timer that calls RemoteServer::timerFired(), replacing any armed earlier.
    virtual void armTimer(std::uint32_t milliseconds) = 0;
    virtual void cancelTimer() = 0;
};

// What the protocol reads at the moment of use: the window's boxes, or the CLI's options.
struct RemoteServerSettings {
    std::string user = "username";
    std::string password;
    std::string timeout = "60";  // seconds, read as leading decimal digits
};

inline constexpr std::string_view kDebugNoPassword = "Set a password before accepting remote captures.";

class RemoteServer {
public:
    // How many bytes of upload records one uploadMore() call sends at most (about).
    static constexpr std::size_t kUploadPiece = 256 * 1024;

    RemoteServer(AppState& state, RemoteServerHost& host);

    RemoteServerSettings settings;

    // The listening socket is ready (or could not be bound).
    void listening(bool bound);
    void accepted(ConnectionId connection, std::string_view peerAddress);
    void received(ConnectionId connection, std::span<const std::uint8_t> bytes);
    // The peer closed the connection, or it failed.
    void connectionClosed(ConnectionId connection);
    void timerFired();
    // The end-of-capture notice: the capture has ended and its frames are all in the chain.
    void captureEnded();
    // Sends the next records of a running upload (about maxBytes of them); ends the upload when the
    // chain is empty.
    void uploadMore(std::size_t maxBytes = kUploadPiece);
    // Server mode ends: stops a running capture, closes every connection.
    void shutDown();

    bool busy() const { return busy_; }
    bool uploading() const { return uploading_; }
    bool loggedIn() const { return loggedIn_; }
    std::optional<ConnectionId> current() const { return current_; }

private:
    void accept(ConnectionId connection, const std::string& peer);
    void feed(std::span<const std::uint8_t> bytes);
    void command(std::string_view text);
    void begin(std::string_view text);
    void activate();
    void startUpload();
    void finishUpload();
    void dropCurrent(bool closeIt);
    void sendText(std::string_view text);

    AppState& state_;
    RemoteServerHost& host_;
    LineBuffer line_;
    std::optional<ConnectionId> current_;
    std::string peer_;
    bool busy_ = false;
    bool loggedIn_ = false;
    bool uploading_ = false;
    std::uint32_t uploaded_ = 0;
    // Held while an upload runs: connections accepted meanwhile, and bytes from the client.
    std::deque<std::pair<ConnectionId, std::string>> waitingAccepts_;
    std::vector<std::uint8_t> heldInput_;
};

}  // namespace corvane
