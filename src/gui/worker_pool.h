#pragma once
// The application's pool of worker threads for the tool windows' blocking work (name lookups,
// whois queries, ping and traceroute runs and their reverse lookups). The windows hand their work
// here instead of starting threads of their own; a window that goes cancels its work, which then
// runs to its end without touching the window (its answers go through a GuiRelay or a detached
// ToolView), and the exit sequence waits for the pool.
#include <functional>

class QThreadPool;

namespace corvane::gui {

// Made on first use, owned by the application object.
QThreadPool& applicationWorkers();
void runOnApplicationWorkers(std::function<void()> work);
// Blocks until every piece of work handed to the pool has ended.
void waitForApplicationWorkers();

}  // namespace corvane::gui
