#include "remote/remote_server.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "app_state.h"

namespace corvane {

namespace {

std::span<const std::uint8_t> asBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The Debug text of a received command: its command word only, so that nothing a peer sends
// behind it (a password typed where the user name belongs, a damaged login line) reaches the
// Debug list. Only a login line whose user field is the server's user name shows that name; the
// password behind it is never shown.
std::string commandDebugText(std::string_view text, std::string_view user) {
    const std::string word = displayText(text.substr(0, std::min<std::size_t>(4, text.size())));
    if (word != "BEGN" || text.size() < 5 || text[4] != ' ' || user.empty()) return word;
    const std::string_view rest = text.substr(5);
    if (rest.size() <= user.size() || !rest.starts_with(user) || rest[user.size()] != ' ') return word;
    return word + " " + displayText(user);
}

}  // namespace

RemoteServer::RemoteServer(AppState& state, RemoteServerHost& host) : state_(state), host_(host) {}

void RemoteServer::listening(bool bound) { host_.debug(bound ? "Server started." : "Unable to bind to port"); }

void RemoteServer::sendText(ConnectionId connection, std::string_view text) { host_.send(connection, asBytes(text)); }

std::int64_t RemoteServer::now() const {
    if (clock) return clock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

RemoteServer::Client* RemoteServer::find(ConnectionId connection) {
    const auto it = clients_.find(connection);
    return it == clients_.end() ? nullptr : &it->second;
}

bool RemoteServer::waits(ConnectionId connection, const Client& client) const {
    return client.login.has_value() || (uploading_ && current_ && *current_ == connection);
}

bool RemoteServer::holdsInput(ConnectionId connection) const {
    const auto it = clients_.find(connection);
    return it != clients_.end() && waits(connection, it->second);
}

std::size_t RemoteServer::waitingLogins() const {
    return static_cast<std::size_t>(
        std::count_if(clients_.begin(), clients_.end(), [](const auto& c) { return c.second.login.has_value(); }));
}

void RemoteServer::accepted(ConnectionId connection, std::string_view peer) {
    host_.debug("Incoming connection from " + std::string(peer));
    // A logged-in client keeps its session, whatever it is doing: a newcomer is answered at once
    // and never waits behind it, nor ends it.
    if (busy_ || uploading_ || loggedIn_) {
        sendText(connection, kReplyBusy);
        host_.closeConnection(connection);
        return;
    }
    if (clients_.size() >= kServedConnections) {
        // The oldest connection without a waiting login makes room; a login that waits to be
        // checked is never pushed out, so a crowd of newcomers cannot keep anyone from logging in.
        auto oldest = clients_.end();
        for (auto it = clients_.begin(); it != clients_.end(); ++it)
            if (!it->second.login && (oldest == clients_.end() || it->second.acceptOrder < oldest->second.acceptOrder))
                oldest = it;
        if (oldest == clients_.end()) {
            sendText(connection, kReplyBusy);
            host_.closeConnection(connection);
            return;
        }
        host_.closeConnection(oldest->first);
        clients_.erase(oldest);
    }
    Client& client = clients_[connection];
    client.peer = peer;
    client.acceptOrder = nextOrder_++;
    sendText(connection, kReplyReady);
}

void RemoteServer::received(ConnectionId connection, std::span<const std::uint8_t> bytes) {
    Client* client = find(connection);
    if (!client || bytes.empty()) return;
    if (waits(connection, *client))
        holdBack(connection, *client, bytes);
    else
        feed(connection, bytes);
    checkLogins();
}

void RemoteServer::feed(ConnectionId connection, std::span<const std::uint8_t> bytes) {
    Client* client = find(connection);
    if (!client) return;
    // No line of this piece ends a connection while its buffer is being fed: logins only wait
    // here, and are checked once the feeding is over.
    client->feeding = true;
    ++feedDepth_;
    const LineBuffer::Result result = client->line.feed(bytes, [&](std::string_view text) {
        command(connection, *client, text);
        // A command may have started an upload or put a login in wait; then the rest waits.
        return !waits(connection, *client);
    });
    --feedDepth_;
    client->feeding = false;
    if (result.overflow) {
        host_.debug("Command line of " + std::to_string(LineBuffer::kRoom) +
                    " bytes without a line feed; connection closed");
        drop(connection, true);
        return;
    }
    if (result.consumed < bytes.size()) {
        std::deque<std::vector<std::uint8_t>> rest;
        rest.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(result.consumed), bytes.end());
        holdFront(connection, *client, std::move(rest));
    }
}

void RemoteServer::holdBack(ConnectionId connection, Client& client, std::span<const std::uint8_t> bytes) {
    client.held.emplace_back(bytes.begin(), bytes.end());
    client.heldBytes += bytes.size();
    dropIfHeldTooMuch(connection, client);
}

void RemoteServer::holdFront(ConnectionId connection, Client& client, std::deque<std::vector<std::uint8_t>> pieces) {
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
        client.heldBytes += it->size();
        client.held.push_front(std::move(*it));
    }
    dropIfHeldTooMuch(connection, client);
}

