/*
 * Starts the file operations on threads and returns each thread to the caller. AppState is
 * captured by reference, so it must outlive the thread, while path, job and window are moved into
 * it. Attaching comes before those moves, which leave the local pointers empty, so the sink is set
 * before the operation starts.
 */
#include "files/file_workers.h"

#include "app_state.h"
#include "files/session_export.h"
#include "files/session_file.h"
#include "files/text_dump.h"

namespace corvane {

namespace {
// The sink is a raw pointer; the window captured by the thread keeps it valid while the operation
// runs.
void attach(const std::shared_ptr<ProgressJob>& job, const std::shared_ptr<ProgressSink>& window) {
    if (job && window) job->sink = window.get();
}
}  // namespace

std::thread startImportSession(AppState& state, std::string path) {
    return std::thread([&state, path = std::move(path)] { importSession(state, path); });
}

std::thread startExportSession(AppState& state, std::string path, std::shared_ptr<ProgressJob> job,
                               std::shared_ptr<ProgressSink> window) {
    attach(job, window);
    return std::thread([&state, path = std::move(path), job = std::move(job), window = std::move(window)] {
        exportSession(state, path, job.get());
    });
}

std::thread startDumpPacketList(AppState& state, std::shared_ptr<ProgressJob> job, std::shared_ptr<ProgressSink> window) {
    attach(job, window);
    // The job is dereferenced, so unlike for the export it must not be null.
    return std::thread([&state, job = std::move(job), window = std::move(window)] { dumpPacketList(state, *job); });
}

std::thread startDumpBufferedChain(AppState& state, std::shared_ptr<ProgressJob> job,
                                   std::shared_ptr<ProgressSink> window) {
    attach(job, window);
    return std::thread([&state, job = std::move(job), window = std::move(window)] { dumpBufferedChain(state, *job); });
}

}  // namespace corvane
