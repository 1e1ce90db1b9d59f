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

void RemoteServer::sendText(std::string_view text) {
    if (current_) host_.send(*current_, asBytes(text));
}

std::int64_t RemoteServer::now() const {
    if (clock) return clock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void RemoteServer::accepted(ConnectionId connection, std::string_view peer) {
    host_.debug("Incoming connection from " + std::string(peer));
    // A logged-in client keeps its session, whatever it is doing: a newcomer is answered at once
    // and never waits behind it, nor ends it.
    if (busy_ || uploading_ || loggedIn_) {
        host_.send(connection, asBytes(kReplyBusy));
        host_.closeConnection(connection);
        return;
    }
    // Only the newest connection is served; the one it replaces is closed so that nothing of it
    // lingers.
    if (current_) host_.closeConnection(*current_);
    current_ = connection;
    peer_ = peer;
    resetSession();
    sendText(kReplyReady);
}

void RemoteServer::received(ConnectionId connection, std::span<const std::uint8_t> bytes) {
    if (!current_ || connection != *current_ || bytes.empty()) return;
    if (uploading_ || delayed_) {
        holdBack(bytes);
        return;
    }
    feed(bytes);
}

void RemoteServer::feed(std::span<const std::uint8_t> bytes) {
    const ConnectionId connection = *current_;
    std::optional<std::string> heldLine;
    feeding_ = true;
    const LineBuffer::Result result = line_.feed(bytes, [&](std::string_view text) {
        if (!command(text)) {
            heldLine.emplace(text);
            return false;
        }
        // A command may have ended the connection, started an upload or a login delay; then the
        // rest waits or goes.
        return current_ && *current_ == connection && !uploading_ && !delayed_;
    });
    feeding_ = false;
    if (!current_ || *current_ != connection) return;
    if (result.overflow) {
        host_.debug("Command line of " + std::to_string(LineBuffer::kRoom) +
                    " bytes without a line feed; connection closed");
        dropCurrent(true);
        return;
    }
    std::deque<std::vector<std::uint8_t>> rest;
    if (heldLine) rest.emplace_back(heldLine->begin(), heldLine->end());
    if (result.consumed < bytes.size()) rest.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(result.consumed), bytes.end());
    if (!rest.empty()) holdFront(std::move(rest));
}

void RemoteServer::holdBack(std::span<const std::uint8_t> bytes) {
    held_.emplace_back(bytes.begin(), bytes.end());
    heldBytes_ += bytes.size();
    dropIfHeldTooMuch();
}

void RemoteServer::holdFront(std::deque<std::vector<std::uint8_t>> pieces) {
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
        heldBytes_ += it->size();
        held_.push_front(std::move(*it));
    }
    dropIfHeldTooMuch();
}

void RemoteServer::dropIfHeldTooMuch() {
    if (heldBytes_ <= kHeldInputLimit) return;
    host_.debug("More than " + std::to_string(kHeldInputLimit) +
                " bytes received while the connection's input waited; connection closed");
    dropCurrent(true);
}

void RemoteServer::resumeHeld() {
    // Inside the handling of a line the loop of that handling goes on with what is held.
    if (feeding_) return;
    while (current_ && !uploading_ && !delayed_ && !held_.empty()) {
        std::vector<std::uint8_t> piece = std::move(held_.front());
        held_.pop_front();
        heldBytes_ -= piece.size();
        feed(piece);
    }
}

bool RemoteServer::command(std::string_view text) {
    const std::string_view word = text.substr(0, 4);
    if (word == "BEGN" && !settings.password.empty()) {
        // A line from an address that has just failed waits for the end of that address's delay
        // before it is even checked, whichever connection it comes on.
        if (const PeerFailures* failures = peerFailures(false)) {
            const std::int64_t wait = failures->blockedUntil - now();
            if (wait > 0) {
                delayed_ = true;
                host_.armLoginDelay(*current_, static_cast<std::uint32_t>(wait));
                return false;
            }
        }
    }
    host_.debug(commandDebugText(text, settings.user));
    if (word == "BEGN") {
        begin(text);
    } else if (word == "STOP") {
        if (loggedIn_) state_.capture.stopFlag.store(1);
    } else if (word == "RETR") {
        if (loggedIn_ && !busy_) startUpload();
    }
    return true;
}

void RemoteServer::begin(std::string_view text) {
    if (settings.password.empty()) {
        // Without a password anyone who can reach the port could start a capture.
        host_.debug(kDebugNoPassword);
        sendText(kReplyIncorrectLogin);
        return;
    }
    // The received text from its sixth character to the end of what was received; the fifth (the
    // blank) is not checked. Anything behind the line makes the comparison fail.
    const std::string expected = settings.user + " " + settings.password + "\n";
    const std::string_view given = text.substr(std::min<std::size_t>(5, text.size()));
    if (!constantTimeEqual(expected, given)) {
        loginFailed();
        return;
    }
    // Only one capture runs at a time.
    if (busy_ || state_.capture.runningFlag.load()) {
        host_.debug("A capture is already running; activation refused");
        sendText(kReplyBusy);
        return;
    }
    activate();
}

