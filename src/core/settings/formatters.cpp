#include "settings/formatters.h"

#include <cstdio>
#include <cstring>

namespace corvane {

std::string formatSize(std::uint32_t n) {
    char text[32];
    if (n < 1024) {
        std::snprintf(text, sizeof text, "%d B", static_cast<int>(n));
    } else if (const std::uint32_t k = n >> 10; k < 1024) {
        std::snprintf(text, sizeof text, "%d.%d kB", static_cast<int>(k), static_cast<int>(((n % 1024) * 10) / 1024));
    } else {
        std::snprintf(text, sizeof text, "%d.%d MB", static_cast<int>(n >> 20),
                      static_cast<int>(((k % 1024) * 10) / 1024));
    }
    return text;
}

std::string formatRate(std::int32_t n) {
    // In 32 bits n * 8 wraps from 268,435,456 bytes/s on and would show a negative rate.
    const std::int64_t magnitude = n < 0 ? -static_cast<std::int64_t>(n) : n;
    const std::int64_t bits = magnitude * 8;
    const std::int64_t kbps = bits / 1000;
    char text[48];
    if (kbps < 1000) {
        std::snprintf(text, sizeof text, "%s%lld.%lld kbps", n < 0 ? "-" : "", static_cast<long long>(kbps),
                      static_cast<long long>((bits % 1000) / 100));
    } else {
        std::snprintf(text, sizeof text, "%s%lld.%lld Mbps", n < 0 ? "-" : "", static_cast<long long>(kbps / 1000),
                      static_cast<long long>((kbps % 1000) / 100));
    }
    return text;
}

std::string dottedAddressNetworkOrder(std::uint32_t networkOrder) {
    unsigned char b[4];
    std::memcpy(b, &networkOrder, 4);
    char text[16];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
    return text;
}

}  // namespace corvane
