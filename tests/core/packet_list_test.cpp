#include <gtest/gtest.h>

#include "capture/packet_list.h"

namespace corvane {
namespace {

TEST(PacketList, AppendsRowsWithTextsAndRecords) {
    PacketList list;
    const std::uint8_t frame[3] = {1, 2, 3};
    PacketTime t{2026, 12, 4, 31, 10, 11, 12, 13};
    EXPECT_EQ(list.append(t, frame, {"a", "b", "", "3", "type", "info", "msg"}), 0);
    EXPECT_EQ(list.append(t, {}, {"", "", "", "", "", "", ""}), 1);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.text(0, ColSource), "b");
    EXPECT_EQ(list.text(0, ColDestination), "");
    EXPECT_EQ(list.text(0, ColMessage), "msg");
    EXPECT_EQ(list.record(0).length, 3u);
    EXPECT_EQ(list.record(0).bytes[2], 3);
    EXPECT_EQ(list.record(0).time, t);
    EXPECT_EQ(list.record(1).length, 0u);
    list.clear();
    EXPECT_EQ(list.size(), 0u);
}

}  // namespace
}  // namespace corvane
