#include "platform/icmp_probe.h"

#include <arpa/inet.h>
#include <linux/errqueue.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "rules/trace.h"
#include "tools/echo_answer.h"
#include "tools/echo_request.h"

namespace corvane {

namespace {

// The probe lock: one probe at a time builds, sends and waits. It also guards the counter.
std::mutex g_probeLock;
std::uint32_t g_requestsSent = 0;

// A datagram of at most this many bytes is read; an answer needs far fewer.
constexpr std::size_t kReceiveBuffer = 321;
// The finest resolution of the clock used for round-trip times, in milliseconds.
constexpr int kClockResolutionMs = 1;

class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

bool refusedErrno(int e) { return e == EPERM || e == EACCES; }

// Opens the probe's socket; sets datagram when it is an ICMP datagram socket.
int openProbeSocket(ProbeOptions::Socket mode, bool& datagram, ProbeFailure& failure, int& error) {
    datagram = false;
    int rawError = 0;
    if (mode != ProbeOptions::Socket::DatagramOnly) {
        const int fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (fd >= 0) return fd;
        rawError = errno;
        if (mode == ProbeOptions::Socket::RawOnly || !refusedErrno(rawError)) {
            failure = refusedErrno(rawError) ? ProbeFailure::SocketRefused : ProbeFailure::SocketFailed;
            error = rawError;
            return -1;
        }
    }
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd < 0) {
        error = errno;
        failure =
            refusedErrno(error) || error == EPROTONOSUPPORT ? ProbeFailure::SocketRefused : ProbeFailure::SocketFailed;
        return -1;
    }
    const int on = 1;
    if (::setsockopt(fd, IPPROTO_IP, IP_RECVERR, &on, sizeof on) != 0) {
        error = errno;
        ::close(fd);
        failure = ProbeFailure::SocketFailed;
        return -1;
    }
    datagram = true;
    return fd;
}

std::uint32_t clockMs() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Reads one message of the error queue of an ICMP datagram socket: an ICMP error about our
// request, with the router that sent it.
std::optional<IcmpAnswer> readErrorQueue(int fd, const EchoMatch& match) {
    std::uint8_t data[kReceiveBuffer];
    alignas(cmsghdr) char control[512];
    sockaddr_in from{};
    iovec iov{data, sizeof data};
    msghdr msg{};
    msg.msg_name = &from;
    msg.msg_namelen = sizeof from;
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    const ssize_t n = ::recvmsg(fd, &msg, MSG_ERRQUEUE | MSG_DONTWAIT);
    if (n < 0) return std::nullopt;
    for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
        if (c->cmsg_level != IPPROTO_IP || c->cmsg_type != IP_RECVERR) continue;
        sock_extended_err err;
        std::memcpy(&err, CMSG_DATA(c), sizeof err);
        if (err.ee_origin != SO_EE_ORIGIN_ICMP) continue;
        if (err.ee_type != kIcmpDestinationUnreachable && err.ee_type != kIcmpTimeExceeded) continue;
        if (!isOurEchoRequest(std::span(data, static_cast<std::size_t>(n)), match)) continue;
        if (from.sin_family != AF_INET || ntohl(from.sin_addr.s_addr) != match.destination) continue;
        sockaddr_in offender{};
        const auto* ee = reinterpret_cast<const sock_extended_err*>(CMSG_DATA(c));
        std::memcpy(&offender, SO_EE_OFFENDER(ee), sizeof offender);
        return IcmpAnswer{err.ee_type, ntohl(offender.sin_addr.s_addr)};
    }
    return std::nullopt;
}

std::optional<IcmpAnswer> readDatagram(int fd, bool datagram, const EchoMatch& match) {
    std::uint8_t buffer[kReceiveBuffer];
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    const ssize_t n =
        ::recvfrom(fd, buffer, sizeof buffer, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (n <= 0) return std::nullopt;
    const std::span<const std::uint8_t> bytes(buffer, static_cast<std::size_t>(n));
    if (!datagram) return matchRawAnswer(bytes, match);
    return matchIcmpAnswer(bytes, ntohl(from.sin_addr.s_addr), match);
}

}  // namespace

std::uint32_t probeRequestsSent() {
    std::lock_guard lock(g_probeLock);
    return g_requestsSent;
}

void probeEcho(ProbeRecord& record, const ProbeOptions& options) {
    record.roundTrip = kNoAnswer;
    record.responder = 0;
    record.answerType = 0;
    record.failure = ProbeFailure::None;
    record.systemError = 0;

    bool datagram = false;
    const Socket socket(openProbeSocket(options.socket, datagram, record.failure, record.systemError));
    if (socket.fd() < 0) return;
    const int ttl = record.timeToLive;
    if (::setsockopt(socket.fd(), IPPROTO_IP, IP_TTL, &ttl, sizeof ttl) != 0) {
        record.systemError = errno;
        record.failure = ProbeFailure::SocketFailed;
        return;
    }

    std::lock_guard lock(g_probeLock);
    const auto sequence = static_cast<std::uint16_t>(++g_requestsSent);
    const auto identifier = static_cast<std::uint16_t>(::getpid());
    const EchoRequest request = buildEchoRequest(identifier, sequence, clockMs());
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = 0;
    to.sin_addr.s_addr = htonl(record.destination);
    if (::sendto(socket.fd(), request.data(), request.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) !=
        static_cast<ssize_t>(request.size())) {
        record.systemError = errno;
        record.failure = ProbeFailure::SendFailed;
        return;
    }
    EchoMatch match = echoMatchFor(request, record.destination);
    if (datagram) {
        // The kernel puts the socket's own identifier into the request and delivers only answers
        // that carry it.
        sockaddr_in local{};
        socklen_t length = sizeof local;
        if (::getsockname(socket.fd(), reinterpret_cast<sockaddr*>(&local), &length) == 0)
            std::memcpy(match.idSeq.data(), &local.sin_port, 2);
    }

    char line[32];
    std::snprintf(line, sizeof line, "min=%d\r\n", kClockResolutionMs);
    trace(line);

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    while (Clock::now() - start < options.limit) {
        pollfd p{socket.fd(), POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(options.wait.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        std::optional<IcmpAnswer> answer;
        if (datagram && (p.revents & POLLERR)) answer = readErrorQueue(socket.fd(), match);
        if (!answer && (p.revents & POLLIN)) answer = readDatagram(socket.fd(), datagram, match);
        if (!answer) {
            if ((p.revents & POLLERR) && !(p.revents & POLLIN)) {
                // A pending socket error (an earlier unreachable, say) would wake poll at once
                // for ever: read it to clear it.
                int error = 0;
                socklen_t length = sizeof error;
                ::getsockopt(socket.fd(), SOL_SOCKET, SO_ERROR, &error, &length);
            }
            continue;
        }
        record.roundTrip = static_cast<std::int32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
        record.responder = answer->responder;
        record.answerType = answer->type;
        break;
    }
}

}  // namespace corvane
