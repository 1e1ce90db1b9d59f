#include "files/text_dump.h"

#include <memory>
#include <string>

#include "app_state.h"
#include "decode/hex_dump.h"
#include "files/output_file.h"

namespace corvane {

namespace {
using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

FilePtr createFile(const OutputTarget& target) { return {openOutput(target), &std::fclose}; }

// The dump header and hex dump of one frame; false when the stream did not take it.
bool writeDump(std::FILE* out, std::string& text, std::uint32_t number, std::span<const std::uint8_t> frame) {
    text.clear();
    appendDumpHeader(text, number);
    appendHexDump(text, frame);
    return std::fwrite(text.data(), 1, text.size(), out) == text.size();
}

// Closes the file; false when its last buffered bytes could not be written.
bool closeFile(FilePtr& file) { return std::fclose(file.release()) == 0; }

void sendStart(ProgressJob& job, std::int64_t total) {
    if (job.sink) job.sink->start(total);
}
void sendProgress(ProgressJob& job, std::int64_t done) {
    if (job.sink) job.sink->progress(done);
}
void sendEnd(ProgressJob& job) {
    if (job.sink) job.sink->end();
}
}  // namespace

bool dumpPacketListTo(AppState& state, ProgressJob& job, std::FILE* out) {
    std::string text;
    text.reserve(64000);
    sendStart(job, state.capture.byteTotal.load());
    const auto lease = state.packets.readLease();
    const std::size_t rows = state.packets.size();
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < rows; ++i) {
        const PacketRecord record = state.packets.record(i);
        if (!writeDump(out, text, static_cast<std::uint32_t>(i + 1), record.frame())) return false;
        sum += record.length;
        sendProgress(job, sum);
        if (job.continueFlag.load() != 1) break;
    }
    return true;
}

bool dumpPacketList(AppState& state, ProgressJob& job) {
    const OutputTarget target = outputTarget(job.fileName);
    FilePtr file = createFile(target);
    if (!file) {
        sendEnd(job);
        return false;
    }
    bool written = dumpPacketListTo(state, job, file.get());
    written = commitOutput(target, closeFile(file) && written);
    sendEnd(job);
    if (written) state.frontEnd->status(1, "Dump complete!");
    return written;
}

std::optional<TakenChain> takeBufferedChain(CaptureState& capture, const std::string& fileName) {
    const OutputTarget target = outputTarget(fileName);
    FilePtr file = createFile(target);
    if (!file) return std::nullopt;
    TakenChain taken;
    taken.file = std::move(file);
    taken.target = target;
    taken.chain.swap(capture.chain);
    taken.byteTotal = capture.byteTotal.exchange(0);
    return taken;
}

bool dumpBufferedChain(AppState& state, ProgressJob& job) {
    std::optional<TakenChain> taken = takeBufferedChain(state.capture, job.fileName);
    if (!taken) {
        sendEnd(job);
        return false;
    }
    return dumpBufferedChain(state, std::move(*taken), job);
}

bool dumpBufferedChain(AppState& state, TakenChain taken, ProgressJob& job) {
    std::string text;
    text.reserve(64000);
    sendStart(job, taken.byteTotal);
    std::int64_t sum = 0;
    std::uint32_t number = 0;
    bool written = true;
    std::FILE* out = taken.file.get();
    for (const BufferedPacket node : taken.chain) {
        if (!writeDump(out, text, ++number, node.bytes)) {
            written = false;
            break;
        }
        sum += node.length();
        sendProgress(job, sum);
        if (job.continueFlag.load() == 0) break;
    }
    written = commitOutput(taken.target, closeFile(taken.file) && written);
    taken.chain.clear();
    sendEnd(job);
    if (written) state.frontEnd->status(1, "Buffer and Dump session complete!");
    return written;
}

}  // namespace corvane
