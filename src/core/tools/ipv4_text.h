#pragma once
// Dotted IPv4 text for the tools.
#include <optional>
#include <string>
#include <string_view>

#include "tools/probe_record.h"

namespace corvane {

// "a.b.c.d"
std::string dottedText(Ipv4 address);
// Exactly four decimal parts of 0..255 each (no sign, at most three digits each); nothing for
// anything else, which is then taken as a host name.
std::optional<Ipv4> parseDotted(std::string_view text);

}  // namespace corvane
