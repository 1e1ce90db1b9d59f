#include "capture/address_resolution.h"

#include <set>

#include "app_state.h"
#include "tools/ipv4_text.h"

namespace corvane {

std::string resolveProgressText(std::int64_t done, std::int64_t total) {
    return std::to_string(done) + " of " + std::to_string(total) + " lookups complete";
}

namespace {

// 255.255.255.255 is the broadcast address, never a host with a name.
constexpr std::uint32_t kBroadcast = 0xFFFFFFFFu;

class Resolution {
public:
    Resolution(AppState& state, ProgressJob& job, const ResolveHooks& hooks)
        : list_(state.packets), names_(state.packets.names()), job_(job), hooks_(hooks), front_(*state.frontEnd),
          generation_(names_.generation()) {}

    ResolveOutcome run() {
        std::size_t rows = list_.size();
        startProgress(rows);
        cover(rows);
        for (std::size_t j = 0; j < rows; ++j) {
            std::string cells[2];
            if (!readRow(j, cells)) {
                outcome_.cleared = true;
                break;
            }
            for (const std::string& cell : cells) resolveCell(cell);
            rows = list_.size();
            if (names_.generation() != generation_) {
                outcome_.cleared = true;
                break;
            }
            if (rows != shownTotal_) startProgress(rows);
            cover(rows);
            outcome_.rowsDone = j + 1;
            if (job_.sink) job_.sink->progress(static_cast<std::int64_t>(j + 1));
            if (job_.continueFlag.load() == 0) {
                outcome_.cancelled = true;
                break;
            }
        }
        return outcome_;
    }

private:
    // Copies the two address cells of row j out of the list; false when the list was cleared.
    bool readRow(std::size_t j, std::string (&cells)[2]) {
        const auto lease = list_.readLease();
        if (names_.generation() != generation_ || j >= list_.size()) return false;
        cells[0] = list_.storedText(j, ColSource);
        cells[1] = list_.storedText(j, ColDestination);
        return true;
    }

    void resolveCell(const std::string& text) {
        // A cancel (the user's, or the program ending) is honoured before every lookup, since one
        // lookup may block for seconds.
        if (job_.continueFlag.load() == 0) return;
        const auto address = parseDotted(text);
        if (!address || *address == kBroadcast) return;
        if (failed_.contains(text) || names_.find(text)) return;
        ++outcome_.lookups;
        std::optional<std::string> name = hooks_.reverse ? hooks_.reverse(*address) : std::nullopt;
        if (!name || name->empty()) {
            failed_.insert(text);
            return;
        }
        if (names_.add(generation_, text, std::move(*name))) {
            ++outcome_.namesFound;
            front_.addressNamesChanged();
        }
    }

    void cover(std::size_t rows) {
        if (rows > covered_ && names_.cover(generation_, rows)) {
            covered_ = rows;
            if (names_.size() > 0) front_.addressNamesChanged();
        }
    }

    void startProgress(std::size_t rows) {
        shownTotal_ = rows;
        if (job_.sink) job_.sink->start(static_cast<std::int64_t>(rows));
    }

    const PacketList& list_;
    AddressNames& names_;
    ProgressJob& job_;
    const ResolveHooks& hooks_;
    FrontEnd& front_;
    const std::uint64_t generation_;
    std::set<std::string, std::less<>> failed_;
    std::size_t shownTotal_ = 0;
    std::size_t covered_ = 0;
    ResolveOutcome outcome_;
};

}  // namespace

ResolveOutcome resolveAddresses(AppState& state, ProgressJob& job, const ResolveHooks& hooks) {
    bool paused = false;
    if (hooks.pauseCapture) {
        paused = hooks.pauseCapture();
    } else {
        state.capture.stopFlag.store(1);
    }
    const ResolveOutcome outcome = Resolution(state, job, hooks).run();
    if (job.sink) job.sink->end();
    state.frontEnd->status(1, kResolveDoneText);
    if (paused && hooks.resumeCapture) hooks.resumeCapture();
    return outcome;
}

std::thread startAddressResolution(AppState& state, std::shared_ptr<ProgressJob> job, ResolveHooks hooks,
                                   std::shared_ptr<ProgressSink> window) {
    if (window) job->sink = window.get();
    return std::thread([&state, job = std::move(job), hooks = std::move(hooks), window = std::move(window)] {
        resolveAddresses(state, *job, hooks);
    });
}

}  // namespace corvane
