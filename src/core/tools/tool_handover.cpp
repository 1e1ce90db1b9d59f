/*
 * Maps a pop-up command name to the tool to open and the packet list column that supplies its
 * text, from one constant table.
 */
#include "tools/tool_handover.h"

#include <array>

#include "capture/packet_list.h"

namespace corvane {

namespace {
constexpr std::array<ToolHandOver, 8> kHandOvers{{
    {"source_dns_lookup", ToolKind::HostLookup, ColSource},
    {"source_ping", ToolKind::Ping, ColSource},
    {"source_trace_route", ToolKind::TraceRoute, ColSource},
    {"source_whois", ToolKind::Whois, ColSource},
    {"destination_dns_lookup", ToolKind::HostLookup, ColDestination},
    {"destination_ping", ToolKind::Ping, ColDestination},
    {"destination_trace_route", ToolKind::TraceRoute, ColDestination},
    {"destination_whois", ToolKind::Whois, ColDestination},
}};
}  // namespace

// The span points into static storage, so it stays valid for the whole run.
std::span<const ToolHandOver> toolHandOvers() { return kHandOvers; }

// Matches the whole name, case included: "Source_Ping" finds nothing.
std::optional<ToolHandOver> toolHandOver(std::string_view command) {
    for (const ToolHandOver& h : kHandOvers)
        if (h.command == command) return h;
    return std::nullopt;
}

}  // namespace corvane
