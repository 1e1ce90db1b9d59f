// Capture file import and export by extension: session and pcap round trips with their status
// texts, cancel, and the refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app_state.h"
#include "capture/dispatcher.h"
#include "platform/capture_file_io.h"

namespace corvane {
namespace {

struct StatusLog : FrontEnd {
    std::vector<std::string> texts;
    // Part 0, the file state; part 2 counts the rows as they come.
    void status(int part, std::string_view text) override {
        if (part == 0) texts.push_back("0:" + std::string(text));
    }
    void message(std::string_view, std::string_view, MessageIcon) override {}
};

struct CountingSink : ProgressSink {
    std::int64_t total = -1, done = 0;
    int ends = 0;
    void start(std::int64_t t) override { total = t; }
    void progress(std::int64_t d) override { done = d; }
    void end() override { ++ends; }
};

struct Scratch {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("capture-io-" + std::to_string(std::random_device{}()));
    Scratch() { std::filesystem::create_directories(path); }
    ~Scratch() { std::filesystem::remove_all(path); }
    std::string file(const char* name) const { return (path / name).string(); }
};

void fill(AppState& state, int frames) {
    for (int i = 0; i < frames; ++i) {
        std::vector<std::uint8_t> f(60 + i, static_cast<std::uint8_t>(i));
        f[12] = 0x08, f[13] = 0x06;  // ARP
        const PacketTime t{2026, 12, 4, 31, 9, 15, static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(i * 10)};
        dispatchFrame(state, t, f, false);
    }
}

TEST(CaptureFileIo, KindsByExtension) {
    EXPECT_EQ(captureFileKind("a.crv"), CaptureFileKind::Session);
    EXPECT_EQ(captureFileKind("a.PCAP"), CaptureFileKind::Pcap);
    EXPECT_EQ(captureFileKind("a.pcapng"), CaptureFileKind::PcapNg);
    EXPECT_EQ(captureFileKind("a.pcapng.part"), CaptureFileKind::PcapNg);
    EXPECT_EQ(captureFileKind("a.pcap.PART"), CaptureFileKind::Pcap);
    EXPECT_EQ(captureFileKind("a.crv.part"), CaptureFileKind::Session);
    EXPECT_EQ(captureFileKind("pcap"), CaptureFileKind::Session);
}

TEST(CaptureFileIo, ExportAndImportRoundTripInBothKinds) {
    Scratch scratch;
    for (const char* name : {"out.crv", "out.pcap"}) {
        SCOPED_TRACE(name);
        AppState from;
        fill(from, 3);
        StatusLog log;
        from.frontEnd = &log;
        std::string error, warnings;
        ASSERT_TRUE(exportCaptureFile(from, scratch.file(name), nullptr, error)) << error;
        EXPECT_EQ(log.texts, (std::vector<std::string>{"0:Exporting data...", "0:Data exported."}));

        AppState to;
        fill(to, 1);  // imported rows go behind the ones already there
        to.frontEnd = &log;
        log.texts.clear();
        ASSERT_TRUE(importCaptureFile(to, scratch.file(name), error, warnings)) << error;
        EXPECT_EQ(log.texts, (std::vector<std::string>{"0:Importing data...", "0:Data imported."}));
        EXPECT_EQ(warnings, "");
        ASSERT_EQ(to.packets.size(), 4u);
        for (std::size_t i = 0; i < 3; ++i) {
            const PacketRecord a = from.packets.record(i), b = to.packets.record(i + 1);
            EXPECT_TRUE(std::ranges::equal(a.frame(), b.frame())) << i;
            EXPECT_EQ(a.time, b.time) << i;
        }
    }
}

TEST(CaptureFileIo, PcapExportReportsProgressAndStopsOnCancel) {
    Scratch scratch;
    AppState state;
    fill(state, 5);
    CountingSink sink;
    ProgressJob job;
    job.sink = &sink;
    job.continueFlag = 0;  // cancelled during the first row: that row is still written
    std::string error;
    ASSERT_TRUE(exportCaptureFile(state, scratch.file("cut.pcap"), &job, error));
    EXPECT_EQ(sink.total, 60 + 61 + 62 + 63 + 64);
    EXPECT_EQ(sink.done, 60);
    EXPECT_EQ(sink.ends, 1);
    AppState back;
    std::string warnings;
    ASSERT_TRUE(importCaptureFile(back, scratch.file("cut.pcap"), error, warnings));
    EXPECT_EQ(back.packets.size(), 1u);
}

TEST(CaptureFileIo, RefusalsSayWhy) {
    Scratch scratch;
    AppState state;
    fill(state, 1);
    StatusLog log;
    state.frontEnd = &log;
    std::string error, warnings;
    // pcapng is written as well as read.
    ASSERT_TRUE(exportCaptureFile(state, scratch.file("x.pcapng"), nullptr, error)) << error;
    AppState back;
    ASSERT_TRUE(importCaptureFile(back, scratch.file("x.pcapng"), error, warnings)) << error;
    EXPECT_EQ(back.packets.size(), 1u);
    EXPECT_FALSE(exportCaptureFile(state, scratch.file("missing/x.pcap"), nullptr, error));
    EXPECT_EQ(log.texts.back(), "0:File error!");
    for (const char* name : {"none.crv", "none.pcapng"}) {
        log.texts.clear();
        EXPECT_FALSE(importCaptureFile(state, scratch.file(name), error, warnings)) << name;
        EXPECT_EQ(log.texts, (std::vector<std::string>{"0:Error importing data"})) << name;
    }
}

}  // namespace
}  // namespace corvane
