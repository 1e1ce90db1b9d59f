#pragma once
// The capture server's side of the remote capture protocol as a state machine: accepted
// connections, received bytes, closes, the time limit and the end of the capture come in; replies,
// closes, Debug lines, the start of a capture and the timer go out through RemoteServerHost. The
// transport (sockets, timers, threads) belongs to the front end.
//
// One client logs in at a time: the current connection, which then has the server to itself. Before
// that, up to kServedConnections connections are served side by side, each with its own command
// line and its own held input. A newcomer that finds them all taken replaces the oldest one that
// has no login waiting; when every one has a login waiting, or while a client is logged in, or a
// capture or an upload runs, it is answered "- Server is Busy\n" at once and closed. So neither a
// stranger nor a crowd ever ends a logged-in session or a login that waits to be checked. Events of
// one connection never touch another.
//
// The upload after RETR is sent in pieces: the front end calls uploadMore() whenever its socket
// has taken what was sent, so memory stays bounded and the front end stays responsive. Bytes that
// the client sends meanwhile are held (at most one command line's worth) and handled when the
// upload ends; a front end that can should not even read them while holdsInput() says so.
//
// Logins are checked only when the LoginGate is open for them, right and wrong alike: after a wrong
// login the next check of any login waits a while that grows with the server's recent failures,
// and one of its address waits longer still. Waiting logins are checked oldest first as the gate
// opens for them; the connection's input waits with its login. A wrong login is answered when it
// has been checked, and a connection is closed after a few of them.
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

#include "remote/login_gate.h"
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
    // A one-shot timer that calls RemoteServer::loginDelayPassed(), replacing any armed earlier for
    // a login delay. Afterwards the front end reads again from the connections whose input no
    // longer waits.
    virtual void armLoginDelay(std::uint32_t milliseconds) = 0;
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
    // Connections served side by side before one logs in: room for the user's login beside a
    // stranger who keeps a new connection with a waiting guess every 100 ms for up to 3 s.
    static constexpr std::size_t kServedConnections = 32;
    // Wrong logins after which a connection is closed.
    static constexpr int kLoginFailuresPerConnection = 3;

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
    // The login delay has passed: the logins the gate is open for are checked.
    void loginDelayPassed();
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
    // The connection that has logged in (nothing while none has).
    std::optional<ConnectionId> current() const { return current_; }
    // True while the connection is open and served (greeted, not closed or refused).
    bool serves(ConnectionId connection) const { return clients_.count(connection) != 0; }
    // True while the connection's input waits (its login waits to be checked, or an upload runs):
    // the front end may leave its bytes unread until then.
    bool holdsInput(ConnectionId connection) const;
    // Logins waiting to be checked.
    std::size_t waitingLogins() const;
    const LoginGate& gate() const { return gate_; }

private:
    // One served connection with its own command line and what waits of its input.
    struct Client {
        std::string peer;
        LineBuffer line;
        int failures = 0;
        // A login line that waits for the gate, and its place in the order of waiting logins.
        std::optional<std::string> login;
        std::uint64_t loginOrder = 0;
        std::int64_t loginSince = 0;
        std::uint64_t acceptOrder = 0;
        // Pieces received that wait for the login's check or the end of an upload, kept as they
        // came so that they are later handled as if they came then.
        std::deque<std::vector<std::uint8_t>> held;
        std::size_t heldBytes = 0;
        bool feeding = false;
    };

    Client* find(ConnectionId connection);
    bool waits(ConnectionId connection, const Client& client) const;
    void feed(ConnectionId connection, std::span<const std::uint8_t> bytes);
    // Handles one line; a login is put in wait.
    void command(ConnectionId connection, Client& client, std::string_view text);
    // Checks, oldest first, the waiting logins the gate is open for; arms the delay for the rest.
    void checkLogins();
    void checkLogin(ConnectionId connection, Client& client, std::string_view text);
    void loginFailed(ConnectionId connection, Client& client);
    // Keeps bytes of a connection for later: behind what is held, or in front of it (what a line
    // being handled held back). Closes the connection past kHeldInputLimit.
    void holdBack(ConnectionId connection, Client& client, std::span<const std::uint8_t> bytes);
    void holdFront(ConnectionId connection, Client& client, std::deque<std::vector<std::uint8_t>> pieces);
    void dropIfHeldTooMuch(ConnectionId connection, Client& client);
    void resumeHeld(ConnectionId connection);
    std::int64_t now() const;
    void activate(ConnectionId connection, Client& client);
    void startUpload();
    void finishUpload();
    // Ends a served connection (closing it when asked): a logged-in session's capture and upload
    // end with it.
    void drop(ConnectionId connection, bool closeIt);
    void sendText(ConnectionId connection, std::string_view text);

    AppState& state_;
    RemoteServerHost& host_;
    std::map<ConnectionId, Client> clients_;
    std::optional<ConnectionId> current_;
    bool busy_ = false;
    bool loggedIn_ = false;
    bool uploading_ = false;
    std::uint32_t uploaded_ = 0;
    LoginGate gate_;
    std::uint64_t nextOrder_ = 0;
    bool checking_ = false;
    int feedDepth_ = 0;
};

}  // namespace corvane
