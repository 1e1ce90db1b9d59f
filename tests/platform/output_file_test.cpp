// Files written whole under NAME.part: whatever stands at the temporary name is never followed or
// waited on, and a replaced file keeps its permissions. Run with the standard library's creation
// and with the platform's, which the front ends install.
#include "files/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <random>
#include <string>

#include "app_state.h"
#include "files/session_export.h"
#include "platform/exclusive_file.h"
#include "platform/pcap_file.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
void writeAll(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
unsigned modeOf(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : ~0u;
}

struct OutputFileTest : ::testing::TestWithParam<NewFileCreator> {
    OutputFileTest() {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("output-file-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir);
        setNewFileCreator(GetParam());
    }
    ~OutputFileTest() override {
        setNewFileCreator(nullptr);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Writes text to path through openOutput and commitOutput, off this thread, so that a write
    // that would wait forever (a pipe without a reader) fails the test instead of hanging it.
    bool writeThrough(const fs::path& path, const std::string& text) {
        auto done = std::async(std::launch::async, [path, text] {
            const OutputTarget target = outputTarget(path.string());
            std::FILE* file = openOutput(target);
            if (!file) return false;
            const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
            return commitOutput(target, std::fclose(file) == 0 && written);
        });
        if (done.wait_for(std::chrono::seconds(10)) == std::future_status::ready) return done.get();
        // Let a writer stuck on a pipe go, then fail.
        std::ofstream unblock(path.string() + ".part");
        ADD_FAILURE() << "the write to " << path << " did not end";
        return false;
    }
    fs::path dir;
};

// What stands at NAME.part before the write: the write still lands in NAME, as a regular file,
// and nothing the old NAME.part led to is touched.
TEST_P(OutputFileTest, WhatStandsAtTheTemporaryNameIsNeverFollowedOrWaitedOn) {
    const fs::path victim = dir / "victim";
    struct Case {
        const char* name;
        std::function<void(const fs::path& part)> plant;
    };
    const Case cases[] = {
        {"stale file of an interrupted write", [](const fs::path& part) { writeAll(part, "half a capture"); }},
        {"symbolic link to another file", [&](const fs::path& part) { fs::create_symlink(victim, part); }},
        {"dangling symbolic link", [&](const fs::path& part) { fs::create_symlink(dir / "nowhere", part); }},
        {"named pipe", [](const fs::path& part) { ASSERT_EQ(::mkfifo(part.c_str(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(victim, "must stay");
        const fs::path out = dir / "out.crv", part = dir / "out.crv.part";
        writeAll(out, "old");
        c.plant(part);
        ASSERT_TRUE(writeThrough(out, "new content"));
        EXPECT_EQ(readAll(out), "new content");
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(out)));
        EXPECT_FALSE(fs::exists(fs::symlink_status(part)));
        EXPECT_EQ(readAll(victim), "must stay");
        EXPECT_FALSE(fs::exists(dir / "nowhere"));
        fs::remove(out);
    }
    // A directory at the temporary name is left alone: the write fails, the old file stays.
    const fs::path out = dir / "kept.crv";
    writeAll(out, "old");
    fs::create_directory(dir / "kept.crv.part");
    EXPECT_FALSE(writeThrough(out, "new content"));
    EXPECT_EQ(readAll(out), "old");
}

// A replaced file keeps its permissions (a private capture stays private); a new one gets the
// usual 0666 less the umask.
TEST_P(OutputFileTest, AReplacedFileKeepsItsPermissions) {
    const mode_t oldMask = ::umask(022);
    for (const unsigned mode : {0600u, 0640u, 0664u, 0444u}) {
        SCOPED_TRACE(mode);
        const fs::path out = dir / "capture.crv";
        writeAll(out, "old");
        ASSERT_EQ(::chmod(out.c_str(), mode), 0);
        ASSERT_TRUE(writeThrough(out, "new"));
        EXPECT_EQ(readAll(out), "new");
        EXPECT_EQ(modeOf(out), mode);
        fs::remove(out);
    }
    // Through a symbolic link the linked file is replaced, with its permissions.
    const fs::path real = dir / "real.crv", link = dir / "link.crv";
    writeAll(real, "old");
    ASSERT_EQ(::chmod(real.c_str(), 0600), 0);
    fs::create_symlink(real, link);
    ASSERT_TRUE(writeThrough(link, "new"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readAll(real), "new");
    EXPECT_EQ(modeOf(real), 0600u);

    ASSERT_TRUE(writeThrough(dir / "fresh.crv", "new"));
    EXPECT_EQ(modeOf(dir / "fresh.crv"), 0644u);
    ::umask(oldMask);
}

// The real writers go through the same creation: a session export and a pcap file over a private
// file with a link planted at the temporary name.
TEST_P(OutputFileTest, ExportsKeepAPrivateFilePrivate) {
    AppState state;
    std::vector<std::uint8_t> frame(60, 0x11);
    frame[12] = 0x08;
    for (int i = 0; i < 3; ++i) state.packets.append({}, frame, {"", "", "", "60", "", "", ""});
    const fs::path victim = dir / "victim";
    for (const char* name : {"private.crv", "private.pcap", "private.pcapng"}) {
        SCOPED_TRACE(name);
        writeAll(victim, "must stay");
        const fs::path out = dir / name;
        writeAll(out, "old");
        ASSERT_EQ(::chmod(out.c_str(), 0600), 0);
        fs::create_symlink(victim, out.string() + ".part");
        if (out.extension() == ".crv") {
            ASSERT_TRUE(exportSession(state, out.string()));
        } else {
            PcapWriter writer;
            ASSERT_TRUE(writer.open(outputTarget(out.string()),
                                    out.extension() == ".pcap" ? PcapFormat::Pcap : PcapFormat::PcapNg));
            writer.write({}, frame);
            ASSERT_TRUE(commitOutput(outputTarget(out.string()), writer.close()));
        }
        EXPECT_GT(fs::file_size(out), 60u);
        EXPECT_EQ(modeOf(out), 0600u);
        EXPECT_EQ(readAll(victim), "must stay");
    }
}

INSTANTIATE_TEST_SUITE_P(Creators, OutputFileTest, ::testing::Values(nullptr, &createExclusiveFile),
                         [](const auto& info) {
                             return info.param ? std::string("Platform") : std::string("Standard");
                         });

}  // namespace
}  // namespace corvane
