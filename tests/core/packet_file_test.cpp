// Packet files and the single-packet save.
#include <gtest/gtest.h>

#include "capture/packet_list.h"
#include "decode/hex_dump.h"
#include "decode/packet_page.h"
#include "decode/port_table.h"
#include "files/packet_file.h"
#include "files/single_packet_save.h"
#include "files_test_support.h"

namespace corvane {
namespace {

using namespace testing_files;

TEST(PacketFile, ReadGivesTheWholeFileOrFails) {
    ScratchDir dir;
    // content, readable
    const std::pair<std::string, bool> cases[] = {
        {"", false}, {"abc", true}, {std::string(1514, 'x'), true}, {std::string(200000, 'y'), true}};
    for (const auto& [content, readable] : cases) {
        SCOPED_TRACE(content.size());
        writeAll(dir.file("f.pkt"), content);
        const auto bytes = readPacketFile(dir.file("f.pkt"));
        ASSERT_EQ(bytes.has_value(), readable);
        if (readable) {
            EXPECT_EQ(std::string(bytes->begin(), bytes->end()), content);
        }
    }
    EXPECT_FALSE(readPacketFile(dir.file("missing.pkt")));
    EXPECT_FALSE(readPacketFile(dir.path.string()));  // a directory
}

TEST(PacketFile, WriteReplacesAndFailsOnlyWhenItCannotCreate) {
    ScratchDir dir;
    const auto frame = testFrame(60);
    writeAll(dir.file("f.pkt"), std::string(500, 'z'));
    ASSERT_TRUE(writePacketFile(dir.file("f.pkt"), frame));
    EXPECT_EQ(readAll(dir.file("f.pkt")), bytesText(frame));
    EXPECT_FALSE(writePacketFile(dir.file("missing/f.pkt"), frame));
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_FALSE(writePacketFile("/dev/full", frame));
        EXPECT_TRUE(writePacketFile("/dev/full", {}));  // nothing to write: nothing lost
    }
}

TEST(SinglePacketSave, KindFollowsTheLastThreeCharactersExactly) {
    ScratchDir dir;
    PortTable ports;
    setDefaultPortTable(ports);
    const auto frame = testFrame(60);
    const PacketRecord record{60, frame.data(), timeAt(7, 42)};
    std::string page, dump;
    appendPacketPage(page, record.time, frame, ports);
    appendHexDump(dump, frame);
    // name, content
    const std::pair<const char*, std::string> cases[] = {
        {"frame.htm", page}, {"frame.html", page}, {"frame.xhtml", page}, {"frame.txt", dump},
        {"FRAME.TXT", bytesText(frame)}, {"frame.HTM", bytesText(frame)}, {"frame.pkt", bytesText(frame)},
        {"tx", bytesText(frame)}, {"txt", dump}};
    for (const auto& [name, content] : cases) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(savePacket(dir.file(name), record, ports));
        EXPECT_EQ(readAll(dir.file(name)), content);
    }
    EXPECT_FALSE(savePacket(dir.file("missing/frame.htm"), record, ports));
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_FALSE(savePacket("/dev/full", record, ports));
    }
}

}  // namespace
}  // namespace corvane
