#pragma once
// The process-wide capture flags and counters. Every field is an atomic word: the flags are
// written from several threads and polled by the capture threads.
#include <atomic>
#include <cstdint>

#include "capture/buffered_chain.h"

namespace corvane {

inline constexpr std::uint32_t kRowCap = 65000;       // the row that makes rowsAdded exceed this stops a capture
inline constexpr std::uint32_t kMaxFrameLength = 1514;
inline constexpr std::uint32_t kMinListedFrame = 42;  // shorter frames never become rows

struct CaptureState {
    std::atomic<int> stopFlag{1};
    std::atomic<int> runningFlag{0};
    std::atomic<int> bufferAndDump{0};
    std::atomic<int> remoteCapture{0};
    std::atomic<int> filterEnabled{0};

    std::atomic<std::uint32_t> framesReceived{0};
    std::atomic<std::uint32_t> bytesReceived{0};
    std::atomic<std::int32_t> bytesThisSecond{0};
    std::atomic<std::int32_t> peakKbps{0};
    std::atomic<std::int32_t> elapsedSeconds{0};
    std::atomic<std::uint32_t> rowsAdded{0};
    // Bytes listed (or buffered) since the last Clear: 64 bits, as a capture to file runs on past
    // 2 GiB.
    std::atomic<std::int64_t> byteTotal{0};

    BufferedChain chain;

    // Start: the run counters go to 0, then the stop flag is cleared.
    void resetForStart() {
        framesReceived = 0;
        bytesReceived = 0;
        peakKbps = 0;
        elapsedSeconds = 0;
        stopFlag = 0;
    }
};

}  // namespace corvane
