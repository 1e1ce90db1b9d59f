#include "platform/leased_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace corvane {

namespace {

class LeasedMapping;

// Every live mapping, and how many were copied out.
// Never destroyed: the watcher thread outlives main.
struct Watch {
    std::mutex mutex;
    std::vector<LeasedMapping*> live;
    std::atomic<std::size_t> copied{0};
};
Watch& watch() {
    static Watch* w = new Watch;
    return *w;
}
std::atomic<int> g_wakeWrite{-1};

extern "C" void onLeaseBreak(int) {
    const int saved = errno;
    const char byte = 1;
    const int fd = g_wakeWrite.load();
    if (fd >= 0) (void)!write(fd, &byte, 1);  // a full pipe already has a wake-up pending
    errno = saved;
}

class LeasedMapping final : public FileBytes {
public:
    LeasedMapping(int fd, void* address, std::size_t size) : fd_(fd), address_(address), size_(size) {}
    ~LeasedMapping() override {
        {
            std::lock_guard lock(watch().mutex);
            auto& live = watch().live;
            live.erase(std::remove(live.begin(), live.end(), this), live.end());
            releaseLease();
        }
        munmap(address_, size_);
    }
    std::span<const std::uint8_t> bytes() const override { return {static_cast<const std::uint8_t*>(address_), size_}; }

    // With the watch locked: when someone waits to write or truncate the file, copy it out first.
    void copyOutIfBroken() {
        if (fd_ < 0 || fcntl(fd_, F_GETLEASE) != F_UNLCK) return;
        void* copy = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (copy != MAP_FAILED) {
            std::memcpy(copy, address_, size_);
            mprotect(copy, size_, PROT_READ);
            // Replaces the file's pages with the copy in one step; readers see the same bytes throughout.
            if (mremap(copy, size_, size_, MREMAP_MAYMOVE | MREMAP_FIXED, address_) == MAP_FAILED) munmap(copy, size_);
            else watch().copied.fetch_add(1);
        }
        // Without memory for the copy the writer would get through anyway once the kernel's lease
        // break time runs out, so the lease goes in every case.
        releaseLease();
    }

private:
    void releaseLease() {
        if (fd_ < 0) return;
        fcntl(fd_, F_SETLEASE, F_UNLCK);
        close(fd_);
        fd_ = -1;
    }
    int fd_;
    void* address_;
    std::size_t size_;
};

void watchLoop(int wakeRead) {
    // The lease-break signal goes to some thread that does not block it; this one never does, so
    // the signal gets through even where every other thread blocks it.
    sigset_t lease;
    sigemptyset(&lease);
    sigaddset(&lease, SIGIO);
    pthread_sigmask(SIG_UNBLOCK, &lease, nullptr);
    char bytes[64];
    for (;;) {
        const ssize_t n = read(wakeRead, bytes, sizeof bytes);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        std::lock_guard lock(watch().mutex);
        for (LeasedMapping* m : watch().live) m->copyOutIfBroken();
    }
}

// Installs the lease-break handler and starts the watcher, once. False when SIGIO is already taken
// by someone else or the watcher cannot start: then no file is mapped.
bool startWatch() {
    static const bool started = [] {
        int pipeFds[2];
        if (pipe2(pipeFds, O_CLOEXEC) != 0) return false;
        fcntl(pipeFds[1], F_SETFL, O_NONBLOCK);
        struct sigaction old {};
        if (sigaction(SIGIO, nullptr, &old) != 0 || (old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL) {
            close(pipeFds[0]);
            close(pipeFds[1]);
            return false;
        }
        try {
            std::thread(watchLoop, pipeFds[0]).detach();
        } catch (const std::system_error&) {
            close(pipeFds[0]);
            close(pipeFds[1]);
            return false;
        }
        g_wakeWrite.store(pipeFds[1]);
        struct sigaction action {};
        action.sa_handler = onLeaseBreak;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        return sigaction(SIGIO, &action, nullptr) == 0;
    }();
    return started;
}

}  // namespace

std::shared_ptr<const FileBytes> mapLeasedFile(const std::string& path) {
    if (!startWatch()) return nullptr;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    // The lease first: from then on the file cannot change without our say.
    if (fcntl(fd, F_SETLEASE, F_RDLCK) != 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
        fcntl(fd, F_SETLEASE, F_UNLCK);
        close(fd);
        return nullptr;
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    // MAP_POPULATE maps the whole file up front (one call rather than a fault per few pages).
    void* address = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (address == MAP_FAILED) {
        fcntl(fd, F_SETLEASE, F_UNLCK);
        close(fd);
        return nullptr;
    }
    std::shared_ptr<LeasedMapping> mapping;
    try {
        mapping = std::make_shared<LeasedMapping>(fd, address, size);
        std::lock_guard lock(watch().mutex);
        watch().live.push_back(mapping.get());
        // A break that came before the mapping was in the list has woken the watcher for nothing.
        mapping->copyOutIfBroken();
    } catch (const std::bad_alloc&) {
        if (!mapping) {
            munmap(address, size);
            fcntl(fd, F_SETLEASE, F_UNLCK);
            close(fd);
        }
        return nullptr;
    }
    return mapping;
}

std::size_t leasedFilesCopied() { return watch().copied.load(); }

}  // namespace corvane
