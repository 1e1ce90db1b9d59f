#pragma once
// The packet page: the HTML text of one frame, a time-stamp line and one table per protocol layer
// (Ethernet II or 802.3 with LLC and SNAP, ARP/RARP, IPv4, UDP, TCP, ICMP, IGMP, ESP).
#include <cstdint>
#include <span>
#include <string>

#include "records/packet_time.h"

namespace corvane {

struct PortTable;

// Appends the packet page of frame to out (nothing else in out is touched). A time with year 0
// is shown as unknown. Never reads past the frame: a frame that ends inside a table ends the page
// after the last table that lies wholly inside it. Allocates nothing beyond out's own growth.
void appendPacketPage(std::string& out, const PacketTime& time, std::span<const std::uint8_t> frame,
                      const PortTable& ports);

}  // namespace corvane
