#pragma once
// Text dumps of the packet list and of the buffered-packet chain: for each frame the dump header
// with its number (from 1) and the hex dump, nothing before the first and nothing after the last.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "capture/buffered_chain.h"
#include "files/output_file.h"

namespace corvane {

struct AppState;
struct CaptureState;
struct ProgressJob;

// Both run on the calling thread (a worker of the caller's) and report through job.sink: start
// with byteTotal, progress with the bytes written so far after each frame, end once. They stop
// after the frame during which job.continueFlag went to 0. False when job.fileName cannot be
// created (then only end is reported and nothing else happens) and when a write fails: a full
// disk is not reported as a complete dump, so the dump stops there and shows no completion text.
//
// The packet-list dump holds a read lease on the list, so a clear waits until it is done, and
// shows "Dump complete!" in status part 1.
bool dumpPacketList(AppState& state, ProgressJob& job);
// The same into an open file (the caller closes it); job.fileName is not used. False when a write
// failed.
bool dumpPacketListTo(AppState& state, ProgressJob& job, std::FILE* out);

// The buffered chain and its byte total, taken out of the capture state by the dump that writes
// them, with the dump's file: from then on the dump owns them, and a capture started meanwhile
// fills a new, empty chain.
struct TakenChain {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file{nullptr, &std::fclose};
    OutputTarget target;  // the file is written under target.writeTo and renamed when complete
    BufferedChain chain;
    std::int64_t byteTotal = 0;
};
// Creates the file and, only when that succeeded, moves the chain out of the capture state and
// sets byteTotal to 0 (only while no capture appends to the chain, i.e. after one has ended).
// None, with the chain left in place, when the file cannot be created.
std::optional<TakenChain> takeBufferedChain(CaptureState& capture, const std::string& fileName);

// Writes the chain's frames, then releases the whole chain (also the frames not written after a
// cancel or a failed write); shows "Buffer and Dump session complete!" in status part 1 when every
// write succeeded. The first form takes the state's chain itself (only while no capture runs).
bool dumpBufferedChain(AppState& state, ProgressJob& job);
bool dumpBufferedChain(AppState& state, TakenChain taken, ProgressJob& job);

}  // namespace corvane
