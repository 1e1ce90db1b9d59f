#pragma once
// The state a ping or traceroute worker shares with its window and its helper threads. It is
// held by shared pointer, so a window can go away while its threads still run: the window
// detaches its view first, and whatever the threads report after that is dropped.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "tools/result_list.h"
#include "tools/tool_services.h"
#include "tools/tool_view.h"

namespace corvane {

struct ToolWorkerState {
    ToolServices services;
    ResultList results;

    std::atomic<bool> runningFlag{false};  // cleared by Stop/Abort
    std::mutex mutex;                      // guards view, active, pendingLookups
    std::condition_variable changed;
    ToolView* view = nullptr;
    bool active = false;     // the worker thread runs
    int pendingLookups = 0;  // traceroute reverse lookups under way

    // Calls f(view) under the lock while a view is attached.
    template <class F>
    void tell(F&& f) {
        std::lock_guard lock(mutex);
        if (view) f(*view);
    }
    void detach() {
        runningFlag = false;
        std::lock_guard lock(mutex);
        view = nullptr;
        changed.notify_all();
    }
    void setActive(bool on) {
        std::lock_guard lock(mutex);
        active = on;
        changed.notify_all();
    }
    // Sleeps for d, waking early when the view is detached.
    void pause(std::chrono::milliseconds d) {
        std::unique_lock lock(mutex);
        changed.wait_for(lock, d, [&] { return view == nullptr; });
    }
    bool isActive() {
        std::lock_guard lock(mutex);
        return active;
    }
    // Starts the worker thread running body() unless one already runs; when body returns the
    // thread tells the view it finished and marks the worker idle. False when one already ran.
    template <class F>
    static bool launch(const std::shared_ptr<ToolWorkerState>& state, F body) {
        {
            std::lock_guard lock(state->mutex);
            if (state->active) return false;
            state->active = true;
        }
        state->runningFlag = true;
        std::thread([state, body = std::move(body)]() mutable {
            body();
            state->runningFlag = false;
            state->tell([](ToolView& v) { v.finished(); });
            state->setActive(false);
        }).detach();
        return true;
    }
    void waitIdle() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return !active && pendingLookups == 0; });
    }
};

}  // namespace corvane
