#include "capture/rule_effects.h"

#include "app_state.h"
#include "capture/frame_summary.h"
#include "capture/row_insertion.h"
#include "files/log_file.h"
#include "proto/decoded_frame.h"
#include "rules/arp_table.h"
#include "rules/counter_table.h"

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

void applyMatchDecision(AppState& state, const DispatchedFrame& frame, const DecodedFrame& decoded,
                        const MatchDecision& d) {
    // The structured outputs (a JSON Lines log, the system log) need the row's texts for log
    // events too; the other formats never pay for them.
    const bool structured = state.log.alertsLeaveTheList.load(std::memory_order_relaxed);
    // Past the list's cap a capture written to a file lists the frame to the file alone.
    const bool fileOnly = d.alert && !structured && listFullForSink(state);
    PacketSummary summary = PacketSummary::initial();
    if ((d.alert && !fileOnly) || (d.log && structured))
        summariseFrame(decoded, state.ports, summary);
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
        const ArpHeader arp = decoded.arp();
        if (arp.hasSender())
            recordArpSender(state, arpAddressText(arp.senderAddress()), arpHardwareText(arp.senderHardware()));
    }
}

void matchFrame(AppState& state, const DispatchedFrame& frame) {
    const RuleSetView rules(state.ruleSet);
    const DecodedFrame decoded = decodeFrame(frame.bytes, frame.frameType, frame.payloadOffset);
    MatchDecision decision;
    decideFrame(*rules, decoded, decision);
    applyMatchDecision(state, frame, decoded, decision);
}

}  // namespace corvane