RemoteServer::PeerFailures* RemoteServer::peerFailures(bool create) {
    const std::int64_t t = now();
    for (auto it = peerFailures_.begin(); it != peerFailures_.end();) {
        if (t - it->second.last > kForgetFailuresMs && it->second.blockedUntil <= t)
            it = peerFailures_.erase(it);
        else
            ++it;
    }
    if (const auto it = peerFailures_.find(peer_); it != peerFailures_.end()) return &it->second;
    if (!create) return nullptr;
    if (peerFailures_.size() >= kRememberedPeers) {
        peerFailures_.erase(std::min_element(peerFailures_.begin(), peerFailures_.end(), [](const auto& a, const auto& b) {
            return a.second.last < b.second.last;
        }));
    }
    return &peerFailures_[peer_];
}

void RemoteServer::loginFailed() {
    host_.debug("Incorrect login");
    ++connectionFailures_;
    PeerFailures& failures = *peerFailures(true);
    ++failures.count;
    failures.last = now();
    // The answer waits: twice as long for each failure of this connection or of its address.
    const int n = std::max(connectionFailures_, failures.count);
    std::uint32_t ms = kFirstLoginDelayMs;
    for (int i = 1; i < n && ms < kLongestLoginDelayMs; ++i) ms *= 2;
    ms = std::min(ms, kLongestLoginDelayMs);
    failures.blockedUntil = failures.last + ms;
    delayed_ = true;
    refusalDue_ = true;
    host_.armLoginDelay(*current_, ms);
}

void RemoteServer::loginDelayPassed(ConnectionId connection) {
    if (!delayed_ || !current_ || *current_ != connection) return;
    delayed_ = false;
    if (refusalDue_) {
        refusalDue_ = false;
        sendText(kReplyIncorrectLogin);
        if (connectionFailures_ >= kLoginFailuresPerConnection) {
            host_.debug("Too many failed logins from " + peer_ + "; connection closed");
            dropCurrent(true);
            return;
        }
    }
    resumeHeld();
}

void RemoteServer::activate() {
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
        sendText(kReplyCaptureFailed);
        return;
    }
    busy_ = true;
    loggedIn_ = true;
    host_.debug("Capture activated from " + peer_);
    // Seconds as leading digits (none: 0, the limit passes at once); kept within the timer's range.
    constexpr std::int64_t kMaxMilliseconds = std::numeric_limits<std::int32_t>::max();
    const std::int64_t seconds = leadingDecimal(settings.timeout);
    const std::int64_t ms = seconds > kMaxMilliseconds / 1000 ? kMaxMilliseconds : seconds * 1000;
    host_.armTimer(static_cast<std::uint32_t>(ms));
    sendText(kReplyActivated);
}

void RemoteServer::timerFired() {
    host_.cancelTimer();
    state_.capture.stopFlag.store(1);
}

void RemoteServer::captureEnded() {
    CaptureState& cs = state_.capture;
    // With buffer-and-dump on, the chain belongs to the main window's end-of-capture handling.
    if (!cs.bufferAndDump.load()) {
        std::int64_t bytes = 0;
        for (const BufferedPacket& node : cs.chain.nodes) bytes += kUploadHeaderSize + node.length();
        sendText(sizeLine(bytes));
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
    std::vector<std::uint8_t> piece;
    piece.reserve(std::min<std::size_t>(maxBytes, 64 * 1024) + kUploadHeaderSize + 2048);
    while (!chain.empty() && piece.size() < maxBytes) {
        const BufferedPacket node = chain.popFront();
        appendUploadRecord(piece, node.time, node.bytes);
        ++uploaded_;
    }
    if (!piece.empty()) host_.send(*current_, piece);
    if (chain.empty()) finishUpload();
}

void RemoteServer::finishUpload() {
    uploading_ = false;
    busy_ = false;
    host_.debug(std::to_string(uploaded_) + " packets uploaded");
    // What the client sent meanwhile is handled now, in the order it came.
    resumeHeld();
}

void RemoteServer::dropCurrent(bool closeIt) {
    if (uploading_) {
        // The upload ends with the connection; the frames not sent are released.
        const std::size_t left = state_.capture.chain.count();
        state_.capture.chain.clear();
        host_.debug("Upload ended by the connection after " + std::to_string(uploaded_) + " packets; " +
                    std::to_string(left) + " not sent were released");
        uploading_ = false;
        busy_ = false;
    }
    state_.capture.stopFlag.store(1);
    if (closeIt) host_.closeConnection(*current_);
    current_.reset();
    resetSession();
    host_.debug("Connection closed");
}

void RemoteServer::resetSession() {
    line_.reset();
    loggedIn_ = false;
    delayed_ = false;
    refusalDue_ = false;
    connectionFailures_ = 0;
    held_.clear();
    heldBytes_ = 0;
}

void RemoteServer::connectionClosed(ConnectionId connection) {
    if (!current_ || connection != *current_) return;
    dropCurrent(true);
}

void RemoteServer::shutDown() {
    CaptureState& cs = state_.capture;
    cs.stopFlag.store(1);
    host_.cancelTimer();
    if (uploading_) {
        cs.chain.clear();
        uploading_ = false;
    }
    if (current_) host_.closeConnection(*current_);
    current_.reset();
    resetSession();
    busy_ = false;
    cs.remoteCapture.store(0);
}

}  // namespace corvane
