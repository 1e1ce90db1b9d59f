#pragma once
// The capture server's side of the remote capture protocol as a state machine: accepted
// connections, received bytes, closes, the time limit and the end of the capture come in; replies,
// closes, Debug lines, the start of a capture and the timer go out through RemoteServerHost. The
// transport (sockets, timers, threads) belongs to the front end.
//
// One client is served at a time: the current connection. A newer connection that is accepted
// while the current one has not logged in replaces it (the older one is closed). While a client is
// logged in, or a capture or an upload runs, a new connection is answered "- Server is Busy\n" at
// once and closed, so a stranger never ends a logged-in session. Events of a connection that is
// not the current one never touch the current one.
//
// The upload after RETR is sent in pieces: the front end calls uploadMore() whenever its socket
// has taken what was sent, so memory stays bounded and the front end stays responsive. Bytes that
// the client sends meanwhile are held (at most one command line's worth) and handled when the
// upload ends; a front end that can should not even read them while holdsInput() says so.
//
// Wrong logins are slowed down: each one is answered only after a delay that doubles with every
// failure of the connection and of its peer address, lines of that address wait out the delay
// before they are checked, and a connection is closed after a few failures. A right login that
// follows no failure is answered at once.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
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
    // A one-shot timer that calls RemoteServer::loginDelayPassed(connection), replacing any armed
    // earlier for a login delay.
    virtual void armLoginDelay(ConnectionId connection, std::uint32_t milliseconds) = 0;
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
    // Most bytes held from the client while its input waits (one command line).
    static constexpr std::size_t kHeldInputLimit = LineBuffer::kRoom;
    // Login throttling: the first delay, the longest, the failures after which a connection is
    // closed, and how long and for how many addresses failures are remembered.
    static constexpr std::uint32_t kFirstLoginDelayMs = 250;
    static constexpr std::uint32_t kLongestLoginDelayMs = 8000;
    static constexpr int kLoginFailuresPerConnection = 3;
    static constexpr std::int64_t kForgetFailuresMs = 10 * 60 * 1000;
    static constexpr std::size_t kRememberedPeers = 256;

    RemoteServer(AppState& state, RemoteServerHost& host);

    RemoteServerSettings settings;
    // Monotonic milliseconds for the login delays; a steady clock unless a test sets its own.
    std::function<std::int64_t()> clock;

    // The listening socket is ready (or could not be bound).
    void listening(bool bound);
    void accepted(ConnectionId connection, std::string_view peerAddress);
    void received(ConnectionId connection, std::span<const std::uint8_t> bytes);
    // The peer closed the connection, or it failed.
    void connectionClosed(ConnectionId connection);
    void timerFired();
    // The login delay armed for the connection has passed.
    void loginDelayPassed(ConnectionId connection);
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
    // True while the connection's input waits (an upload runs, or a login delay): the front end
    // may leave its bytes unread until then.
    bool holdsInput(ConnectionId connection) const {
        return current_ && *current_ == connection && (uploading_ || delayed_);
    }

private:
    struct PeerFailures {
        int count = 0;
        std::int64_t last = 0;
        std::int64_t blockedUntil = 0;
    };

    // Clears what belongs to the connection being served: its partial line, login state, held
    // input and failure count.
    void resetSession();
    void feed(std::span<const std::uint8_t> bytes);
    // Handles one line; false when the line was held back to be handled later.
    bool command(std::string_view text);
    void begin(std::string_view text);
    void loginFailed();
    PeerFailures* peerFailures(bool create);
    // Keeps bytes of the current connection for later: behind what is held, or in front of it
    // (what a line being handled held back). Closes the connection past kHeldInputLimit.
    void holdBack(std::span<const std::uint8_t> bytes);
    void holdFront(std::deque<std::vector<std::uint8_t>> pieces);
    void dropIfHeldTooMuch();
    void resumeHeld();
    std::int64_t now() const;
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
    // A login delay is armed for the current connection: its input waits, and when refusalDue_,
    // the "- Incorrect login" answer goes out when it passes.
    bool delayed_ = false;
    bool refusalDue_ = false;
    int connectionFailures_ = 0;
    // Pieces received from the current connection that wait for the end of an upload or of a
    // login delay, kept as they came so that they are later handled as if they came then.
    std::deque<std::vector<std::uint8_t>> held_;
    std::size_t heldBytes_ = 0;
    bool feeding_ = false;
    std::map<std::string, PeerFailures> peerFailures_;
};

}  // namespace corvane
