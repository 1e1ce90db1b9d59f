#include "files/output_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace corvane {

OutputTarget outputTarget(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    OutputTarget target{path, path + ".part"};
    // Through a symbolic link the file it names is replaced, not the link.
    if (fs::is_symlink(path, ec)) {
        const fs::path resolved = fs::weakly_canonical(path, ec);
        if (!ec) target = {resolved.string(), resolved.string() + ".part"};
    }
    const fs::file_status st = fs::status(target.path, ec);
    if (!ec && fs::exists(st) && !fs::is_regular_file(st)) target.writeTo = target.path;
    return target;
}

bool commitOutput(const OutputTarget& target, bool written) {
    if (target.inPlace()) return written;
    if (written && std::rename(target.writeTo.c_str(), target.path.c_str()) == 0) return true;
    std::remove(target.writeTo.c_str());
    return false;
}

}  // namespace corvane
