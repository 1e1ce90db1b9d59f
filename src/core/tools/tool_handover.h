#pragma once
// The packet list's pop-up hands the selected row's Source or Destination text to a new tool
// window, which starts at once as if its action button had been pressed. One entry per command.
#include <optional>

namespace corvane {

enum class ToolKind { HostLookup, Ping, TraceRoute, Whois };

struct ToolHandOver {
    int command;
    ToolKind tool;
    int column;  // ColSource or ColDestination of the packet list
};

// The hand-over of a pop-up command (40058..40065); nothing for any other command.
std::optional<ToolHandOver> toolHandOver(int command);

inline constexpr int kFirstToolHandOver = 40058;
inline constexpr int kLastToolHandOver = 40065;

}  // namespace corvane
