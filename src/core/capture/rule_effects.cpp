#include "capture/rule_effects.h"

#include "app_state.h"
#include "capture/frame_summary.h"
#include "capture/row_insertion.h"
#include "files/log_file.h"
#include "rules/arp_table.h"
#include "rules/counter_table.h"
#include "util/byte_reader.h"

namespace corvane {

namespace {
// An alert or log event of the frame for the structured outputs, with the row's texts.
AlertEvent eventOf(const DispatchedFrame& frame, const Rule& rule, const PacketSummary& summary) {
    AlertEvent e;
    e.frame = frame.bytes;
    e.frameType = frame.frameType;
    e.payloadOffset = frame.payloadOffset;
    e.message = rule.msg;
    if (rule.hasCounterId) e.counterId = rule.counterId;
    e.type = summary.type.view();
    e.info = summary.info.view();
    return e;
}
}  // namespace

void applyMatchDecision(AppState& state, const DispatchedFrame& frame, const MatchDecision& d) {
    // The structured outputs (a JSON Lines log, the system log) need the row's texts for log
    // events too; the other formats never pay for them.
    const bool structured = state.log.alertsLeaveTheList.load(std::memory_order_relaxed);
    // Past the list's cap a capture written to a file lists the frame to the file alone.
    const bool fileOnly = d.alert && !structured && listFullForSink(state);
    PacketSummary summary = PacketSummary::initial();
    if ((d.alert && !fileOnly) || (d.log && structured))
        summariseFrame(frame.frameType, frame.bytes, frame.payloadOffset, state.ports, summary);
    if (fileOnly) {
        sinkRowOnly(state, frame.time, frame.bytes);
    } else if (d.alert) {
        insertRow(state, frame.time, frame.bytes, summary, d.alert->msg, frame.origin);
        if (structured) logAlert(state, frame.time, eventOf(frame, *d.alert, summary));
    }
    if (d.log) {
        if (structured) {
            const AlertEvent event = eventOf(frame, *d.log, summary);
            logFrame(state, frame.time, frame.bytes, d.log->msg, &event);
        } else {
            logFrame(state, frame.time, frame.bytes, d.log->msg);
        }
    }
    const auto length = static_cast<std::uint32_t>(frame.bytes.size());
    for (std::uint16_t i = 0; i < d.countedSlots; ++i) {
        countFrame(state.counters, d.counted[i], length);
        state.frontEnd->countersChanged(d.counted[i]);
    }
    if (d.arpSender) {
        // Sender hardware address (6 bytes) and sender protocol address (4), at 8 in the ARP header.
        const auto sender = ByteReader(frame.bytes).slice(frame.payloadOffset + 8, 10);
        if (sender.size() == 10) recordArpSender(state, arpAddressText(sender.data() + 6), arpHardwareText(sender.data()));
    }
}

void matchFrame(AppState& state, const DispatchedFrame& frame) {
    const RuleSetView rules(state.ruleSet);
    MatchDecision decision;
    decideFrame(*rules, frame, decision);
    applyMatchDecision(state, frame, decision);
}

}  // namespace corvane
