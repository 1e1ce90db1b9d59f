#include "capture/arrival.h"

#include <charconv>
#include <cstring>
#include <memory>

#include "app_state.h"
#include "capture/dispatcher.h"
#include "capture/row_insertion.h"
#include "files/text_dump.h"

namespace corvane {

bool frameArrived(AppState& state, int status, std::span<const std::uint8_t> bytes, const PacketTime* stamped,
                  const FrameOrigin* exact) {
    CaptureState& cs = state.capture;
    if (cs.stopFlag.load()) return false;
    if (status != 0) return false;
    const PacketTime time = stamped ? *stamped : state.clock();
    const auto length = static_cast<std::uint32_t>(bytes.size());
    cs.framesReceived.fetch_add(1, std::memory_order_relaxed);
    cs.bytesReceived.fetch_add(length, std::memory_order_relaxed);
    cs.bytesThisSecond.fetch_add(static_cast<std::int32_t>(length), std::memory_order_relaxed);

    if (cs.bufferAndDump.load() || cs.remoteCapture.load()) {
        // A frame whose copy cannot be had is dropped whole; it was still counted above.
        if (cs.chain.append(time, bytes)) {
            const std::int64_t total = cs.byteTotal.fetch_add(length, std::memory_order_relaxed) + length;
            char text[40];
            char* p = std::to_chars(text, text + 20, total).ptr;
            std::memcpy(p, " bytes captured", 15);
            state.frontEnd->status(1, std::string_view(text, static_cast<std::size_t>(p + 15 - text)));
        }
    } else {
        dispatchFrame(state, time, bytes, cs.filterEnabled.load() != 0, exact);
    }
    return cs.stopFlag.load() == 0;
}

std::thread handleEndOfCapture(AppState& state) {
    CaptureState& cs = state.capture;
    if (cs.byteTotal.load() <= 0) return {};
    const EndOfCaptureDecision decision = state.frontEnd->endOfCapture();
    if (decision.choice == EndOfCaptureChoice::SaveToDisk && !decision.fileName.empty()) {
        auto job = std::make_shared<ProgressJob>();
        job->fileName = decision.fileName;
        std::shared_ptr<ProgressSink> sink = state.frontEnd->openProgress("Saving captured packets to file. Please wait...");
        job->sink = sink.get();
        // The dump owns the chain from here on: a capture started while it writes fills a new one.
        std::optional<TakenChain> taken = takeBufferedChain(cs, job->fileName);
        if (!taken) {
            if (sink) sink->end();
            return {};
        }
        return std::thread([&state, job, sink, taken = std::move(*taken)]() mutable {
            dumpBufferedChain(state, std::move(taken), *job);
        });
    }
    if (decision.choice == EndOfCaptureChoice::View) {
        // The row cap only raises the stop flag; the replay goes on to the end of the chain.
        for (const BufferedPacket node : cs.chain) {
            dispatchFrame(state, node.time, node.bytes, cs.filterEnabled.load() != 0);
        }
        rowBatchEnded(state);
    }
    cs.chain.clear();
    cs.byteTotal.store(0);
    return {};
}

}  // namespace corvane
