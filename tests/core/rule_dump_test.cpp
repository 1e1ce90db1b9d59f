// The rule dump: the lines that show one parsed rule in the trace.
#include <gtest/gtest.h>

#include <string>

#include "rules/rule_dump.h"
#include "rules/rule_parser.h"

namespace corvane {
namespace {

// Parses a rule text and compares its dump as one string, so labels, tabs, line ends and field
// order all count. ruleOf stores the text as entry 0, parses the store and copies out the first
// rule it finds in any list. dumpAfterIdentity checks the first dump line by its prefix alone and
// joins the lines after it for the comparison.
Rule ruleOf(const std::string& text) {
    RuleTextStore store;
    setRuleText(store, 0, text, true);
    const RuleSet set = parseRules(store);
    for (const auto& group : set.lists)
        for (const auto& list : group)
            if (!list.empty()) return list.front();
    // This failure does not stop the test: the caller goes on with a blank rule, and the message
    // shows which text gave nothing.
    ADD_FAILURE() << text;
    return {};
}

// The dump without its first line, which shows where the record lives.
std::string dumpAfterIdentity(const Rule& rule) {
    const auto lines = ruleDumpLines(rule);
    EXPECT_EQ(lines[0].rfind("cur ptr:\t ", 0), 0u);
    std::string text;
    for (std::size_t i = 1; i < lines.size(); ++i) text += lines[i];
    return text;
}

TEST(RuleDump, PlainRule) {
    EXPECT_EQ(dumpAfterIdentity(ruleOf("alert tcp any any -> any any ()")),
              "next ptr:\t 0\r\n"
              "src ip:\t\t  0.0.0.0\r\n"
              "src mask:\t 0.0.0.0\r\n"
              "dst ip:\t\t  0.0.0.0\r\n"
              "dst mask:\t 0.0.0.0\r\n"
              "src ports:\t 0 - 65535\r\n"
              "dst ports:\t 0 - 65535\r\n"
              "direction:\t '->'\r\n"
              "\r\n------------------------------------------------------\r\n\r\n");
}

TEST(RuleDump, EveryOptionInItsOrder) {
    // The options stand in exactly the reverse of the order in which the dump prints them, so a
    // dump that followed the rule text would fail.
    const Rule r = ruleOf(
        "log tcp !10.0.0.0/8 1024: <> 192.168.1.1 :1023 (icmp_seq:9; icmp_id:8; icode:7; itype:6; ack:4294967295; "
        "seq:3000000000; flags:SA; fragbits:RDM; id:65535; tos:5; ttl:255; content:\"GET\"; msg:\"m\"; dsize:65535; "
        "depth:2147483648; offset:12;)");
    // Depth, seq and ack print as signed 32-bit numbers: 3000000000 - 4294967296 gives
    // -1294967296. Flags print in hex without a prefix, so SA (0x02 + 0x10) shows as 12.
    EXPECT_EQ(dumpAfterIdentity(r),
              "next ptr:\t 0\r\n"
              "src ip:\t\t !10.0.0.0\r\n"
              "src mask:\t 255.0.0.0\r\n"
              "dst ip:\t\t  192.168.1.1\r\n"
              "dst mask:\t 255.255.255.255\r\n"
              "src ports:\t 1024 - 65535\r\n"
              "dst ports:\t 0 - 1023\r\n"
              "direction:\t '<>'\r\n"
              "offset:\t\t 12\r\n"
              "depth:\t\t -2147483648\r\n"
              "dsize:\t\t 65535\r\n"
              "msg:\t\t m\r\r\n"
              "content:\t GET\r\n"
              "ttl:\t\t 255\r\n"
              "tos:\t\t 5\r\n"
              "id:\t\t 65535\r\n"
              "fragbits:\t 0x7\r\n"
              "flags:\t\t 12\r\n"
              "seq:\t\t -1294967296\r\n"
              "ack:\t\t -1\r\n"
              "itype:\t\t 6\r\n"
              "icode:\t\t 7\r\n"
              "icmp_id:\t 8\r\n"
              "icmp_seq:\t 9\r\n"
              "\r\n------------------------------------------------------\r\n\r\n");
}

}  // namespace
}  // namespace corvane
