// corvane-cli list --resolve against a name service of the test's own, and corvane-cli password.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cli_child.h"
#include "platform/secret_store.h"
#include "remote/remote_protocol.h"
#include "settings/settings_keys.h"
#include "settings/settings_store.h"

namespace {

using Cli = corvane::testing::CliChild;
using corvane::testing::readFile;

struct TempDir : corvane::testing::TempDir {
    TempDir() : corvane::testing::TempDir("cvresolve-cli") {}
};

// An Ethernet II frame with an IPv4 UDP header from src to dst (42 bytes).
std::vector<std::uint8_t> udpFrame(std::uint32_t src, std::uint32_t dst) {
    std::vector<std::uint8_t> f(42, 0);
    for (int i = 0; i < 6; ++i) f[i] = 0x02, f[6 + i] = 0x04;
    f[12] = 0x08;
    f[14] = 0x45;
    f[17] = 28;
    f[22] = 64;
    f[23] = 17;
    for (int i = 0; i < 4; ++i) {
        f[26 + i] = static_cast<std::uint8_t>(src >> (24 - 8 * i));
        f[30 + i] = static_cast<std::uint8_t>(dst >> (24 - 8 * i));
    }
    f[35] = 53, f[37] = 53, f[39] = 8;
    return f;
}

// The Source and Destination cells of each printed row.
std::vector<std::string> addressColumns(const std::string& rows) {
    std::vector<std::string> out;
    std::istringstream in(rows);
    for (std::string line; std::getline(in, line);) {
        std::istringstream cells(line);
        std::string time, src, dst;
        std::getline(cells, time, '\t');
        std::getline(cells, src, '\t');
        std::getline(cells, dst, '\t');
        out.push_back(src + " " + dst);
    }
    return out;
}

TEST(ResolveCli, ListResolvePrintsTheNamesOfAPrivateNameService) {
    if (::geteuid() != 0) GTEST_SKIP() << "a private hosts file needs a mount namespace (root)";
    TempDir dir;
    const std::uint32_t alpha = 0x0A010203, beta = 0x0A010204, unknown = 0x0A090909;
    std::vector<std::uint8_t> session;
    for (auto [s, d] : {std::pair{alpha, beta}, {beta, unknown}, {unknown, alpha}, {alpha, alpha}})
        corvane::appendUploadRecord(session, {2026, 12, 4, 31, 9, 0, 0, 0}, udpFrame(s, d));
    const std::string crv = dir.write("rows.crv", std::string(session.begin(), session.end()));
    dir.write("hosts", "127.0.0.1 localhost\n10.1.2.3 alpha.test\n10.1.2.4 beta.test\n");
    // Inside the namespace no name server can be reached, so an unknown address fails at once.
    dir.write("resolv.conf", "nameserver 127.0.0.1\noptions timeout:1 attempts:1\n");

    auto list = [&](const std::string& extra, const std::string& outName) {
        const std::string cmd = "CORVANE_HOME='" + dir.path + "' unshare -m -n sh -c \"mount --bind '" +
                                dir.file("hosts") + "' /etc/hosts && mount --bind '" + dir.file("resolv.conf") +
                                "' /etc/resolv.conf && '" + CORVANE_CLI_PATH + "' list '" + crv + "'" + extra +
                                "\" >'" + dir.file(outName) + "' 2>'" + dir.file(outName + ".err") + "'";
        const int status = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile(dir.file(outName + ".err"));
        return readFile(dir.file(outName));
    };
    const std::string plain = list("", "plain.txt");
    const std::string resolved = list(" --resolve", "resolved.txt");
    EXPECT_EQ(addressColumns(plain), (std::vector<std::string>{"10.1.2.3 10.1.2.4", "10.1.2.4 10.9.9.9",
                                                               "10.9.9.9 10.1.2.3", "10.1.2.3 10.1.2.3"}));
    EXPECT_EQ(addressColumns(resolved), (std::vector<std::string>{"alpha.test beta.test", "beta.test 10.9.9.9",
                                                                  "10.9.9.9 alpha.test", "alpha.test alpha.test"}));
    EXPECT_NE(readFile(dir.file("resolved.txt.err")).find("Operation complete!\n"), std::string::npos);
    // Only the two address columns differ.
    std::string expected = plain;
    for (auto [from, to] : {std::pair{"10.1.2.3", "alpha.test"}, {"10.1.2.4", "beta.test"}}) {
        for (std::size_t at; (at = expected.find(from)) != std::string::npos;) expected.replace(at, 8, to);
    }
    EXPECT_EQ(resolved, expected);
}

TEST(PasswordCli, StoresThePasswordProtectedForServeAndRemote) {
    struct Case {
        const char* which;
        const corvane::TextKey& key;
    } cases[] = {{"server", corvane::kKeyServerPassword}, {"remote", corvane::kKeyRemotePassword}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.which);
        TempDir dir;
        Cli cli(dir, {"password", c.which}, dir.write("in", "two words\r\n"));
        ASSERT_EQ(cli.exitCode(), 0) << cli.stderrText();
        const std::string ini = readFile(dir.file("Corvane.ini"));
        EXPECT_EQ(ini.find("two words"), std::string::npos) << ini;
        const corvane::SettingsStore settings = corvane::parseSettings(ini);
        EXPECT_TRUE(corvane::isProtectedValue(corvane::readText(settings, c.key)));

        const char* old = std::getenv("CORVANE_HOME");
        const std::string saved = old ? old : "";
        ::setenv("CORVANE_HOME", dir.path.c_str(), 1);
        std::string error;
        EXPECT_EQ(corvane::readSecretSetting(settings, c.key, error), "two words") << error;
        if (old)
            ::setenv("CORVANE_HOME", saved.c_str(), 1);
        else
            ::unsetenv("CORVANE_HOME");
    }

    // serve then runs on the stored password alone.
    TempDir dir;
    ASSERT_EQ(Cli(dir, {"password", "server"}, dir.write("in", "s3cret\n")).exitCode(), 0);
    Cli serve(dir, {"serve", "-i", "cvresolve-none0", "--port", corvane::testing::freeLoopbackPort()});
    EXPECT_TRUE(serve.waitForStdout("Server started.\n")) << serve.stderrText();
    serve.signal(SIGTERM);
    EXPECT_EQ(serve.exitCode(), 0);
}

TEST(PasswordCli, RefusesBadUsageAndBadInput) {
    TempDir dir;
    struct Case {
        std::vector<std::string> args;
        std::string input;
        int status;
    } cases[] = {
        {{"password"}, "x\n", 2},
        {{"password", "client"}, "x\n", 2},
        {{"password", "server", "remote"}, "x\n", 2},
        {{"password", "server"}, "", 1},                             // no input at all
        {{"password", "server"}, std::string(32, 'p') + "\n", 1},  // longer than the windows hold
    };
    for (const Case& c : cases) {
        Cli cli(dir, c.args, dir.write("in", c.input));
        EXPECT_EQ(cli.exitCode(), c.status) << c.args.back() << " " << c.input.size();
    }
    // Standard input without end: refused once the bound is passed, without growing.
    Cli endless(dir, {"password", "server"}, "/dev/zero");
    EXPECT_EQ(endless.exitCode(std::chrono::seconds(10)), 1);
    EXPECT_NE(endless.stderrText().find("no line end in the first 4096 bytes"), std::string::npos)
        << endless.stderrText();
    EXPECT_EQ(readFile(dir.file("Corvane.ini")), "");
}

}  // namespace
