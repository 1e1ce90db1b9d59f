/*
 * Holds the naming and timing rules of a rotating capture as functions without state: the caller
 * keeps the counts and passes them in. File numbers start at 1, which leaves 0 free to mean that
 * no file is removed.
 */
#include "files/capture_rotation.h"

#include <cstdio>

namespace corvane {

std::string rotatedFileName(std::string_view path, std::uint32_t number, const PacketTime& opened) {
    // The extension is what follows the last dot of the file's own name (not of a folder).
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    // A name that begins with its only dot (".hidden") has no extension.
    const bool hasExtension = dot != std::string_view::npos && dot > nameStart;
    // For "/a.b/out" the last dot lies before the name, so the whole path is the stem and the
    // stamp goes at the end.
    const std::string_view stem = hasExtension ? path.substr(0, dot) : path;
    const std::string_view extension = hasExtension ? path.substr(dot) : std::string_view{};
    char middle[48];
    std::snprintf(middle, sizeof middle, "_%05u_%04u%02u%02u%02u%02u%02u", static_cast<unsigned>(number),
                  static_cast<unsigned>(opened.year), static_cast<unsigned>(opened.month),
                  static_cast<unsigned>(opened.day), static_cast<unsigned>(opened.hour),
                  static_cast<unsigned>(opened.minute), static_cast<unsigned>(opened.second));
    std::string name(stem);
    name += middle;
    name += extension;
    return name;
}

bool rotationDue(const RotationOptions& options, std::uint64_t bytesWritten, std::uint32_t secondsOpen,
                 std::uint64_t framesWritten) {
    // A file without frames stays open past either limit, so no empty files pile up in the series.
    if (framesWritten == 0) return false;
    return (options.maxBytes != 0 && bytesWritten >= options.maxBytes) ||
           (options.maxSeconds != 0 && secondsOpen >= options.maxSeconds);
}

std::uint32_t fileLeavingTheRing(const RotationOptions& options, std::uint32_t opening) {
    // With ringSize 3, files 1 to 3 remove nothing and file 4 removes file 1.
    if (options.ringSize == 0 || opening <= options.ringSize) return 0;
    return opening - options.ringSize;
}

}  // namespace corvane
