#include "remote/remote_server.h"

#include <algorithm>
#include <limits>

#include "app_state.h"

namespace corvane {

namespace {

std::span<const std::uint8_t> asBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

bool looksLikeLogin(std::string_view text) {
    if (text.size() < 4) return false;
    const char upper[] = "BEGN";
    for (int i = 0; i < 4; ++i) {
        if ((text[i] & ~0x20) != upper[i]) return false;
    }
    return true;
}

// The Debug text of a received command. A login line (in whatever letter case) shows its user name
// only: the password, which follows it, never reaches the Debug list.
std::string commandDebugText(std::string_view text) {
    if (!looksLikeLogin(text)) return displayText(text);
    const std::string_view rest = text.substr(std::min<std::size_t>(5, text.size()));
    const std::size_t blank = rest.find(' ');
    const std::string word = displayText(text.substr(0, 4));
    if (text.size() < 5 || text[4] != ' ' || blank == std::string_view::npos) return word;
    return word + " " + displayText(rest.substr(0, blank));
}

}  // namespace

RemoteServer::RemoteServer(AppState& state, RemoteServerHost& host) : state_(state), host_(host) {}

void RemoteServer::listening(bool bound) { host_.debug(bound ? "Server started." : "Unable to bind to port"); }

void RemoteServer::sendText(std::string_view text) {
    if (current_) host_.send(*current_, asBytes(text));
}

void RemoteServer::accepted(ConnectionId connection, std::string_view peerAddress) {
    if (uploading_) {
        waitingAccepts_.emplace_back(connection, std::string(peerAddress));
        return;
    }
    accept(connection, std::string(peerAddress));
}

void RemoteServer::accept(ConnectionId connection, const std::string& peer) {
    host_.debug("Incoming connection from " + peer);
    if (busy_) {
        host_.send(connection, asBytes(kReplyBusy));
        host_.closeConnection(connection);
        return;
    }
    // Only the newest connection is served; the one it replaces is closed so that nothing of it
    // lingers.
    if (current_) host_.closeConnection(*current_);
    current_ = connection;
    peer_ = peer;
    line_.reset();
    loggedIn_ = false;
    sendText(kReplyReady);
}

void RemoteServer::received(ConnectionId connection, std::span<const std::uint8_t> bytes) {
    if (!current_ || connection != *current_ || bytes.empty()) return;
    if (uploading_) {
        heldInput_.insert(heldInput_.end(), bytes.begin(), bytes.end());
        return;
    }
    feed(bytes);
}

void RemoteServer::feed(std::span<const std::uint8_t> bytes) {
    const ConnectionId connection = *current_;
    const LineBuffer::Result result = line_.feed(bytes, [&](std::string_view text) {
        command(text);
        // A command may have ended the connection or started an upload; the rest waits or goes.
        if (!current_ || *current_ != connection) return false;
        if (uploading_) return false;
        return true;
    });
    if (current_ && *current_ == connection && uploading_ && result.consumed < bytes.size()) {
        heldInput_.insert(heldInput_.end(), bytes.begin() + static_cast<std::ptrdiff_t>(result.consumed), bytes.end());
    }
    if (result.overflow && current_ && *current_ == connection) {
        host_.debug("Command line of " + std::to_string(LineBuffer::kRoom) +
                    " bytes without a line feed; connection closed");
        dropCurrent(true);
    }
}

void RemoteServer::command(std::string_view text) {
    host_.debug(commandDebugText(text));
    const std::string_view word = text.substr(0, 4);
    if (word == "BEGN") {
        begin(text);
    } else if (word == "STOP") {
        if (loggedIn_) state_.capture.stopFlag.store(1);
    } else if (word == "RETR") {
        if (loggedIn_ && !busy_) startUpload();
    }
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
        host_.debug("Incorrect login");
        sendText(kReplyIncorrectLogin);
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
        sendText(kReplyBusy);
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
    // What waited behind the upload is handled now, in the order it came.
    if (!heldInput_.empty() && current_) {
        std::vector<std::uint8_t> held;
        held.swap(heldInput_);
        feed(held);
    }
    heldInput_.clear();
    while (!uploading_ && !waitingAccepts_.empty()) {
        auto [connection, peer] = std::move(waitingAccepts_.front());
        waitingAccepts_.pop_front();
        accept(connection, peer);
    }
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
        heldInput_.clear();
    }
    state_.capture.stopFlag.store(1);
    if (closeIt) host_.closeConnection(*current_);
    current_.reset();
    loggedIn_ = false;
    line_.reset();
    host_.debug("Connection closed");
    while (!uploading_ && !waitingAccepts_.empty()) {
        auto [connection, peer] = std::move(waitingAccepts_.front());
        waitingAccepts_.pop_front();
        accept(connection, peer);
    }
}

void RemoteServer::connectionClosed(ConnectionId connection) {
    for (auto it = waitingAccepts_.begin(); it != waitingAccepts_.end(); ++it) {
        if (it->first == connection) {
            waitingAccepts_.erase(it);
            return;
        }
    }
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
    heldInput_.clear();
    for (const auto& waiting : waitingAccepts_) host_.closeConnection(waiting.first);
    waitingAccepts_.clear();
    if (current_) host_.closeConnection(*current_);
    current_.reset();
    loggedIn_ = false;
    busy_ = false;
    cs.remoteCapture.store(0);
}

}  // namespace corvane
