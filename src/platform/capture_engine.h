#pragma once
// Live reception from one adapter through libpcap. start() opens the adapter and runs the capture
// thread, which reads frames on its own and hands each one to the arrival path until the stop flag
// is set, the arrival path declines the next read, or the adapter fails.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace corvane {

struct AppState;

// What the engine asks libpcap for: the kernel ring that holds a burst while the arrival path is
// busy with earlier frames, and the snapshot length (the longest frame the program keeps).
inline constexpr int kCaptureKernelBufferBytes = 32 * 1024 * 1024;
inline constexpr int kCaptureSnapLength = 1514;

// Kernel figures for the current (or last) capture, from pcap_stats.
struct CaptureStats {
    std::uint64_t received = 0;   // frames the filter passed to us
    std::uint64_t dropped = 0;    // frames dropped because the buffer was full
    std::uint64_t ifDropped = 0;  // frames dropped by the interface or its driver
};

// "kernel: R received, D dropped, I dropped by the interface".
std::string kernelFiguresText(const CaptureStats& stats);

class CaptureEngine {
public:
    explicit CaptureEngine(AppState& state);
    ~CaptureEngine();  // sets the stop flag and joins the capture thread
    CaptureEngine(const CaptureEngine&) = delete;
    CaptureEngine& operator=(const CaptureEngine&) = delete;

    // Starts the capture thread on the named adapter. The caller has already cleared the stop flag
    // (CaptureState::resetForStart). Returns false when a capture thread already runs; a failure to
    // open the adapter is reported through the front end from the capture thread.
    bool start(const std::string& adapter);
    // start(), then waits (at most limit) until the capture reads frames or has failed to open the
    // adapter or to start reception. False when it failed or no thread could be started; a capture
    // that is still opening when the limit passes counts as started.
    bool startReading(const std::string& adapter, std::chrono::milliseconds limit = std::chrono::seconds(5));
    // Start as one step, for a front end whose user may press Start at any moment: refused (false,
    // no flag or counter touched) while a capture thread still runs, also one that is stopping;
    // otherwise the run counters are reset (unless resuming after a pause) and the stop flag is
    // cleared before the new thread starts.
    bool begin(const std::string& adapter, bool resetCounters = true);
    bool running() const;
    void join();
    CaptureStats stats() const;
    // True when the last capture ended because the adapter could not be opened or reception could
    // not be started (the front end has shown why).
    bool failed() const { return failed_.load(); }
    // libpcap's message when the last capture ended because the adapter failed while reading (for
    // example, the interface went down or went away); empty when it ended by the stop flag.
    std::string readError() const;

    // The end-of-capture notice: called on the capture thread after the adapter is closed, when the
    // capture ran in buffer-and-dump or remote mode.
    std::function<void()> onEnded;
    // Notices for a front end: a capture has started reading (on the capture thread, after the
    // adapter opened), and a capture thread has ended (the last thing it does; a start refused
    // until then is accepted afterwards).
    std::function<void()> onStarted;
    std::function<void()> onFinished;

private:
    // Under startMutex_: refused while a capture thread runs; otherwise joins a finished one, runs
    // prepare (when given) and starts the next.
    bool launchLocked(const std::string& adapter, const std::function<void()>& prepare);
    void run(std::string adapter);
    void receive(void* handle, std::string adapter, unsigned adapterIndex);
    void finish();
    enum class Launch { Idle, Opening, Reading, Failed };
    // Reports how the start went to startReading(); before any message box, which may wait for
    // the thread that waits here.
    void launched(Launch how);

    AppState& state_;
    std::thread thread_;
    std::mutex startMutex_;
    std::atomic<bool> running_{false};
    std::atomic<bool> failed_{false};
    std::atomic<bool> exiting_{false};
    mutable std::mutex statsMutex_;
    CaptureStats stats_;
    std::string readError_;
    std::mutex launchMutex_;
    std::condition_variable launchChanged_;
    Launch launch_ = Launch::Idle;
};

}  // namespace corvane
