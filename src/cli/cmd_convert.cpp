#include <cstdio>
#include <filesystem>
#include <memory>

#include "cli/args.h"
#include "cli/capture_files.h"
#include "cli/commands.h"
#include "files/output_file.h"
#include "files/session_file.h"
#include "platform/pcap_file.h"

namespace corvane::cli {

namespace {
constexpr const char* kUsage =
    "convert IN OUT (IN read as its first bytes say; OUT written as .crv session file, .pcap or .pcapng, by extension)";

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;
}  // namespace

int cmdConvert(int argc, char** argv) {
    std::string error;
    auto args = parseArgs(argc, argv, 2, {{}, {}}, error);
    if (!args) return usageError(error, kUsage);
    if (args->positional.size() != 2) return usageError("convert needs IN and OUT", kUsage);
    const std::string& in = args->positional[0];
    const std::string& out = args->positional[1];
    const std::optional<CaptureFileKind> outKind = outputFileKind(out);
    if (!outKind) return usageError(unknownOutputExtensionText(out), kUsage);

    std::error_code ec;
    if (std::filesystem::equivalent(in, out, ec)) return failure("IN and OUT are the same file");
    if (const std::string problem = inputFileProblem(in); !problem.empty()) return failure(problem);

    // OUT is written under a temporary name beside it and renamed once whole, so an interrupted
    // or failed conversion leaves a file already there as it was.
    const OutputTarget target = outputTarget(out);
    const bool outExisted = std::filesystem::exists(target.path, ec);
    FrameFileOutput output(*outKind);

    bool stoppedEarly = false;
    if (sniffCaptureFile(in) != CaptureFileKind::Session) {
        bool opened = false;
        // Each record goes over as the file holds it: its UTC time, in the input's precision, its
        // original length and all of its bytes.
        const PcapReadResult result = readPcapRecords(
            in, [&](const CaptureRecord& record) { output.write(record); },
            [&](const PcapReader& reader) {
                opened = output.open(target, error, reader.nanosecond(), reader.snapshot());
            });
        if (!result.opened) return failure(result.error);
        if (!opened) return failure(error);
        reportPcapWarnings(result);
        stoppedEarly = result.truncated;
    } else {
        FilePtr file(std::fopen(in.c_str(), "rb"), &std::fclose);
        if (!file) return failure("cannot open " + in);
        if (!output.open(target, error)) return failure(error);
        SessionReader reader(file.get());
        const SessionStop stop = readSessionRecords(
            reader, [&](const PacketTime& time, std::span<const std::uint8_t> frame) {
                output.write(time, frame);
                return true;
            });
        if (stop.early()) {
            warn(in + ": " + sessionStopText(stop) + "; the records before it were kept");
            stoppedEarly = true;
        }
    }
    const bool written = output.close(error);
    if (written) warn(output.lossText());
    // A damaged IN gives OUT the records read before the damage, but never in place of a file
    // that was there before.
    const bool keep = written && !(stoppedEarly && outExisted);
    const bool committed = commitOutput(target, keep);
    if (!written) return failure(error);
    if (!keep) return failure(out + " was left as it was, as " + in + " could not be read whole");
    if (!committed) return failure("cannot rename " + target.writeTo + " to " + target.path);
    // OUT holds the records read; a damaged IN still fails.
    return stoppedEarly ? 1 : 0;
}

}  // namespace corvane::cli
