#pragma once
// The record of one ICMP echo probe: filled in by the caller (destination, time-to-live) and
// completed by the probe (round-trip time, responder, answer type).
#include <cstdint>

namespace corvane {

// IPv4 addresses in the tools are held as host-order values: 10.1.2.3 is 0x0A010203.
using Ipv4 = std::uint32_t;

// Round-trip time of a probe that got no usable answer.
inline constexpr std::int32_t kNoAnswer = 9999999;

// ICMP types that count as an answer.
inline constexpr std::uint8_t kIcmpEchoReply = 0;
inline constexpr std::uint8_t kIcmpDestinationUnreachable = 3;
inline constexpr std::uint8_t kIcmpEchoRequest = 8;
inline constexpr std::uint8_t kIcmpTimeExceeded = 11;

// Why a probe could not even be sent. Callers show every probe without an answer as such; this
// only lets them also say why, once, when the system refused the socket.
enum class ProbeFailure : std::uint8_t {
    None,           // sent (answered or not)
    SocketRefused,  // no raw ICMP socket (no root / CAP_NET_RAW) and no ICMP datagram socket
    SocketFailed,   // the socket could not be opened or set up for another reason
    SendFailed,     // the request could not be sent
};

struct ProbeRecord {
    Ipv4 destination = 0;
    std::int32_t timeToLive = 32;
    std::int32_t roundTrip = kNoAnswer;  // milliseconds
    Ipv4 responder = 0;
    std::uint8_t answerType = 0;
    ProbeFailure failure = ProbeFailure::None;
    int systemError = 0;  // the system's error number (errno) behind a failure, 0 if none is known
};

inline bool answered(const ProbeRecord& r) { return r.roundTrip != kNoAnswer; }

}  // namespace corvane
