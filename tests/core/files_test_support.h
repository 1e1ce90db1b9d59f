#pragma once
// Shared pieces of the file tests: a scratch directory, a front end that records what it is told,
// frame and file helpers.
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app_state.h"

namespace corvane::testing_files {

// A fresh directory under the system's temporary directory, removed with everything in it.
struct ScratchDir {
    std::filesystem::path path;
    ScratchDir() {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() / ("files-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return (path / name).string(); }
};

class RecordingFrontEnd : public FrontEnd {
public:
    void status(int part, std::string_view text) override {
        std::lock_guard lock(mutex);
        statuses.push_back(std::to_string(part) + ":" + std::string(text));
    }
    void message(std::string_view caption, std::string_view text, MessageIcon icon) override {
        std::lock_guard lock(mutex);
        messages.push_back(std::string(caption) + "|" + std::string(text) + "|" + std::to_string(static_cast<int>(icon)));
    }
    void beep() override { ++beeps; }
    std::mutex mutex;
    std::vector<std::string> statuses, messages;
    std::atomic<int> beeps{0};
};

// A frame of n bytes with a recognisable pattern; an IPv4 Ethernet II header when long enough.
inline std::vector<std::uint8_t> testFrame(std::size_t n, std::uint8_t seed = 1) {
    std::vector<std::uint8_t> f(n);
    for (std::size_t i = 0; i < n; ++i) f[i] = static_cast<std::uint8_t>(seed + i * 7);
    if (n > 14) {
        f[12] = 0x08;
        f[13] = 0x00;
        f[14] = 0x45;
    }
    return f;
}

inline PacketTime timeAt(std::uint16_t second, std::uint16_t ms = 0) {
    return PacketTime{2003, 2, 5, 14, 9, 5, second, ms};
}

inline std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string bytesText(const std::vector<std::uint8_t>& v) { return {v.begin(), v.end()}; }

// One session record as it stands in a file.
inline std::string sessionRecord(const PacketTime& t, const std::vector<std::uint8_t>& frame,
                                 std::int32_t lengthField) {
    std::string r;
    const auto time = encodePacketTime(t);
    r.append(time.begin(), time.end());
    const auto n = static_cast<std::uint32_t>(lengthField);
    for (int i = 0; i < 4; ++i) r.push_back(static_cast<char>(n >> (8 * i)));
    r.append(frame.begin(), frame.end());
    return r;
}
inline std::string sessionRecord(const PacketTime& t, const std::vector<std::uint8_t>& frame) {
    return sessionRecord(t, frame, static_cast<std::int32_t>(frame.size()));
}

// A progress window that records what it is told and can cancel its job at a given step.
class ScriptedSink : public ProgressSink {
public:
    explicit ScriptedSink(ProgressJob& job) : job_(job) {}
    void start(std::int64_t total) override { events.push_back("start " + std::to_string(total)); }
    void progress(std::int64_t done) override {
        events.push_back("progress " + std::to_string(done));
        if (onProgress) onProgress();
        if (cancelAt && events.size() - 1 == cancelAt) job_.continueFlag = 0;
    }
    void end() override { events.push_back("end"); }
    std::vector<std::string> events;
    std::size_t cancelAt = 0;  // progress call after which the job is cancelled (1 = first)
    std::function<void()> onProgress;

private:
    ProgressJob& job_;
};

// Polls the condition until it holds or the time is up; says whether it held.
inline bool waitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The calling thread's id as the kernel knows it.
inline pid_t kernelThreadId() { return static_cast<pid_t>(::syscall(SYS_gettid)); }

// Whether a thread of this process is asleep in the kernel (state S), as one that waits for a
// lock held elsewhere is.
inline bool threadSleeps(pid_t tid) {
    std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/stat");
    const std::string stat{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::size_t name = stat.rfind(')');  // the state follows the name in parentheses
    return name != std::string::npos && name + 2 < stat.size() && stat[name + 2] == 'S';
}

}  // namespace corvane::testing_files
