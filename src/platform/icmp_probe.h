#pragma once
// The ICMP echo probe: sends one echo request with a chosen time-to-live and waits for the answer
// to it (an echo reply from the host, or a destination-unreachable or time-exceeded message from
// a router on the way). Blocks the calling thread; probes from several threads take turns
// through one process-wide lock.
//
// It uses a raw ICMP socket, which needs root or CAP_NET_RAW. When the system refuses that, it
// falls back to an ICMP datagram socket, which Linux grants to the groups in
// net.ipv4.ping_group_range; there the kernel sets the identifier and hands error messages over
// through the socket's error queue. When neither can be opened the record says SocketRefused.
#include <chrono>
#include <cstdint>

#include "tools/probe_record.h"

namespace corvane {

struct ProbeOptions {
    enum class Socket { Automatic, RawOnly, DatagramOnly };

    // One wait for a datagram; nothing arriving within it ends the probe without an answer.
    std::chrono::milliseconds wait{4000};
    // Once this much has passed since the request was sent, unrelated datagrams stop the probe.
    std::chrono::milliseconds limit{8000};
    Socket socket = Socket::Automatic;
};

// Sets the round-trip time to kNoAnswer and clears the answer, then sends the request to
// record.destination with record.timeToLive and completes the record.
void probeEcho(ProbeRecord& record, const ProbeOptions& options = {});

// How many requests this process has sent; the next one carries the low 16 bits of this plus 1.
std::uint32_t probeRequestsSent();

}  // namespace corvane
