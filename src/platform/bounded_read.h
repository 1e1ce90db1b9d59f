#pragma once
// Small inputs read with a bound, never waiting on what cannot be a file: the password file, a
// password on standard input, the key file. A link to /dev/zero, a device or a pipe that never
// ends gives an error, never an endless read; a named pipe without a writer never hangs the open.
#include <cstddef>
#include <string>

namespace corvane {

// Larger than any password or key the program keeps, small enough to read at once.
inline constexpr std::size_t kSecretInputMax = 4096;

enum class InputKinds {
    RegularFile,        // only a regular file (a symbolic link to one is followed)
    RegularFileOrPipe,  // also a pipe, as process substitution gives: <(command)
};

// Opens path for reading without waiting on it and keeps it only when it is of the allowed kinds;
// the descriptor then blocks as usual. -1 with error set ("PATH: not a regular file") otherwise.
int openBoundedInput(const std::string& path, InputKinds kinds, std::string& error);

struct LineRead {
    bool ok = false;     // false: error says why
    bool ended = false;  // the input ended before any byte (not even a line end)
    std::string line;    // the first line, without its "\n" or "\r\n"
    std::string error;
};

// Reads fd up to its first line end, at most limit bytes: a first line that does not end within
// them is an error, as is a failed read. What follows the line end is not looked at.
LineRead readFirstLine(int fd, std::size_t limit = kSecretInputMax);

}  // namespace corvane
