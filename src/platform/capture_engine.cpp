#include "platform/capture_engine.h"

#include <net/if.h>
#include <poll.h>
#include <pcap/pcap.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <span>

#include "app_state.h"
#include "capture/arrival.h"
#include "capture/row_insertion.h"
#include "files/log_file.h"
#include "platform/raw_send.h"

namespace corvane {

namespace {

static_assert(kCaptureSnapLength == static_cast<int>(kMaxFrameLength));
// The reception thread looks at the stop flag at least this often.
constexpr int kPollMilliseconds = 200;
// Frames reach us a kernel block at a time: a block is handed over when it is full or when this
// much time has passed since its first frame, so a lone frame is on its way to the list within
// this time while a flood costs one wake-up per block instead of one per frame.
constexpr int kBlockTimeoutMilliseconds = 25;

struct ReceiveContext {
    AppState* state;
    pcap_t* handle;
    // The wall-clock time of the last frame's second and millisecond: a flood brings hundreds of
    // frames within each millisecond, and they share one conversion.
    std::int64_t second = 0;
    int millisecond = -1;
    PacketTime time{};
    int handled = 0;  // frames handed to the arrival path in this read
};

void onFrame(u_char* user, const pcap_pkthdr* header, const u_char* bytes) {
    auto* ctx = reinterpret_cast<ReceiveContext*>(user);
    if (ctx->state->capture.stopFlag.load(std::memory_order_relaxed)) {
        pcap_breakloop(ctx->handle);
        return;
    }
    // A frame longer than the snapshot arrives cut to it; the arrival path gets what was captured.
    const std::span<const std::uint8_t> frame(bytes, header->caplen);
    // The kernel's time of the frame, not the time its block was handed over.
    const auto second = static_cast<std::int64_t>(header->ts.tv_sec);
    const int millisecond = static_cast<int>(header->ts.tv_usec / 1000);
    if (millisecond != ctx->millisecond || second != ctx->second) {
        ctx->time = ctx->state->clockAt(second, millisecond);
        ctx->second = second;
        ctx->millisecond = millisecond;
    }
    ++ctx->handled;
    // The exact time and the length on the wire go with the frame: a row keeps them for an export,
    // and a capture to file writes them.
    const FrameOrigin exact{{second, static_cast<std::uint32_t>(header->ts.tv_usec) * 1000u}, header->len, false};
    if (!frameArrived(*ctx->state, 0, frame, &ctx->time, &exact)) pcap_breakloop(ctx->handle);
}

std::string openFailureText(int status, pcap_t* handle) {
    char head[64];
    std::snprintf(head, sizeof head, "Could Not Open Adapter; Error 0x%8.8X\n", static_cast<unsigned>(status));
    std::string text = head;
    const char* detail = handle ? pcap_geterr(handle) : nullptr;
    text += (detail && detail[0]) ? detail : pcap_statustostr(status);
    return text;
}

}  // namespace

CaptureEngine::CaptureEngine(AppState& state) : state_(state) {}

CaptureEngine::~CaptureEngine() {
    exiting_ = true;
    state_.capture.stopFlag.store(1);
    join();
}

bool CaptureEngine::start(const std::string& adapter) {
    std::lock_guard lock(startMutex_);
    return launchLocked(adapter, nullptr);
}

bool CaptureEngine::startReading(const std::string& adapter, std::chrono::milliseconds limit) {
    {
        // Opening is set under the start lock, so the end of an earlier thread cannot report on it.
        std::lock_guard lock(startMutex_);
        const bool started = launchLocked(adapter, [this] {
            std::lock_guard launchLock(launchMutex_);
            launch_ = Launch::Opening;
        });
        if (!started) return false;
    }
    std::unique_lock lock(launchMutex_);
    launchChanged_.wait_for(lock, limit, [this] { return launch_ != Launch::Opening; });
    return launch_ != Launch::Failed;
}

void CaptureEngine::launched(Launch how) {
    {
        std::lock_guard lock(launchMutex_);
        if (launch_ != Launch::Opening) return;
        launch_ = how;
    }
    launchChanged_.notify_all();
}

bool CaptureEngine::begin(const std::string& adapter, bool resetCounters) {
    std::lock_guard lock(startMutex_);
    return launchLocked(adapter, [this, resetCounters] {
        CaptureState& cs = state_.capture;
        if (resetCounters) cs.resetForStart();
        else cs.stopFlag = 0;
    });
}

bool CaptureEngine::launchLocked(const std::string& adapter, const std::function<void()>& prepare) {
    if (running_.load()) return false;
    if (thread_.joinable()) thread_.join();  // a finished capture thread
    if (prepare) prepare();
    running_ = true;
    failed_ = false;
    {
        std::lock_guard statsLock(statsMutex_);
        stats_ = {};
        readError_.clear();
    }
    thread_ = std::thread(&CaptureEngine::run, this, adapter);
    return true;
}

bool CaptureEngine::running() const { return running_.load(); }

void CaptureEngine::join() {
    // Not joined under the lock: the end-of-capture notice may start the next capture.
    std::thread finished;
    {
        std::lock_guard lock(startMutex_);
        if (!thread_.joinable() || thread_.get_id() == std::this_thread::get_id()) return;
        finished = std::move(thread_);
    }
    finished.join();
}

std::string kernelFiguresText(const CaptureStats& stats) {
    return "kernel: " + std::to_string(stats.received) + " received, " + std::to_string(stats.dropped) + " dropped, " +
           std::to_string(stats.ifDropped) + " dropped by the interface";
}

CaptureStats CaptureEngine::stats() const {
    std::lock_guard lock(statsMutex_);
    return stats_;
}

std::string CaptureEngine::readError() const {
    std::lock_guard lock(statsMutex_);
    return readError_;
}

void CaptureEngine::run(std::string adapter) {
    CaptureState& cs = state_.capture;
    FrontEnd& fe = *state_.frontEnd;

    char errbuf[PCAP_ERRBUF_SIZE] = {};
    pcap_t* handle = pcap_create(adapter.c_str(), errbuf);
    int status = PCAP_ERROR;
    if (handle) {
        pcap_set_snaplen(handle, kCaptureSnapLength);
        pcap_set_promisc(handle, 1);
        pcap_set_timeout(handle, kBlockTimeoutMilliseconds);
        pcap_set_buffer_size(handle, kCaptureKernelBufferBytes);
        status = pcap_activate(handle);
    }
    if (status < 0) {
        cs.stopFlag.store(1);
        failed_ = true;
        launched(Launch::Failed);
        std::string text = handle ? openFailureText(status, handle) : openFailureText(status, nullptr) + errbuf;
        if (handle) pcap_close(handle);
        fe.message(kAppCaption, text, MessageIcon::Error);
        finish();
        return;
    }

    // Reception needs Ethernet framing (the arrival path and the classifier read Ethernet headers)
    // and a handle that can be polled, so the stop flag is seen while no frame arrives.
    const bool receptionReady = pcap_datalink(handle) == DLT_EN10MB && pcap_setnonblock(handle, 1, errbuf) == 0 &&
                                pcap_get_selectable_fd(handle) >= 0;
    fe.status(0, cs.bufferAndDump.load() ? "Listening (no display)..." : "Listening...");
    if (!receptionReady) {
        failed_ = true;
        launched(Launch::Failed);
        fe.message(kAppCaption, "Start Reception Failed!", MessageIcon::Error);
        cs.stopFlag.store(1);
        pcap_close(handle);
        failed_ = true;
        fe.status(0, "Stopped");
        finish();
        return;
    }

    cs.runningFlag.store(1);
    launched(Launch::Reading);
    if (onStarted) onStarted();
    receive(handle, adapter, if_nametoindex(adapter.c_str()));
    // Reception also ends by itself when the adapter fails; that ends the capture.
    cs.stopFlag.store(1);

    pcap_stat ps{};
    if (pcap_stats(handle, &ps) == 0) {
        std::lock_guard lock(statsMutex_);
        stats_ = {ps.ps_recv, ps.ps_drop, ps.ps_ifdrop};
    }
    pcap_close(handle);
    cs.runningFlag.store(0);

    if (!exiting_.load()) {
        // A capture written to a file goes on past the row cap; only the list stops there.
        const bool capped = cs.rowsAdded.load() > kRowCap && !state_.rowSink.load();
        fe.status(0, capped ? "Stopped: Max. count reached" : "Stopped");
        if ((cs.bufferAndDump.load() || cs.remoteCapture.load()) && onEnded) onEnded();
    }
    // Closed also when the program is exiting, so the last log file is complete.
    closeLog(state_);
    finish();
}

void CaptureEngine::finish() {
    launched(Launch::Failed);  // a thread that ends before it read anything has not started
    // Under the start lock, so a notice of this end always comes before the next start's.
    std::lock_guard lock(startMutex_);
    running_ = false;
    if (onFinished) onFinished();
}

void CaptureEngine::receive(void* opaque, std::string adapter, unsigned adapterIndex) {
    auto* handle = static_cast<pcap_t*>(opaque);
    CaptureState& cs = state_.capture;
    ReceiveContext ctx{&state_, handle};
    pollfd pfd{pcap_get_selectable_fd(handle), POLLIN, 0};
    auto nextStats = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    auto fail = [&](std::string text) {
        std::lock_guard lock(statsMutex_);
        readError_ = text.empty() ? "the adapter failed" : std::move(text);
    };

    while (!cs.stopFlag.load()) {
        const int ready = ::poll(&pfd, 1, kPollMilliseconds);
        if (ready < 0 && errno != EINTR) {
            fail(std::strerror(errno));
            break;
        }
        // libpcap reports an adapter that is removed at once, but one that goes down first and is
        // removed a moment later only reads as "down" and then stays silent; so a quiet or failing
        // round also asks whether the adapter still exists under the index it was opened with.
        if ((ready == 0 || (pfd.revents & (POLLERR | POLLHUP))) && adapterIndex != 0 &&
            if_nametoindex(adapter.c_str()) != adapterIndex) {
            fail("the adapter went away");
            break;
        }
        if (ready > 0) {
            // An error condition on the socket is reported by the read that follows.
            const int n = pcap_dispatch(handle, -1, onFrame, reinterpret_cast<u_char*>(&ctx));
            // Also a read that a stop broke off (it returns no count) ends a batch of the frames
            // it handed over.
            if (ctx.handled > 0) {
                ctx.handled = 0;
                rowBatchEnded(state_);
            }
            if (n == PCAP_ERROR) {
                fail(pcap_geterr(handle));
                break;
            }
            if (n == 0 && (pfd.revents & POLLNVAL)) {
                fail("the adapter's handle is no longer valid");
                break;
            }
        }
        if (const auto now = std::chrono::steady_clock::now(); now >= nextStats) {
            nextStats = now + std::chrono::seconds(1);
            pcap_stat ps{};
            if (pcap_stats(handle, &ps) == 0) {
                std::lock_guard lock(statsMutex_);
                stats_ = {ps.ps_recv, ps.ps_drop, ps.ps_ifdrop};
            }
        }
    }
}

}  // namespace corvane
