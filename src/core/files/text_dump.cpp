#include "files/text_dump.h"

#include <memory>
#include <string>

#include "app_state.h"
#include "decode/hex_dump.h"

namespace corvane {

namespace {
using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

FilePtr createFile(const std::string& name) { return {std::fopen(name.c_str(), "wb"), &std::fclose}; }

// The dump header and hex dump of one frame, written whole. Write errors are not reported.
void writeDump(std::FILE* out, std::string& text, std::uint32_t number, std::span<const std::uint8_t> frame) {
    text.clear();
    appendDumpHeader(text, number);
    appendHexDump(text, frame);
    std::fwrite(text.data(), 1, text.size(), out);
}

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

void dumpPacketListTo(AppState& state, ProgressJob& job, std::FILE* out) {
    std::string text;
    text.reserve(64000);
    sendStart(job, state.capture.byteTotal.load());
    const auto lease = state.packets.readLease();
    const std::size_t rows = state.packets.size();
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < rows; ++i) {
        const PacketRecord record = state.packets.record(i);
        writeDump(out, text, static_cast<std::uint32_t>(i + 1), record.frame());
        sum += record.length;
        sendProgress(job, sum);
        if (job.continueFlag.load() != 1) break;
    }
}

bool dumpPacketList(AppState& state, ProgressJob& job) {
    FilePtr file = createFile(job.fileName);
    if (!file) {
        sendEnd(job);
        return false;
    }
    dumpPacketListTo(state, job, file.get());
    file.reset();
    sendEnd(job);
    state.frontEnd->status(1, "Dump complete!");
    return true;
}

bool dumpBufferedChain(AppState& state, ProgressJob& job) {
    FilePtr file = createFile(job.fileName);
    if (!file) {
        sendEnd(job);
        return false;
    }
    std::string text;
    text.reserve(64000);
    sendStart(job, state.capture.byteTotal.load());
    std::int64_t sum = 0;
    std::uint32_t number = 0;
    for (const BufferedPacket& node : state.capture.chain.nodes) {
        writeDump(file.get(), text, ++number, node.bytes);
        sum += node.length();
        sendProgress(job, sum);
        if (job.continueFlag.load() == 0) break;
    }
    file.reset();
    state.capture.chain.clear();
    state.capture.byteTotal = 0;
    sendEnd(job);
    state.frontEnd->status(1, "Buffer and Dump session complete!");
    return true;
}

}  // namespace corvane
