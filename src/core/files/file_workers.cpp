#include "files/file_workers.h"

#include "app_state.h"
#include "files/session_export.h"
#include "files/session_file.h"
#include "files/text_dump.h"

namespace corvane {

std::thread startImportSession(AppState& state, std::string path) {
    return std::thread([&state, path = std::move(path)] { importSession(state, path); });
}

std::thread startExportSession(AppState& state, std::string path, std::shared_ptr<ProgressJob> job) {
    return std::thread([&state, path = std::move(path), job = std::move(job)] { exportSession(state, path, job.get()); });
}

std::thread startDumpPacketList(AppState& state, std::shared_ptr<ProgressJob> job) {
    return std::thread([&state, job = std::move(job)] { dumpPacketList(state, *job); });
}

std::thread startDumpBufferedChain(AppState& state, std::shared_ptr<ProgressJob> job) {
    return std::thread([&state, job = std::move(job)] { dumpBufferedChain(state, *job); });
}

}  // namespace corvane
