#pragma once
// Telling an answer to our own echo request from every other ICMP message. A raw ICMP socket
// sees every ICMP message for this host, including echo replies to other programs' pings and
// error messages about other traffic, so an answer counts only when it carries our request's
// identifier and sequence number: an echo reply directly, an error message in the echo request
// it quotes.
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "tools/probe_record.h"

namespace corvane {

struct EchoMatch {
    // Bytes 4..7 of the request as it went on the wire (identifier and sequence number).
    std::array<std::uint8_t, 4> idSeq{};
    // Where the request went; an error message must quote a datagram to this address.
    Ipv4 destination = 0;
};

struct IcmpAnswer {
    std::uint8_t type = 0;  // 0, 3 or 11
    Ipv4 responder = 0;
};

// The match record for a request as built by buildEchoRequest (bytes 4..7 of it).
EchoMatch echoMatchFor(std::span<const std::uint8_t> request, Ipv4 destination);

// A datagram as a raw ICMP socket delivers it, IP header first. The header length is read from
// the datagram. Nothing when it is no answer to our request (or malformed or truncated).
std::optional<IcmpAnswer> matchRawAnswer(std::span<const std::uint8_t> datagram, const EchoMatch& match);

// An ICMP message without IP header (as an ICMP datagram socket delivers it) that came from
// responder. Nothing when it is no answer to our request.
std::optional<IcmpAnswer> matchIcmpAnswer(std::span<const std::uint8_t> icmp, Ipv4 responder, const EchoMatch& match);

// True when icmp (no IP header) is our own echo request: type 8 with our identifier and sequence.
bool isOurEchoRequest(std::span<const std::uint8_t> icmp, const EchoMatch& match);

}  // namespace corvane
