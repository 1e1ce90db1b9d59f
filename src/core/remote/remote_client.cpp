#include "remote/remote_client.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "app_state.h"
#include "capture/dispatcher.h"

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
    buffer_.reset();
    if (total > 0) {
        // Totals beyond any capture a server can hold are refused without asking the allocator.
        constexpr std::int64_t kLargestDownload = std::int64_t{1} << 40;
        if (total <= kLargestDownload &&
            static_cast<std::uint64_t>(total) <= std::numeric_limits<std::size_t>::max() / 2)
            buffer_.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(total)]);
        if (!buffer_) {
            host_.closeConnection();
            host_.status("Not enough memory to download " + std::to_string(total) + " bytes.");
            backToIdle(ClientEnd::OutOfMemory, 0);
            return;
        }
        sendText(kCommandRetr);
        return;
    }
    host_.status("No packets captured during session");
    host_.closeConnection();
    backToIdle(ClientEnd::NoPackets, 0);
}

void RemoteClient::download(std::span<const std::uint8_t> bytes) {
    const auto take = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(bytes.size()), expected_ - received_));
    if (take == 0) return;
    std::memcpy(buffer_.get() + received_, bytes.data(), take);
    received_ += static_cast<std::int64_t>(take);
    host_.status(std::to_string(received_) + " / " + std::to_string(expected_) + " bytes downloaded");
    host_.progress(received_);
    if (received_ < expected_) return;

    host_.status("Download complete.");
    host_.closeConnection();
    // The frames are listed after the connection is closed, as the window returns to Idle.
    std::unique_ptr<std::uint8_t[]> data = std::move(buffer_);
    const std::size_t records = splitUploadRecords({data.get(), static_cast<std::size_t>(expected_)},
                                                   [this](const PacketTime& time, std::span<const std::uint8_t> frame) {
                                                       dispatchFrame(state_, time, frame, false);
                                                   });
    backToIdle(ClientEnd::Downloaded, records);
}

void RemoteClient::backToIdle(ClientEnd how, std::size_t records) {
    phase_ = ClientPhase::Idle;
    stopShown_ = false;
    buffer_.reset();
    line_.reset();
    showControls();
    host_.ended(how, records);
}

void RemoteClient::connectionClosed() {
    if (phase_ != ClientPhase::Connected && phase_ != ClientPhase::Downloading) return;
    host_.status("Connection dropped.");
    backToIdle(ClientEnd::Dropped, 0);
}

void RemoteClient::shutDown() {
    if (phase_ != ClientPhase::Idle) host_.closeConnection();
    phase_ = ClientPhase::Idle;
    stopShown_ = false;
    buffer_.reset();
}

}  // namespace corvane
