#pragma once
// Small files of the program's own (the ports file, and any other file of the config directory
// that is read whole) read with a bound: only a regular file is read (a symbolic link to one is
// followed), so a link to /dev/zero, a device, a pipe or a directory never makes an endless or a
// waiting read, and never more than the bound is taken into memory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace corvane {

enum class BoundedFileStatus {
    Read,        // bytes hold the whole file
    Missing,     // nothing at the path
    NotRegular,  // a directory, device, pipe or socket
    TooLarge,    // larger than the bound; nothing was kept
    Unreadable,  // it could not be opened or read
};

struct BoundedFile {
    BoundedFileStatus status = BoundedFileStatus::Missing;
    std::vector<std::uint8_t> bytes;
};

BoundedFile readBoundedFile(const std::string& path, std::size_t maxBytes);

// "missing", "not a regular file", "larger than N bytes", "cannot be read" (empty for Read).
std::string boundedFileProblem(BoundedFileStatus status, std::size_t maxBytes);

}  // namespace corvane
