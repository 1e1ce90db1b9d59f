#pragma once
// Text dumps of the packet list and of the buffered-packet chain, as hex dumps with headers.
namespace corvane {

struct AppState;
struct ProgressJob;

// Both run on the calling thread (a worker of the caller's) and report through job.sink.
void dumpPacketList(AppState& state, ProgressJob& job);
void dumpBufferedChain(AppState& state, ProgressJob& job);

}  // namespace corvane
