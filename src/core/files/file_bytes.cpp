/*
 * Keeps one process-wide mapper pointer in an atomic; a lookup loads it once, so the pointer
 * tested is the one called.
 */
#include "files/file_bytes.h"

#include <atomic>

namespace corvane {

namespace {
std::atomic<FileBytesMapper> g_mapper{nullptr};
}  // namespace

void setFileBytesMapper(FileBytesMapper mapper) { g_mapper.store(mapper); }

std::shared_ptr<const FileBytes> mapFileBytes(const std::string& path) {
    const FileBytesMapper mapper = g_mapper.load();
    return mapper ? mapper(path) : nullptr;
}

}  // namespace corvane
