#include <gtest/gtest.h>

#include "capture/packet_list.h"
#include "records/packet_time.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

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

TEST(PacketList, RowsReferToHeldBytesAndCopyTheRest) {
    PacketList list;
    auto held = std::make_shared<std::vector<std::uint8_t>>(std::vector<std::uint8_t>{10, 11, 12, 13, 14, 15});
    const std::weak_ptr<std::vector<std::uint8_t>> watch = held;
    const std::span<const std::uint8_t> bytes(*held);
    list.holdBytes(held, bytes);
    held.reset();
    const std::uint8_t outside[2] = {7, 8};
    const PacketTime t{2026, 1, 1, 2, 3, 4, 5, 6};
    struct Case {
        std::span<const std::uint8_t> frame;
        bool refers;
    };
    const Case cases[] = {
        {bytes.subspan(1, 3), true},
        {bytes, true},
        {bytes.subspan(6), false},  // empty at the very end
        {outside, false},
    };
    for (const Case& c : cases) {
        const auto i = static_cast<std::size_t>(list.append(t, c.frame, {"t", "", "", "", "", "", "m"}));
        const PacketRecord r = list.record(i);
        EXPECT_EQ(r.bytes == c.frame.data(), c.refers) << i;
        EXPECT_TRUE(std::equal(c.frame.begin(), c.frame.end(), r.bytes, r.bytes + r.length)) << i;
        EXPECT_EQ(r.time, t);
        EXPECT_EQ(list.text(i, ColMessage), "m");
    }
    EXPECT_FALSE(watch.expired());
    list.clear();
    EXPECT_TRUE(watch.expired());
}

TEST(PacketList, LineJoinsTheShownTextsOrIsEmptyWhileANameIsShown) {
    PacketList list;
    const PacketTime t{};
    list.append(t, {}, {"10:00:00:001", "10.0.0.1", "10.0.0.2", "60", "tcp", "port: 1 --> 2", ""});
    list.append(t, {}, {"10:00:00:002", "10.0.0.3", "10.0.0.4", "60", "udp", "dns", "rule\tmsg"});
    EXPECT_EQ(list.line(0), "10:00:00:001\t10.0.0.1\t10.0.0.2\t60\ttcp\tport: 1 --> 2\t\n");
    EXPECT_EQ(list.line(1), "10:00:00:002\t10.0.0.3\t10.0.0.4\t60\tudp\tdns\trule\tmsg\n");
    EXPECT_EQ(list.text(1, ColMessage), "rule\tmsg");

    AddressNames& names = list.names();
    ASSERT_TRUE(names.add(names.generation(), "10.0.0.4", "host-four"));
    ASSERT_TRUE(names.cover(names.generation(), 2));
    EXPECT_EQ(list.line(0), "10:00:00:001\t10.0.0.1\t10.0.0.2\t60\ttcp\tport: 1 --> 2\t\n");
    EXPECT_EQ(list.line(1), "");
    EXPECT_EQ(list.texts(1)[ColDestination], "host-four");
}

// Texts of a row kept as a record: "row" and the frame's first byte, the frame's length, then the
// same for the remaining columns, so each row's texts are its own.
struct ByteTexts : RowTextMaker {
    void make(const PacketTime& time, std::span<const std::uint8_t> frame, MadeRowTexts& out) const override {
        ++made;
        out.add(std::to_string(time.millisecond));
        out.add("10.0.0." + std::to_string(frame[0]));
        out.add("10.0.1." + std::to_string(frame[0]));
        out.add(std::to_string(frame.size()));
        out.add("type");
        out.add(std::string(300, 'i'));  // more than a made row has room for: cut, never overrun
        out.add({});
    }
    mutable int made = 0;
};

// Writes records (time, 32-bit length, bytes) of frames of 42 bytes filled with first, first+1, ...
std::vector<const std::uint8_t*> writeRecords(std::span<std::uint8_t> block, int count, std::uint8_t first) {
    std::vector<const std::uint8_t*> out;
    std::uint8_t* p = block.data();
    for (int i = 0; i < count; ++i) {
        encodePacketTime(PacketTime{2026, 12, 4, 31, 1, 2, 3, static_cast<std::uint16_t>(first + i)}, p);
        p[16] = 42, p[17] = p[18] = p[19] = 0;
        std::fill_n(p + 20, 42, static_cast<std::uint8_t>(first + i));
        out.push_back(p);
        p += 62;
    }
    return out;
}

