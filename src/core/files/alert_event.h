#pragma once
// One alert or log event as a JSON object on one line (JSON Lines), in the field names that log
// collectors already index for network alerts:
//   {"timestamp":"2026-12-31T14:52:05.123456Z","event_type":"alert","src_ip":"10.0.0.1",
//    "src_port":1025,"dest_ip":"10.0.0.2","dest_port":53,"proto":"UDP",
//    "alert":{"signature":"DNS query","signature_id":3},"length":74,"type":"udp","info":"...",
//    "payload":"<base64>"}
// The address and port fields are present only for IPv4 frames (ports for TCP and UDP), the
// signature_id only for a rule with a counter id, the payload only when asked for. Texts are the
// program's single-byte texts, written as UTF-8 with JSON's escapes.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "records/packet_time.h"

namespace corvane {

enum class AlertEventType : std::uint8_t { Alert, Log };

struct AlertEvent {
    AlertEventType eventType = AlertEventType::Alert;
    std::int64_t utcSeconds = 0;          // seconds since 1970-01-01 00:00:00 UTC
    std::uint32_t microseconds = 0;       // 0..999999
    std::span<const std::uint8_t> frame;  // the whole frame
    std::uint16_t frameType = 0;          // the EtherType (or the SNAP type of an 802.3 frame)
    std::uint32_t payloadOffset = 14;
    std::string_view message;             // the rule's msg
    std::optional<std::uint8_t> counterId;
    std::string_view type;                // the row's Type and Info texts
    std::string_view info;
    bool frameBytes = false;              // the frame's bytes in base64 ("payload")
};

// Appends the object and its terminating "\n".
void appendJsonAlert(std::string& out, const AlertEvent& event);
// Appends " PROTO SRC:PORT -> DST:PORT" (ports for TCP and UDP), " ARP" or " RARP", or nothing for
// other frames: the addresses of an alert in one line of text, for the system log.
void appendAlertAddressing(std::string& out, const AlertEvent& event);

// "YYYY-MM-DDThh:mm:ss.uuuuuuZ".
void appendIsoUtcTime(std::string& out, std::int64_t utcSeconds, std::uint32_t microseconds);
// The seconds since the epoch of a frame's local civil time, through the C library's time zone
// rules (in the repeated hour of a change back from daylight saving time the first is taken).
std::int64_t utcSecondsOfLocalTime(const PacketTime& local);
// The text as a JSON string with its quotes: each byte a Latin-1 character in UTF-8, quotes,
// backslashes and control characters escaped.
void appendJsonString(std::string& out, std::string_view text);
// Standard base64 with padding.
void appendBase64(std::string& out, std::span<const std::uint8_t> bytes);

}  // namespace corvane
