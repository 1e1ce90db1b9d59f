#pragma once
// The process-wide state of one running program, as one aggregate: main() makes one and passes it
// by reference; tests make their own.
#include <atomic>
#include <functional>
#include <memory>

#include "capture/capture_state.h"
#include "capture/frame_row_texts.h"
#include "capture/packet_list.h"
#include "records/packet_time.h"
#include "capture/row_insertion.h"
#include "decode/port_table.h"
#include "files/log_state.h"
#include "frontend.h"
#include "rules/arp_table.h"
#include "rules/counter_table.h"
#include "rules/published_rule_set.h"
#include "rules/rule_text_store.h"

namespace corvane {

struct AppState {
    CaptureState capture;
    PortTable ports;
    // Rows kept as records (a download) have their texts made from the frame when read, with the
    // port labels of that moment.
    PacketList packets{std::make_shared<FrameRowTexts>(ports)};
    RuleTextStore ruleTexts;
    // Swapped whole by a rebuild; matching takes a view of it once per frame and keeps that set.
    PublishedRuleSet ruleSet;
    CounterTable counters;
    ArpTable arp;
    LogState log;

    // Never null. Set by the front end before any work starts.
    FrontEnd* frontEnd = &nullFrontEnd;
    // Local wall-clock time for the arrival path; the platform installs the real clock.
    std::function<PacketTime()> clock = utcClock;
    // The same wall-clock time of a moment the adapter stamped (seconds since the epoch and
    // milliseconds), for frames that arrive in blocks; the platform installs the local one.
    std::function<PacketTime(std::int64_t seconds, int millisecond)> clockAt = utcClockAt;
    // A capture written to a file as it runs (capture -w): every listed frame also goes here, and
    // the row cap stops only the list (capture/row_insertion.h). Set before the capture starts.
    std::atomic<RowSink*> rowSink{nullptr};

    static PacketTime utcClock();
    static PacketTime utcClockAt(std::int64_t seconds, int millisecond);

private:
    static inline NullFrontEnd nullFrontEnd;
};

}  // namespace corvane
