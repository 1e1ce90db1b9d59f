#pragma once
// The display filter: which rows of the packet list the list view shows. It reads rows and never
// changes anything (no capture, counter, log or trace is touched).
//
// An expression is a rule header, plain words, or a header followed by words:
//   udp any any -> any 53
//   tcp 10.0.0.0/8 any <> any 80 GET
//   ssdp "port: 80"
// A header is recognised when the first word is a protocol ("tcp", "udp", "icmp", "arp") and more
// words follow: protocol, source, source port, direction, destination, destination port, read by
// the rule parser as a rule's fields are, with the variables the rule texts declare. A header
// matches as a rule's header does: the frame's protocol, its addresses under the masks and
// negations, its ports (TCP and UDP) within the ranges, and with "<>" either way round; for "arp"
// the addresses are the ARP sender's and target's protocol addresses.
// A word matches a row when one of the row's shown texts contains it, regardless of case; double
// quotes make one word of a phrase with spaces. A row is shown when the header and every word
// match. An empty expression shows every row.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/rule_set.h"

namespace corvane {

class PacketList;
struct RuleTextStore;

struct DisplayFilter {
    bool hasHeader = false;
    RuleProtocol protocol = RuleProtocol::Tcp;
    Rule header;                     // addresses, ports and direction
    std::vector<std::string> words;  // in lower case

    bool showsAll() const { return !hasHeader && words.empty(); }
    // Host names shown in place of addresses can change what the words match.
    bool readsShownTexts() const { return !words.empty(); }
};

struct DisplayFilterParse {
    std::optional<DisplayFilter> filter;  // none when the expression has an error
    std::string error;                    // what is wrong, for the user
};

// Parses an expression. The variables of the enabled "var" entries of declarations (when given)
// may stand in a header's fields, as in a rule.
DisplayFilterParse parseDisplayFilter(std::string_view expression, const RuleTextStore* declarations = nullptr);

bool displayFilterMatches(const DisplayFilter& filter, const PacketList& list, std::size_t row);

}  // namespace corvane
