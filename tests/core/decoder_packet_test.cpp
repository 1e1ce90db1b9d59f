// The decoder window's own frame copy, its stepping along the packet list, and opening packet files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "capture/packet_list.h"
#include "decode/decoder_packet.h"
#include "files_test_support.h"

namespace corvane {
namespace {

TEST(DecoderPacket, CopyOutlivesTheListsRows) {
    PacketList list;
    const std::vector<std::uint8_t> frame(60, 0x42);
    const PacketTime time{2026, 12, 4, 31, 9, 5, 7, 42};
    ASSERT_EQ(list.append(time, frame, {"a", "b", "c", "d", "e", "f", "g"}), 0);
    const DecoderPacket copy = copyDecoderPacket(list.record(0));
    list.clear();
    EXPECT_EQ(copy.bytes, frame);
    EXPECT_EQ(copy.time, time);
    EXPECT_EQ(copy.record().length, 60u);
    EXPECT_EQ(copy.record().bytes, copy.bytes.data());
}

TEST(DecoderPacket, NextAndPreviousStopAtTheEnds) {
    const std::optional<std::size_t> none;
    struct Case {
        std::optional<std::size_t> selected;
        std::size_t rows;
        std::optional<std::size_t> next, previous;
    } cases[] = {
        {0, 3, 1, none}, {1, 3, 2, 0}, {2, 3, none, 1}, {0, 1, none, none},
        {none, 3, none, none}, {none, 0, none, none}, {5, 3, none, none},  // a row that went away
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nextDecoderRow(c.selected, c.rows), c.next);
        EXPECT_EQ(previousDecoderRow(c.selected, c.rows), c.previous);
    }
}

TEST(DecoderPacket, OpenReadsFirstThenWantsExactlyPkt) {
    const testing_files::ScratchDir scratch;
    const std::filesystem::path& dir = scratch.path;
    auto put = [&](const char* name, const std::string& content) {
        std::ofstream(dir / name, std::ios::binary) << content;
        return (dir / name).string();
    };
    struct Case {
        std::string path;
        std::string_view error;
    } cases[] = {
        {put("frame.pkt", "abc"), {}},
        {put("frame.PKT", "abc"), kOnlyPktFilesText},
        {put("frame.txt", "abc"), kOnlyPktFilesText},
        {put("framepkt", "abc"), {}},  // only the last three characters count
        {put("empty.pkt", ""), kErrorLoadingFileText},
        {put("empty.PKT", ""), kErrorLoadingFileText},
        {(dir / "missing.pkt").string(), kErrorLoadingFileText},
    };
    for (const Case& c : cases) {
        const DecoderOpenResult result = openDecoderPacket(c.path);
        EXPECT_EQ(result.error, c.error) << c.path;
        EXPECT_EQ(result.packet.has_value(), c.error.empty()) << c.path;
        if (result.packet) {
            EXPECT_EQ(result.packet->bytes, (std::vector<std::uint8_t>{'a', 'b', 'c'}));
            EXPECT_EQ(result.packet->time, PacketTime{});  // unknown
        }
    }
}

}  // namespace
}  // namespace corvane
