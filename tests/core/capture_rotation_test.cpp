// A capture written to a series of files: the names, when the next file starts, and which file
// leaves the ring; and the row sink that takes every listed frame past the list's row cap.
#include <gtest/gtest.h>

#include <vector>

#include "app_state.h"
#include "capture/dispatcher.h"
#include "capture/packet_summary.h"
#include "capture/row_insertion.h"
#include "files_test_support.h"
#include "files/capture_rotation.h"

namespace corvane {
namespace {

TEST(CaptureRotation, FileNames) {
    const PacketTime t{2026, 12, 4, 31, 14, 52, 5, 999};
    const std::pair<const char*, const char*> cases[] = {
        {"out.pcap", "out_00007_20261231145205.pcap"},
        {"/var/cap/out.pcapng", "/var/cap/out_00007_20261231145205.pcapng"},
        {"dir.d/out", "dir.d/out_00007_20261231145205"},  // a dot in a folder is no extension
        {".hidden", ".hidden_00007_20261231145205"},
        {"a.b.crv", "a.b_00007_20261231145205.crv"},
    };
    for (const auto& [path, name] : cases) EXPECT_EQ(rotatedFileName(path, 7, t), name) << path;
    EXPECT_EQ(rotatedFileName("x.pcap", 123456, t), "x_123456_20261231145205.pcap");
}

TEST(CaptureRotation, WhenTheNextFileStartsAndWhichLeavesTheRing) {
    const RotationOptions size{1000, 0, 0}, age{0, 60, 0}, both{1000, 60, 3};
    struct Case {
        RotationOptions options;
        std::uint64_t bytes;
        std::uint32_t seconds;
        std::uint64_t frames;
        bool due;
    } cases[] = {
        {size, 999, 3600, 5, false}, {size, 1000, 0, 5, true},  {size, 5000, 0, 0, false},  // an empty file stays
        {age, 1u << 30, 59, 5, false}, {age, 0, 60, 1, true},   {both, 10, 61, 1, true},
        {both, 1001, 1, 1, true},      {RotationOptions{}, 1u << 30, 100000, 9, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rotationDue(c.options, c.bytes, c.seconds, c.frames), c.due) << c.bytes << " " << c.seconds;
    // A ring of 3 keeps files n-2 .. n once file n opens.
    const std::uint32_t leaving[] = {0, 0, 0, 1, 2, 3};
    for (std::uint32_t n = 1; n <= 6; ++n) EXPECT_EQ(fileLeavingTheRing(both, n), leaving[n - 1]) << n;
    EXPECT_EQ(fileLeavingTheRing(size, 1000), 0u);
}

class CollectingSink : public RowSink {
public:
    void rowListed(const PacketTime&, std::span<const std::uint8_t> frame, const FrameOrigin*) override {
        sizes.push_back(frame.size());
    }
    void batchEnded() override { ++batches; }
    std::vector<std::size_t> sizes;
    int batches = 0;
};

TEST(RowSink, TakesEveryRowAndTheCapStopsOnlyTheList) {
    const std::vector<std::uint8_t> frame(60, 0xAB);
    const PacketSummary summary = PacketSummary::initial();
    for (const bool withSink : {false, true}) {
        SCOPED_TRACE(withSink);
        AppState state;
        CollectingSink sink;
        if (withSink) state.rowSink.store(&sink);
        state.capture.stopFlag = 0;
        for (int i = 0; i < 65010; ++i) insertRow(state, PacketTime{}, frame, summary, "m");
        // Without a sink the cap stops the capture and the rows already on their way are still
        // listed; with one the capture goes on and the list stops at the 65001st row.
        EXPECT_EQ(state.packets.size(), withSink ? 65001u : 65010u);
        EXPECT_EQ(state.capture.rowsAdded.load(), 65010u);
        EXPECT_EQ(state.capture.stopFlag.load(), withSink ? 0 : 1);
        EXPECT_EQ(sink.sizes.size(), withSink ? 65010u : 0u);
    }
}

// Past the cap the rows go to the sink alone and are counted in bulk: by the end of each batch the
// counters and the figures shown hold every row, and within a batch the figures come every 64th row.
TEST(RowSink, RowsPastTheCapAreCountedByTheEndOfEachBatch) {
    AppState state;
    testing_files::RecordingFrontEnd fe;
    state.frontEnd = &fe;
    CollectingSink sink;
    state.rowSink.store(&sink);
    state.capture.stopFlag = 0;
    const std::vector<std::uint8_t> frame = testing_files::testFrame(60);
    const std::uint32_t batches[] = {65001, 100, 1, 37, 64, 200};
    std::uint32_t rows = 0;
    for (const std::uint32_t batch : batches) {
        fe.statuses.clear();
        for (std::uint32_t i = 0; i < batch; ++i) dispatchFrame(state, PacketTime{}, frame, false);
        rowBatchEnded(state);
        rows += batch;
        SCOPED_TRACE(rows);
        EXPECT_EQ(state.capture.rowsAdded.load(), rows);
        EXPECT_EQ(state.capture.byteTotal.load(), static_cast<std::int32_t>(rows * 60));
        ASSERT_FALSE(fe.statuses.empty());
        EXPECT_EQ(fe.statuses.back(), "2:" + std::to_string(rows) + " packets / " + std::to_string(rows * 60) +
                                          " bytes decoded");
        if (rows > 65001) {
            for (std::size_t i = 0; i + 1 < fe.statuses.size(); ++i)
                EXPECT_EQ(std::stoul(fe.statuses[i].substr(2)) % 64, 0u) << fe.statuses[i];
        }
    }
    EXPECT_EQ(state.packets.size(), 65001u);
    EXPECT_EQ(sink.sizes.size(), rows);
    EXPECT_EQ(sink.batches, 6);
}

}  // namespace
}  // namespace corvane
