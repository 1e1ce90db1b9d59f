#pragma once
// Text dumps of the packet list and of the buffered-packet chain: for each frame the dump header
// with its number (from 1) and the hex dump, nothing before the first and nothing after the last.
#include <cstdio>

namespace corvane {

struct AppState;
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

// Writes the chain's nodes, then releases the whole chain (also the nodes not written after a
// cancel or a failed write) and sets byteTotal to 0; shows "Buffer and Dump session complete!" in
// status part 1 when every write succeeded.
// Only while no capture appends to the chain.
bool dumpBufferedChain(AppState& state, ProgressJob& job);

}  // namespace corvane
