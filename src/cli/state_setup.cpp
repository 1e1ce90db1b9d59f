#include "cli/cli_setup.h"

#include <cstdio>

#include "platform/config_dir.h"
#include "platform/leased_file.h"
#include "platform/local_clock.h"
#include "platform/populated_blocks.h"

namespace corvane::cli {

void initState(AppState& state, CliFrontEnd& frontEnd) {
    // Imported frames stay in the mapped file, so the packet list's arena holds only row headers
    // and texts. It takes ordinary pages, mapped a block at a time: where the kernel has no free
    // huge page at hand, faulting one in costs far more than the fewer faults save.
    PacketList::setBlockAllocator(populatedBlockAllocator());
    setFileBytesMapper(mapLeasedFile);
    state.frontEnd = &frontEnd;
    state.clock = localPacketTime;
    state.clockAt = localPacketTimeAt;
    clearPortTable(state.ports);
    if (!loadPortTable(state.ports, configPath("corvane.ports"))) setDefaultPortTable(state.ports);
}

bool writeStdout(const std::string& out) {
    if (!out.empty() && std::fwrite(out.data(), 1, out.size(), stdout) != out.size()) return false;
    return std::fflush(stdout) == 0;
}

}  // namespace corvane::cli
