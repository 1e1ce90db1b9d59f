#pragma once
// Where the desktop program's one running copy can be reached: a socket and a lock file in a
// directory that belongs to this user and that no one else may enter, one per config directory.
// Nobody else can put a socket where a later start looks, and copies run on different config
// directories stay apart.
#include <optional>
#include <string>

namespace corvane {

struct InstancePlace {
    std::string directory;  // mode 0700, owned by the user
    std::string socket;     // directory + "/corvane.socket": the running copy listens here
    std::string lock;       // directory + "/corvane.lock": held by the running copy for its whole life
};

// The place for configDirectory under base ($XDG_RUNTIME_DIR when it is a private directory of
// the user's, else /tmp): "corvane-<uid>-<key>", the key a hash of the config directory's absolute
// path. The directory is made when missing; nothing (with error set) when it exists but is no
// directory, is a link, belongs to someone else or may be entered by others.
std::optional<InstancePlace> instancePlace(const std::string& configDirectory, std::string& error);
// The same under a given base directory and for a given user id (tests).
std::optional<InstancePlace> instancePlaceUnder(const std::string& base, const std::string& configDirectory,
                                                unsigned uid, std::string& error);

// Holds the lock file while it lives: flock(LOCK_EX) on it, taken without waiting.
class InstanceLock {
public:
    enum class State { Held, Busy, Failed };
    explicit InstanceLock(const std::string& path);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Tries once more to take the lock (when it was busy).
    State retry();
    State state() const { return state_; }
    const std::string& error() const { return error_; }

private:
    std::string path_;
    int fd_ = -1;
    State state_ = State::Failed;
    std::string error_;
};

// The user id of the process at the other end of a connected local socket; nothing when the
// kernel does not say.
std::optional<unsigned> peerUserId(int socketDescriptor);

}  // namespace corvane
