// Mapped imports: the rows keep their bytes when the file is truncated or overwritten under them,
// and files that cannot be held unchanged are not mapped.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>

#include "../core/files_test_support.h"
#include "app_state.h"
#include "records/packet_time.h"
#include "files/file_bytes.h"
#include "files/session_export.h"
#include "files/session_file.h"
#include "platform/leased_file.h"

namespace corvane {
namespace {

using namespace testing_files;

struct QuietFrontEnd : FrontEnd {
    void status(int, std::string_view) override {}
    void message(std::string_view, std::string_view, MessageIcon) override {}
};

// A session file of n IPv4 frames of 100 bytes, each filled with its own index.
std::string sessionFile(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        const auto time = encodePacketTime(PacketTime{2026, 3, 1, 2, 10, 20, 30, static_cast<std::uint16_t>(i)});
        out.append(time.begin(), time.end());
        out.append("\x64\0\0\0", 4);
        std::string frame(100, static_cast<char>(i));
        frame[12] = 0x08;
        frame[13] = 0x00;
        frame[14] = 0x45;
        out += frame;
    }
    return out;
}

// Imports path with the leased-file mapper installed; the mapper is taken away again however the
// import ends, so a failed check cannot leave it in place for later tests.
bool importMapped(AppState& state, const std::string& path) {
    struct MapperReset {
        ~MapperReset() { setFileBytesMapper(nullptr); }
    } reset;
    setFileBytesMapper(mapLeasedFile);
    return importSession(state, path);
}

std::string frameOf(const AppState& state, std::size_t i) {
    const PacketRecord r = state.packets.record(i);
    return {r.bytes, r.bytes + r.length};
}

TEST(LeasedFile, RowsKeepTheirBytesWhenTheFileChangesUnderThem) {
    // The importing thread (and the writer it starts) block the lease-break signal: the mapping's
    // own watcher must take it.
    sigset_t lease, old;
    sigemptyset(&lease);
    sigaddset(&lease, SIGIO);
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &lease, &old), 0);
    ScratchDir dir;
    const std::string original = sessionFile(3000);
    struct Case {
        const char* name;
        void (*change)(const std::string& path);
    };
    const Case cases[] = {
        {"truncated", [](const std::string& p) { ASSERT_EQ(truncate(p.c_str(), 1000), 0); }},
        {"overwritten in place",
         [](const std::string& p) {
             const int fd = open(p.c_str(), O_WRONLY);
             ASSERT_GE(fd, 0);
             const std::string junk(100000, '\x5a');
             EXPECT_EQ(pwrite(fd, junk.data(), junk.size(), 20), static_cast<ssize_t>(junk.size()));
             close(fd);
         }},
        {"replaced by a shorter file", [](const std::string& p) { writeAll(p, "short"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("in.crv");
        writeAll(path, original);
        QuietFrontEnd fe;
        AppState state;
        state.frontEnd = &fe;
        ASSERT_TRUE(importMapped(state, path));
        ASSERT_EQ(state.packets.size(), 3000u);
        const PacketRecord first = state.packets.record(0);
        const auto* fileStart = first.bytes - kSessionRecordHeader;

        // The change waits until the mapping is copied out, then goes through.
        const std::size_t copiedBefore = leasedFilesCopied();
        auto changed = std::async(std::launch::async, c.change, path);
        ASSERT_EQ(changed.wait_for(std::chrono::seconds(20)), std::future_status::ready);
        changed.get();
        EXPECT_EQ(leasedFilesCopied(), copiedBefore + 1);
        EXPECT_NE(readAll(path), original);

        // Every row still reads its own bytes, at the same address.
        EXPECT_EQ(state.packets.record(0).bytes, first.bytes);
        EXPECT_EQ(std::string(fileStart, fileStart + original.size()), original);
        for (std::size_t i : {std::size_t{0}, std::size_t{1500}, std::size_t{2999}})
            EXPECT_EQ(frameOf(state, i).substr(20), std::string(80, static_cast<char>(i))) << i;
        state.packets.clear();
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

TEST(LeasedFile, ExportOverTheImportedFileWritesTheRowsItHolds) {
    ScratchDir dir;
    const std::string path = dir.file("in.crv");
    const std::string original = sessionFile(500);
    writeAll(path, original);
    QuietFrontEnd fe;
    AppState state;
    state.frontEnd = &fe;
    ASSERT_TRUE(importMapped(state, path));
    // This thread opens the mapped file for writing: the watcher copies the rows' bytes out first.
    ASSERT_TRUE(exportSession(state, path));
    EXPECT_EQ(readAll(path), original);
    EXPECT_EQ(frameOf(state, 499).substr(20), std::string(80, static_cast<char>(499 % 256)));
}

TEST(LeasedFile, FilesThatCannotBeHeldUnchangedAreNotMapped) {
    ScratchDir dir;
    const std::string path = dir.file("f.crv");
    writeAll(path, sessionFile(10));
    ASSERT_NE(mapLeasedFile(path), nullptr);

    const int writer = open(path.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    EXPECT_EQ(mapLeasedFile(path), nullptr) << "open for writing elsewhere";
    close(writer);

    writeAll(dir.file("empty.crv"), "");
    EXPECT_EQ(mapLeasedFile(dir.file("empty.crv")), nullptr);
    EXPECT_EQ(mapLeasedFile(dir.path.string()), nullptr) << "a directory";
    EXPECT_EQ(mapLeasedFile(dir.file("missing.crv")), nullptr);
}

}  // namespace
}  // namespace corvane
