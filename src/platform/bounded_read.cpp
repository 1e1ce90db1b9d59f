/*
 * Opens a small input without blocking, then reads its first line under a byte limit. The kind is
 * checked on the open descriptor, not on the path, so what was checked is what gets read. A
 * returned descriptor belongs to the caller; the reader does not close it.
 */
#include "platform/bounded_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace corvane {

int openBoundedInput(const std::string& path, InputKinds kinds, std::string& error) {
    // O_NONBLOCK: opening a named pipe for reading waits for a writer otherwise.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // The text is built before the close, which may overwrite errno.
        error = path + ": " + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    const bool allowed = S_ISREG(st.st_mode) || (kinds == InputKinds::RegularFileOrPipe && S_ISFIFO(st.st_mode));
    if (!allowed) {
        error = path + (kinds == InputKinds::RegularFile ? ": not a regular file" : ": not a regular file or a pipe");
        ::close(fd);
        return -1;
    }
    // From here on a pipe's reads wait for its writer as usual (a pipe that no one holds open for
    // writing reads as ended).
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        error = path + ": " + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

LineRead readFirstLine(int fd, std::size_t limit) {
    LineRead result;
    std::string text;
    char buffer[512];
    while (text.size() < limit) {
        const std::size_t want = std::min(sizeof buffer, limit - text.size());
        const ssize_t n = ::read(fd, buffer, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.error = std::strerror(errno);
            return result;
        }
        if (n == 0) {
            result.ok = true;
            // Input that ends without a line end still counts as a line. An empty first line
            // ("\n") is found below instead and leaves ended false.
            result.ended = text.empty();
            result.line = std::move(text);
            if (result.line.ends_with('\r')) result.line.pop_back();
            return result;
        }
        text.append(buffer, static_cast<std::size_t>(n));
        if (const std::size_t end = text.find('\n'); end != std::string::npos) {
            // Bytes read past the line end are dropped here, so a later read of the same pipe does
            // not see them.
            text.resize(end);
            if (text.ends_with('\r')) text.pop_back();
            result.ok = true;
            result.line = std::move(text);
            return result;
        }
    }
    // With a limit of 4096 the longest accepted line is 4095 bytes: after 4096 without "\n" the
    // loop stops before it could see the input end.
    result.error = "no line end in the first " + std::to_string(limit) + " bytes";
    return result;
}

}  // namespace corvane
