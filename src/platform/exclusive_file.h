#pragma once
// New files made exclusively, with their permissions from the moment they exist: the creator of
// the temporary files that exports, dumps and saved captures are written under (files/output_file).
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace corvane {

// Creates path with O_CREAT|O_EXCL|O_NOFOLLOW (failing when anything stands there, a symbolic
// link or a pipe included) and opens it for writing. With permissions given the file is created
// with them, as far as the umask lets, and then set to exactly them before anything can be
// written; without, it gets 0666 less the umask. Null with errno set on failure.
std::FILE* createExclusiveFile(const std::string& path, std::optional<std::filesystem::perms> permissions);

}  // namespace corvane
