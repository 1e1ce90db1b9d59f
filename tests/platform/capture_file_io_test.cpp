// Capture file import and export by extension: session and pcap round trips with their status
// texts, cancel, and the refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "app_state.h"
#include "capture/dispatcher.h"
#include "platform/capture_file_io.h"

namespace corvane {
namespace {

// Keeps only part 0 texts, in order of arrival, so the tests can compare the whole sequence and a
// missing or extra status shows up. Row counts sent to other parts are dropped.
struct StatusLog : FrontEnd {
    std::vector<std::string> texts;
    // Part 0, the file state; part 2 counts the rows as they come.
    void status(int part, std::string_view text) override {
        if (part == 0) texts.push_back("0:" + std::string(text));
    }
    void message(std::string_view, std::string_view, MessageIcon) override {}
};

// `done` holds the last value reported, not a sum, and a `total` still at -1 means `start` was
// never called. `ends` is a count rather than a flag, so a second `end` is noticed.
struct CountingSink : ProgressSink {
    std::int64_t total = -1, done = 0;
    int ends = 0;
    void start(std::int64_t t) override { total = t; }
    void progress(std::int64_t d) override { done = d; }
    void end() override { ++ends; }
};

// The random suffix keeps test runs from sharing a directory, and the destructor removes it with
// all the files written there.
struct Scratch {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("capture-io-" + std::to_string(std::random_device{}()));
    Scratch() { std::filesystem::create_directories(path); }
    ~Scratch() { std::filesystem::remove_all(path); }
    // Only builds the path. Nothing is created, and the tests for absent files and folders rely on
    // that.
    std::string file(const char* name) const { return (path / name).string(); }
};

// Each row differs in length, bytes and time, so a swapped or repeated row can't pass a
// comparison. For i = 2 the frame is 62 bytes of 0x02 and the last two time values are 2 and 20.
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
    // The case of the extension doesn't matter.
    EXPECT_EQ(captureFileKind("a.PCAP"), CaptureFileKind::Pcap);
    EXPECT_EQ(captureFileKind("a.pcapng"), CaptureFileKind::PcapNg);
    // A trailing .part is skipped and the extension before it decides the kind.
    EXPECT_EQ(captureFileKind("a.pcapng.part"), CaptureFileKind::PcapNg);
    EXPECT_EQ(captureFileKind("a.pcap.PART"), CaptureFileKind::Pcap);
    EXPECT_EQ(captureFileKind("a.crv.part"), CaptureFileKind::Session);
    // Without a dot there is no extension, so the name falls back to the session kind.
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
        // The log is shared with the export above, so its two texts must go before the import's
        // are compared.
        log.texts.clear();
        ASSERT_TRUE(importCaptureFile(to, scratch.file(name), error, warnings)) << error;
        EXPECT_EQ(log.texts, (std::vector<std::string>{"0:Importing data...", "0:Data imported."}));
        EXPECT_EQ(warnings, "");
        ASSERT_EQ(to.packets.size(), 4u);
        for (std::size_t i = 0; i < 3; ++i) {
            // Row 0 of `to` was there before the import, so imported row i sits at i + 1, and 1 +
            // 3 rows make 4.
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
    // A cancelled export still returns true; only the row count tells it from a full one.
    ASSERT_TRUE(exportCaptureFile(state, scratch.file("cut.pcap"), &job, error));
    // Progress is measured in frame bytes, not rows: 310 in all, of which the first row accounts
    // for 60.
    EXPECT_EQ(sink.total, 60 + 61 + 62 + 63 + 64);
    EXPECT_EQ(sink.done, 60);
    EXPECT_EQ(sink.ends, 1);
    AppState back;
    std::string warnings;
    ASSERT_TRUE(importCaptureFile(back, scratch.file("cut.pcap"), error, warnings));
    // The cut file must still be readable as a pcap holding one whole record.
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
    // The folder "missing" is never created, so the file can't be opened for writing.
    EXPECT_FALSE(exportCaptureFile(state, scratch.file("missing/x.pcap"), nullptr, error));
    EXPECT_EQ(log.texts.back(), "0:File error!");
    for (const char* name : {"none.crv", "none.pcapng"}) {
        log.texts.clear();
        EXPECT_FALSE(importCaptureFile(state, scratch.file(name), error, warnings)) << name;
        // A file that can't be opened gives this one text, with no "Importing data..." before it.
        EXPECT_EQ(log.texts, (std::vector<std::string>{"0:Error importing data"})) << name;
    }
}

// Binary mode keeps every byte as stored. A file that can't be opened yields an empty string,
// which fails the comparison with the expected bytes.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A pcap file imported and exported again gives back its records: UTC times to the nanosecond,
// original lengths and bytes, in pcap and in pcapng.
TEST(CaptureFileIo, ImportedPcapRowsExportAsTheyWereRead) {
    Scratch scratch;
    std::string in;
    // Appends the lowest byte first whatever the host's byte order: 0xA1B23C4D becomes 4D 3C B2
    // A1.
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) in.push_back(static_cast<char>(v >> (8 * i))); };
    // The second word packs two 16-bit fields, major version 2 and minor version 4. 1514 is the
    // snapshot length and the last 1 is the Ethernet link type.
    u32(0xA1B23C4D); u32(2 | 4u << 16); u32(0); u32(0); u32(1514); u32(1);  // nanosecond pcap
    // Each row is seconds, nanoseconds, captured length and original length. The first keeps 98 of
    // 266 bytes, so the two lengths can't be confused, and the second's single nanosecond would
    // vanish under coarser rounding. The times are 3600 seconds apart, so where clocks go back an
    // hour between them both have the same local time.
    const std::uint32_t records[][4] = {{1'792'888'200, 123'456'789, 98, 266}, {1'792'891'800, 1, 60, 60}};
    for (const auto& r : records) {
        for (std::uint32_t v : r) u32(v);
        std::string frame(r[2], '\x02');
        frame[12] = 0x08, frame[13] = 0x06;
        in += frame;
    }
    { std::ofstream(scratch.file("in.pcap"), std::ios::binary) << in; }
    AppState state;
    StatusLog log;
    state.frontEnd = &log;
    std::string error, warnings;
    ASSERT_TRUE(importCaptureFile(state, scratch.file("in.pcap"), error, warnings)) << error;
    ASSERT_EQ(state.packets.size(), 2u);
    ASSERT_TRUE(exportCaptureFile(state, scratch.file("out.pcap"), nullptr, error)) << error;
    // Compares the file header too, so the nanosecond magic number and the snapshot length must
    // also survive.
    EXPECT_EQ(slurp(scratch.file("out.pcap")), in);
    ASSERT_TRUE(exportCaptureFile(state, scratch.file("out.pcapng"), nullptr, error)) << error;
    // Takes the pcapng back through a fresh state to pcap, which checks its content without fixing
    // its exact bytes.
    AppState again;
    again.frontEnd = &log;
    ASSERT_TRUE(importCaptureFile(again, scratch.file("out.pcapng"), error, warnings)) << error;
    ASSERT_TRUE(exportCaptureFile(again, scratch.file("again.pcap"), nullptr, error)) << error;
    EXPECT_EQ(slurp(scratch.file("again.pcap")), in);
}

