#include "platform/socket_read.h"

#include <sys/socket.h>

#include <cerrno>

namespace corvane {

std::size_t readHeldBytes(int fd, std::span<std::uint8_t> into) {
    if (fd < 0 || into.empty()) return 0;
    for (;;) {
        const ssize_t n = ::recv(fd, into.data(), into.size(), MSG_DONTWAIT);
        if (n > 0) return static_cast<std::size_t>(n);
        if (n < 0 && errno == EINTR) continue;
        return 0;
    }
}

}  // namespace corvane
