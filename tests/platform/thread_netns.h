#pragma once
// Moving the calling thread into a named network namespace (/run/netns/<name>) and back. Threads
// it starts while inside are in that namespace too.
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <string>

namespace corvane::testing {

class ThreadNetns {
public:
    ~ThreadNetns() { leave(); }
    bool inside() const { return original_ >= 0; }
    bool enter(const std::string& name) {
        if (original_ >= 0) return false;
        original_ = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
        const int target = ::open(("/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
        const bool entered = original_ >= 0 && target >= 0 && ::setns(target, CLONE_NEWNET) == 0;
        if (target >= 0) ::close(target);
        if (!entered) leave();
        return entered;
    }
    void leave() {
        if (original_ < 0) return;
        ::setns(original_, CLONE_NEWNET);
        ::close(original_);
        original_ = -1;
    }

private:
    int original_ = -1;
};

}  // namespace corvane::testing