// Files are read as their first bytes say and written as their extension says.
TEST(CaptureFileIo, ReadByMagicNumberWrittenByExtension) {
    Scratch scratch;
    AppState state;
    fill(state, 2);
    StatusLog log;
    state.frontEnd = &log;
    std::string error, warnings;
    ASSERT_TRUE(exportCaptureFile(state, scratch.file("a.pcap"), nullptr, error)) << error;
    // Pcap content under the session extension: the import succeeds only if the content outweighs
    // the name.
    std::filesystem::copy_file(scratch.file("a.pcap"), scratch.file("named.crv"));
    AppState back;
    back.frontEnd = &log;
    ASSERT_TRUE(importCaptureFile(back, scratch.file("named.crv"), error, warnings)) << error;
    ASSERT_EQ(back.packets.size(), 2u);
    EXPECT_EQ(back.packets.record(1).time, state.packets.record(1).time);
    log.texts.clear();
    EXPECT_FALSE(exportCaptureFile(state, scratch.file("a.cap"), nullptr, error));
    EXPECT_EQ(error, "cannot write " + scratch.file("a.cap") +
                         ": its extension is not one of .crv (session file), .pcap or .pcapng");
    // An unknown extension is refused before "Exporting data..." is shown, and no file is left
    // behind.
    EXPECT_EQ(log.texts, (std::vector<std::string>{"0:File error!"}));
    EXPECT_FALSE(std::filesystem::exists(scratch.file("a.cap")));
}

}  // namespace
}  // namespace corvane
