#pragma once
// Fills in the checksums of a hand-built frame as it stands, on request: the IPv4 header checksum
// and the TCP, UDP or ICMP checksum. Nothing else is touched, no length or address is made up.
#include <cstdint>
#include <span>

namespace corvane {

struct ChecksumsFilled {
    bool ipv4Header = false;  // the frame carries an IPv4 header that lies wholly inside it
    bool transport = false;   // and a whole TCP, UDP or ICMP segment (not a fragment)
};

// The frame type and payload offset are found as everywhere else in the program (Ethernet II, or
// 802.3 with LLC and SNAP). The segment is the IPv4 total length past the header; a total length
// that is shorter than the header or runs past the frame leaves the transport checksum alone.
ChecksumsFilled recomputeChecksums(std::span<std::uint8_t> frame);

}  // namespace corvane
