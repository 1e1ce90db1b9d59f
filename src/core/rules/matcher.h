#pragma once
// Rule matching: decides, with the filter on, what becomes of a dispatched frame. An IPv4 frame of
// protocol TCP, UDP or ICMP is tested against the alert, log and counter lists of its protocol;
// an ARP frame takes the first rule of each ARP list untested and records its sender; every other
// frame is dropped.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "capture/dispatched_frame.h"
#include "rules/rule_set.h"

namespace corvane {

struct DecodedFrame;

// What matching decided for one frame; the rules point into the set that was matched.
struct MatchDecision {
    const Rule* alert = nullptr;  // list the frame with this rule's msg
    const Rule* log = nullptr;    // log the frame with this rule's msg
    std::uint16_t countedSlots = 0;
    std::array<std::uint8_t, 256> counted;  // counter slots, once per passing counter rule
    bool arpSender = false;                 // record the ARP sender
};

// The matching step: the tests and their trace texts, no effects. What the decision leads to (the
// row, the log record, the counts, the ARP sender) is carried out by the capture pipeline
// (capture/rule_effects.h).
void decideFrame(const RuleSet& rules, const DispatchedFrame& frame, MatchDecision& decision);
// The same over a frame already decoded.
void decideFrame(const RuleSet& rules, const DecodedFrame& frame, MatchDecision& decision);

// Content search by the plain method (an attempt at every start byte, compared in order), counting
// every byte comparison; the search ends as soon as a comparison would pass the area's end.
bool plainContentSearch(std::span<const std::uint8_t> area, std::string_view content, long& compares);
// The same result, found quickly.
bool fastContentSearch(std::span<const std::uint8_t> area, std::string_view content);

}  // namespace corvane
