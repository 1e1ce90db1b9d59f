/*
 * Builds the message for a probe that could not be sent: a fixed sentence per failure, with the
 * system's reason added when there is one.
 */
#include "tools/tool_services.h"

#include <system_error>

namespace corvane {

std::string probeFailureText(ProbeFailure failure, int systemError) {
    // The system's own words for the error number, as strerror gives them.
    const std::string reason = systemError ? std::generic_category().message(systemError) : std::string();
    switch (failure) {
        case ProbeFailure::None:
            return {};
        case ProbeFailure::SocketRefused:
            // With no reason the brackets are dropped too, so the colon follows "socket" directly.
            return "The system refused the raw ICMP socket" + (reason.empty() ? std::string() : " (" + reason + ")") +
                   ": run as root or with CAP_NET_RAW, or allow ICMP datagram sockets for this group with "
                   "net.ipv4.ping_group_range.";
        case ProbeFailure::SocketFailed:
            return reason.empty() ? "The ICMP socket could not be opened." : "The ICMP socket could not be opened: " + reason + ".";
        case ProbeFailure::SendFailed:
            return reason.empty() ? "The echo request could not be sent." : "The echo request could not be sent: " + reason + ".";
    }
    // Reached only for a value outside the enumerators, since the switch has no default and each
    // case returns.
    return {};
}

}  // namespace corvane
