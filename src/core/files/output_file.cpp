#include "files/output_file.h"

#include <atomic>
#include <cerrno>
#include <system_error>

namespace corvane {

namespace {

std::atomic<NewFileCreator> g_creator{nullptr};

std::FILE* createWithStandardLibrary(const std::string& path, std::optional<std::filesystem::perms> permissions) {
    // "x": created exclusively, so an existing name (a link, a pipe) is never opened.
    std::FILE* file = std::fopen(path.c_str(), "wbx");
    if (!file || !permissions) return file;
    std::error_code ec;
    std::filesystem::permissions(path, *permissions, std::filesystem::perm_options::replace, ec);
    if (ec) {
        std::fclose(file);
        std::remove(path.c_str());
        errno = ec.value();
        return nullptr;
    }
    return file;
}

}  // namespace

void setNewFileCreator(NewFileCreator creator) { g_creator.store(creator); }

std::FILE* createNewFile(const std::string& path, std::optional<std::filesystem::perms> permissions) {
    const NewFileCreator creator = g_creator.load();
    return creator ? creator(path, permissions) : createWithStandardLibrary(path, permissions);
}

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

std::FILE* openOutput(const OutputTarget& target) {
    namespace fs = std::filesystem;
    if (target.inPlace()) return std::fopen(target.path.c_str(), "wb");
    std::error_code ec;
    // Whatever is left at the temporary name goes as a name (a link is not followed); a directory
    // stays, and the exclusive creation below then fails.
    const fs::file_status part = fs::symlink_status(target.writeTo, ec);
    if (!ec && fs::exists(part) && !fs::is_directory(part)) fs::remove(target.writeTo, ec);
    std::optional<fs::perms> permissions;
    const fs::file_status old = fs::status(target.path, ec);
    if (!ec && fs::is_regular_file(old)) permissions = old.permissions() & fs::perms::all;
    return createNewFile(target.writeTo, permissions);
}

bool commitOutput(const OutputTarget& target, bool written) {
    if (target.inPlace()) return written;
    if (written && std::rename(target.writeTo.c_str(), target.path.c_str()) == 0) return true;
    std::remove(target.writeTo.c_str());
    return false;
}

}  // namespace corvane
