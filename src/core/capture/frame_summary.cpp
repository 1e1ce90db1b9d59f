#include "capture/frame_summary.h"

#include <cstring>

#include "decode/port_table.h"
#include "proto/decoded_frame.h"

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

// "%d.%d.%d.%d" of an address held with its first octet in the top byte.
char* putDotted(char* out, std::uint32_t address) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        if (shift != 24) *out++ = '.';
        const unsigned b = (address >> shift) & 0xFFu;
        std::memcpy(out, kByteDigits.text[b], 3);  // the fields have room behind every address
        out += kByteDigits.length[b];
    }
    return out;
}

// "%.2X:%.2X:%.2X:%.2X:%.2X:%.2X" of six bytes.
char* putHardware(char* out, const HardwareAddress& b) {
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
void setDotted(FixedText<N>& text, std::uint32_t address) {
    finish(text, putDotted(text.data, address));
}

template <std::size_t N>
void setHardware(FixedText<N>& text, const HardwareAddress& b) {
    finish(text, putHardware(text.data, b));
}

template <std::size_t N>
void setLiteral(FixedText<N>& text, const char* s) { finish(text, putLiteral(text.data, s)); }

// "type = 0x%.4x": at least four lower-case digits.
template <std::size_t N>
void setFrameTypeText(FixedText<N>& text, std::uint16_t type) {
    char* out = putLiteral(text.data, "type = 0x");
    for (int shift = 12; shift >= 0; shift -= 4) *out++ = kLowerHex[(type >> shift) & 0xF];
    finish(text, out);
}

// The texts of a port pair: the first label found (source port first), else "port: %d --> %d".
void summarisePorts(std::uint16_t sport, std::uint16_t dport, PortProtocol table, const PortTable& ports,
                    PacketSummary& s) {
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
}

// Each field is shown when it lies inside the frame, whether or not the whole header does.
void summariseIpv4(const DecodedFrame& d, const PortTable& ports, PacketSummary& s) {
    const Ipv4Header ip = d.ip();
    if (ip.hasSource()) setDotted(s.source, ip.source());
    if (ip.hasDestination()) setDotted(s.destination, ip.destination());
    if (!ip.hasProtocol()) return;  // neither header length nor protocol inside the frame
    switch (static_cast<IpProtocol>(ip.protocol())) {
        case IpProtocol::Tcp: {
            setLiteral(s.type, "tcp");
            const TcpHeader tcp = d.tcp();
            if (tcp.hasPorts()) summarisePorts(tcp.sourcePort(), tcp.destinationPort(), kPortTcp, ports, s);
            return;
        }
        case IpProtocol::Udp: {
            setLiteral(s.type, "udp");
            const UdpHeader udp = d.udp();
            if (udp.hasPorts()) summarisePorts(udp.sourcePort(), udp.destinationPort(), kPortUdp, ports, s);
            return;
        }
        case IpProtocol::Icmp: {
            setLiteral(s.type, "icmp");
            const IcmpHeader icmp = d.icmp();
            if (!icmp.hasType()) return;
            if (const char* name = icmpTypeName(icmp.type())) setLiteral(s.info, name);
            return;
        }
        case IpProtocol::Igmp:
            setLiteral(s.type, "igmp");
            return;
        case IpProtocol::Esp:
            break;
    }
    // any other protocol: type stays "Unknown"
}

void summariseArp(const ArpHeader& arp, PacketSummary& s) {
    if (arp.hasSenderAddress()) setDotted(s.source, arp.senderAddress());
    if (!arp.hasOperation()) return;
    const std::uint16_t operation = arp.operation();
    if (operation == ArpOperation::Request) {
        setLiteral(s.type, "arp req.");
        setLiteral(s.destination, "Broadcast");
        if (arp.hasTargetAddress()) finish(s.info, putLiteral(putDotted(s.info.data, arp.targetAddress()), " = ?"));
    } else if (operation == ArpOperation::Reply) {
        setLiteral(s.type, "arp resp.");
        if (arp.hasTargetAddress()) setDotted(s.destination, arp.targetAddress());
        if (arp.hasSenderHardware()) setHardware(s.info, arp.senderHardware());
    }
}

void summariseRarp(const ArpHeader& arp, PacketSummary& s) {
    if (arp.hasSenderHardware()) finish(s.source, putLiteral(putHardware(s.source.data, arp.senderHardware()), " = ?"));
    if (!arp.hasOperation()) return;
    const std::uint16_t operation = arp.operation();
    if (operation == ArpOperation::RarpRequest) {
        setLiteral(s.type, "rarp req.");
        setLiteral(s.destination, "Broadcast");
        s.info.assign(s.source.view());
    } else if (operation == ArpOperation::RarpReply) {
        setLiteral(s.type, "rarp resp.");
        if (arp.hasTargetAddress()) {
            setDotted(s.destination, arp.targetAddress());
            s.info.assign(s.destination.view());
        }
    }
}

void summariseOther(const DecodedFrame& d, PacketSummary& s) {
    const EthernetHeader link = d.link();
    if (link.hasSource()) setHardware(s.source, link.source());
    if (link.hasDestination()) setHardware(s.destination, link.destination());
    if (d.payloadOffset == EthernetHeader::kEthernet2Size) {
        setLiteral(s.type, "ethernet_II frame");
        setFrameTypeText(s.info, d.frameType);
        return;
    }
    // 802.3: told apart by the LLC DSAP and SSAP bytes; without them type and info stay as they are.
    if (!link.hasServiceAccessPoints()) return;
    const std::uint8_t dsap = link.dsap(), ssap = link.ssap();
    if (dsap == 0xF0 && ssap == 0xF0) {
        setLiteral(s.type, "netbeui");
        setFrameTypeText(s.info, d.frameType);
    } else if (dsap == 0xFF && ssap == 0xFF) {
        setLiteral(s.type, "ipx");
        setLiteral(s.info, "novell");
    } else {
        setLiteral(s.type, "802.3 frame");
        setFrameTypeText(s.info, d.frameType);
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

void summariseFrame(const DecodedFrame& frame, const PortTable& ports, PacketSummary& summary) {
    if (frame.isIpv4())
        summariseIpv4(frame, ports, summary);
    else if (frame.isArp())
        summariseArp(frame.arp(), summary);
    else if (frame.isRarp())
        summariseRarp(frame.arp(), summary);
    else
        summariseOther(frame, summary);
}

void summariseFrame(std::uint16_t frameType, std::span<const std::uint8_t> frame, std::uint32_t payloadOffset,
                    const PortTable& ports, PacketSummary& summary) {
    summariseFrame(decodeFrame(frame, frameType, payloadOffset), ports, summary);
}

}  // namespace corvane
