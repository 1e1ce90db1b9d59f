#include "traffic/mixed_traffic.h"

#include <cstring>

#include "util/byte_reader.h"

namespace corvane {

namespace {

void put16(std::vector<std::uint8_t>& f, std::size_t at, std::uint16_t v) {
    f[at] = static_cast<std::uint8_t>(v >> 8);
    f[at + 1] = static_cast<std::uint8_t>(v);
}

void ethernet(std::vector<std::uint8_t>& f, std::uint32_t r, std::uint16_t type) {
    const std::uint8_t dst[6] = {0x00, 0x1b, 0x21, 0x3a, static_cast<std::uint8_t>(r), 0x01};
    const std::uint8_t src[6] = {0x00, 0x0c, 0x29, 0x5f, static_cast<std::uint8_t>(r >> 8), 0x02};
    std::memcpy(f.data(), dst, 6);
    std::memcpy(f.data() + 6, src, 6);
    put16(f, 12, type);
}

std::uint16_t ipChecksum(const std::uint8_t* p, std::size_t n) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < n; i += 2) sum += (p[i] << 8) | p[i + 1];
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

// An IPv4 header at 14 with the given protocol and total length; returns the transport offset.
std::size_t ipv4(std::vector<std::uint8_t>& f, std::uint32_t r, std::uint8_t protocol, std::size_t frameLength) {
    std::uint8_t* ip = f.data() + 14;
    ip[0] = 0x45;
    ip[1] = 0;
    put16(f, 16, static_cast<std::uint16_t>(frameLength - 14));
    put16(f, 18, static_cast<std::uint16_t>(r));
    put16(f, 20, 0x4000);
    ip[8] = 64;
    ip[9] = protocol;
    const std::uint8_t src[4] = {192, 168, 1, static_cast<std::uint8_t>(2 + r % 40)};
    // A few hundred remote hosts, as on a real segment: distinct addresses stay few.
    const std::uint32_t host = (r >> 8) % 300;
    const std::uint8_t dst[4] = {static_cast<std::uint8_t>(23 + host % 180), static_cast<std::uint8_t>(host * 7),
                                 static_cast<std::uint8_t>(host >> 2), static_cast<std::uint8_t>(1 + host % 250)};
    std::memcpy(ip + 12, src, 4);
    std::memcpy(ip + 16, dst, 4);
    put16(f, 24, ipChecksum(ip, 20));
    return 34;
}

const std::uint16_t kServicePorts[] = {80, 443, 53, 25, 110, 143, 22, 8080, 123, 161, 137, 3306, 21, 23};

std::uint16_t pickPort(std::uint32_t r) {
    return (r & 3) ? kServicePorts[(r >> 2) % (sizeof kServicePorts / sizeof kServicePorts[0])]
                   : static_cast<std::uint16_t>(1024 + (r >> 4) % 60000);
}

}  // namespace

std::uint32_t MixedTraffic::random() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<std::uint32_t>(state >> 11);
}

