/*
 * Cuts each rule text into fields, swaps variables in, and turns declarations into named values
 * and rules into records in the list of their action and protocol. parseEntry does this for one
 * entry and serves two passes: parseRules, whose account goes to the trace and whose set is then
 * indexed, and ruleVerdicts, which keeps the account per row and drops the set. Both passes carry
 * one Variables through the entries in order, so a declaration reaches only the entries after it.
 * rebuildRules publishes a finished set as a whole.
 */
#include "rules/rule_parser.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app_state.h"
#include "rules/dotted_address.h"
#include "rules/rule_dump.h"
#include "rules/trace.h"

namespace corvane {

namespace {

constexpr std::string_view kErrorMark = " << ERROR >> \r\n";

// The name is held without the '$' that marks its use, and the value without the declaration's end
// mark.
struct Variable {
    std::string name;
    std::string value;
};

// The variables of one parse pass, in declaration order; the first declaration of a name wins.
struct Variables {
    std::vector<Variable> list;

    // Null means undeclared. The pointer holds only until the next push_back to the list, which
    // may move the strings; parseEntry adds a variable only on the path that does no lookup.
    const std::string* find(std::string_view name) const {
        for (const Variable& v : list)
            if (v.name == name) return &v.value;
        return nullptr;
    }
};

// The match is exact and case-sensitive. No value here, or from protocolOf, makes parseEntry end
// with NoRule, not Error.
std::optional<RuleAction> actionOf(std::string_view field) {
    if (field == "alert") return RuleAction::Alert;
    if (field == "log") return RuleAction::Log;
    if (field == "counter") return RuleAction::Counter;
    return std::nullopt;
}

std::optional<RuleProtocol> protocolOf(std::string_view field) {
    if (field == "tcp") return RuleProtocol::Tcp;
    if (field == "udp") return RuleProtocol::Udp;
    if (field == "icmp") return RuleProtocol::Icmp;
    if (field == "arp") return RuleProtocol::Arp;
    return std::nullopt;
}

struct AddressTest {
    char negated;
    std::uint32_t address;
    std::uint32_t mask;
};

AddressTest readAddress(std::string_view field) {
    AddressTest t{' ', 0, 0};
    if (!field.empty() && field[0] == '!') {
        t.negated = '!';
        field.remove_prefix(1);
    }
    if (field == "any") return t;
    const std::size_t slash = field.find('/');
    // Without a slash the count is npos and substr takes the whole field, so both forms share this
    // line. A field that yields no address becomes 255.255.255.255.
    t.address = parseDottedAddress(field.substr(0, slash)).value_or(0xFFFFFFFFu);
    if (slash == std::string_view::npos) {
        t.mask = 0xFFFFFFFFu;
    } else {
        std::uint32_t bits = leadingNumber(field.substr(slash + 1));
        if (bits > 32) bits = 32;  // a longer prefix is a single host
        // Shifting a 32-bit value by 32 is undefined, so prefix 0 has its own case. A prefix of 24
        // shifts by 8 and leaves 0xFFFFFF00.
        t.mask = bits == 0 ? 0u : 0xFFFFFFFFu << (32 - bits);
    }
    return t;
}

struct PortRange {
    std::uint16_t low;
    std::uint16_t high;
};

// Both ends are inclusive: "80" gives 80 to 80, "20:25" gives 20 to 25, and ":1024" gives 0 to
// 1024, because leadingNumber finds no digit before the colon.
PortRange readPorts(std::string_view field) {
    if (field == "any") return {0, 65535};
    const auto low = static_cast<std::uint16_t>(leadingNumber(field));
    const std::size_t colon = field.find(':');
    if (colon == std::string_view::npos) return {low, low};
    // An open end such as "1024:" needs this case, since leadingNumber would read the empty rest
    // as 0.
    if (colon + 1 == field.size()) return {low, 65535};
    return {low, static_cast<std::uint16_t>(leadingNumber(field.substr(colon + 1)))};
}

// The text of a quoted option value: its first and last character dropped.
std::string unquoted(std::string_view value) {
    // With fewer than two characters the subtraction below would wrap. The two dropped characters
    // are not checked to be quotes.
    if (value.size() < 2) return {};
    return std::string(value.substr(1, value.size() - 2));
}

// Sets one option on the rule; a repeated keyword overwrites the earlier value. A numeric option
// without a value reads as 0 and still raises its has-flag, unlike msg and content.
void applyOption(Rule& rule, std::string_view keyword, std::optional<std::string_view> value) {
    const std::string_view v = value.value_or(std::string_view{});
    const std::uint32_t n = leadingNumber(v);
    if (keyword == "msg" || keyword == "content") {
        // Without a value (or with an empty one) the option is ignored.
        if (!value || value->empty()) return;
        if (keyword == "msg") {
            rule.msg = unquoted(*value);
            rule.hasMsg = true;
        } else {
            rule.content = unquoted(*value);
            rule.hasContent = true;
        }
    } else if (keyword == "counter_id") {
        // An id above 255 does not fit the field, so it leaves the rule without one, even if an
        // earlier counter_id had set it.
        rule.hasCounterId = n <= 255;
        rule.counterId = rule.hasCounterId ? static_cast<std::uint8_t>(n) : 0;
    } else if (keyword == "offset") {
        rule.offset = n;
        rule.hasOffset = true;
    } else if (keyword == "depth") {
        rule.depth = n;
        rule.hasDepth = true;
    } else if (keyword == "ttl") {
        rule.ttl = static_cast<std::uint8_t>(n);
        rule.hasTtl = true;
    } else if (keyword == "tos") {
        rule.tos = static_cast<std::uint8_t>(n);
        rule.hasTos = true;
    } else if (keyword == "id") {
        rule.ipId = static_cast<std::uint16_t>(n);
        rule.hasIpId = true;
    } else if (keyword == "fragbits") {
        unsigned bits = 0;
        // The weights are those of the kFrag constants: "DM" gives 2 + 1 = 3. Other characters add
        // 0.
        for (char c : v) bits += c == 'R' ? 4u : c == 'D' ? 2u : c == 'M' ? 1u : 0u;
        rule.fragbits = static_cast<std::uint8_t>(bits);
        rule.hasFragbits = true;
    } else if (keyword == "dsize") {
        rule.dsize = static_cast<std::uint16_t>(n);
        rule.hasDsize = true;
    } else if (keyword == "flags") {
        // Letters are OR-ed in, so order and repeats do not matter: "SA" gives 0x02 | 0x10 = 0x12.
        std::uint8_t flags = 0;
        for (char c : v) {
            switch (c) {
                case 'F': flags |= 0x01; break;
                case 'S': flags |= 0x02; break;
                case 'R': flags |= 0x04; break;
                case 'P': flags |= 0x08; break;
                case 'A': flags |= 0x10; break;
                case 'U': flags |= 0x20; break;
                case '2': flags |= 0x40; break;
                case '1': flags |= 0x80; break;
                default: break;
            }
        }
        rule.tcpFlags = flags;
        rule.hasTcpFlags = true;
    } else if (keyword == "seq") {
        rule.seq = n;
        rule.hasSeq = true;
    } else if (keyword == "ack") {
        rule.ack = n;
        rule.hasAck = true;
    } else if (keyword == "itype") {
        rule.itype = static_cast<std::uint8_t>(n);
        rule.hasItype = true;
    } else if (keyword == "icode") {
        rule.icode = static_cast<std::uint8_t>(n);
        rule.hasIcode = true;
    } else if (keyword == "icmp_id") {
        rule.icmpId = static_cast<std::uint16_t>(n);
        rule.hasIcmpId = true;
    } else if (keyword == "icmp_seq") {
        rule.icmpSeq = static_cast<std::uint16_t>(n);
        rule.hasIcmpSeq = true;
    }
    // "ipopts" and unknown keywords set nothing.
}

// Walks the list between the parentheses, one option per turn. For "(counter_id:1; msg:"x";)" the
// first turn applies counter_id with "1" and moves past the ';', and the second applies msg with
// the quoted text. Without a usable pair of parentheses the rule simply has no options.
void readOptions(Rule& rule, std::string_view field, const Variables& vars) {
    const std::size_t open = field.find('(');
    if (open == std::string_view::npos) return;
    const std::size_t close = field.rfind(')');
    if (close == std::string_view::npos || close < open) return;
    const std::string_view list = field.substr(open + 1, close - open - 1);

    std::size_t i = 0;
    while (i < list.size()) {
        while (i < list.size() && list[i] == ' ') ++i;
        if (i >= list.size()) break;
        const std::size_t keyEnd = list.find_first_of(":;", i);
        const std::string_view keyword = list.substr(i, keyEnd == std::string_view::npos ? std::string_view::npos : keyEnd - i);
        std::optional<std::string_view> value;
        if (keyEnd == std::string_view::npos) {
            i = list.size();
        } else if (list[keyEnd] == ';') {
            // A keyword closed by ';' has no value, which applyOption sees as nullopt and not as
            // an empty text.
            i = keyEnd + 1;
        } else {
            std::size_t v = keyEnd + 1;
            while (v < list.size() && list[v] == ' ') ++v;
            const std::size_t valueEnd = list.find(';', v);
            value = list.substr(v, valueEnd == std::string_view::npos ? std::string_view::npos : valueEnd - v);
            i = valueEnd == std::string_view::npos ? list.size() : valueEnd + 1;
            // A '$' alone names nothing and stays as literal text. An undeclared name leaves the
            // option without a value but does not fail the rule, whereas an undeclared name in a
            // whole field does.
            if (value->size() > 1 && (*value)[0] == '$') {
                const std::string* found = vars.find(value->substr(1));
                if (found) value = std::string_view(*found);
                else value.reset();
            }
        }
        applyOption(rule, keyword, value);
    }
}

// The caller must pass at least 8 fields; further ones are ignored. Fields 0 and 1 are not read
// here, as they only choose the list. The option texts are copied, so the rule does not depend on
// the views.
Rule buildRule(const std::vector<std::string_view>& f, const Variables& vars) {
    Rule rule;
    const AddressTest src = readAddress(f[2]);
    rule.srcNegated = src.negated;
    rule.srcAddr = src.address;
    rule.srcMask = src.mask;
    const PortRange sp = readPorts(f[3]);
    rule.srcPortLow = sp.low;
    rule.srcPortHigh = sp.high;
    // The field can be empty when a variable has an empty value, hence the check before its first
    // character. Whatever does not start with '<' counts as one way.
    rule.direction = !f[4].empty() && f[4][0] == '<' ? kBothWays : kOneWay;
    const AddressTest dst = readAddress(f[5]);
    rule.dstNegated = dst.negated;
    rule.dstAddr = dst.address;
    rule.dstMask = dst.mask;
    const PortRange dp = readPorts(f[6]);
    rule.dstPortLow = dp.low;
    rule.dstPortHigh = dp.high;
    readOptions(rule, f[7], vars);
    return rule;
}

// Where the parser's account of one entry goes: the trace, or a text kept for that entry.
struct ParseOutput {
    std::string* text = nullptr;

