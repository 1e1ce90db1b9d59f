#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "util/spin_lock.h"

namespace corvane {
namespace {

TEST(SpinLock, KeepsOneHolderAtATime) {
    SpinLock lock;
    long long counter = 0;  // unguarded increments would lose updates (and trip the thread sanitizer)
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 100000; ++i) {
                std::lock_guard guard(lock);
                ++counter;
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(counter, 400000);
    ASSERT_TRUE(lock.try_lock());
    EXPECT_FALSE(lock.try_lock());
    lock.unlock();
}

}  // namespace
}  // namespace corvane
