#pragma once
// A small capture and a table of display-filter expressions with the rows each shows, shared by
// the core's filter tests, the corvane-cli `list --show` tests and the main window's filter box
// tests, so the three agree on one table.
#include <cstdint>
#include <string>
#include <vector>

namespace corvane::filtercases {

using Frame = std::vector<std::uint8_t>;

inline void put16(Frame& f, std::size_t at, std::uint32_t v) {
    f[at] = static_cast<std::uint8_t>(v >> 8);
    f[at + 1] = static_cast<std::uint8_t>(v);
}
inline void put32(Frame& f, std::size_t at, std::uint32_t v) {
    put16(f, at, v >> 16);
    put16(f, at + 2, v);
}

// IPv4 on Ethernet II; ports for TCP (6) and UDP (17), type 8 for ICMP (1); padded to 60 bytes.
inline Frame ipFrame(std::uint8_t protocol, std::uint32_t src, std::uint32_t dst, std::uint16_t srcPort = 0,
                     std::uint16_t dstPort = 0) {
    Frame f(14 + 20 + (protocol == 6 ? 20 : 8), 0);
    if (f.size() < 60) f.resize(60, 0);
    for (int i = 0; i < 6; ++i) f[i] = static_cast<std::uint8_t>(0x10 + i), f[6 + i] = static_cast<std::uint8_t>(0x20 + i);
    put16(f, 12, 0x0800);
    f[14] = 0x45;
    put16(f, 16, static_cast<std::uint32_t>(f.size() - 14));
    f[22] = 64;
    f[23] = protocol;
    put32(f, 26, src);
    put32(f, 30, dst);
    if (protocol == 1) {
        f[34] = 8;
    } else {
        put16(f, 34, srcPort);
        put16(f, 36, dstPort);
        if (protocol == 6) f[46] = 0x50, f[47] = 0x12;
        else put16(f, 38, static_cast<std::uint32_t>(f.size() - 34));
    }
    return f;
}

// An ARP request from sender to target, broadcast.
inline Frame arpRequest(std::uint32_t sender, std::uint32_t target) {
    Frame f(60, 0);
    for (int i = 0; i < 6; ++i) f[i] = 0xFF, f[6 + i] = static_cast<std::uint8_t>(0x30 + i), f[22 + i] = f[6 + i];
    put16(f, 12, 0x0806);
    put16(f, 14, 1);
    put16(f, 16, 0x0800);
    f[18] = 6, f[19] = 4;
    put16(f, 20, 1);
    put32(f, 28, sender);
    put32(f, 38, target);
    return f;
}

constexpr std::uint32_t kHost = 0xC0A80001;     // 192.168.0.1
constexpr std::uint32_t kServer = 0x0A0000FE;   // 10.0.0.254
constexpr std::uint32_t kRemote = 0x0A010203;   // 10.1.2.3
constexpr std::uint32_t kMdns = 0xE00000FB;     // 224.0.0.251
constexpr std::uint32_t kPrinter = 0xAC100005;  // 172.16.0.5

// Row i of the capture is frame i.
inline std::vector<Frame> frames() {
    return {
        ipFrame(17, kHost, kServer, 1028, 53),     // 0 DNS question
        ipFrame(6, kHost, kServer, 7000, 80),      // 1 web request
        ipFrame(6, kServer, kHost, 80, 7000),      // 2 web answer
        ipFrame(1, kRemote, kHost),                // 3 echo request
        arpRequest(kHost, 0xC0A80007),             // 4 who has 192.168.0.7
        ipFrame(17, kPrinter, kMdns, 5353, 5353),  // 5 multicast DNS
    };
}

// The frames as a session file: per record eight little-endian 16-bit time fields (2026-12-31,
// a Thursday, 09:00:0i), a 32-bit little-endian length and the bytes.
inline std::string sessionFile() {
    std::string out;
    const auto frameList = frames();
    for (std::size_t i = 0; i < frameList.size(); ++i) {
        const std::uint16_t time[8] = {2026, 12, 4, 31, 9, 0, static_cast<std::uint16_t>(i), 0};
        for (std::uint16_t v : time) out.push_back(static_cast<char>(v & 0xFF)), out.push_back(static_cast<char>(v >> 8));
        const auto n = static_cast<std::uint32_t>(frameList[i].size());
        for (int b = 0; b < 4; ++b) out.push_back(static_cast<char>(n >> (8 * b)));
        out.append(frameList[i].begin(), frameList[i].end());
    }
    return out;
}

struct Case {
    const char* expression;
    std::vector<int> rows;  // the rows shown, in capture order
};

inline const std::vector<Case>& cases() {
    static const std::vector<Case> table = {
        {"", {0, 1, 2, 3, 4, 5}},
        {"udp any any -> any 53", {0}},
        {"tcp 10.0.0.0/8 any <> any 80", {1, 2}},
        {"tcp 10.0.0.0/8 any -> any 80", {}},
        {"tcp any any -> any 80", {1}},
        {"tcp !192.168.0.1 any -> any any", {2}},
        {"udp any 1024: -> any any", {0, 5}},
        {"udp any :1023 -> any any", {}},
        {"icmp any any -> 192.168.0.0/16 any", {3}},
        {"arp any any -> any any", {4}},
        {"arp any any -> 192.168.0.7 any", {4}},
        {"arp 10.0.0.1 any -> any any", {}},
        {"10.0.0.254", {0, 1, 2}},
        {"224.0.0.251", {5}},
        {"10.0.0.254 192.168.0.1", {0, 1, 2}},
        {"tcp any any <> any 80 10.0.0.254", {1, 2}},
        {"\"10.0.0.254\"", {0, 1, 2}},
        {"BROADCAST", {4}},
        {"no-such-text", {}},
    };
    return table;
}

}  // namespace corvane::filtercases
