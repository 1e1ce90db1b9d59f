#include "remote/remote_client.h"

#include <algorithm>

#include "app_state.h"
#include "capture/capture_state.h"
#include "capture/row_insertion.h"

namespace corvane {

RemoteClient::RemoteClient(AppState& state, RemoteClientHost& host) : state_(state), host_(host) {}

void RemoteClient::sendText(std::string_view text) {
    host_.send({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

void RemoteClient::showControls() {
    ClientControls c;
    c.connectEnabled = phase_ == ClientPhase::Idle;
    c.captureEnabled = phase_ == ClientPhase::Connected || phase_ == ClientPhase::Downloading;
    c.captureCaption = stopShown_ ? "Stop" : "Capture";
    host_.controls(c);
}

void RemoteClient::connect(std::string_view address, std::uint16_t port) {
    if (phase_ != ClientPhase::Idle) return;
    const auto ipv4 = parseDottedIpv4(address);
    if (!ipv4) {
        host_.status("Invalid IP");
        showControls();
        host_.ended(ClientEnd::InvalidAddress, 0);
        return;
    }
    phase_ = ClientPhase::Connecting;
    showControls();
    host_.connectTo(*ipv4, port);
    host_.status("Connecting...");
}

void RemoteClient::connected() {
    if (phase_ != ClientPhase::Connecting) return;
    phase_ = ClientPhase::Connected;
    line_.reset();
    stopShown_ = false;
    host_.status("Connected.");
    host_.progress(0);
    showControls();
}

void RemoteClient::connectFailed(ConnectError error) {
    if (phase_ != ClientPhase::Connecting) return;
    phase_ = ClientPhase::Idle;
    host_.status(error == ConnectError::Refused    ? "Connection refused."
                 : error == ConnectError::TimedOut ? "Connection timed out."
                                                   : "Connection failed.");
    showControls();
    host_.ended(ClientEnd::ConnectFailed, 0);
}

void RemoteClient::captureButton(std::string_view user, std::string_view password) {
    if (phase_ != ClientPhase::Connected && phase_ != ClientPhase::Downloading) return;
    if (!stopShown_) {
        received_ = 0;
        const std::string line = loginLine(user, password);
        sendText(line);
        stopShown_ = true;
    } else {
        sendText(kCommandStop);
        stopShown_ = false;
    }
    showControls();
}

void RemoteClient::received(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        if (phase_ == ClientPhase::Downloading) {
            download(bytes);
            return;
        }
        if (phase_ != ClientPhase::Connected) return;
        // Each reply line counts on its own: lines that arrive together (an activation and, right
        // behind it, the size line of a capture with no time) must all be seen.
        const LineBuffer::Result result = line_.feedEachLine(bytes, [&](std::string_view text) {
            reply(text);
            return phase_ == ClientPhase::Connected;
        });
        if (result.overflow) {
            // A server that sends that much without a line feed is not speaking the protocol.
            host_.closeConnection();
            host_.status("Reply line too long; connection closed.");
            backToIdle(ClientEnd::Dropped, 0);
            return;
        }
        bytes = bytes.subspan(result.consumed);
    }
}

void RemoteClient::reply(std::string_view text) {
    const char kind = text.empty() ? '\0' : text.front();
    if (kind == '+' || kind == '-') {
        const std::string shown = displayText(text.substr(std::min<std::size_t>(2, text.size())));
        host_.status(shown);
        host_.serverLine(kind, shown);
    } else if (kind == '0') {
        sizeLine(text);
    }
}

void RemoteClient::sizeLine(std::string_view text) {
    const std::int64_t total = leadingDecimal(text.substr(std::min<std::size_t>(2, text.size())));
    expected_ = total;
    host_.progressRange(total);
    host_.status("Downloading " + std::to_string(total) + " bytes...");
    phase_ = ClientPhase::Downloading;
    received_ = 0;
    records_ = std::make_unique<UploadReceiver>(state_.packets);
    dispatched_ = 0;
    if (total > 0) {
        // The records go into the packet list, which has to hold at least their bytes.
        if (total > host_.memoryAvailable()) {
            abandon("Not enough memory to download " + std::to_string(total) + " bytes.", ClientEnd::OutOfMemory);
            return;
        }
        sendText(kCommandRetr);
        return;
    }
    host_.status("No packets captured during session");
    host_.closeConnection();
    backToIdle(ClientEnd::NoPackets, 0);
}

std::span<std::uint8_t> RemoteClient::receiveSpace() {
    if (phase_ != ClientPhase::Downloading || received_ >= expected_) return {};
    return records_->space(static_cast<std::size_t>(expected_ - received_));
}

void RemoteClient::receivedInPlace(std::size_t n) {
    if (phase_ == ClientPhase::Downloading && n > 0) downloaded(n);
}

void RemoteClient::download(std::span<const std::uint8_t> bytes) {
    bytes = bytes.first(static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(bytes.size()), expected_ - received_)));
    while (!bytes.empty()) {
        const std::span<std::uint8_t> room = records_->space(bytes.size());
        if (room.empty()) {
            abandon("Not enough memory to download " + std::to_string(expected_) + " bytes.", ClientEnd::OutOfMemory);
            return;
        }
        const std::size_t n = std::min(room.size(), bytes.size());
        std::copy_n(bytes.data(), n, room.data());
        bytes = bytes.subspan(n);
        if (!downloaded(n)) return;
    }
}

bool RemoteClient::downloaded(std::size_t n) {
    n = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(n), expected_ - received_));
    listed_.clear();
    std::size_t frameBytes = 0;
    const UploadReceiver::Fault fault = records_->written(n, listed_, frameBytes);
    // Each record is listed as soon as its last byte is in: those of this piece in one go.
    if (!insertRecordRows(state_, listed_, frameBytes)) {
        abandon("Not enough memory to download " + std::to_string(expected_) + " bytes.", ClientEnd::OutOfMemory);
        return false;
    }
    dispatched_ = records_->records();
    received_ += static_cast<std::int64_t>(n);
    const std::string number = std::to_string(records_->records() + 1);
    if (fault == UploadReceiver::Fault::TooLong) {
        abandon("Broken download: record " + number + " is " + std::to_string(records_->faultLength()) +
                    " bytes long, longer than " + std::to_string(kMaxFrameLength) + " bytes.",
                ClientEnd::Broken);
        return false;
    }
    if (fault == UploadReceiver::Fault::NegativeLength) {
        abandon("Broken download: record " + number + " has a negative length.", ClientEnd::Broken);
        return false;
    }
    host_.status(std::to_string(received_) + " / " + std::to_string(expected_) + " bytes downloaded");
    host_.progress(received_);
    if (received_ < expected_) return true;
    if (records_->pending() > 0) {
        abandon("Broken download: record " + number + " runs past the announced " + std::to_string(expected_) +
                    " bytes.",
                ClientEnd::Broken);
        return false;
    }
    host_.status("Download complete.");
    host_.closeConnection();
    backToIdle(ClientEnd::Downloaded, dispatched_);
    return false;
}

void RemoteClient::abandon(const std::string& text, ClientEnd how) {
    host_.closeConnection();
    host_.status(text);
    backToIdle(how, dispatched_);
}

void RemoteClient::backToIdle(ClientEnd how, std::size_t records) {
    phase_ = ClientPhase::Idle;
    stopShown_ = false;
    line_.reset();
    showControls();
    host_.ended(how, records);
}

void RemoteClient::connectionClosed() {
    if (phase_ != ClientPhase::Connected && phase_ != ClientPhase::Downloading) return;
    host_.status("Connection dropped.");
    backToIdle(ClientEnd::Dropped, phase_ == ClientPhase::Downloading ? dispatched_ : 0);
}

void RemoteClient::shutDown() {
    if (phase_ != ClientPhase::Idle) host_.closeConnection();
    phase_ = ClientPhase::Idle;
    stopShown_ = false;
}

}  // namespace corvane
