// Fuzz target bodies over the core: every one takes arbitrary bytes and must neither crash nor
// read outside its input (the sanitizers check), and checks the invariants it can.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "app_state.h"
#include "capture/dispatcher.h"
#include "capture/display_filter.h"
#include "capture/packet_list_view.h"
#include "capture/row_find.h"
#include "capture/frame_summary.h"
#include "decode/hex_dump.h"
#include "decode/packet_page.h"
#include "decode/port_table.h"
#include "decode/xml_record.h"
#include "files/pcap_reader.h"
#include "files/session_file.h"
#include "remote/remote_client.h"
#include "remote/remote_server.h"
#include "fuzz_targets.h"
#include "rules/rule_parser.h"
#include "rules/rule_text_store.h"
#include "rules/trace.h"
#include "settings/settings_store.h"

namespace corvane::fuzz {

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

// The first byte picks the time (known or unknown), the rest is the frame.
PacketTime timeFor(std::span<const std::uint8_t> data) {
    if (!data.empty() && (data[0] & 1)) return {};
    return {2026, 12, 4, 31, 12, 34, 56, 789};
}

const PortTable& defaultPorts() {
    static const PortTable* ports = [] {
        auto* t = new PortTable;
        setDefaultPortTable(*t);
        return t;
    }();
    return *ports;
}

void classifier(std::span<const std::uint8_t> data) {
    const FrameKind kind = frameKind(data);
    PacketSummary s = PacketSummary::initial();
    summariseFrame(kind.frameType, data, kind.payloadOffset, defaultPorts(), s);
    check(s.source.length <= 31 && s.destination.length <= 31 && s.type.length <= 63 && s.info.length <= 63);
}

void packetPage(std::span<const std::uint8_t> data) {
    std::string out;
    appendPacketPage(out, timeFor(data), data.empty() ? data : data.subspan(1), defaultPorts());
}

void xmlRecord(std::span<const std::uint8_t> data) {
    std::string out;
    appendXmlRecord(out, timeFor(data), data.empty() ? data : data.subspan(1));
    check(out.ends_with("</packet>\r\n\r\n"));
}

void hexDump(std::span<const std::uint8_t> data) {
    std::string out;
    appendHexDump(out, data);
    check(out.size() == hexDumpSize(data.size()));
    check(out.ends_with("\r\n\r\n\r\n"));
}

// One rule entry per line, every one enabled, parsed with the trace open so that every trace text
// is built too.
// The first line is a display-filter expression, the rest a frame listed as a row (and the same
// frame cut short): the filter, a sort and Find over those rows must hold up whatever either is.
void displayFilter(std::span<const std::uint8_t> data) {
    const std::string_view all(reinterpret_cast<const char*>(data.data()), data.size());
    const std::size_t end = all.find('\n');
    const std::string_view expression = all.substr(0, end);
    const auto frame = end == std::string_view::npos ? std::span<const std::uint8_t>{} : data.subspan(end + 1);
    static AppState* state = new AppState;
    state->packets.clear();
    setRuleText(state->ruleTexts, 0, "var NET 10.0.0.0/8;", true);
    dispatchFrame(*state, {}, frame, false);
    if (frame.size() > 42) dispatchFrame(*state, {}, frame.first(42), false);
    const DisplayFilterParse parsed = parseDisplayFilter(expression, &state->ruleTexts);
    check(parsed.filter.has_value() != !parsed.error.empty());
    PacketListView view;
    view.setFilter(parsed.filter);
    view.setOrder(RowOrder{static_cast<int>(expression.size() % kPacketColumns), (expression.size() & 8) != 0});
    view.rebuild(state->packets, state->packets.size());
    check(view.size() <= state->packets.size());
    for (std::size_t p = 0; p < view.size(); ++p) check(view.positionOf(state->packets, view.rowAt(p)) == p);
    (void)findShownRow(state->packets, view, std::nullopt, expression);
}

void ruleParser(std::span<const std::uint8_t> data) {
    RuleTextStore store;
    std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    std::size_t index = 0;
    while (!text.empty() && index < kRuleTextEntries) {
        const std::size_t end = text.find('\n');
        setRuleText(store, index++, text.substr(0, end), true);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    std::size_t traced = 0;
    setTraceSink([&traced](std::string_view t) { traced += t.size(); });
    RuleSet rules = parseRules(store);
    setTraceSink({});
    (void)rules;
}

void rulesFile(std::span<const std::uint8_t> data) {
    RuleTextStore store;
    if (decodeRulesImage(store, data)) {
        RuleSet rules = parseRules(store);
        (void)rules;
        check(encodeRulesImage(store).size() == kRulesFileSize);
    }
}

// Session import, then the imported rows are matched with the default rules as live frames are.
void sessionImport(std::span<const std::uint8_t> data) {
    static AppState* state = [] {
        auto* s = new AppState;
        setDefaultPortTable(s->ports);
        installDefaultRules(s->ruleTexts);
        rebuildRules(*s);
        return s;
    }();
    state->packets.clear();
    state->capture.rowsAdded = 0;
    state->capture.byteTotal = 0;
    importSessionBytes(*state, data);
    SessionReader reader(data);
    readSessionRecords(reader, [&](const PacketTime& time, std::span<const std::uint8_t> frame) {
        dispatchFrame(*state, time, frame, true);
        return true;
    });
}

void portsFile(std::span<const std::uint8_t> data) {
    PortTable table;
    decodePortsFile(table, data);
    // What was loaded saves and loads back to the same image.
    const auto image = encodePortsFile(table);
    PortTable again;
    decodePortsFile(again, image);
    check(encodePortsFile(again) == image);
}

void settings(std::span<const std::uint8_t> data) {
    std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    SettingsStore store = parseSettings(text);
    readText(store, "Packet Capture", "Adapter", "", 63);
    readInt(store, "Packet Capture", "AlertColumn0", 70);
    readBlock(store, "Packet Capture", "Logging Options", 268);
    readBlock(store, "Packet Capture", "Enable Filter", 4);
    // Writing back and reading again keeps the text stable.
    const std::string once = settingsText(store);
    check(settingsText(parseSettings(once)) == once);
}

// A server host that records nothing and starts "captures" the fuzz input then ends.
class FuzzServerHost : public RemoteServerHost {
public:
    void send(ConnectionId, std::span<const std::uint8_t> bytes) override { sent += bytes.size(); }
    void closeConnection(ConnectionId) override {}
    void debug(std::string_view) override {}
    bool startCapture() override { return captureOk; }
    void armTimer(std::uint32_t) override {}
    void cancelTimer() override {}
    void armLoginDelay(std::uint32_t) override {}
    std::size_t sent = 0;
    bool captureOk = true;
};

// The server on an arbitrary stream of events: each step's first byte picks the event (accept,
// bytes from a connection, close, timer, end of capture with frames in the chain, upload more,
// a login delay that passes). Its clock moves on by 100 ms with each event.
void remoteServer(std::span<const std::uint8_t> data) {
    AppState state;
    FuzzServerHost host;
    RemoteServer server(state, host);
    std::int64_t now = 0;
    server.clock = [&now] { return now; };
    server.settings.password = "secret";
    server.listening(true);
    ConnectionId next = 1;
    std::size_t i = 0;
    while (i < data.size()) {
        const std::uint8_t op = data[i++];
        const ConnectionId id = 1 + (op >> 4) % next;
        now += 100;
        switch (op % 8) {
            case 0: server.accepted(next++, "192.0.2." + std::to_string(1 + (op >> 4) % 4)); break;
            case 1:
            case 2: {  // a piece of bytes from a connection, its length in the next byte
                std::size_t n = 0;
                if (i < data.size()) {
                    n = data[i++];
                    n = std::min(n, data.size() - i);
                }
                server.received(id, data.subspan(i, n));
                i += n;
                break;
            }
            case 3: server.connectionClosed(id); break;
            case 4: server.timerFired(); break;
            case 5:
                if (server.busy() && !server.uploading()) {
                    const std::uint8_t frame[60] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 1, 2, 3, 4, 5, 6, 0x08, 0x06};
                    state.capture.chain.append({}, std::span<const std::uint8_t>(frame, 14 + (op % 46)));
                    server.captureEnded();
                }
                break;
            case 6: server.uploadMore(64); break;
            default: server.loginDelayPassed(); break;
        }
    }
    server.shutDown();
}

// A client host whose memory is small, so that the fuzzer meets refused totals too.
class FuzzClientHost : public RemoteClientHost {
public:
    std::int64_t memoryAvailable() override { return 1 << 20; }
    void status(std::string_view) override {}
    void connectTo(std::uint32_t, std::uint16_t) override {}
    void send(std::span<const std::uint8_t>) override {}
    void closeConnection() override {}
};

// The client after login, on an arbitrary reply stream cut into pieces by its own bytes.
void remoteClient(std::span<const std::uint8_t> data) {
    AppState state;
    FuzzClientHost host;
    RemoteClient client(state, host);
    client.connect("127.0.0.1");
    client.connected();
    client.captureButton("username", "secret");
    std::size_t i = 0;
    while (i < data.size()) {
        std::size_t n = std::min<std::size_t>(1 + data[i] % 64, data.size() - i);
        // Half the pieces of a download are read in place, as the transport reads them.
        if (const std::span<std::uint8_t> space = client.receiveSpace(); !space.empty() && (data[i] & 0x40)) {
            n = std::min(n, space.size());
            std::copy_n(data.data() + i, n, space.data());
            client.receivedInPlace(n);
        } else {
            client.received(data.subspan(i, n));
        }
        i += n;
        if (i < data.size() && data[i - 1] == 0xC5) client.captureButton("username", "secret");  // "Stop"
    }
    client.connectionClosed();
    client.shutDown();
    // Every listed record's texts are made from whatever it holds.
    for (std::size_t row = 0; row < state.packets.size(); ++row) {
        const std::string_view line = state.packets.line(row);
        check(!line.empty() && line.back() == '\n');
        check(state.packets.record(row).length <= 1514);
    }
}

// The bytes as a pcap or pcapng file in memory: every frame handed on lies inside them, and a
// stop always says where and why.
void pcapReader(std::span<const std::uint8_t> data) {
    PcapReader reader(data);
    if (!reader.open()) {
        check(!reader.error().empty());
        return;
    }
    CaptureRecord record;
    PcapReader::Result r;
    while ((r = reader.next(record)) == PcapReader::Result::Record) {
        check(record.frame.empty() ||
              (record.frame.data() >= data.data() && record.frame.data() + record.frame.size() <= data.data() + data.size()));
        check(record.time.nanoseconds < 1'000'000'000u);
    }
    check(r == PcapReader::Result::End || !reader.stopText().empty());
    check(reader.offset() <= data.size());
}

const TargetEntry kCoreTargets[] = {
    {"classifier", classifier},   {"packet_page", packetPage},       {"xml_record", xmlRecord},
    {"hex_dump", hexDump},        {"rule_parser", ruleParser},       {"rules_file", rulesFile},
    {"session_import", sessionImport}, {"ports_file", portsFile},    {"settings", settings},
    {"remote_server", remoteServer},   {"remote_client", remoteClient}, {"display_filter", displayFilter},
    {"pcap_reader", pcapReader},
};

}  // namespace

std::span<const TargetEntry> coreTargets() { return kCoreTargets; }

}  // namespace corvane::fuzz