TEST(PacketList, RowsKeptAsRecordsHaveTheirTextsMadeWhenRead) {
    auto maker = std::make_shared<ByteTexts>();
    PacketList list(maker);
    const PacketTime t{2026, 1, 1, 2, 3, 4, 5, 6};
    list.append(t, {}, {"stored", "", "", "0", "", "", "m"});
    const auto block = list.holdBlock(4096);
    ASSERT_FALSE(block.empty());
    EXPECT_GE(list.bytesReserved(), 4096u);
    EXPECT_EQ(list.appendRecords(writeRecords(block, 6, 10)), 1);
    list.append(t, {}, {"after", "", "", "0", "", "", ""});
    ASSERT_EQ(list.size(), 8u);
    EXPECT_EQ(maker->made, 0);  // nothing is made until it is read

    const PacketRecord r = list.record(3);
    EXPECT_EQ(r.length, 42u);
    EXPECT_EQ(r.bytes, block.data() + 2 * 62 + 20);  // the frame is read where it lies
    EXPECT_EQ(r.time, (PacketTime{2026, 12, 4, 31, 1, 2, 3, 12}));
    FrameOrigin origin;
    EXPECT_FALSE(list.origin(3, origin));
    EXPECT_EQ(list.text(0, ColTimestamp), "stored");
    EXPECT_EQ(list.text(7, ColTimestamp), "after");

    // The texts of one row are made once however they are read, and a row's views stay valid while
    // other made rows are read, up to kMadeRowsKept of them in all.
    const auto first = list.texts(1);
    EXPECT_EQ(list.storedText(1, ColSource), "10.0.0.10");
    EXPECT_EQ(list.text(1, ColInfo).size(), MadeRowTexts::kCapacity - 26);  // what the texts before it leave
    EXPECT_EQ(maker->made, 1);
    for (std::size_t i = 2; i < 1 + PacketList::kMadeRowsKept; ++i) EXPECT_EQ(list.text(i, ColSize), "42");
    EXPECT_EQ(first[ColTimestamp], "10");
    EXPECT_EQ(first[ColDestination], "10.0.1.10");
    EXPECT_EQ(first[ColMessage], "");
    EXPECT_EQ(list.line(2).substr(0, 34), "11\t10.0.0.11\t10.0.1.11\t42\ttype\tiii");
    EXPECT_TRUE(list.line(2).ends_with("i\t\n"));

    // Names apply to made texts as to stored ones.
    AddressNames& names = list.names();
    ASSERT_TRUE(names.add(names.generation(), "10.0.1.13", "host"));
    ASSERT_TRUE(names.cover(names.generation(), 8));
    EXPECT_EQ(list.text(4, ColDestination), "host");
    EXPECT_EQ(list.storedText(4, ColDestination), "10.0.1.13");
    EXPECT_EQ(list.line(4), "");
    EXPECT_FALSE(list.line(5).empty());

    // Another list's rows, and this list's rows after a clear, are never taken for the ones made before.
    PacketList other(maker);
    EXPECT_EQ(other.appendRecords(writeRecords(other.holdBlock(4096), 2, 50)), 0);
    EXPECT_EQ(other.text(1, ColSource), "10.0.0.51");
    EXPECT_EQ(list.text(1, ColSource), "10.0.0.10");
    list.clear();
    EXPECT_EQ(list.bytesReserved(), 0u);
    EXPECT_EQ(list.appendRecords(writeRecords(list.holdBlock(4096), 3, 90)), 0);
    EXPECT_EQ(list.text(1, ColSource), "10.0.0.91");

    // Without a maker the texts are empty; the record is still there.
    PacketList plain;
    plain.appendRecords(writeRecords(plain.holdBlock(4096), 1, 7));
    EXPECT_EQ(plain.line(0), "\t\t\t\t\t\t\n");
    EXPECT_EQ(plain.record(0).bytes[0], 7);
}

