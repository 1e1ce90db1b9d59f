#pragma once
// The whole content of a file in memory, for readers that keep pointers into it (imported rows).
//
// The platform installs a mapper that maps files it can keep readable and unchanged for as long
// as the FileBytes lives; where it cannot promise that (or none is installed), mapFileBytes gives
// nothing and the caller reads the file the ordinary way.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace corvane {

class FileBytes {
public:
    virtual ~FileBytes() = default;
    virtual std::span<const std::uint8_t> bytes() const = 0;
};

using FileBytesMapper = std::shared_ptr<const FileBytes> (*)(const std::string& path);

// Installs the mapper (nullptr: none). Set it before any import starts.
void setFileBytesMapper(FileBytesMapper mapper);
// The file's bytes, or nullptr when no mapper is installed or it declines the file.
std::shared_ptr<const FileBytes> mapFileBytes(const std::string& path);

}  // namespace corvane
