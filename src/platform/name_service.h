#pragma once
// The system's name service for the tools: blocking lookups by name and by address, and the
// host record (official name, aliases, addresses) of the host lookup tool.
#include <optional>
#include <string>

#include "tools/host_answer.h"
#include "tools/probe_record.h"

namespace corvane {

// The first IPv4 address of a name, or nothing when it cannot be resolved.
std::optional<Ipv4> resolveIpv4(const std::string& name);

// The host name of an address, or nothing when it has none.
std::optional<std::string> reverseName(Ipv4 address);

// A dotted IPv4 address is looked up by address, anything else by name. On failure, error holds
// the socket error number (11001 "Host not found.", 11002, 11003, 11004).
HostLookupResult lookupHost(const std::string& text);

// The socket error number of a getaddrinfo() result.
int addrinfoErrorCode(int eaiError);

}  // namespace corvane
