#include "tools/tool_services.h"

namespace corvane {

std::string probeFailureText(ProbeFailure failure) {
    switch (failure) {
        case ProbeFailure::None:
            return {};
        case ProbeFailure::SocketRefused:
            return "The system refused the raw ICMP socket: run as root or with CAP_NET_RAW, or allow "
                   "ICMP datagram sockets for this group with net.ipv4.ping_group_range.";
        case ProbeFailure::SocketFailed:
            return "The ICMP socket could not be opened.";
        case ProbeFailure::SendFailed:
            return "The echo request could not be sent.";
    }
    return {};
}

}  // namespace corvane
