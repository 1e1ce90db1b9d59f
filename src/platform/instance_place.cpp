/*
 * Works out where one running copy per user and config directory can be found, and takes the lock
 * that marks it as running. instancePlace picks the base directory and hands over to
 * instancePlaceUnder, which builds the paths, makes the directory and refuses one that others
 * could enter. An InstanceLock can then be opened on the resulting lock path, which needs that
 * directory to exist. peerUserId stands apart and asks the kernel who is at the other end of a
 * socket.
 */
#include "platform/instance_place.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace corvane {

namespace {

// A directory of uid's that no one else may enter (and no link to one).
bool isPrivateDirectory(const struct stat& st, unsigned uid) {
    return S_ISDIR(st.st_mode) && st.st_uid == uid && (st.st_mode & 077) == 0;
}

// FNV-1a over the config directory's absolute path: the same directory gives the same place.
std::string keyOf(const std::string& configDirectory) {
    std::error_code ec;
    // Resolves links and dots in the part of the path that exists, so different spellings of one
    // directory hash alike.
    std::filesystem::path path = std::filesystem::weakly_canonical(std::filesystem::absolute(configDirectory, ec), ec);
    if (ec) path = configDirectory;
    std::string text = path.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();  // "dir/" is "dir"
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    // Sixteen hex digits, zero-padded, and the terminating null.
    char key[17];
    std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(hash));
    return key;
}

}  // namespace

std::optional<InstancePlace> instancePlaceUnder(const std::string& base, const std::string& configDirectory,
                                                unsigned uid, std::string& error) {
    InstancePlace place;
    place.directory = base + "/corvane-" + std::to_string(uid) + "-" + keyOf(configDirectory);
    place.socket = place.directory + "/corvane.socket";
    place.lock = place.directory + "/corvane.lock";
    // The address must also hold the terminating null: with Linux's 108-byte sun_path, 107
    // characters pass and 108 are refused.
    if (place.socket.size() >= sizeof(sockaddr_un{}.sun_path)) {
        error = place.socket + ": the path is too long for a local socket";
        return std::nullopt;
    }
    // An existing directory is no error here, but it may be anyone's, so the checks below apply to
    // it as well.
    if (::mkdir(place.directory.c_str(), 0700) != 0 && errno != EEXIST) {
        error = place.directory + ": " + std::strerror(errno);
        return std::nullopt;
    }
    struct stat st {};
    // lstat does not follow a link, so a link to a private directory fails the S_ISDIR test.
    if (::lstat(place.directory.c_str(), &st) != 0) {
        error = place.directory + ": " + std::strerror(errno);
        return std::nullopt;
    }
    if (!isPrivateDirectory(st, uid)) {
        error = place.directory + ": not a directory of this user's that only this user may enter";
        return std::nullopt;
    }
    return place;
}

std::optional<InstancePlace> instancePlace(const std::string& configDirectory, std::string& error) {
    const unsigned uid = ::geteuid();
    std::string base = "/tmp";
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/') {
        struct stat st {};
        if (::lstat(runtime, &st) == 0 && isPrivateDirectory(st, uid)) base = runtime;
    }
    return instancePlaceUnder(base, configDirectory, uid, error);
}

InstanceLock::InstanceLock(const std::string& path) : path_(path) {
    // O_CLOEXEC matters for the lock: a program started from here would otherwise inherit the
    // descriptor and could keep the lock after this process ends.
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd_ < 0) {
        error_ = path + ": " + std::strerror(errno);
        return;
    }
    retry();
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::close(fd_);  // releases the lock
}

InstanceLock::State InstanceLock::retry() {
    if (fd_ < 0 || state_ == State::Held) return state_;
    // flock belongs to the open file, so a second InstanceLock on the same path is Busy even
    // within one process.
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        state_ = State::Held;
    } else if (errno == EWOULDBLOCK || errno == EINTR) {
        state_ = State::Busy;
    } else {
        error_ = path_ + ": " + std::strerror(errno);
        state_ = State::Failed;
    }
    return state_;
}

std::optional<unsigned> peerUserId(int socketDescriptor) {
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(socketDescriptor, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred)
        return std::nullopt;
    return static_cast<unsigned>(cred.uid);
}

}  // namespace corvane
