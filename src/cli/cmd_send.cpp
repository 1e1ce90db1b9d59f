#include "cli/args.h"
#include "cli/cli_frontend.h"
#include "cli/commands.h"
#include "files/packet_file.h"
#include "platform/adapters.h"
#include "platform/raw_send.h"

namespace corvane::cli {

// Sends the frame of a packet file exactly as it stands.
int cmdSend(int argc, char** argv) {
    constexpr const char* kUsage = "send FILE.pkt [-i ADAPTER]";
    std::string error;
    auto args = parseArgs(argc, argv, 2, {{"-i"}, {}}, error);
    if (!args) return usageError(error, kUsage);
    if (args->positional.size() != 1) return usageError("send needs exactly one FILE", kUsage);
    const auto frame = readPacketFile(args->positional[0]);
    if (!frame) return failure("cannot read packet file " + args->positional[0] + " (missing or empty)");
    std::string adapter = args->value("-i").value_or("");
    if (adapter.empty()) adapter = defaultAdapter(error);
    if (adapter.empty()) return failure(error);

    CliFrontEnd frontEnd;
    std::string detail;
    if (sendRawFrame(adapter, *frame, frontEnd, &detail) != RawSendResult::Sent)
        return failure(adapter + ": " + detail);
    return 0;
}

}  // namespace corvane::cli
