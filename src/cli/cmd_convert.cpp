#include <cstdio>
#include <filesystem>
#include <memory>

#include "cli/args.h"
#include "cli/capture_files.h"
#include "cli/commands.h"
#include "files/session_file.h"
#include "platform/pcap_file.h"

namespace corvane::cli {

namespace {
constexpr const char* kUsage = "convert IN OUT (.crv session files, .pcap and .pcapng, by extension)";

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;
}  // namespace

int cmdConvert(int argc, char** argv) {
    std::string error;
    auto args = parseArgs(argc, argv, 2, {{}, {}}, error);
    if (!args) return usageError(error, kUsage);
    if (args->positional.size() != 2) return usageError("convert needs IN and OUT", kUsage);
    const std::string& in = args->positional[0];
    const std::string& out = args->positional[1];
    const CaptureFileKind outKind = captureFileKind(out);

    // Creating OUT truncates it before IN is read: the same file would be lost.
    std::error_code ec;
    if (std::filesystem::equivalent(in, out, ec)) return failure("IN and OUT are the same file");

    FrameFileOutput output(outKind);

    bool stoppedEarly = false;
    if (captureFileKind(in) != CaptureFileKind::Session) {
        bool opened = false;
        const PcapReadResult result = readPcapFile(
            in, [&](const PacketTime& time, std::span<const std::uint8_t> frame) { output.write(time, frame); },
            [&] { opened = output.open(out, error); });
        if (!result.opened) return failure(result.error);
        if (!opened) return failure(error);
        reportPcapWarnings(result);
        stoppedEarly = result.truncated;
    } else {
        if (const std::string problem = inputFileProblem(in); !problem.empty()) return failure(problem);
        FilePtr file(std::fopen(in.c_str(), "rb"), &std::fclose);
        if (!file) return failure("cannot open " + in);
        if (!output.open(out, error)) return failure(error);
        SessionReader reader(file.get());
        const SessionStop stop = readSessionRecords(
            reader, [&](const PacketTime& time, std::span<const std::uint8_t> frame) {
                output.write(time, frame);
                return true;
            });
        if (stop.early()) {
            std::fprintf(stderr, "corvane-cli: warning: %s: %s; the records before it were kept\n", in.c_str(),
                         sessionStopText(stop).c_str());
            stoppedEarly = true;
        }
    }
    if (!output.close(error)) return failure(error);
    // OUT holds the records read; a damaged IN still fails.
    return stoppedEarly ? 1 : 0;
}

}  // namespace corvane::cli
