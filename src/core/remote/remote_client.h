#pragma once
// The capture client's side of the remote capture protocol as a state machine: the user's Connect
// and Capture/Stop, the connect result, received bytes and the close come in; status texts, sent
// lines, progress and the state of the window's controls go out through RemoteClientHost. The
// download is received straight into blocks the packet list holds, and each record is listed
// where it lies as soon as its last byte is in (its texts are made when they are read).
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include <memory>
#include <vector>

#include "remote/remote_protocol.h"
#include "remote/upload_receiver.h"

namespace corvane {

struct AppState;

enum class ConnectError { Refused, TimedOut, Other };

// How a session with a server ended, for front ends that run one session and stop.
enum class ClientEnd { InvalidAddress, ConnectFailed, Downloaded, NoPackets, Dropped, OutOfMemory, Broken };

struct ClientControls {
    bool connectEnabled = true;
    bool captureEnabled = false;
    std::string_view captureCaption = "Capture";  // "Capture" or "Stop"
};

class RemoteClientHost {
public:
    virtual ~RemoteClientHost() = default;
    // The status line.
    virtual void status(std::string_view text) = 0;
    virtual void connectTo(std::uint32_t ipv4, std::uint16_t port) = 0;
    virtual void send(std::span<const std::uint8_t> bytes) = 0;
    // Closes the connection; never reports the close back.
    virtual void closeConnection() = 0;
    virtual void progressRange(std::int64_t maximum) { (void)maximum; }
    virtual void progress(std::int64_t value) { (void)value; }
    virtual void controls(const ClientControls& controls) { (void)controls; }
    // A '+' or '-' line from the server, as shown on the status line.
    virtual void serverLine(char kind, std::string_view text) {
        (void)kind;
        (void)text;
    }
    // The session is over (the window returns to Idle); records counts the dispatched ones.
    virtual void ended(ClientEnd how, std::size_t records) {
        (void)how;
        (void)records;
    }
    // Bytes of memory the download may take; an announced total above it is refused.
    virtual std::int64_t memoryAvailable() { return std::numeric_limits<std::int64_t>::max(); }
};

enum class ClientPhase { Idle, Connecting, Connected, Downloading };

class RemoteClient {
public:
    RemoteClient(AppState& state, RemoteClientHost& host);

    // "Connect": the address must be a dotted IPv4 address.
    void connect(std::string_view address, std::uint16_t port = kRemotePort);
    void connected();
    void connectFailed(ConnectError error);
    // "Capture" sends the login and activates a capture; "Stop" (while one runs) sends STOP.
    void captureButton(std::string_view user, std::string_view password);
    void received(std::span<const std::uint8_t> bytes);
    // While a download runs, where the host may read the next bytes off the connection itself
    // (no more than the download still lacks), to hand over with receivedInPlace(count read);
    // empty at any other time, or when there is no memory for them (then received() finds out).
    std::span<std::uint8_t> receiveSpace();
    void receivedInPlace(std::size_t n);
    // The server closed the connection, or it failed.
    void connectionClosed();
    // The window closes.
    void shutDown();

    ClientPhase phase() const { return phase_; }
    bool stopShown() const { return stopShown_; }
    std::int64_t expectedTotal() const { return expected_; }
    std::int64_t receivedCount() const { return received_; }

private:
    void reply(std::string_view text);
    void sizeLine(std::string_view text);
    void download(std::span<const std::uint8_t> bytes);
    // n bytes of the download have been written where receiveSpace() said: their whole records
    // are listed. False when the download has ended.
    bool downloaded(std::size_t n);
    // Ends a download that cannot go on: the connection is closed, what was listed stays.
    void abandon(const std::string& text, ClientEnd how);
    void backToIdle(ClientEnd how, std::size_t records);
    void sendText(std::string_view text);
    void showControls();

    AppState& state_;
    RemoteClientHost& host_;
    LineBuffer line_;
    ClientPhase phase_ = ClientPhase::Idle;
    bool stopShown_ = false;
    std::int64_t expected_ = 0;
    std::int64_t received_ = 0;
    std::unique_ptr<UploadReceiver> records_;
    std::vector<const std::uint8_t*> listed_;  // the records of one piece, kept for its capacity
    std::size_t dispatched_ = 0;
};

}  // namespace corvane
