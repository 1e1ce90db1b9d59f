#pragma once
// The local wall clock as a PacketTime, for the arrival path.
#include "records/packet_time.h"

namespace corvane {

PacketTime localPacketTime();
// Local civil time of a POSIX time (seconds and milliseconds).
PacketTime localPacketTimeAt(long long seconds, int millisecond);
// Seconds since the epoch of a PacketTime read as local time (for pcap export).
long long epochOfLocalPacketTime(const PacketTime& t);

}  // namespace corvane
