#pragma once
// The packet list's pop-up hands the selected row's Source or Destination text to a new tool
// window, which starts at once as if its action button had been pressed. One entry per command,
// found by the command's name.
#include <optional>
#include <span>
#include <string_view>

namespace corvane {

enum class ToolKind { HostLookup, Ping, TraceRoute, Whois };

struct ToolHandOver {
    std::string_view command;  // "source_ping", "destination_whois", ...
    ToolKind tool;
    int column;  // ColSource or ColDestination of the packet list
};

// The pop-up's eight hand-overs in its order: under "Source IP" and then "Destination IP",
// DNS Lookup, Ping, Trace Route, Whois.
std::span<const ToolHandOver> toolHandOvers();

// The hand-over of a pop-up command; nothing for any other command.
std::optional<ToolHandOver> toolHandOver(std::string_view command);

}  // namespace corvane
