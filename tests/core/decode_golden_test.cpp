// The golden cases of the frame views: every frame listed in tests/data/decode/TESTLIST is decoded
// as a packet page, an XML record, a hex dump and a row summary, and each output must equal its
// stored file byte for byte. The frames are a few real ones from samples/office.crv and small made
// ones for the layouts and the short and damaged ends the sample lacks.
//
// After a deliberate change of an output, CORVANE_WRITE_GOLDEN=1 rewrites the stored files from the
// current code; review the diff before committing it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "capture/dispatcher.h"
#include "capture/frame_summary.h"
#include "decode/hex_dump.h"
#include "decode/packet_page.h"
#include "decode/port_table.h"
#include "decode/xml_record.h"

namespace corvane {
namespace {

const std::filesystem::path kDir = std::filesystem::path(CORVANE_SOURCE_DIR) / "tests" / "data" / "decode";

struct GoldenCase {
    std::string name;
    PacketTime time;
    std::vector<std::uint8_t> frame;
};

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The frame files hold hex byte pairs separated by white space.
std::vector<std::uint8_t> readFrame(const std::filesystem::path& path) {
    std::istringstream in(readFile(path));
    std::vector<std::uint8_t> bytes;
    std::string pair;
    while (in >> pair) bytes.push_back(static_cast<std::uint8_t>(std::stoul(pair, nullptr, 16)));
    return bytes;
}

std::vector<GoldenCase> readTestList() {
    std::istringstream list(readFile(kDir / "TESTLIST"));
    std::vector<GoldenCase> cases;
    std::string line;
    while (std::getline(list, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        GoldenCase c;
        PacketTime& t = c.time;
        fields >> c.name >> t.year >> t.month >> t.dayOfWeek >> t.day >> t.hour >> t.minute >> t.second >>
            t.millisecond;
        if (!fields) {
            ADD_FAILURE() << "bad TESTLIST line: " << line;
            continue;
        }
        c.frame = readFrame(kDir / (c.name + ".frame"));
        cases.push_back(std::move(c));
    }
    return cases;
}

std::string summaryLine(const std::vector<std::uint8_t>& frame, const PortTable& ports) {
    const FrameKind kind = frameKind(frame);
    PacketSummary s = PacketSummary::initial();
    summariseFrame(kind.frameType, frame, kind.payloadOffset, ports, s);
    std::string line;
    for (auto text : {s.source.view(), s.destination.view(), s.type.view(), s.info.view()}) {
        line.append(text);
        line += '\t';
    }
    line.back() = '\n';
    return line;
}

TEST(DecodeGolden, EveryListedFrameGivesItsStoredOutputs) {
    PortTable ports;
    setDefaultPortTable(ports);
    const bool write = std::getenv("CORVANE_WRITE_GOLDEN") != nullptr;
    const std::vector<GoldenCase> cases = readTestList();
    ASSERT_GE(cases.size(), 30u);
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string page, xml, hex;
        appendPacketPage(page, c.time, c.frame, ports);
        appendXmlRecord(xml, c.time, c.frame);
        appendHexDump(hex, c.frame);
        const struct {
            const char* extension;
            std::string text;
        } outputs[] = {{".page.html", page}, {".xml", xml}, {".hex", hex}, {".summary", summaryLine(c.frame, ports)}};
        for (const auto& output : outputs) {
            const std::filesystem::path path = kDir / (c.name + output.extension);
            if (write) std::ofstream(path, std::ios::binary) << output.text;
            EXPECT_EQ(output.text, readFile(path)) << path;
        }
    }
}

}  // namespace
}  // namespace corvane
