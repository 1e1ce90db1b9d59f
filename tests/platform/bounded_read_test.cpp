// Small inputs (password files, standard input, key files): only the kinds of file asked for, read
// with a bound, and never an open or a read that waits for ever.
#include "platform/bounded_read.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <random>
#include <thread>

namespace corvane {
namespace {

namespace fs = std::filesystem;

struct BoundedReadTest : ::testing::Test {
    BoundedReadTest() {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("bounded-read-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir);
    }
    ~BoundedReadTest() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream((dir / name).string(), std::ios::binary) << text;
        return (dir / name).string();
    }

    // The first line of path as the password file reads it: "line:<text>", "ended", or
    // "error:<text>"; "hung" when it did not come back within the limit.
    std::string firstLine(const std::string& path, InputKinds kinds) {
        auto done = std::async(std::launch::async, [path, kinds]() -> std::string {
            std::string error;
            const int fd = openBoundedInput(path, kinds, error);
            if (fd < 0) return "error:" + error;
            const LineRead read = readFirstLine(fd);
            ::close(fd);
            if (!read.ok) return "error:" + read.error;
            return read.ended ? "ended" : "line:" + read.line;
        });
        if (done.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            hung.push_back(path);
            return "hung";
        }
        return done.get();
    }
    fs::path dir;
    std::vector<std::string> hung;
};

TEST_F(BoundedReadTest, OnlyFilesAndPipesAreReadAndNothingWaitsForEver) {
    const std::string fifo = (dir / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "zero-link");
    fs::create_directory(dir / "folder");
    const std::string longLine = write("long", std::string(4096, 'p') + "\n");
    struct Case {
        std::string path;
        InputKinds kinds;
        std::string expected;
    } const cases[] = {
        {write("unix", "s3cret\nsecond line\n"), InputKinds::RegularFile, "line:s3cret"},
        {write("dos", "two words\r\n"), InputKinds::RegularFile, "line:two words"},
        {write("no-end", "last"), InputKinds::RegularFile, "line:last"},
        {write("empty-line", "\n"), InputKinds::RegularFile, "line:"},
        {write("empty", ""), InputKinds::RegularFile, "ended"},
        {write("just-fits", std::string(4095, 'p') + "\n"), InputKinds::RegularFile, "line:" + std::string(4095, 'p')},
        {longLine, InputKinds::RegularFile, "error:no line end in the first 4096 bytes"},
        {"/dev/zero", InputKinds::RegularFileOrPipe, "error:/dev/zero: not a regular file or a pipe"},
        {(dir / "zero-link").string(), InputKinds::RegularFile,
         "error:" + (dir / "zero-link").string() + ": not a regular file"},
        {(dir / "folder").string(), InputKinds::RegularFileOrPipe,
         "error:" + (dir / "folder").string() + ": not a regular file or a pipe"},
        {(dir / "none").string(), InputKinds::RegularFile,
         "error:" + (dir / "none").string() + ": No such file or directory"},
        // A named pipe: refused where only files are taken; a pipe nobody writes reads as ended.
        {fifo, InputKinds::RegularFile, "error:" + fifo + ": not a regular file"},
        {fifo, InputKinds::RegularFileOrPipe, "ended"},
    };
    for (const Case& c : cases) EXPECT_EQ(firstLine(c.path, c.kinds), c.expected) << c.path;
    // Whatever hung is let go so the test can end.
    for (const std::string& path : hung) ::close(::open(path.c_str(), O_WRONLY | O_NONBLOCK));
}

// A pipe that gives bytes without end (yes(1), /dev/zero through cat) stops at the bound; one that
// gives its line and stays open is read up to the line end without waiting for its end.
TEST_F(BoundedReadTest, APipeIsReadUpToItsFirstLineEndOrTheBound) {
    // The endless writer's last write meets a closed pipe: an error, not the end of the test.
    const auto oldPipe = ::signal(SIGPIPE, SIG_IGN);
    for (const bool endless : {true, false}) {
        SCOPED_TRACE(endless ? "endless" : "line, then held open");
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        std::atomic<bool> stop{false};
        std::thread writer([&] {
            if (!endless) {
                [[maybe_unused]] const ssize_t n = ::write(fds[1], "from a pipe\n", 12);
                while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(5));
                return;
            }
            const std::string chunk(1024, 'y');
            while (!stop && ::write(fds[1], chunk.data(), chunk.size()) > 0) {
            }
        });
        const LineRead read = readFirstLine(fds[0]);
        stop = true;
        ::close(fds[0]);  // an endless writer's next write fails now
        writer.join();
        ::close(fds[1]);
        if (endless) {
            EXPECT_FALSE(read.ok);
            EXPECT_EQ(read.error, "no line end in the first 4096 bytes");
        } else {
            EXPECT_TRUE(read.ok);
            EXPECT_EQ(read.line, "from a pipe");
        }
    }
    ::signal(SIGPIPE, oldPipe);
}

}  // namespace
}  // namespace corvane