void RemoteServer::dropIfHeldTooMuch(ConnectionId connection, Client& client) {
    if (client.heldBytes <= kHeldInputLimit) return;
    host_.debug("More than " + std::to_string(kHeldInputLimit) +
                " bytes received while the connection's input waited; connection closed");
    drop(connection, true);
}

void RemoteServer::resumeHeld(ConnectionId connection) {
    Client* client = find(connection);
    // Inside the handling of a line the loop of that handling goes on with what is held.
    while (client && !client->feeding && !waits(connection, *client) && !client->held.empty()) {
        std::vector<std::uint8_t> piece = std::move(client->held.front());
        client->held.pop_front();
        client->heldBytes -= piece.size();
        feed(connection, piece);
        client = find(connection);
    }
}

void RemoteServer::command(ConnectionId connection, Client& client, std::string_view text) {
    const std::string_view word = text.substr(0, 4);
    if (word == "BEGN" && !settings.password.empty()) {
        // Checked when the gate opens for it; the connection's input waits with it.
        client.login.emplace(text);
        client.loginOrder = nextOrder_++;
        client.loginSince = now();
        return;
    }
    host_.debug(commandDebugText(text, settings.user));
    const bool session = loggedIn_ && current_ && *current_ == connection;
    if (word == "BEGN") {
        // Without a password anyone who can reach the port could start a capture.
        host_.debug(kDebugNoPassword);
        sendText(connection, kReplyIncorrectLogin);
    } else if (word == "STOP") {
        if (session) state_.capture.stopFlag.store(1);
    } else if (word == "RETR") {
        if (session && !busy_) startUpload();
    }
}

void RemoteServer::checkLogins() {
    if (checking_ || feedDepth_ > 0) return;
    checking_ = true;
    for (;;) {
        const std::int64_t t = now();
        std::optional<ConnectionId> next;
        std::uint64_t nextOrder = 0;
        std::int64_t soonest = std::numeric_limits<std::int64_t>::max();
        for (const auto& [id, client] : clients_) {
            if (!client.login) continue;
            const std::int64_t open = gate_.openAt(client.peer, client.loginSince, t);
            if (open > t) {
                soonest = std::min(soonest, open);
            } else if (!next || client.loginOrder < nextOrder) {
                next = id;
                nextOrder = client.loginOrder;
            }
        }
        if (!next) {
            if (soonest != std::numeric_limits<std::int64_t>::max()) {
                const std::int64_t wait = std::min<std::int64_t>(soonest - t, std::numeric_limits<std::int32_t>::max());
                host_.armLoginDelay(static_cast<std::uint32_t>(wait));
            }
            break;
        }
        Client& client = clients_.at(*next);
        const std::string text = std::move(*client.login);
        client.login.reset();
        checkLogin(*next, client, text);
        resumeHeld(*next);
    }
    checking_ = false;
}

void RemoteServer::checkLogin(ConnectionId connection, Client& client, std::string_view text) {
    host_.debug(commandDebugText(text, settings.user));
    // The received text from its sixth character to the end of what was received; the fifth (the
    // blank) is not checked. Anything behind the line makes the comparison fail.
    const std::string expected = settings.user + " " + settings.password + "\n";
    const std::string_view given = text.substr(std::min<std::size_t>(5, text.size()));
    if (!constantTimeEqual(expected, given)) {
        loginFailed(connection, client);
        return;
    }
    // Only one capture runs at a time.
    if (busy_ || state_.capture.runningFlag.load()) {
        host_.debug("A capture is already running; activation refused");
        sendText(connection, kReplyBusy);
        return;
    }
    activate(connection, client);
}

void RemoteServer::loginFailed(ConnectionId connection, Client& client) {
    host_.debug("Incorrect login");
    gate_.failed(client.peer, now());
    ++client.failures;
    sendText(connection, kReplyIncorrectLogin);
    if (client.failures >= kLoginFailuresPerConnection) {
        host_.debug("Too many failed logins from " + client.peer + "; connection closed");
        drop(connection, true);
    }
}

