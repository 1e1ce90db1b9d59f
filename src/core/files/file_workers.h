#pragma once
// The file jobs on threads of their own. Each thread receives its job, runs the operation and
// ends by itself; the caller keeps the job to cancel it (continueFlag = 0) and joins or detaches
// the returned thread. The job lives as long as either side holds it; a progress window given as
// `window` becomes the job's sink and is kept alive by the thread until it ends.
#include <memory>
#include <string>
#include <thread>

namespace corvane {

struct AppState;
struct ProgressJob;
class ProgressSink;

std::thread startImportSession(AppState& state, std::string path);
// job may be null (no progress, no cancel).
std::thread startExportSession(AppState& state, std::string path, std::shared_ptr<ProgressJob> job,
                               std::shared_ptr<ProgressSink> window = nullptr);
std::thread startDumpPacketList(AppState& state, std::shared_ptr<ProgressJob> job,
                                std::shared_ptr<ProgressSink> window = nullptr);
std::thread startDumpBufferedChain(AppState& state, std::shared_ptr<ProgressJob> job,
                                   std::shared_ptr<ProgressSink> window = nullptr);

}  // namespace corvane
