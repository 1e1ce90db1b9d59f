#pragma once
// The platform's services for the ping and traceroute workers: the ICMP probe with the given
// waits and the system's name service.
#include "platform/icmp_probe.h"
#include "tools/tool_services.h"

namespace corvane {

ToolServices platformToolServices(const ProbeOptions& probeOptions = {});

}  // namespace corvane
