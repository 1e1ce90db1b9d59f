#include "tools/tool_handover.h"

#include <array>

#include "capture/packet_list.h"

namespace corvane {

namespace {
// Under "Source IP" and then "Destination IP": DNS Lookup, Ping, Trace Route, Whois.
constexpr std::array<ToolKind, 4> kOrder{ToolKind::HostLookup, ToolKind::Ping, ToolKind::TraceRoute, ToolKind::Whois};
}  // namespace

std::optional<ToolHandOver> toolHandOver(int command) {
    if (command < kFirstToolHandOver || command > kLastToolHandOver) return std::nullopt;
    const int i = command - kFirstToolHandOver;
    return ToolHandOver{command, kOrder[static_cast<std::size_t>(i % 4)], i < 4 ? ColSource : ColDestination};
}

}  // namespace corvane