    void operator()(std::string_view t) const {
        if (text) text->append(t);
        else trace(t);
    }
    void dump(const Rule& rule) const {
        if (!text) return traceRuleDump(rule);
        for (const std::string& line : ruleDumpLines(rule)) text->append(line);
    }
};

// The set changes only when the result is Rule, and the variables only when it is Declaration.
// Both outlive the call, while the fields are views into text and need it alive throughout.
// fields[0] exists even for an empty text, since splitRuleFields returns at least one field.
RuleVerdictKind parseEntry(std::string_view text, Variables& vars, RuleSet& set, const ParseOutput& out) {
    const std::vector<std::string_view> fields = splitRuleFields(text);
    if (fields[0] == "var" && fields.size() >= 3) {
        // The value is the third field without its last character (the declaration's end mark).
        std::string_view value = fields[2];
        if (!value.empty()) value.remove_suffix(1);
        vars.list.push_back({std::string(fields[1]), std::string(value)});
        return RuleVerdictKind::Declaration;
    }
    // Every field is traced as it stands, then replaced by its variable's value where it names one.
    std::vector<std::string_view> values;
    values.reserve(fields.size());
    for (std::string_view field : fields) {
        // Written before the lookup, so that an undeclared name stands in the account just ahead
        // of its error mark.
        out(field);
        out(" ");
        // This replaces a field as a whole; variables inside the parentheses are left to
        // readOptions.
        if (!field.empty() && field[0] == '$') {
            const std::string* found = vars.find(field.substr(1));
            if (!found) {
                out(kErrorMark);
                return RuleVerdictKind::Error;
            }
            field = *found;
        }
        values.push_back(field);
    }
    // Too few fields for a declaration or a rule: nothing to build from.
    if (fields[0] == "var" || values.size() < 8) {
        out(kErrorMark);
        return RuleVerdictKind::Error;
    }
    out("\r\n");
    const auto action = actionOf(values[0]);
    const auto protocol = protocolOf(values[1]);
    // The fields are already in the account by now, so an entry of this kind shows its fields and
    // a line break but no error mark.
    if (!action || !protocol) return RuleVerdictKind::NoRule;
    // Built in its place at the end of its list, so the dump shows the record's own address.
    std::vector<Rule>& list = set.list(*action, *protocol);
    list.push_back(buildRule(values, vars));
    out.dump(list.back());
    out("done generating this rule\r\n");
    return RuleVerdictKind::Rule;
}

}  // namespace

// The fields are views into text, so its storage must outlive them. countRuleFields applies the
// same cutting rule and has to change together with this one.
std::vector<std::string_view> splitRuleFields(std::string_view text) {
    std::vector<std::string_view> fields;
    bool inside = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(') {
            inside = true;
        } else if (c == ')') {
            inside = false;
        } else if (c == ' ' && !inside) {
            fields.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    // The last field has no space after it, so it is added here; this also makes an empty text one
    // empty field.
    fields.push_back(text.substr(start));
    return fields;
}

std::uint32_t leadingNumber(std::string_view text) {
    std::uint32_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        n = n * 10u + static_cast<std::uint32_t>(c - '0');
    }
    return n;
}

RuleSet parseRules(const RuleTextStore& store) {
    RuleSet set;
    Variables vars;
    for (const RuleTextEntry& entry : store.entries) {
        if (entry.text.empty()) break;
        // A disabled declaration is skipped too, so its name stays undeclared for later entries.
        if (!entry.enabled) continue;
        const std::string text = entry.text;  // fields and variables refer into this copy
        parseEntry(text, vars, set, ParseOutput{});
    }
    // Built last, because the index is tied to the sizes of the finished lists.
    set.index = buildMatchIndex(set);
    return set;
}

std::vector<RuleVerdict> ruleVerdicts(const RuleRows& rows) {
    // The verdicts start as NotRead, which is what rows after an empty text or past the entry
    // limit keep. The vector is not resized again, so the trace pointer handed to parseEntry stays
    // valid.
    std::vector<RuleVerdict> verdicts(rows.size());
    // Only here because parseEntry needs somewhere to put its rules; it is dropped without an
    // index.
    RuleSet set;
    Variables vars;
    for (std::size_t i = 0; i < rows.size() && i < kRuleTextEntries; ++i) {
        // The text as Save stores it; a text cut at a zero byte ends the pass there too.
        std::string text = rows[i].text.substr(0, kSavedRuleTextMax);
        text = text.substr(0, text.find('\0'));
        if (text.empty()) break;
        RuleVerdict& v = verdicts[i];
        if (!rows[i].enabled) {
            v.kind = RuleVerdictKind::Disabled;
            continue;
        }
        v.kind = parseEntry(text, vars, set, ParseOutput{&v.trace});
    }
    return verdicts;
}

std::string_view ruleVerdictSummary(RuleVerdictKind kind) {
    switch (kind) {
        case RuleVerdictKind::NotRead: return "not read: an empty rule comes first";
        case RuleVerdictKind::Disabled: return "";
        case RuleVerdictKind::Declaration: return "variable";
        case RuleVerdictKind::Rule: return "done generating this rule";
        case RuleVerdictKind::Error: return "<< ERROR >>";
        case RuleVerdictKind::NoRule: return "no rule: unknown action or protocol";
    }
    return "";
}

void rebuildRules(AppState& state) {
    static std::mutex rebuildMutex;  // one parse at a time, so traces do not interleave
    // Held across the publish as well, so sets are swapped in by the order they were parsed and an
    // older one cannot replace a newer one.
    std::lock_guard lock(rebuildMutex);
    state.ruleSet.publish(parseRules(state.ruleTexts));
}

void releaseRules(AppState& state) {
    state.ruleSet.publish(RuleSet{});
}

}  // namespace corvane
