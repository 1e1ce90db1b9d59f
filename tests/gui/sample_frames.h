#pragma once
// Frames for the window tests: UDP and TCP over IPv4 on Ethernet II, of a chosen length.
#include <cstdint>
#include <vector>

namespace corvane::gui::test {

using Bytes = std::vector<std::uint8_t>;

// From 192.168.0.1 port 1028 to 10.0.0.254 port 53; the payload pads the frame to `length`.
inline Bytes udpFrame(std::size_t length = 50, std::uint8_t fill = 'h') {
    Bytes f = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0xAA, 0xBB, 0xCC, 0x0D, 0xEE, 0xF1, 0x08, 0x00,
               0x45, 0x00, 0x00, 0x00, 0x12, 0x34, 0x40, 0x00, 0x40, 0x11, 0x00, 0x00, 192,  168,
               0,    1,    10,   0,    0,    254,  0x04, 0x04, 0x00, 0x35, 0x00, 0x00, 0x00, 0x00};
    while (f.size() < length) f.push_back(fill);
    const std::size_t ip = f.size() - 14, udp = f.size() - 34;
    f[16] = static_cast<std::uint8_t>(ip >> 8);
    f[17] = static_cast<std::uint8_t>(ip);
    f[38] = static_cast<std::uint8_t>(udp >> 8);
    f[39] = static_cast<std::uint8_t>(udp);
    return f;
}

// From 192.168.0.1 port 7000 to 10.0.0.254 port 80 (SYN, ACK), padded to `length`.
inline Bytes tcpFrame(std::size_t length = 60) {
    Bytes f = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0xAA, 0xBB, 0xCC, 0x0D, 0xEE, 0xF1, 0x08, 0x00,
               0x45, 0x10, 0x00, 0x00, 0x12, 0x35, 0x40, 0x00, 0x40, 0x06, 0x00, 0x00, 192,  168,
               0,    1,    10,   0,    0,    254,  0x1B, 0x58, 0x00, 0x50, 0,    0,    0,    1,
               0,    0,    0,    2,    0x50, 0x12, 0x20, 0x00, 0x00, 0x00, 0x00, 0x00};
    for (std::size_t i = f.size(); i < length; ++i) f.push_back(static_cast<std::uint8_t>(i));
    const std::size_t ip = f.size() - 14;
    f[16] = static_cast<std::uint8_t>(ip >> 8);
    f[17] = static_cast<std::uint8_t>(ip);
    return f;
}

}  // namespace corvane::gui::test
