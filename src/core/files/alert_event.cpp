/*
 * Turns one alert or log event into text: a JSON line for log files, or a short address phrase for
 * the system log. Both forms take their addresses from addressingOf, so they agree on when an
 * address or a port is shown. The writers append to the caller's string and leave what it already
 * holds alone, which lets appendJsonAlert build its line piece by piece from the helpers for time,
 * strings and base64.
 */
#include "files/alert_event.h"

#include <charconv>
#include <cstdio>
#include <ctime>

#include "records/packet_time.h"
#include "proto/decoded_frame.h"

namespace corvane {

namespace {

std::string_view protocolName(std::uint8_t protocol) {
    switch (static_cast<IpProtocol>(protocol)) {
        case IpProtocol::Icmp: return "ICMP";
        case IpProtocol::Igmp: return "IGMP";
        case IpProtocol::Tcp: return "TCP";
        case IpProtocol::Udp: return "UDP";
        case IpProtocol::Esp: return "ESP";
    }
    return {};
}

void appendNumber(std::string& out, std::uint64_t value) {
    // The largest 64-bit value has 20 digits, so to_chars cannot run out of room; it writes no
    // terminator, hence the append up to its end pointer.
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void appendDotted(std::string& out, std::uint32_t address) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        appendNumber(out, (address >> shift) & 0xFFu);
        if (shift) out += '.';
    }
}

// Begins with a comma, so a member must already stand in the object. The key is not escaped;
// callers pass plain names.
void appendKey(std::string& out, std::string_view key) {
    out += ",\"";
    out += key;
    out += "\":";
}

// What an alert says of where a frame went, from the frame's one decoded reading: the IPv4
// addresses when the IPv4 header lies inside the frame, the ports when the first four bytes of a
// TCP or UDP header do.
struct Addressing {
    enum class Kind { None, Arp, Rarp, Ipv4 } kind = Kind::None;
    std::uint32_t source = 0, destination = 0;
    std::uint8_t protocol = 0;
    bool ports = false;
    std::uint16_t sourcePort = 0, destinationPort = 0;
};

Addressing addressingOf(const AlertEvent& e) {
    Addressing a;
    const DecodedFrame frame = decodeFrame(e.frame, e.frameType, e.payloadOffset);
    if (frame.isArp()) a.kind = Addressing::Kind::Arp;
    if (frame.isRarp()) a.kind = Addressing::Kind::Rarp;
    if (!frame.isIpv4()) return a;
    const Ipv4Header ip = frame.ip();
    // An IPv4 frame cut before both addresses are present keeps Kind::None, so neither text form
    // writes anything about it.
    if (!ip.hasSource() || !ip.hasDestination()) return a;
    a.kind = Addressing::Kind::Ipv4;
    a.source = ip.source();
    a.destination = ip.destination();
    a.protocol = ip.protocol();
    // The protocol is tested first because these bytes are ports only under TCP or UDP. A header
    // cut short leaves ports false, and the addresses are then written without them.
    if (a.protocol == static_cast<std::uint8_t>(IpProtocol::Tcp) && frame.tcp().hasPorts()) {
        a.ports = true;
        a.sourcePort = frame.tcp().sourcePort();
        a.destinationPort = frame.tcp().destinationPort();
    } else if (a.protocol == static_cast<std::uint8_t>(IpProtocol::Udp) && frame.udp().hasPorts()) {
        a.ports = true;
        a.sourcePort = frame.udp().sourcePort();
        a.destinationPort = frame.udp().destinationPort();
    }
    return a;
}

// An empty name from protocolName means an unlisted protocol, written as its number. With quoted,
// a known one becomes the JSON string "TCP" while one such as 47 stays a bare JSON number.
void appendProtocol(std::string& out, std::uint8_t protocol, bool quoted) {
    if (const std::string_view name = protocolName(protocol); !name.empty()) {
        if (quoted) out += '"';
        out += name;
        if (quoted) out += '"';
    } else {
        appendNumber(out, protocol);
    }
}

void appendJsonAddressing(std::string& out, const AlertEvent& e) {
    const Addressing a = addressingOf(e);
    switch (a.kind) {
        case Addressing::Kind::None: return;
        case Addressing::Kind::Arp: appendKey(out, "proto"); out += "\"ARP\""; return;
        case Addressing::Kind::Rarp: appendKey(out, "proto"); out += "\"RARP\""; return;
        case Addressing::Kind::Ipv4: break;
    }
    appendKey(out, "src_ip");
    out += '"';
    appendDotted(out, a.source);
    out += '"';
    if (a.ports) {
        appendKey(out, "src_port");
        appendNumber(out, a.sourcePort);
    }
    appendKey(out, "dest_ip");
    out += '"';
    appendDotted(out, a.destination);
    out += '"';
    if (a.ports) {
        appendKey(out, "dest_port");
        appendNumber(out, a.destinationPort);
    }
    appendKey(out, "proto");
    appendProtocol(out, a.protocol, true);
}

}  // namespace

