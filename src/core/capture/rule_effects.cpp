#include "capture/rule_effects.h"

#include "app_state.h"
#include "capture/frame_summary.h"
#include "capture/row_insertion.h"
#include "files/log_file.h"
#include "rules/arp_table.h"
#include "rules/counter_table.h"
#include "util/byte_reader.h"

namespace corvane {

void applyMatchDecision(AppState& state, const DispatchedFrame& frame, const MatchDecision& d) {
    if (d.alert) {
        PacketSummary summary = PacketSummary::initial();
        summariseFrame(frame.frameType, frame.bytes, frame.payloadOffset, state.ports, summary);
        insertRow(state, frame.time, frame.bytes, summary, d.alert->msg);
    }
    if (d.log) logFrame(state, frame.time, frame.bytes, d.log->msg);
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
