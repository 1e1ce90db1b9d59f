// corvane-cli remote against the real server transport in the test's process, fed frames the test
// makes: a download of many rows comes out in order, and its file holds every frame.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <thread>
#include <vector>

#include "capture/dispatcher.h"
#include "cli_child.h"
#include "remote_peer.h"

namespace corvane::cli {
namespace {

using namespace wire;

// An IPv4 UDP frame from port 20000 + i to port 40000: rows that can be told apart.
std::vector<std::uint8_t> numberedFrame(std::size_t i) {
    std::vector<std::uint8_t> f(60, 0);
    f[12] = 0x08;
    f[14] = 0x45;
    f[17] = 46;  // total length
    f[22] = 64;
    f[23] = 17;  // UDP
    for (int b = 0; b < 4; ++b) f[26 + b] = static_cast<std::uint8_t>(10 + b), f[30 + b] = static_cast<std::uint8_t>(20 + b);
    const auto port = static_cast<std::uint16_t>(20000 + i);
    f[34] = static_cast<std::uint8_t>(port >> 8);
    f[35] = static_cast<std::uint8_t>(port);
    f[36] = 40000 >> 8;
    f[37] = 40000 & 0xFF;
    f[39] = 26;  // UDP length
    return f;
}

struct RemoteDownloadCli : ServerFixture {};

TEST_F(RemoteDownloadCli, ManyRowsComeOutInTheirOrderAndTheFileHoldsThem) {
    ASSERT_TRUE(listening);
    corvane::testing::TempDir dir("cvremote-dl");
    const std::string password = dir.write("pw", "pw 1\n");
    corvane::testing::CliChild remote(dir, {"remote", "127.0.0.1", "--port", std::to_string(transport.port()), "--user",
                                            "username", "--password-file", password, "--seconds", "1", "-w",
                                            dir.file("out.pcap")});
    // Frames arrive once the capture runs; the rows that dispatching them gives are what is expected.
    constexpr std::size_t kRows = 40'000;
    AppState expected;
    std::string want;
    while (source.starts == 0 && !remote.exited(std::chrono::milliseconds(0))) pump(std::chrono::milliseconds(5));
    ASSERT_EQ(source.starts, 1) << remote.stderrText();
    for (std::size_t i = 0; i < kRows; ++i) {
        const std::vector<std::uint8_t> f = numberedFrame(i);
        source.push(f);
        dispatchFrame(expected, fixedTime(), f, false);
        want += expected.packets.line(i);
    }
    while (!remote.exited(std::chrono::milliseconds(0))) {
        pump(std::chrono::milliseconds(5));
        source.endIfStopped();
    }
    EXPECT_EQ(remote.exitCode(), 0) << remote.stderrText();
    const std::string got = remote.stdoutText();
    if (got != want) {
        // Only the first line that differs: the whole texts are megabytes.
        const auto at = std::mismatch(got.begin(), got.end(), want.begin(), want.end());
        const auto lineStart = [](const std::string& s, std::string::const_iterator i) {
            const std::size_t from = s.rfind('\n', static_cast<std::size_t>(i - s.begin()) - (i == s.begin() ? 0 : 1));
            return s.substr(from == std::string::npos ? 0 : from + 1, 80);
        };
        ADD_FAILURE() << "stdout differs at byte " << (at.first - got.begin()) << ": got \"" << lineStart(got, at.first)
                      << "\", want \"" << lineStart(want, at.second) << "\"";
    }
    // The file written beside the printing holds every frame: read back, it lists the same rows.
    corvane::testing::CliChild list(dir, {"list", dir.file("out.pcap")});
    EXPECT_EQ(list.exitCode(), 0) << list.stderrText();
    const std::string listed = list.stdoutText();
    EXPECT_EQ(std::count(listed.begin(), listed.end(), '\n'), static_cast<long>(kRows));
    EXPECT_NE(listed.find("port: 20000 --> 40000"), std::string::npos);
    EXPECT_NE(listed.find("port: 59999 --> 40000"), std::string::npos);
}

}  // namespace
}  // namespace corvane::cli
