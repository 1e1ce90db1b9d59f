// Arena blocks with their pages in place: the whole first block is resident once a row is in it.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "platform/populated_blocks.h"

namespace corvane {
namespace {

TEST(PopulatedBlocks, EveryPageOfABlockIsResidentBeforeTheRowsReachIt) {
    PacketList::setBlockAllocator(populatedBlockAllocator());
    {
        PacketList list;
        const std::uint8_t frame[60] = {};
        ASSERT_EQ(list.append({}, frame, {"t", "s", "d", "60", "tcp", "info", ""}), 0);
        const long page = sysconf(_SC_PAGESIZE);
        // The first row opens the block, so the block starts on the page that holds it.
        const auto start = reinterpret_cast<std::uintptr_t>(list.text(0, 0).data()) & ~static_cast<std::uintptr_t>(page - 1);
        std::vector<unsigned char> resident(PacketList::kBlockSize / static_cast<std::size_t>(page));
        ASSERT_EQ(mincore(reinterpret_cast<void*>(start), PacketList::kBlockSize, resident.data()), 0);
        std::size_t missing = 0;
        for (unsigned char r : resident) missing += (r & 1) ? 0 : 1;
        EXPECT_EQ(missing, 0u);
        EXPECT_EQ(list.text(0, 5), "info");
    }
    PacketList::setBlockAllocator({});
}

}  // namespace
}  // namespace corvane
