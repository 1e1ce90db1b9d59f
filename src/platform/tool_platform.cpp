#include "platform/tool_platform.h"

#include "platform/name_service.h"

namespace corvane {

ToolServices platformToolServices(const ProbeOptions& probeOptions) {
    ToolServices s;
    s.probe = [probeOptions](ProbeRecord& r) { probeEcho(r, probeOptions); };
    s.resolve = resolveIpv4;
    s.reverse = reverseName;
    return s;
}

}  // namespace corvane
