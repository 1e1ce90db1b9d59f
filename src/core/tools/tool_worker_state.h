#pragma once
// The state a ping or traceroute worker shares with its window and its helper threads. It is
// held by shared pointer, so a window can go away while its threads still run: the window
// detaches its view first, and whatever the threads report after that is dropped. The threads
// are the front end's (ToolServices::run) or, without one, the worker's own, which the worker
// joins when it is destroyed; none is ever left detached.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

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
    std::vector<std::thread> ownThreads;  // without services.run; guarded by mutex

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
    // Runs f on the front end's threads, or on a thread of the worker's own.
    template <class F>
    static void spawn(const std::shared_ptr<ToolWorkerState>& state, F f) {
        if (state->services.run) {
            state->services.run(std::move(f));
            return;
        }
        std::lock_guard lock(state->mutex);
        state->ownThreads.emplace_back(std::move(f));
    }
    // Joins the worker's own threads, also those started meanwhile (a run starts reverse
    // lookups). Never on one of them.
    void joinOwnThreads() {
        for (;;) {
            std::vector<std::thread> threads;
            {
                std::lock_guard lock(mutex);
                threads.swap(ownThreads);
            }
            if (threads.empty()) return;
            for (std::thread& t : threads) t.join();
        }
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
        spawn(state, [state, body = std::move(body)]() mutable {
            body();
            state->runningFlag = false;
            state->tell([](ToolView& v) { v.finished(); });
            state->setActive(false);
        });
        return true;
    }
    void waitIdle() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return !active && pendingLookups == 0; });
    }
};

}  // namespace corvane
