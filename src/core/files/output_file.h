#pragma once
// Files that are written whole: exports, dumps, captures saved to disk. They are written under a
// temporary name beside the final one ("NAME.part") and renamed to the final name once every byte
// is in, so an interrupted or failed write never leaves a short file under the final name (and a
// file already there stays as it was). A name that leads to something other than a regular file
// (a device such as /dev/stdout or /dev/full, a pipe) is written in place.
#include <string>

namespace corvane {

struct OutputTarget {
    std::string path;     // the final name (a symbolic link's target when the name is a link)
    std::string writeTo;  // where the bytes go: path + ".part", or path itself when written in place
    bool inPlace() const { return writeTo == path; }
};

OutputTarget outputTarget(const std::string& path);

// Ends the write once the file is closed: written, the temporary file is renamed to the final name
// (true when that succeeded); not written, the temporary file is removed (false).
bool commitOutput(const OutputTarget& target, bool written);

}  // namespace corvane