void appendIsoUtcTime(std::string& out, std::int64_t utcSeconds, std::uint32_t microseconds) {
    const PacketTime t = packetTimeFromEpoch(utcSeconds, 0);
    char text[48];
    const int n = std::snprintf(text, sizeof text, "%.4d-%.2d-%.2dT%.2d:%.2d:%.2d.%.6uZ", t.year, t.month, t.day, t.hour,
                                t.minute, t.second, static_cast<unsigned>(microseconds % 1000000));
    // snprintf returns the length the full text needed, which may exceed the buffer; the clip
    // keeps append from reading past text.
    if (n > 0) out.append(text, static_cast<std::size_t>(n) < sizeof text ? static_cast<std::size_t>(n) : sizeof text - 1);
}

std::int64_t utcSecondsOfLocalTime(const PacketTime& local) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0: July 2026 becomes 126 and 6.
    t.tm_year = local.year - 1900;
    t.tm_mon = local.month - 1;
    t.tm_mday = local.day;
    t.tm_hour = local.hour;
    t.tm_min = local.minute;
    t.tm_sec = local.second;
    // A negative value asks mktime to work out itself whether daylight saving time holds; 0 would
    // read summer times as standard time.
    t.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&t);
    // A time the zone rules cannot place: the civil fields read as UTC.
    return seconds == static_cast<std::time_t>(-1) ? epochFromPacketTime(local) : static_cast<std::int64_t>(seconds);
}

void appendJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        switch (b) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (b < 0x20 || b == 0x7F) {
                    out += "\\u00";
                    out += kHex[b >> 4];
                    out += kHex[b & 0x0F];
                } else if (b >= 0x80) {
                    // A Latin-1 character in its two UTF-8 bytes.
                    out += static_cast<char>(0xC0 | (b >> 6));
                    // The low six bits go here: 0xE9 gives 0xC3 0xA9.
                    out += static_cast<char>(0x80 | (b & 0x3F));
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

void appendBase64(std::string& out, std::span<const std::uint8_t> bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = std::uint32_t{bytes[i]} << 16 | std::uint32_t{bytes[i + 1]} << 8 | bytes[i + 2];
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 0x3F];
        out += kAlphabet[(v >> 6) & 0x3F];
        out += kAlphabet[v & 0x3F];
    }
    if (const std::size_t rest = bytes.size() - i; rest > 0) {
        // One or two bytes are left over, with the absent ones taken as zero bits. 0x4D 0x61 gives
        // v = 0x4D6100 and indices 19, 22 and 4, so "TWE="; 0x4D alone gives "TQ==".
        const std::uint32_t v = std::uint32_t{bytes[i]} << 16 | (rest == 2 ? std::uint32_t{bytes[i + 1]} << 8 : 0);
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 0x3F];
        out += rest == 2 ? kAlphabet[(v >> 6) & 0x3F] : '=';
        out += '=';
    }
}

void appendAlertAddressing(std::string& out, const AlertEvent& e) {
    const Addressing a = addressingOf(e);
    switch (a.kind) {
        case Addressing::Kind::None: return;
        case Addressing::Kind::Arp: out += " ARP"; return;
        case Addressing::Kind::Rarp: out += " RARP"; return;
        case Addressing::Kind::Ipv4: break;
    }
    out += ' ';
    appendProtocol(out, a.protocol, false);
    out += ' ';
    appendDotted(out, a.source);
    if (a.ports) {
        out += ':';
        appendNumber(out, a.sourcePort);
    }
    out += " -> ";
    appendDotted(out, a.destination);
    if (a.ports) {
        out += ':';
        appendNumber(out, a.destinationPort);
    }
}

void appendJsonAlert(std::string& out, const AlertEvent& e) {
    // The one word serves twice, as the event_type value and as the key of the nested signature
    // object, so the two cannot differ.
    const std::string_view kind = e.eventType == AlertEventType::Alert ? "alert" : "log";
    out += "{\"timestamp\":\"";
    appendIsoUtcTime(out, e.utcSeconds, e.microseconds);
    out += "\",\"event_type\":\"";
    out += kind;
    out += '"';
    appendJsonAddressing(out, e);
    appendKey(out, kind);
    out += "{\"signature\":";
    // Message, type and info go through appendJsonString, which escapes line breaks, so the only
    // raw "\n" is the one that ends the record and a reader can split on it.
    appendJsonString(out, e.message);
    if (e.counterId) {
        out += ",\"signature_id\":";
        appendNumber(out, *e.counterId);
    }
    out += '}';
    appendKey(out, "length");
    appendNumber(out, e.frame.size());
    appendKey(out, "type");
    appendJsonString(out, e.type);
    appendKey(out, "info");
    appendJsonString(out, e.info);
    if (e.frameBytes) {
        appendKey(out, "payload");
        out += '"';
        appendBase64(out, e.frame);
        out += '"';
    }
    out += "}\n";
}

}  // namespace corvane
