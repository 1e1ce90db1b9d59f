#include "capture/frame_summary.h"

#include <cstring>

#include "decode/port_table.h"
#include "util/byte_reader.h"

namespace corvane {
namespace {

// This runs for every listed frame, so the texts are formatted by hand straight into the fixed
// buffers: no allocation, no printf. Every text written here is at most 21 characters, which fits
// the smallest field (31).

constexpr char kUpperHex[] = "0123456789ABCDEF";
constexpr char kLowerHex[] = "0123456789abcdef";

// Writes the decimal digits of v at out; returns the position behind them.
char* putDecimal(char* out, unsigned v) {
    char digits[10];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    while (n > 0) *out++ = digits[--n];
    return out;
}

char* putLiteral(char* out, const char* s) {
    while (*s) *out++ = *s++;
    return out;
}

// The decimal digits of every byte value, for the dotted addresses of nearly every frame.
struct ByteDigits {
    char text[256][3];
    std::uint8_t length[256];
};
constexpr ByteDigits kByteDigits = [] {
    ByteDigits d{};
    for (unsigned v = 0; v < 256; ++v) {
        d.length[v] = static_cast<std::uint8_t>(v >= 100 ? 3 : v >= 10 ? 2 : 1);
        char* t = d.text[v];
        if (v >= 100) *t++ = static_cast<char>('0' + v / 100);
        if (v >= 10) *t++ = static_cast<char>('0' + v / 10 % 10);
        *t = static_cast<char>('0' + v % 10);
    }
    return d;
}();

// "%d.%d.%d.%d" of four bytes.
char* putDotted(char* out, const std::uint8_t* b) {
    for (int i = 0; i < 4; ++i) {
        if (i) *out++ = '.';
        std::memcpy(out, kByteDigits.text[b[i]], 3);  // the fields have room behind every address
        out += kByteDigits.length[b[i]];
    }
    return out;
}

// "%.2X:%.2X:%.2X:%.2X:%.2X:%.2X" of six bytes.
char* putHardware(char* out, const std::uint8_t* b) {
    for (int i = 0; i < 6; ++i) {
        if (i) *out++ = ':';
        *out++ = kUpperHex[b[i] >> 4];
        *out++ = kUpperHex[b[i] & 0xF];
    }
    return out;
}

template <std::size_t N>
void finish(FixedText<N>& text, char* end) {
    static_assert(N >= 31, "every classifier text needs up to 21 characters");
    text.length = static_cast<unsigned char>(end - text.data);
    *end = '\0';
}

template <std::size_t N>
void setDotted(FixedText<N>& text, const std::uint8_t* b) { finish(text, putDotted(text.data, b)); }

template <std::size_t N>
void setHardware(FixedText<N>& text, const std::uint8_t* b) { finish(text, putHardware(text.data, b)); }

template <std::size_t N>
void setLiteral(FixedText<N>& text, const char* s) { finish(text, putLiteral(text.data, s)); }

// "type = 0x%.4x": at least four lower-case digits.
template <std::size_t N>
void setFrameTypeText(FixedText<N>& text, std::uint16_t type) {
    char* out = putLiteral(text.data, "type = 0x");
    for (int shift = 12; shift >= 0; shift -= 4) *out++ = kLowerHex[(type >> shift) & 0xF];
    finish(text, out);
}

void summariseIpv4(const ByteReader& r, const std::uint8_t* f, std::size_t p, const PortTable& ports,
                   PacketSummary& s) {
    if (r.has(p + 12, 4)) setDotted(s.source, f + p + 12);
    if (r.has(p + 16, 4)) setDotted(s.destination, f + p + 16);
    if (!r.has(p + 9, 1)) return;  // neither header length nor protocol inside the frame
    const std::size_t t = p + 4 * std::size_t{f[p] & 0x0Fu};
    const std::uint8_t protocol = f[p + 9];
    switch (protocol) {
        case 6:
        case 17: {
            setLiteral(s.type, protocol == 6 ? "tcp" : "udp");
            if (!r.has(t, 4)) return;
            const std::uint8_t table = protocol == 6 ? kPortTcp : kPortUdp;
            const std::uint16_t sport = r.be16(t);
            const std::uint16_t dport = r.be16(t + 2);
            // Copied out under the table's lock: the Ports dialog may edit it meanwhile.
            char label[kPortLabelMax + 1];
            if (copyPortLabelOfEither(ports, sport, dport, table, label)) {
                setLiteral(s.info, label);
                return;
            }
            char* out = putLiteral(s.info.data, "port: ");
            out = putDecimal(out, sport);
            out = putLiteral(out, " --> ");
            finish(s.info, putDecimal(out, dport));
            return;
        }
        case 1: {
            setLiteral(s.type, "icmp");
            if (!r.has(t, 1)) return;
            if (const char* name = icmpTypeName(f[t])) setLiteral(s.info, name);
            return;
        }
        case 2:
            setLiteral(s.type, "igmp");
            return;
        default:
            return;  // type stays "Unknown"
    }
}

// ARP and RARP share one layout: operation at P+6, sender hardware address at P+8, sender
// protocol address at P+14, target protocol address at P+24.
void summariseArp(const ByteReader& r, const std::uint8_t* f, std::size_t p, PacketSummary& s) {
    if (r.has(p + 14, 4)) setDotted(s.source, f + p + 14);
    if (!r.has(p + 6, 2)) return;
    const bool hasTarget = r.has(p + 24, 4);
    switch (r.be16(p + 6)) {
        case 1:
            setLiteral(s.type, "arp req.");
            setLiteral(s.destination, "Broadcast");
            if (hasTarget) finish(s.info, putLiteral(putDotted(s.info.data, f + p + 24), " = ?"));
            return;
        case 2:
            setLiteral(s.type, "arp resp.");
            if (hasTarget) setDotted(s.destination, f + p + 24);
            if (r.has(p + 8, 6)) setHardware(s.info, f + p + 8);
            return;
        default:
            return;
    }
}

void summariseRarp(const ByteReader& r, const std::uint8_t* f, std::size_t p, PacketSummary& s) {
    if (r.has(p + 8, 6)) finish(s.source, putLiteral(putHardware(s.source.data, f + p + 8), " = ?"));
    if (!r.has(p + 6, 2)) return;
    switch (r.be16(p + 6)) {
        case 3:
            setLiteral(s.type, "rarp req.");
            setLiteral(s.destination, "Broadcast");
            s.info.assign(s.source.view());
            return;
        case 4:
            setLiteral(s.type, "rarp resp.");
            if (r.has(p + 24, 4)) {
                setDotted(s.destination, f + p + 24);
                s.info.assign(s.destination.view());
            }
            return;
        default:
            return;
    }
}

void summariseOther(const ByteReader& r, const std::uint8_t* f, std::uint16_t frameType, std::size_t p,
                    PacketSummary& s) {
    if (r.has(6, 6)) setHardware(s.source, f + 6);
    if (r.has(0, 6)) setHardware(s.destination, f);
    if (p == 14) {
        setLiteral(s.type, "ethernet_II frame");
        setFrameTypeText(s.info, frameType);
        return;
    }
    // 802.3: told apart by the LLC DSAP and SSAP bytes; without them type and info stay as they are.
    if (!r.has(14, 2)) return;
    const std::uint8_t dsap = f[14], ssap = f[15];
    if (dsap == 0xF0 && ssap == 0xF0) {
        setLiteral(s.type, "netbeui");
        setFrameTypeText(s.info, frameType);
    } else if (dsap == 0xFF && ssap == 0xFF) {
        setLiteral(s.type, "ipx");
        setLiteral(s.info, "novell");
    } else {
        setLiteral(s.type, "802.3 frame");
        setFrameTypeText(s.info, frameType);
    }
}

constexpr const char* kIcmpTypeNames[17] = {
    "echo reply",
    "",
    "",
    "destination unreachable",
    "source quench",
    "redirect",
    "alternate host address",
    "",
    "echo request",
    "router advertisement",
    "router selection",
    "time exceeded",
    "parameter problem",
    "timestamp request",
    "timestamp reply",
    "information request",
    "information reply",
};

}  // namespace

const char* icmpTypeName(unsigned type) { return type <= 16 ? kIcmpTypeNames[type] : nullptr; }

void summariseFrame(std::uint16_t frameType, std::span<const std::uint8_t> frame, std::uint32_t payloadOffset,
                    const PortTable& ports, PacketSummary& summary) {
    const ByteReader r(frame);
    const std::uint8_t* f = frame.data();
    const std::size_t p = payloadOffset;
    switch (frameType) {
        case 0x0800: summariseIpv4(r, f, p, ports, summary); break;
        case 0x0806: summariseArp(r, f, p, summary); break;
        case 0x8035: summariseRarp(r, f, p, summary); break;
        default: summariseOther(r, f, frameType, p, summary); break;
    }
}

}  // namespace corvane
