// Importing a session file from its bytes in memory (rows referring to them) lists exactly what
// reading the file lists, damaged files included, and the packet list holds the bytes until Clear.
#include <gtest/gtest.h>

#include "files/file_bytes.h"
#include "files/session_file.h"
#include "files_test_support.h"

namespace corvane {
namespace {

using namespace testing_files;

// A mapper that reads the whole file into memory, and counts the copies alive.
std::atomic<int> g_alive{0};
// The count rises in this one constructor and falls in the destructor, so an implicit copy would
// unbalance it. The object is therefore made in place by make_shared and passed on by pointer.
struct VectorBytes : FileBytes {
    std::string data;
    explicit VectorBytes(std::string d) : data(std::move(d)) { ++g_alive; }
    ~VectorBytes() override { --g_alive; }
    // The span points into data and is valid only as long as this object lives.
    std::span<const std::uint8_t> bytes() const override {
        return {reinterpret_cast<const std::uint8_t*>(data.data()), data.size()};
    }
};
std::shared_ptr<const FileBytes> readWhole(const std::string& path) {
    return std::make_shared<VectorBytes>(readAll(path));
}

struct Imported {
    std::vector<std::string> statuses;
    std::vector<std::array<std::string, kPacketColumns>> texts;
    // Time and bytes of each record, copied, so they can be compared after the list that held them
    // has changed.
    std::vector<std::pair<PacketTime, std::string>> records;
};

// Imports path into state with the given mapper, or by reading the file when mapper is null, and
// copies out all that was listed. The state stays filled, so the caller can go on to check who
// holds the bytes.
Imported import(const std::string& path, FileBytesMapper mapper, AppState& state) {
    RecordingFrontEnd fe;
    state.frontEnd = &fe;
    setFileBytesMapper(mapper);
    importSession(state, path);
    // The mapper is set for the whole process, so it is taken back before the next import.
    setFileBytesMapper(nullptr);
    Imported out;
    out.statuses = fe.statuses;
    for (std::size_t i = 0; i < state.packets.size(); ++i) {
        const auto t = state.packets.texts(i);
        std::array<std::string, kPacketColumns> row;
        for (int c = 0; c < kPacketColumns; ++c) row[c] = std::string(t[c]);
        out.texts.push_back(row);
        const PacketRecord r = state.packets.record(i);
        out.records.emplace_back(r.time, std::string(r.bytes, r.bytes + r.length));
    }
    // The front end is a local of this function, so the state must not keep its address after the
    // return.
    state.frontEnd = nullptr;
    return out;
}

TEST(MappedImport, ListsWhatReadingListsAndHoldsTheBytesUntilClear) {
    ScratchDir dir;
    const auto f60 = testFrame(60), f42 = testFrame(42, 9);
    const std::string good = sessionRecord(timeAt(1), f60) + sessionRecord(timeAt(2, 999), f42) +
                             sessionRecord(timeAt(3), testFrame(30)) + sessionRecord(timeAt(4), testFrame(1514));
    // Each damaged file starts with the four whole records. The last case puts a good record
    // behind the bad length, so both ways must also agree on what becomes of the bytes after the
    // damage.
    const std::pair<const char*, std::string> cases[] = {
        {"whole records", good},
        {"empty file", ""},
        {"truncated last record", good + sessionRecord(timeAt(5), f60).substr(0, 50)},
        {"length field cut short", good + sessionRecord(timeAt(5), f60).substr(0, 18)},
        {"bad length, then more", good + sessionRecord(timeAt(5), f60, 1515) + sessionRecord(timeAt(6), f60)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const std::string path = dir.file("in.crv");
        writeAll(path, bytes);
        AppState read, mapped;
        const Imported expected = import(path, nullptr, read);
        const Imported got = import(path, readWhole, mapped);
        EXPECT_EQ(got.statuses, expected.statuses);
        EXPECT_EQ(got.texts, expected.texts);
        EXPECT_EQ(got.records, expected.records);

        // The rows point into the mapped bytes, which live until the list is cleared.
        EXPECT_EQ(g_alive, 1);
        // An empty file lists no rows, yet its bytes object is held as well; only the look at row
        // 0 needs a row.
        if (mapped.packets.size() > 0) {
            // The file is overwritten with as many zeros. Row 0 must still show f60, the first
            // record of each non-empty case, which proves that it does not depend on the file any
            // more.
            writeAll(path, std::string(bytes.size(), '\0'));
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(mapped.packets.record(0).bytes), 60),
                      bytesText(f60));
        }
        mapped.packets.clear();
        EXPECT_EQ(g_alive, 0);
    }
}

}  // namespace
}  // namespace corvane
