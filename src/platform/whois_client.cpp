#include "platform/whois_client.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/name_service.h"
#include "tools/socket_errors.h"

namespace corvane {

namespace {

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    void reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    int get() const { return fd_; }

private:
    int fd_;
};

// What waitFor() returns when the lookup was cancelled (no socket error number).
constexpr int kCancelled = -1;

// How long one poll() waits at most, so a cancel is seen soon.
constexpr std::chrono::milliseconds kCancelSlice{100};

bool isCancelled(const std::atomic<bool>* cancelled) { return cancelled && cancelled->load(); }

// Waits for events on fd; 0 when ready, else the socket error number (10060 on time-out) or
// kCancelled.
int waitFor(int fd, short events, std::chrono::milliseconds timeout, const std::atomic<bool>* cancelled) {
    pollfd p{fd, events, 0};
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (isCancelled(cancelled)) return kCancelled;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return kSocketTimedOut;
        const int ready = ::poll(&p, 1, static_cast<int>(std::min(left, kCancelSlice).count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return socketErrorCode(errno);
        if (ready == 0) continue;
        return 0;
    }
}

// Connects fd (non-blocking) to address; 0, the socket error number or kCancelled.
int connectWithin(int fd, const addrinfo& a, std::chrono::milliseconds timeout, const std::atomic<bool>* cancelled) {
    if (::connect(fd, a.ai_addr, a.ai_addrlen) == 0) return 0;
    if (errno != EINPROGRESS) return socketErrorCode(errno);
    if (const int e = waitFor(fd, POLLOUT, timeout, cancelled)) return e;
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return socketErrorCode(errno);
    return error ? socketErrorCode(error) : 0;
}

bool sendAll(int fd, const std::string& line, std::chrono::milliseconds timeout, const std::atomic<bool>* cancelled,
             int& error) {
    std::size_t sent = 0;
    while (sent < line.size()) {
        const ssize_t n = ::send(fd, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if ((error = waitFor(fd, POLLOUT, timeout, cancelled))) return false;
            continue;
        }
        error = socketErrorCode(errno);
        return false;
    }
    return true;
}

}  // namespace

bool runWhois(const WhoisServer& server, std::string_view query, const WhoisEvents& events,
              const WhoisOptions& options) {
    auto status = [&](std::string_view t) {
        if (events.status) events.status(t);
    };
    auto fail = [&](int code) {
        status(code == kCancelled ? std::string(kWhoisCancelledText) : socketErrorText(code));
        return false;
    };
    const std::atomic<bool>* cancelled = options.cancelled;

    status("Looking up host...");
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    const std::string port = std::to_string(server.port);
    if (const int rc = ::getaddrinfo(server.host.c_str(), port.c_str(), &hints, &list); rc != 0 || !list) {
        if (list) ::freeaddrinfo(list);
        status(whoisServerNotFoundText(server.host, rc ? addrinfoErrorCode(rc) : kSocketHostNotFound));
        return false;
    }
    if (isCancelled(cancelled)) {
        ::freeaddrinfo(list);
        return fail(kCancelled);
    }

    status("Connecting...");
    Fd socket;
    int error = 0;
    for (addrinfo* a = list; a; a = a->ai_next) {
        socket.reset(::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol));
        if (socket.get() < 0) {
            error = socketErrorCode(errno);
            continue;
        }
        error = connectWithin(socket.get(), *a, options.connectTimeout, cancelled);
        if (!error || error == kCancelled) break;
        socket.reset();
    }
    ::freeaddrinfo(list);
    if (error) return fail(error);

    status("Connected.");
    status("Connected. Waiting for reply...");
    if (!sendAll(socket.get(), whoisQueryLine(query), options.connectTimeout, cancelled, error)) return fail(error);

    char buffer[kWhoisReceiveBuffer];
    std::string converted;
    for (;;) {
        if ((error = waitFor(socket.get(), POLLIN, options.idleTimeout, cancelled))) return fail(error);
        const ssize_t n = ::recv(socket.get(), buffer, sizeof buffer, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (n < 0) return fail(socketErrorCode(errno));
        if (n == 0) break;
        converted.clear();
        appendWhoisText(converted, std::string_view(buffer, static_cast<std::size_t>(n)));
        if (events.text) events.text(converted);
    }
    status("Connection closed.");
    return true;
}

}  // namespace corvane
