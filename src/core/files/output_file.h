#pragma once
// Files that are written whole: exports, dumps, captures saved to disk. They are written under a
// temporary name beside the final one ("NAME.part") and renamed to the final name once every byte
// is in, so an interrupted or failed write never leaves a short file under the final name (and a
// file already there stays as it was). A name that leads to something other than a regular file
// (a device such as /dev/stdout or /dev/full, a pipe) is written in place.
//
// The temporary file is always made new: whatever stands at NAME.part (a stale file from an
// interrupted write, a symbolic link, a pipe) is removed as a name, never opened or followed, and
// the new file is created exclusively, so the bytes can only reach a file this write made. It gets
// the permissions of the file it replaces before any byte is written, so a file kept private stays
// private once replaced.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace corvane {

struct OutputTarget {
    std::string path;     // the final name (a symbolic link's target when the name is a link)
    std::string writeTo;  // where the bytes go: path + ".part", or path itself when written in place
    bool inPlace() const { return writeTo == path; }
};

OutputTarget outputTarget(const std::string& path);

// Opens where the target's bytes go, for writing ("wb"): the final name itself when written in
// place, else a temporary file made new as described above. Null (errno set) when it cannot be.
// The caller closes the stream, then calls commitOutput.
std::FILE* openOutput(const OutputTarget& target);

// Ends the write once the file is closed: written, the temporary file is renamed to the final name
// (true when that succeeded); not written, the temporary file is removed (false).
bool commitOutput(const OutputTarget& target, bool written);

// Creates path exclusively (failing when anything stands there, a link included) and opens it for
// writing; with permissions given, the file has exactly those from its creation on.
using NewFileCreator = std::FILE* (*)(const std::string& path, std::optional<std::filesystem::perms> permissions);
// The platform installs a creator that sets the permissions as the file is made. Without one, the
// file is created with the standard library and given its permissions right after, before any
// byte is written.
void setNewFileCreator(NewFileCreator creator);
// Creates a new file through the installed creator (or the standard library's), as above.
std::FILE* createNewFile(const std::string& path, std::optional<std::filesystem::perms> permissions);

}  // namespace corvane
