// An alert as a JSON object and as a system-log line: fields present only where the frame holds
// them whole, texts escaped, times in UTC, frame bytes in base64.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_state.h"
#include "files/alert_event.h"
#include "files/log_file.h"
#include "files/log_state.h"
#include "files_test_support.h"

namespace corvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

// An Ethernet II frame with a 20-byte IPv4 header from 10.0.0.1 to 192.168.1.20 and transport bytes.
Bytes ipv4Frame(std::uint8_t protocol, const Bytes& transport) {
    Bytes f = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0x08, 0x00, 0x45, 0, 0, 0, 0, 0, 0, 0, 64, protocol,
               0, 0, 10, 0, 0, 1, 192, 168, 1, 20};
    for (const std::uint8_t b : transport) f.push_back(b);  // not insert: GCC 12 misreads it as an overflow
    return f;
}

AlertEvent eventOf(const Bytes& frame, std::uint16_t type) {
    AlertEvent e;
    e.frame = frame;
    e.frameType = type;
    e.utcSeconds = 1798728725;  // 2026-12-31 14:52:05 UTC
    e.microseconds = 7000;
    e.message = "m";
    e.type = "t";
    e.info = "i";
    return e;
}

TEST(AlertEvent, AddressingFieldsOnlyWhereTheFrameHoldsThem) {
    const Bytes tcp = ipv4Frame(6, {0x04, 0x01, 0x00, 0x50, 0, 0, 0, 0});
    const Bytes udpCut = ipv4Frame(17, {0x04, 0x01, 0x00});  // ports not whole
    const Bytes icmp = ipv4Frame(1, {8, 0});
    const Bytes other = ipv4Frame(99, {});
    const Bytes shortIp(30, 0);  // IPv4 type, header cut before the addresses
    const Bytes arp(42, 0);
    const std::string head = R"({"timestamp":"2026-12-31T14:52:05.007000Z","event_type":"alert")";
    const std::string tail = R"(,"alert":{"signature":"m"},"length":)";
    struct Case {
        const Bytes* frame;
        std::uint16_t type;
        std::string addressing;
        std::string line;
    } cases[] = {
        {&tcp, 0x0800, R"(,"src_ip":"10.0.0.1","src_port":1025,"dest_ip":"192.168.1.20","dest_port":80,"proto":"TCP")",
         "m TCP 10.0.0.1:1025 -> 192.168.1.20:80"},
        {&udpCut, 0x0800, R"(,"src_ip":"10.0.0.1","dest_ip":"192.168.1.20","proto":"UDP")", "m UDP 10.0.0.1 -> 192.168.1.20"},
        {&icmp, 0x0800, R"(,"src_ip":"10.0.0.1","dest_ip":"192.168.1.20","proto":"ICMP")", "m ICMP 10.0.0.1 -> 192.168.1.20"},
        {&other, 0x0800, R"(,"src_ip":"10.0.0.1","dest_ip":"192.168.1.20","proto":99)", "m 99 10.0.0.1 -> 192.168.1.20"},
        {&shortIp, 0x0800, "", "m"},
        {&arp, 0x0806, R"(,"proto":"ARP")", "m ARP"},
        {&arp, 0x8035, R"(,"proto":"RARP")", "m RARP"},
        {&tcp, 0x86DD, "", "m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string json;
        appendJsonAlert(json, eventOf(*c.frame, c.type));
        EXPECT_EQ(json, head + c.addressing + tail + std::to_string(c.frame->size()) + R"(,"type":"t","info":"i"})" + "\n");
        std::string line = "m";
        appendAlertAddressing(line, eventOf(*c.frame, c.type));
        EXPECT_EQ(line, c.line);
    }
}

TEST(AlertEvent, LogEventWithCounterIdAndPayload) {
    const Bytes frame = ipv4Frame(2, {});
    AlertEvent e = eventOf(frame, 0x0800);
    e.eventType = AlertEventType::Log;
    e.counterId = 255;
    e.frameBytes = true;
    std::string json;
    appendJsonAlert(json, e);
    EXPECT_NE(json.find(R"("event_type":"log")"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("proto":"IGMP")"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("log":{"signature":"m","signature_id":255})"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("payload":"AAECAwQFBgcICQoLCABFAAAAAAAAAEACAAAKAAABwKgBFA=="})"), std::string::npos) << json;
}

TEST(AlertEvent, TextsTimesAndBase64) {
    struct {
        std::string text, json;
    } strings[] = {
        {"plain", R"("plain")"},
        {"a\"b\\c", R"("a\"b\\c")"},
        {"tab\tcr\rlf\n", R"("tab\tcr\rlf\n")"},
        {std::string("nul\0\x1f\x7f", 6), R"("nul\u0000\u001f\u007f")"},
        {"caf\xe9", "\"caf\xc3\xa9\""},  // Latin-1 é as UTF-8
    };
    for (const auto& c : strings) {
        std::string out;
        appendJsonString(out, c.text);
        EXPECT_EQ(out, c.json);
    }
    // The test vectors of base64 itself.
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"}, {"\xff\xfe", "//4="}};
    for (const auto& [bytes, text] : vectors) {
        std::string out;
        appendBase64(out, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
        EXPECT_EQ(out, text) << bytes;
    }
    const std::pair<std::int64_t, std::string> times[] = {
        {0, "1970-01-01T00:00:00.000123Z"},
        {-1, "1969-12-31T23:59:59.000123Z"},
        {951782400, "2000-02-29T00:00:00.000123Z"},
        {4294967296, "2106-02-07T06:28:16.000123Z"},
    };
    for (const auto& [seconds, text] : times) {
        std::string out;
        appendIsoUtcTime(out, seconds, 123);
        EXPECT_EQ(out, text);
    }
}

// logAlert: a JSON record in a JSON Lines log, a line to the system log when that is on, and
// nothing at all for the other formats with the system log off.
TEST(AlertEvent, AlertsGoWhereTheOptionsSay) {
    testing_files::ScratchDir dir;
    testing_files::RecordingFrontEnd fe;
    AppState state;
    state.frontEnd = &fe;
    state.clock = [] { return PacketTime{2026, 12, 4, 31, 9, 0, 0, 0}; };
    std::vector<std::string> systemLines;
    state.log.systemLog = [&](std::string_view line) { systemLines.emplace_back(line); };
    const Bytes frame = ipv4Frame(17, {0x00, 0x35, 0x04, 0x01});
    const AlertEvent event = eventOf(frame, 0x0800);
    const PacketTime at{2026, 12, 4, 31, 9, 0, 1, 250};
    struct Case {
        LogFormat format;
        bool systemLog;
        bool fileWritten;
    } cases[] = {{LogFormat::Xml, false, false}, {LogFormat::Binary, true, false}, {LogFormat::JsonLines, false, true},
                 {LogFormat::JsonLines, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format) * 2 + c.systemLog);
        LoggingOptions options{1, dir.path.string(), c.format};
        options.systemLog = c.systemLog;
        setLoggingOptions(state.log, options);
        EXPECT_EQ(state.log.alertsLeaveTheList.load(), c.format == LogFormat::JsonLines || c.systemLog);
        systemLines.clear();
        logAlert(state, at, event);
        closeLog(state);
        EXPECT_EQ(systemLines, c.systemLog ? std::vector<std::string>{"Corvane alert: m UDP 10.0.0.1:53 -> 192.168.1.20:1025"}
                                           : std::vector<std::string>{});
        const std::string name = logFileName(dir.path.string(), state.clock(), ".jsonl");
        const std::string text = testing_files::readAll(name);
        if (c.fileWritten) {
            EXPECT_TRUE(text.starts_with(R"({"timestamp":")")) << text;
            EXPECT_NE(text.find(R"("event_type":"alert","src_ip":"10.0.0.1","src_port":53,)"), std::string::npos);
        } else {
            EXPECT_EQ(text, "");
        }
        std::filesystem::remove(name);
    }
    EXPECT_TRUE(fe.messages.empty());
}

}  // namespace
}  // namespace corvane