TEST(PacketList, EveryTimeLengthAndTextComesBackWhateverItsSize) {
    const std::string t255(255, 'm'), t256(256, 'n'), t70k(70000, 'x');
    const std::vector<std::uint8_t> f0, f60(60, 1), f65535(65535, 2), f70k(70000, 3);
    struct Case {
        PacketTime time;
        const std::vector<std::uint8_t>* frame;
        std::string_view info, message;
    };
    const Case cases[] = {
        {{2026, 12, 4, 31, 23, 59, 59, 999}, &f60, "info", ""},
        {{65535, 15, 7, 31, 31, 63, 63, 1023}, &f60, "", "m"},  // every field at its packed width
        {{2026, 16, 4, 31, 10, 11, 12, 13}, &f60, "i", "month 16"},
        {{2026, 1, 8, 1, 0, 0, 0, 0}, &f60, "i", "day of week 8"},
        {{2026, 1, 1, 1, 0, 0, 0, 1024}, &f60, "i", "millisecond 1024"},
        {{65535, 65535, 65535, 65535, 65535, 65535, 65535, 65535}, &f0, "", ""},
        {{2026, 1, 1, 1, 0, 0, 0, 0}, &f65535, t255, t255},
        {{2026, 1, 1, 1, 0, 0, 0, 0}, &f70k, "i", t256},
        {{2026, 1, 1, 1, 0, 0, 0, 0}, &f60, t70k, "text longer than a length field"},
    };
    PacketList list;
    for (const Case& c : cases) {
        const auto i = static_cast<std::size_t>(list.append(c.time, *c.frame, {"ts", "src", "dst", "60", "udp", c.info, c.message}));
        SCOPED_TRACE(i);
        const PacketRecord r = list.record(i);
        EXPECT_EQ(r.time, c.time);
        ASSERT_EQ(r.length, c.frame->size());
        EXPECT_TRUE(std::equal(c.frame->begin(), c.frame->end(), r.bytes));
        const std::string_view info = c.info.substr(0, 0xFFFF);  // texts are kept up to 65535 bytes
        EXPECT_EQ(list.text(i, ColInfo), info);
        EXPECT_EQ(list.text(i, ColMessage), c.message);
        EXPECT_EQ(list.texts(i)[ColDestination], "dst");
        EXPECT_EQ(list.line(i), "ts\tsrc\tdst\t60\tudp\t" + std::string(info) + "\t" + std::string(c.message) + "\n");
    }
}

TEST(PacketList, RowsOfCaptureFilesKeepTheirOriginExactly) {
    const std::vector<std::uint8_t> f60(60, 1), f32767(32767, 2), f32768(32768, 3);
    // 2026-10-25 00:30 and 01:30 UTC are both 02:30 in Berlin: one local time, two origins.
    const PacketTime repeated{2026, 10, 0, 25, 2, 30, 0, 123};
    const std::string long300(300, 'w');  // a text too long for the narrow header
    struct Case {
        PacketTime local;
        const std::vector<std::uint8_t>* frame;
        FrameOrigin origin;
        std::string_view message;
    };
    const Case cases[] = {
        {repeated, &f60, {{1'792'888'200, 123'456'789}, 266, true}, ""},
        {repeated, &f60, {{1'792'891'800, 123'000'000}, 60, false}, "m"},
        // Kept in the longer form: an offset of no whole quarter hour, an original length below
        // the captured one, a time whose millisecond is not the local time's.
        {repeated, &f60, {{1'792'894'228, 123'000'001}, 60, false}, ""},
        {repeated, &f60, {{1'792'888'200, 123'456'789}, 10, true}, ""},
        {repeated, &f60, {{1'792'888'200, 456'000'000}, 60, true}, ""},
        {{2026, 12, 4, 31, 23, 59, 59, 999}, &f32767, {{1'798'761'599, 999'999'999}, 0xFFFFFFFF, false}, ""},
        {{2026, 12, 4, 31, 23, 59, 59, 999}, &f32768, {{1'798'757'999, 999'000'000}, 32768, true}, "wide"},
        {{2026, 12, 4, 31, 23, 59, 59, 999}, &f60, {{1'798'761'599, 999'999'999}, 61, false}, std::string_view(long300)},
    };
    PacketList list;
    const PacketTime plain{2026, 1, 4, 1, 0, 0, 0, 0};
    ASSERT_EQ(list.append(plain, f60, {"ts", "src", "dst", "60", "udp", "i", ""}), 0);
    for (const Case& c : cases) {
        const auto i = static_cast<std::size_t>(list.append(c.local, *c.frame, {"ts", "src", "dst", "60", "udp", "i", c.message}, &c.origin));
        SCOPED_TRACE(i);
        FrameOrigin back;
        ASSERT_TRUE(list.origin(i, back));
        EXPECT_EQ(back, c.origin);
        const PacketRecord r = list.record(i);
        EXPECT_EQ(r.time, c.local);
        ASSERT_EQ(r.length, c.frame->size());
        EXPECT_TRUE(std::equal(c.frame->begin(), c.frame->end(), r.bytes));
        EXPECT_EQ(list.line(i), "ts\tsrc\tdst\t60\tudp\ti\t" + std::string(c.message) + "\n");
    }
    FrameOrigin none;
    EXPECT_FALSE(list.origin(0, none));
    EXPECT_EQ(list.record(0).time, plain);
}

}  // namespace
}  // namespace corvane
