// The rule parser: fields, variables, addresses, ports, direction, options and its trace texts.
#include <gtest/gtest.h>

#include <random>

#include <string>
#include <vector>

#include "rules/rule_parser.h"
#include "rules/trace.h"

namespace corvane {
namespace {

// Feeds rule texts through a store into the parser and checks both results: the rules, sorted into
// lists by action and protocol, and the text sent to the trace. The trace sink is shared by the
// whole program, so a test that reads the trace must hold a TraceCapture before it parses, and the
// capture closes the trace again when it goes out of scope. Most tests are tables of small cases
// whose texts are built around one varying field. Store order matters throughout, because
// variables and the end of the pass depend on it.
struct TraceCapture {
    std::string text;
    TraceCapture() {
        // The sink keeps a pointer to this object, so the capture must stay in place until its
        // destructor has removed the sink.
        setTraceSink([this](std::string_view t) { text.append(t); });
    }
    // This closes the trace instead of restoring an earlier sink, so captures must not be nested:
    // the outer one would receive nothing more.
    ~TraceCapture() { setTraceSink({}); }
};

// The position in the vector becomes the entry number, and all entries are enabled. An empty text
// in the middle would therefore end the pass there.
RuleTextStore storeOf(const std::vector<std::string>& texts) {
    RuleTextStore store;
    for (std::size_t i = 0; i < texts.size(); ++i) setRuleText(store, i, texts[i], true);
    return store;
}

// Parses one text and returns the only rule it gave (fails the test otherwise).
Rule onlyRule(const std::string& text, RuleAction action = RuleAction::Alert, RuleProtocol protocol = RuleProtocol::Tcp) {
    const RuleSet set = parseRules(storeOf({text}));
    // The count covers the whole set, while the rule is taken from the one list asked for. A
    // failed count does not stop the test; a blank rule is returned if that list is empty.
    EXPECT_EQ(set.size(), 1u) << text;
    const auto& list = set.list(action, protocol);
    return list.empty() ? Rule{} : list.front();
}

// A space ends a field unless it lies between a "(" and the next ")". Two spaces in a row give an
// empty field, and an empty text still counts as one field.
TEST(RuleFields, CutAtSpacesOutsideParentheses) {
    struct Case {
        const char* text;
        std::vector<std::string_view> fields;
    } cases[] = {
        {"a b c", {"a", "b", "c"}},
        {"a  b", {"a", "", "b"}},
        {"", {""}},
        {"x (a b) y", {"x", "(a b)", "y"}},
        {"x (a (b) c d", {"x", "(a (b)", "c", "d"}},  // stretches do not nest
        {"x )a b", {"x", ")a", "b"}},
        {"x (a b", {"x", "(a b"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(splitRuleFields(c.text), c.fields) << c.text;
        // The count has to agree with the split, since a rule's fields are found by their
        // position.
        EXPECT_EQ(countRuleFields(c.text), c.fields.size()) << c.text;
    }
}

TEST(RuleNumbers, LeadingDigitsWrapIn32Bits) {
    // Reading stops at the first character that is not a digit. A sign or a leading space
    // therefore gives 0, and 4294967297 is 2^32 + 1, which wraps to 1.
    EXPECT_EQ(leadingNumber("123abc"), 123u);
    EXPECT_EQ(leadingNumber("-5"), 0u);
    EXPECT_EQ(leadingNumber(" 5"), 0u);
    EXPECT_EQ(leadingNumber(""), 0u);
    EXPECT_EQ(leadingNumber("4294967297"), 1u);
}

TEST(RuleParser, DefaultRulesFillTheirLists) {
    RuleTextStore store;
    installDefaultRules(store);
    const RuleSet set = parseRules(store);
    // Eight rules in total and one in each of these eight lists also prove that the log lists stay
    // empty.
    EXPECT_EQ(set.size(), 8u);
    for (RuleAction a : {RuleAction::Alert, RuleAction::Counter})
        for (RuleProtocol p : {RuleProtocol::Tcp, RuleProtocol::Udp, RuleProtocol::Icmp, RuleProtocol::Arp})
            EXPECT_EQ(set.list(a, p).size(), 1u);
    const Rule& tcp = set.list(RuleAction::Counter, RuleProtocol::Tcp).front();
    EXPECT_TRUE(tcp.hasCounterId);
    EXPECT_EQ(tcp.counterId, 3);
    EXPECT_TRUE(tcp.hasMsg);
    EXPECT_EQ(tcp.msg, "tcp traffic");
    // The OR is zero only if all four values are zero, which is how "any" is stored for both ends.
    EXPECT_EQ(tcp.srcAddr | tcp.srcMask | tcp.dstAddr | tcp.dstMask, 0u);
    EXPECT_EQ(tcp.srcPortLow, 0);
    EXPECT_EQ(tcp.srcPortHigh, 65535);
    EXPECT_EQ(tcp.dstPortLow, 0);
    EXPECT_EQ(tcp.dstPortHigh, 65535);
    EXPECT_EQ(tcp.direction, kOneWay);
    const Rule& arp = set.list(RuleAction::Alert, RuleProtocol::Arp).front();
    EXPECT_FALSE(arp.hasMsg || arp.hasContent || arp.hasCounterId || arp.hasTtl || arp.hasTcpFlags);
    EXPECT_EQ(arp.msg, "");
}

TEST(RuleParser, AddressForms) {
    struct Case {
        const char* field;
        char negated;
        std::uint32_t address, mask;
    } cases[] = {
        {"any", ' ', 0, 0},
        {"!192.168.1.1", '!', 0xC0A80101, 0xFFFFFFFF},
        {"10.0.0.0/8", ' ', 0x0A000000, 0xFF000000},
        {"10.0.0.0/0", ' ', 0x0A000000, 0},
        {"10.0.0.0/24", ' ', 0x0A000000, 0xFFFFFF00},
        {"10.0.0.1/32", ' ', 0x0A000001, 0xFFFFFFFF},
        {"10.0.0.1/40", ' ', 0x0A000001, 0xFFFFFFFF},   // a prefix above 32 is a single host
        {"10.0.0.1/4294967304", ' ', 0x0A000001, 0xFF000000},  // 2^32 + 8 wraps to 8
        {"10.0.0.1/x", ' ', 0x0A000001, 0},
        {"10.1", ' ', 0x0A000001, 0xFFFFFFFF},         // the standard conversion's short form
        {"0x0A.0.0.010", ' ', 0x0A000008, 0xFFFFFFFF},  // hex and octal parts
        {"10.0.0.256", ' ', 0xFFFFFFFF, 0xFFFFFFFF},    // does not convert
        {"host", ' ', 0xFFFFFFFF, 0xFFFFFFFF},
        {"!any", '!', 0, 0},
        {"", ' ', 0xFFFFFFFF, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        // The same field goes into both ends, so source and destination must be read alike. The
        // empty case leaves two spaces in a row, which give an empty field and keep the later
        // fields in place.
        const Rule r = onlyRule(std::string("alert tcp ") + c.field + " any -> " + c.field + " any ()");
        EXPECT_EQ(r.srcNegated, c.negated) << c.field;
        EXPECT_EQ(r.srcAddr, c.address) << c.field;
        EXPECT_EQ(r.srcMask, c.mask) << c.field;
        EXPECT_EQ(r.dstNegated, c.negated) << c.field;
        EXPECT_EQ(r.dstAddr, c.address) << c.field;
        EXPECT_EQ(r.dstMask, c.mask) << c.field;
    }
}

TEST(RuleParser, PortForms) {
    struct Case {
        const char* field;
        // A side left empty beside the colon is open (0 or 65535), but a side without leading
        // digits is 0, so "5:x" gives 5 to 0, a range that holds no port. Values are cut to 16
        // bits: 70000 - 65536 = 4464.
        std::uint16_t low, high;
    } cases[] = {
        {"any", 0, 65535}, {"80", 80, 80},     {"1024:", 1024, 65535}, {":1023", 0, 1023},
        {"1:1024", 1, 1024}, {"!80", 0, 0},    {"70000", 4464, 4464},  {"x:", 0, 65535},
        {"5:x", 5, 0},       {"", 0, 0},       {"Any", 0, 0},          {"1:2:3", 1, 2},
    };
    for (const Case& c : cases) {
        const Rule r = onlyRule(std::string("alert tcp any ") + c.field + " -> any " + c.field + " ()");
        EXPECT_EQ(r.srcPortLow, c.low) << c.field;
        EXPECT_EQ(r.srcPortHigh, c.high) << c.field;
        EXPECT_EQ(r.dstPortLow, c.low) << c.field;
        EXPECT_EQ(r.dstPortHigh, c.high) << c.field;
    }
}

TEST(RuleParser, DirectionForms) {
    struct Case {
        const char* field;
        // In these cases a field that starts with "<" means both ways and the rest mean one way;
        // the second character makes no difference.
        std::uint8_t direction;
    } cases[] = {{"->", kOneWay}, {"<>", kBothWays}, {"<-", kBothWays}, {"--", kOneWay}, {"<", kBothWays}, {"", kOneWay}};
    for (const Case& c : cases)
        EXPECT_EQ(onlyRule(std::string("alert tcp any any ") + c.field + " any any ()").direction, c.direction) << c.field;
}

TEST(RuleParser, EntriesThatGiveNoRule) {
    const char* texts[] = {
        "Alert tcp any any -> any any ()",   // keywords are case-sensitive
        "alert TCP any any -> any any ()",
        "alert  tcp any any -> any any ()",  // two spaces: empty protocol field
        "drop tcp any any -> any any ()",
        "alert ip any any -> any any ()",
    };
    for (const char* text : texts) {
        TraceCapture trace;
        // These entries have enough fields, so they are read to the end and dropped without an
        // error marker. The doubled space even makes nine fields, with an empty one where the
        // protocol belongs.
        EXPECT_EQ(parseRules(storeOf({text})).size(), 0u) << text;
        // The fields are traced, each followed by a space, then the line break and nothing more.
        EXPECT_EQ(trace.text.find(" << ERROR >> "), std::string::npos) << text;
        ASSERT_GE(trace.text.size(), 2u);
        EXPECT_EQ(trace.text.substr(trace.text.size() - 3), " \r\n") << text;
    }
}

TEST(RuleParser, ShortEntriesAreTracedAndDropped) {
    struct Case {
        // A rule needs eight fields and a declaration three. The first case has seven, because its
        // option field is missing.
        std::vector<std::string> texts;
        std::string trace;
    } cases[] = {
        {{"alert tcp any any -> any any"}, "alert tcp any any -> any any  << ERROR >> \r\n"},
        {{"alert"}, "alert  << ERROR >> \r\n"},
        {{"var X"}, "var X  << ERROR >> \r\n"},
        // The short declaration declares nothing, so the rule after it fails on $X.
        {{"var X", "alert tcp $X any -> any any ()"}, "var X  << ERROR >> \r\nalert tcp $X  << ERROR >> \r\n"},
        // A short entry naming an undeclared variable stops at that field, with one marker.
        {{"alert $Y"}, "alert $Y  << ERROR >> \r\n"},
    };
    for (const Case& c : cases) {
        TraceCapture trace;
        EXPECT_EQ(parseRules(storeOf(c.texts)).size(), 0u) << c.texts.back();
        // Comparing the whole trace also proves that there is one marker per failed entry. The two
        // spaces before "<<" are the one that follows the last field and the one that opens the
        // marker.
        EXPECT_EQ(trace.text, c.trace) << c.texts.back();
    }
}

TEST(RuleParser, VariablesAreKnownAfterTheirDeclaration) {
    const RuleSet set = parseRules(storeOf({
        "alert tcp $HOME any -> any any (msg:\"early\";)",
        "var HOME 192.168.0.0/16;",
        "alert tcp $HOME any -> any any (msg:\"home\";)",
        "var HOME 10.0.0.0/8;",  // the first declaration wins
        "alert tcp any any -> $HOME any (msg:\"again\";)",
    }));
    const auto& list = set.list(RuleAction::Alert, RuleProtocol::Tcp);
    // Five entries leave two rules: two are declarations, and the first rule uses HOME before it
    // is declared, so it is dropped.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].msg, "home");
    EXPECT_EQ(list[0].srcAddr, 0xC0A80000u);
    EXPECT_EQ(list[0].srcMask, 0xFFFF0000u);
    // If the second declaration had replaced the first, this would be 0x0A000000.
    EXPECT_EQ(list[1].dstAddr, 0xC0A80000u);
}

TEST(RuleParser, UndeclaredVariableTracesTheFieldsReadSoFar) {
    TraceCapture trace;
    EXPECT_EQ(parseRules(storeOf({"alert tcp $HOME any -> any any ()"})).size(), 0u);
    // Reading stops at the variable, so the fields after it do not appear in the trace.
    EXPECT_EQ(trace.text, "alert tcp $HOME  << ERROR >> \r\n");
}

TEST(RuleParser, VariableSubstitution) {
    RuleTextStore store = storeOf({
        "var OFF 1.2.3.4;",
        "var ACT alert;",
        "var OPTS (msg:\"from var\"; ttl:9;);",
        "var M \"quoted\";",
        "var REF $ACT;",  // taken as written, never looked up again
        "$ACT tcp any any -> any any $OPTS",
        "alert udp any any -> any any (msg:$M; content:$NOPE;)",
        "$REF icmp any any -> any any ()",
    });
    store.entries[0].enabled = false;  // a disabled declaration declares nothing
    // Entry 8 directly follows the eight texts above. A gap would be an empty entry and would end
    // the pass before this one.
    setRuleText(store, 8, "alert tcp $OFF any -> any any ()", true);
    TraceCapture trace;
    const RuleSet set = parseRules(store);
    // The two rules come from entries 5 and 6. Entry 7 names no action after substitution, and
    // entry 8 uses the variable whose declaration is disabled.
    EXPECT_EQ(set.size(), 2u);
    const Rule& tcp = set.list(RuleAction::Alert, RuleProtocol::Tcp).front();
    EXPECT_EQ(tcp.msg, "from var");
    // The value of OPTS has semicolons of its own. Reaching ttl shows that it is not cut at the
    // first of them.
    EXPECT_EQ(tcp.ttl, 9);
    const Rule& udp = set.list(RuleAction::Alert, RuleProtocol::Udp).front();
    // The quotes belong to the value of M, so after substitution the option reads like one written
    // with a quoted text.
    EXPECT_EQ(udp.msg, "quoted");
    EXPECT_FALSE(udp.hasContent);  // an undeclared variable in a value leaves the option without one
    // Fields are traced as written, not as substituted.
    EXPECT_NE(trace.text.find("$ACT tcp any any -> any any $OPTS \r\n"), std::string::npos);
    // $REF stands for the text "$ACT", which is no action: no icmp rule and no error marker.
    EXPECT_TRUE(set.list(RuleAction::Alert, RuleProtocol::Icmp).empty());
    EXPECT_NE(trace.text.find("$REF icmp any any -> any any () \r\n"), std::string::npos);
    EXPECT_NE(trace.text.find("alert tcp $OFF  << ERROR >> \r\n"), std::string::npos);
}

TEST(RuleParser, OptionValues) {
    struct Case {
        const char* options;
        // Each check looks at the has-flag as well as the value where it matters. A number option
        // without a value is present with 0, while msg without one is absent. A counter_id above
        // 255 also withdraws an earlier valid one. Semicolons split options even inside quotes, so
        // msg:"a;b" yields the value "a with one quote, which ends up empty. Flag letters add up:
        // S is 0x02 and A is 0x10, giving 0x12, and unknown letters add nothing.
        bool (*check)(const Rule&);
    } cases[] = {
        {"counter_id:255;", [](const Rule& r) { return r.hasCounterId && r.counterId == 255; }},
        {"counter_id:300;", [](const Rule& r) { return !r.hasCounterId; }},
        {"counter_id:5; counter_id:300;", [](const Rule& r) { return !r.hasCounterId; }},
        {"counter_id:;", [](const Rule& r) { return r.hasCounterId && r.counterId == 0; }},
        {"msg:\"a;b\";", [](const Rule& r) { return r.hasMsg && r.msg.empty(); }},
        {"msg:\"x\";msg:\"y\"", [](const Rule& r) { return r.msg == "y"; }},
        {"msg:x;", [](const Rule& r) { return r.hasMsg && r.msg.empty(); }},
        {"msg;", [](const Rule& r) { return !r.hasMsg; }},
        {"msg:;", [](const Rule& r) { return !r.hasMsg; }},
        {"msg :\"a\";", [](const Rule& r) { return !r.hasMsg; }},
        {"  msg:  \"sp\" ;", [](const Rule& r) { return r.msg == "sp\""; }},  // spaces before ";" stay
        {"content:\"GET\";", [](const Rule& r) { return r.hasContent && r.content == "GET"; }},
        {"content:\"\";", [](const Rule& r) { return r.hasContent && r.content.empty(); }},
        {"flags:SA;", [](const Rule& r) { return r.hasTcpFlags && r.tcpFlags == 0x12; }},
        {"flags:FSRPAU21x;", [](const Rule& r) { return r.tcpFlags == 0xFF; }},
        {"flags:;", [](const Rule& r) { return r.hasTcpFlags && r.tcpFlags == 0; }},
        {"fragbits:DM;", [](const Rule& r) { return r.hasFragbits && r.fragbits == 3; }},
        {"fragbits:Rx;", [](const Rule& r) { return r.fragbits == 4; }},
        {"ttl: 64;", [](const Rule& r) { return r.hasTtl && r.ttl == 64; }},
        {"ttl:", [](const Rule& r) { return r.hasTtl && r.ttl == 0; }},
        {"ttl;", [](const Rule& r) { return r.hasTtl && r.ttl == 0; }},
        {"ttl:300", [](const Rule& r) { return r.ttl == 44; }},  // cut to 8 bits
        {"tos:16; id:256", [](const Rule& r) { return r.hasTos && r.tos == 16 && r.hasIpId && r.ipId == 256; }},
        {"dsize:70000", [](const Rule& r) { return r.hasDsize && r.dsize == 4464; }},
        {"seq:3000000000; ack:7", [](const Rule& r) { return r.seq == 3000000000u && r.hasAck && r.ack == 7; }},
        {"itype:8; icode:0; icmp_id:1; icmp_seq:2",
         [](const Rule& r) { return r.hasItype && r.itype == 8 && r.hasIcode && r.hasIcmpId && r.icmpId == 1 && r.icmpSeq == 2; }},
        {"offset:4; depth:10", [](const Rule& r) { return r.hasOffset && r.offset == 4 && r.hasDepth && r.depth == 10; }},
        {"ipopts:rr; nosuch:1; TTL:5", [](const Rule& r) { return !r.hasTtl; }},
    };
    for (const Case& c : cases) {
        const Rule r = onlyRule(std::string("alert tcp any any -> any any (") + c.options + ")");
        EXPECT_TRUE(c.check(r)) << c.options;
    }
}

TEST(RuleParser, OptionListBounds) {
    // The protected stretch ends at the first ")", so the option field is cut at the next space.
    Rule r = onlyRule("alert tcp any any -> any any (msg:\"x (y) z\";)");
    // The option field is (msg:"x (y) and its list is msg:"x (y. The value loses its first and
    // last characters, here the opening quote and the y, which leaves "x (". The rest, z";),
    // becomes a ninth field.
    EXPECT_EQ(r.msg, "x (");
    // The list runs from the first "(" to the last ")" of the field.
    // Here that is "ttl:1;)(ttl:2;": the second keyword reads ")(ttl" and is not recognised.
    r = onlyRule("alert tcp any any -> any any junk(ttl:1;)(ttl:2;)tail");
    EXPECT_EQ(r.ttl, 1);
    // No brackets, no closing one, a closing one before the opening one, and an empty list: none
    // of these yields an option, yet each entry still gives a rule.
    for (const char* field : {"ttl:1;", "(ttl:1;", "ttl:1;)(", "()"}) {
        r = onlyRule(std::string("alert tcp any any -> any any ") + field);
        EXPECT_FALSE(r.hasTtl) << field;
    }
    // Fields after the eighth are traced and otherwise ignored.
    TraceCapture trace;
    r = onlyRule("alert tcp any any -> any any (ttl:3;) extra");
    EXPECT_EQ(r.ttl, 3);
    // The search is tied to position 0, so it tests only the start of the trace; the dump of the
    // rule follows.
    EXPECT_EQ(trace.text.rfind("alert tcp any any -> any any (ttl:3;) extra \r\n", 0), 0u);
}

TEST(RuleParser, EmptyEntryEndsThePassAndDisabledEntriesAreSkipped) {
    RuleTextStore store;
    installDefaultRules(store);
    store.entries[1].enabled = false;
    // Clearing the text differs from disabling the entry: the pass skips entry 1 and goes on, but
    // stops here, so entries 6, 7 and 9 are not read.
    store.entries[5].text.clear();
    setRuleText(store, 9, "alert tcp any any -> any any ()", true);
    const RuleSet set = parseRules(store);
    EXPECT_EQ(set.size(), 4u);  // entries 0, 2, 3, 4
    EXPECT_TRUE(set.list(RuleAction::Alert, RuleProtocol::Udp).empty());
    // Entry 9 is another alert tcp rule, so a count of 2 would mean that the pass had gone beyond
    // the empty entry.
    EXPECT_EQ(set.list(RuleAction::Alert, RuleProtocol::Tcp).size(), 1u);
    EXPECT_TRUE(set.list(RuleAction::Counter, RuleProtocol::Udp).empty());
}

TEST(RuleParser, ListsKeepTheOrderOfTheStore) {
    const RuleSet set = parseRules(storeOf({
        "log udp any any -> any any (msg:\"1\";)",
        "alert udp any any -> any any (msg:\"2\";)",
        "log udp any any -> any any (msg:\"3\";)",
    }));
    // The alert rule between the two log rules goes to a list of its own and does not disturb
    // their order.
    const auto& logs = set.list(RuleAction::Log, RuleProtocol::Udp);
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[0].msg, "1");
    EXPECT_EQ(logs[1].msg, "3");
}

TEST(RuleParser, TraceOfOneRule) {
    TraceCapture trace;
    parseRules(storeOf({"counter tcp any any -> any any (counter_id:3; msg:\"tcp traffic\";)"}));
    const std::string& t = trace.text;
    // The comparison ends just before the record's address, which changes from run to run.
    EXPECT_EQ(t.rfind("counter tcp any any -> any any (counter_id:3; msg:\"tcp traffic\";) \r\ncur ptr:\t ", 0), 0u);
    EXPECT_NE(t.find("\r\nnext ptr:\t 0\r\nsrc ip:\t\t  0.0.0.0\r\n"), std::string::npos);
    EXPECT_NE(t.find("direction:\t '->'\r\nmsg:\t\t tcp traffic\r\r\n\r\n-----"), std::string::npos);
    // The expected ending is 31 characters long: four for the two line breaks, 25 for the words
    // and two for the last break. Change the number together with the text.
    EXPECT_EQ(t.substr(t.size() - 31), "\r\n\r\ndone generating this rule\r\n");
}

// Texts made of the characters the parser cares about, with the trace open: every entry parses
// without a fault, and one that gives a rule has both a line break and the closing line traced.
TEST(RuleParser, RandomTextsParseSafely) {
    const std::string alphabet = " ()$!:;/\"<>-var alert tcp any 80 10.0.0.1 msg content flags ttl counter_id";
    // The fixed seed gives the same texts in every run, so a failure can be repeated.
    std::mt19937 random(3);
    RuleTextStore store;
    // Random texts can contain "$V" and so reach the substitution as well.
    store.entries[0] = {true, "var V (msg:\"v\";)x"};
    for (std::size_t i = 1; i < kRuleTextEntries; ++i) {
        // Odd entries begin with a valid action and protocol, so that more of them get as far as
        // the addresses and options.
        std::string text = i % 2 ? "alert tcp " : "";
        // The length is at least 1, because an empty entry would end the pass and leave the rest
        // untested. It includes the prefix, so an odd entry may get no random characters.
        const std::size_t length = 1 + random() % 120;
        while (text.size() < length) text.push_back(alphabet[random() % alphabet.size()]);
        setRuleText(store, i, text, true);
    }
    TraceCapture trace;
    const RuleSet set = parseRules(store);
    std::size_t done = 0;
    for (std::size_t at = trace.text.find("done generating"); at != std::string::npos; at = trace.text.find("done generating", at + 1))
        ++done;
    // The closing line is traced once per finished rule, so the two counts must match.
    EXPECT_EQ(done, set.size());
}

TEST(RuleParser, ClosedTraceReceivesNothing) {
    std::string seen;
    RuleTextStore store;
    installDefaultRules(store);
    setTraceSink({});
    EXPECT_FALSE(traceOpen());
    parseRules(store);
    // The sink is attached after the parse, to show that nothing was kept back and delivered
    // later.
    setTraceSink([&seen](std::string_view t) { seen.append(t); });
    // The sink refers to the local string, so it must be removed before the test returns.
    setTraceSink({});
    EXPECT_TRUE(seen.empty());
}

}  // namespace
}  // namespace corvane
