#pragma once
// A UDP flood of 127.0.0.1 for the live capture benchmarks: one connected socket that sends the
// same datagram 64 times per sendmmsg call.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace corvane::bench {

inline sockaddr_in loopbackAddress(std::uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

class LoopbackFlood {
public:
    // Datagrams of payload bytes of 'x' to 127.0.0.1:port.
    LoopbackFlood(std::uint16_t port, std::size_t payload) : data_(payload, 'x') {
        const sockaddr_in to = loopbackAddress(port);
        socket_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        ::connect(socket_, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        std::memset(msgs_, 0, sizeof msgs_);
        for (int i = 0; i < kBatch; ++i) {
            iov_[i] = {data_.data(), data_.size()};
            msgs_[i].msg_hdr.msg_iov = &iov_[i];
            msgs_[i].msg_hdr.msg_iovlen = 1;
        }
    }
    ~LoopbackFlood() { ::close(socket_); }
    LoopbackFlood(const LoopbackFlood&) = delete;
    LoopbackFlood& operator=(const LoopbackFlood&) = delete;

    // One sendmmsg call; the number of datagrams the kernel took (0 when it took none).
    unsigned long long sendBatch() {
        const int n = ::sendmmsg(socket_, msgs_, kBatch, 0);
        return n > 0 ? static_cast<unsigned long long>(n) : 0;
    }

private:
    static constexpr int kBatch = 64;
    std::vector<char> data_;
    int socket_ = -1;
    iovec iov_[kBatch];
    mmsghdr msgs_[kBatch];
};

}  // namespace corvane::bench
