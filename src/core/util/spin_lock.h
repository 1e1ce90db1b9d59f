#pragma once
// A lock for sections of a few dozen instructions taken once per frame (appending a row, keeping
// the latest status text). Taking it is one atomic exchange and releasing it a plain store, where
// a std::mutex costs two locked instructions; a waiter yields its time slice while it spins, so a
// holder that is descheduled or busy for longer (a Clear) costs the waiter nothing but time.
#include <atomic>
#include <thread>

namespace corvane {

class SpinLock {
public:
    void lock() {
        while (locked_.exchange(true, std::memory_order_acquire)) {
            while (locked_.load(std::memory_order_relaxed)) std::this_thread::yield();
        }
    }
    bool try_lock() { return !locked_.load(std::memory_order_relaxed) && !locked_.exchange(true, std::memory_order_acquire); }
    void unlock() { locked_.store(false, std::memory_order_release); }

private:
    std::atomic<bool> locked_{false};
};

}  // namespace corvane