void RemoteServer::activate(ConnectionId connection, Client& client) {
    CaptureState& cs = state_.capture;
    cs.remoteCapture.store(1);
    cs.chain.clear();
    cs.byteTotal.store(0);
    // Only the stop flag is cleared: the run statistics go on from their values, as they do when
    // any other job pauses a capture and starts it again.
    cs.stopFlag.store(0);
    if (!host_.startCapture()) {
        cs.stopFlag.store(1);
        host_.debug("The capture could not be started");
        sendText(connection, kReplyCaptureFailed);
        return;
    }
    busy_ = true;
    loggedIn_ = true;
    current_ = connection;
    // The session has the server to itself: the other connections are refused as newcomers are,
    // their waiting logins unchecked.
    for (auto it = clients_.begin(); it != clients_.end();) {
        if (it->first == connection) {
            ++it;
            continue;
        }
        sendText(it->first, kReplyBusy);
        host_.closeConnection(it->first);
        it = clients_.erase(it);
    }
    host_.debug("Capture activated from " + client.peer);
    // Seconds as leading digits (none: 0, the limit passes at once); kept within the timer's range.
    constexpr std::int64_t kMaxMilliseconds = std::numeric_limits<std::int32_t>::max();
    const std::int64_t seconds = leadingDecimal(settings.timeout);
    const std::int64_t ms = seconds > kMaxMilliseconds / 1000 ? kMaxMilliseconds : seconds * 1000;
    host_.armTimer(static_cast<std::uint32_t>(ms));
    sendText(connection, kReplyActivated);
}

void RemoteServer::loginDelayPassed() { checkLogins(); }

void RemoteServer::timerFired() {
    host_.cancelTimer();
    state_.capture.stopFlag.store(1);
}

void RemoteServer::captureEnded() {
    CaptureState& cs = state_.capture;
    // With buffer-and-dump on, the chain belongs to the main window's end-of-capture handling.
    if (!cs.bufferAndDump.load() && current_) {
        sendText(*current_, sizeLine(cs.chain.recordBytes()));
    }
    busy_ = false;
}

void RemoteServer::startUpload() {
    uploading_ = true;
    uploaded_ = 0;
    uploadMore();
}

void RemoteServer::uploadMore(std::size_t maxBytes) {
    if (!uploading_ || !current_) return;
    BufferedChain& chain = state_.capture.chain;
    // The chain holds its frames as upload records already: the piece is sent from its block.
    std::size_t sent = 0;
    while (!chain.empty() && sent < maxBytes) {
        const BufferedChain::Taken piece = chain.take(maxBytes - sent);
        host_.send(*current_, piece.bytes);
        sent += piece.bytes.size();
        uploaded_ += piece.records;
    }
    if (chain.empty()) {
        chain.clear();  // the last block, spent
        finishUpload();
    }
}

void RemoteServer::finishUpload() {
    uploading_ = false;
    busy_ = false;
    host_.debug(std::to_string(uploaded_) + " packets uploaded");
    // What the client sent meanwhile is handled now, in the order it came.
    if (current_) resumeHeld(*current_);
    checkLogins();
}

void RemoteServer::drop(ConnectionId connection, bool closeIt) {
    if (current_ && *current_ == connection) {
        if (uploading_) {
            // The upload ends with the connection; the frames not sent are released.
            const std::size_t left = state_.capture.chain.count();
            state_.capture.chain.clear();
            host_.debug("Upload ended by the connection after " + std::to_string(uploaded_) + " packets; " +
                        std::to_string(left) + " not sent were released");
            uploading_ = false;
            busy_ = false;
        }
        // The session's capture ends with it.
        state_.capture.stopFlag.store(1);
        current_.reset();
        loggedIn_ = false;
    }
    if (closeIt) host_.closeConnection(connection);
    clients_.erase(connection);
    host_.debug("Connection closed");
}

void RemoteServer::connectionClosed(ConnectionId connection) {
    if (!find(connection)) return;
    drop(connection, true);
}

void RemoteServer::shutDown() {
    CaptureState& cs = state_.capture;
    cs.stopFlag.store(1);
    host_.cancelTimer();
    if (uploading_) {
        cs.chain.clear();
        uploading_ = false;
    }
    for (const auto& entry : clients_) host_.closeConnection(entry.first);
    clients_.clear();
    current_.reset();
    loggedIn_ = false;
    busy_ = false;
    cs.remoteCapture.store(0);
}

}  // namespace corvane
