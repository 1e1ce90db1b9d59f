#pragma once
// Address resolution of the packet list: every IPv4 address in the Source and Destination
// columns is looked up by address once, and the names found go into the list's AddressNames, so
// that every view shows them at once in place of the address. An address whose lookup failed is
// not tried again in the same run. Rows that arrive while the job runs are included: the row
// count is read again after every row. Clearing the list ends the job (the rows it walks are gone).
//
// The job runs on a thread of its own and reports in its progress window: start with the number
// of rows (again whenever it grows), progress with the rows done, end once. Cancel (continueFlag
// 0) ends it after the row under way; the names found so far stay. It ends with "Operation
// complete!" in status part 1, also after Cancel.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace corvane {

struct AppState;
struct ProgressJob;
class ProgressSink;

inline constexpr std::string_view kResolveWaitText = "Resolving IP addresses.  Please wait...";
inline constexpr std::string_view kResolveDoneText = "Operation complete!";

// "%d of %d lookups complete"
std::string resolveProgressText(std::int64_t done, std::int64_t total);

struct ResolveHooks {
    // A blocking lookup of one IPv4 address (host order, 10.1.2.3 is 0x0A010203): its host name,
    // or nothing.
    std::function<std::optional<std::string>(std::uint32_t address)> reverse;
    // Called first: stops a capture that runs and says whether one did (a front end may have
    // paused it already and only tell). Without it the job sets the stop flag when it is clear,
    // and nothing starts the capture again.
    std::function<bool()> pauseCapture;
    // Called last when pauseCapture stopped a capture: starts it again without resetting its
    // counters.
    std::function<void()> resumeCapture;
};

struct ResolveOutcome {
    std::size_t rowsDone = 0;
    std::size_t lookups = 0;
    std::size_t namesFound = 0;
    bool cancelled = false;
    bool cleared = false;  // the list was cleared under the job
};

// Runs the job on the calling thread.
ResolveOutcome resolveAddresses(AppState& state, ProgressJob& job, const ResolveHooks& hooks);

// Runs it on a thread of its own; the window, if given, becomes the job's sink and lives until
// the thread ends.
std::thread startAddressResolution(AppState& state, std::shared_ptr<ProgressJob> job, ResolveHooks hooks,
                                   std::shared_ptr<ProgressSink> window = nullptr);

}  // namespace corvane
