// corvane-cli password server|remote: reads a password from standard input and keeps it protected
// in Corvane.ini as the "Server Password" or "Remote Password", so that serve and remote need no
// password file. On a terminal the typed text is not echoed.
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "cli/args.h"
#include "cli/commands.h"
#include "platform/bounded_read.h"
#include "platform/config_dir.h"
#include "platform/secret_store.h"
#include "settings/settings_keys.h"
#include "settings/settings_store.h"

namespace corvane::cli {

namespace {

constexpr const char* kUsage = "password server|remote";

// The terminal's settings while echo is off, put back on every way out (also Ctrl-C).
termios gSavedTerminal;
volatile sig_atomic_t gEchoOff = 0;

extern "C" void restoreEchoAndDie(int sig) {
    if (gEchoOff) ::tcsetattr(STDIN_FILENO, TCSANOW, &gSavedTerminal);
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

// One line of standard input without its line end, read with a small bound (standard input may be
// /dev/zero or an endless pipe); on a terminal with a prompt and without echo.
LineRead readPasswordLine() {
    const bool terminal = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &gSavedTerminal) == 0;
    struct sigaction action {}, oldInt{}, oldTerm{};
    if (terminal) {
        action.sa_handler = restoreEchoAndDie;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &oldInt);
        sigaction(SIGTERM, &action, &oldTerm);
        termios quiet = gSavedTerminal;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        quiet.c_lflag |= ECHONL;
        std::fputs("Password: ", stderr);
        std::fflush(stderr);
        gEchoOff = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    }
    LineRead read = readFirstLine(STDIN_FILENO);
    if (terminal) {
        if (gEchoOff) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &gSavedTerminal);
        gEchoOff = 0;
        sigaction(SIGINT, &oldInt, nullptr);
        sigaction(SIGTERM, &oldTerm, nullptr);
    }
    return read;
}

}  // namespace

int cmdPassword(int argc, char** argv) {
    std::string error;
    auto args = parseArgs(argc, argv, 2, {{}, {}}, error);
    if (!args) return usageError(error, kUsage);
    if (args->positional.size() != 1 || (args->positional[0] != "server" && args->positional[0] != "remote"))
        return usageError("password needs server or remote", kUsage);
    const TextKey& key = args->positional[0] == "server" ? kKeyServerPassword : kKeyRemotePassword;

    const LineRead read = readPasswordLine();
    if (!read.ok) return failure("cannot read the password from standard input: " + read.error);
    if (read.ended) return failure("no password on standard input");
    const std::string& password = read.line;
    if (password.size() > key.longest)
        return failure("the password is longer than " + std::to_string(key.longest) + " characters");

    if (!ensureConfigDirectory()) return failure("cannot create the config directory " + configDirectory());
    const std::string path = configPath("Corvane.ini");
    SettingsStore settings = loadSettings(path);
    if (!writeSecretSetting(settings, key, password, error)) return failure("cannot protect the password: " + error);
    if (!saveSettings(settings, path)) return failure("cannot write " + path);
    return 0;
}

}  // namespace corvane::cli
