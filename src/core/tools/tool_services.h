#pragma once
// The services the ping and traceroute workers use, handed in by the platform (or by tests).
#include <functional>
#include <optional>
#include <string>

#include "tools/probe_record.h"

namespace corvane {

struct ToolServices {
    // Sends one echo request and completes the record (blocks up to the probe's waits).
    std::function<void(ProbeRecord&)> probe;
    // A blocking lookup by name: the first IPv4 address, or nothing.
    std::function<std::optional<Ipv4>(const std::string& name)> resolve;
    // A blocking lookup by address: the official host name, or nothing.
    std::function<std::optional<std::string>(Ipv4 address)> reverse;
    // Runs a piece of a worker (a run, a traceroute's reverse lookup) on a thread the front end
    // owns and waits for at its exit. Empty: on threads of the worker's own, joined when the
    // worker is destroyed.
    std::function<void(std::function<void()>)> run;
};

// Failure texts for a probe that could not be sent at all, naming the system's reason for the
// error number when one is known ("Network is unreachable"); empty for ProbeFailure::None.
std::string probeFailureText(ProbeFailure failure, int systemError = 0);
inline std::string probeFailureText(const ProbeRecord& probe) { return probeFailureText(probe.failure, probe.systemError); }

}  // namespace corvane