void MixedTraffic::next(std::vector<std::uint8_t>& f) {
    const std::uint32_t r = random();
    const std::uint32_t r2 = random();
    const unsigned kind = r % 100;
    std::size_t length;
    if (kind < 40) {  // TCP: acks, small requests and full-sized segments
        const unsigned shape = r2 % 10;
        length = shape < 5 ? 60 : shape < 8 ? 60 + r2 % 600 : 1514;
        f.assign(length, 0);
        ethernet(f, r, 0x0800);
        // Segments belong to one of a few hundred connections, as on a real segment.
        const std::uint32_t flow = (r2 >> 4) % 400 * 0x9E3779B1u;
        const std::size_t t = ipv4(f, flow, 6, length);
        put16(f, t, pickPort(flow >> 3));
        put16(f, t + 2, static_cast<std::uint16_t>(49152 + (flow >> 12) % 16000));
        put16(f, t + 4, static_cast<std::uint16_t>(r));
        f[t + 12] = 0x50;
        f[t + 13] = static_cast<std::uint8_t>(0x10 | (r2 & 0x0B));
        for (std::size_t i = t + 20; i < length; ++i) f[i] = static_cast<std::uint8_t>("GET /index.html HTTP/1.1\r\n"[i % 26]);
    } else if (kind < 70) {  // UDP: name service, time, and media
        length = 60 + r2 % 400;
        f.assign(length, 0);
        ethernet(f, r, 0x0800);
        const std::size_t t = ipv4(f, r2, 17, length);
        put16(f, t, pickPort(r2 >> 5));
        put16(f, t + 2, pickPort(r >> 7));
        put16(f, t + 4, static_cast<std::uint16_t>(length - t));
        for (std::size_t i = t + 8; i < length; ++i) f[i] = static_cast<std::uint8_t>(r2 + i);
    } else if (kind < 80) {  // ICMP echo, unreachable and time exceeded
        length = 74;
        f.assign(length, 0);
        ethernet(f, r, 0x0800);
        const std::size_t t = ipv4(f, r2, 1, length);
        const std::uint8_t types[4] = {8, 0, 3, 11};
        f[t] = types[r2 % 4];
        f[t + 1] = f[t] == 3 ? static_cast<std::uint8_t>(r % 16) : 0;
        put16(f, t + 4, 0x0200);
        put16(f, t + 6, static_cast<std::uint16_t>(r));
    } else if (kind < 88) {  // ARP requests and replies
        length = 60;
        f.assign(length, 0);
        ethernet(f, r, 0x0806);
        put16(f, 14, 1);
        put16(f, 16, 0x0800);
        f[18] = 6;
        f[19] = 4;
        put16(f, 20, static_cast<std::uint16_t>(1 + r2 % 2));
        std::memcpy(f.data() + 22, f.data() + 6, 6);
        const std::uint8_t spa[4] = {192, 168, 1, static_cast<std::uint8_t>(r2 >> 8)};
        const std::uint8_t tpa[4] = {192, 168, 1, static_cast<std::uint8_t>(r2 >> 16)};
        std::memcpy(f.data() + 28, spa, 4);
        std::memcpy(f.data() + 38, tpa, 4);
    } else if (kind < 91) {  // IGMP
        length = 60;
        f.assign(length, 0);
        ethernet(f, r, 0x0800);
        const std::size_t t = ipv4(f, r2, 2, 46);
        f[t] = 0x16;
    } else if (kind < 96) {  // IPv6
        length = 86 + r2 % 200;
        f.assign(length, 0);
        ethernet(f, r, 0x86DD);
        f[14] = 0x60;
    } else {  // 802.3 with LLC: NetBEUI, IPX, spanning tree
        length = 60 + r2 % 100;
        f.assign(length, 0);
        ethernet(f, r, static_cast<std::uint16_t>(length - 14));
        const std::uint8_t saps[3] = {0xF0, 0xFF, 0x42};
        f[14] = f[15] = saps[r2 % 3];
        f[16] = 0x03;
    }
    // A few milliseconds between frames.
    std::uint32_t ms = time.millisecond + 1 + r2 % 3;
    time.millisecond = static_cast<std::uint16_t>(ms % 1000);
    if (ms >= 1000 && ++time.second == 60) {
        time.second = 0;
        if (++time.minute == 60) {
            time.minute = 0;
            time.hour = static_cast<std::uint16_t>((time.hour + 1) % 24);
        }
    }
}

bool writeMixedSession(std::FILE* file, std::uint64_t count, std::uint64_t seed) {
    MixedTraffic traffic(seed);
    std::vector<std::uint8_t> frame;
    std::vector<std::uint8_t> out;
    out.reserve(1 << 20);
    for (std::uint64_t i = 0; i < count; ++i) {
        traffic.next(frame);
        const std::size_t at = out.size();
        out.resize(at + 20 + frame.size());
        encodePacketTime(traffic.time, out.data() + at);
        putLe32(out.data() + at + 16, static_cast<std::uint32_t>(frame.size()));
        std::memcpy(out.data() + at + 20, frame.data(), frame.size());
        if (out.size() > (1 << 20) - 2048) {
            if (std::fwrite(out.data(), 1, out.size(), file) != out.size()) return false;
            out.clear();
        }
    }
    return out.empty() || std::fwrite(out.data(), 1, out.size(), file) == out.size();
}

}  // namespace corvane
