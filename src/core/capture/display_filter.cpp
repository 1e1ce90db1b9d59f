/*
 * Turns a typed expression into a DisplayFilter and tests rows against it. The text is split into
 * tokens; if they open with a protocol, six of them are checked field by field for precise
 * messages, then wrapped as an alert rule and passed through the rule parser, so variables resolve
 * as they do in rules. The remaining tokens become lower-case words. Matching reads the row's raw
 * frame bytes for the header and the row's texts for the words, and keeps no state between rows.
 */
#include "capture/display_filter.h"

#include <span>

#include "capture/dispatcher.h"
#include "capture/packet_list.h"
#include "capture/row_text_search.h"
#include "rules/dotted_address.h"
#include "rules/rule_parser.h"
#include "rules/rule_rows.h"
#include "rules/rule_text_store.h"
#include "util/byte_reader.h"

namespace corvane {

namespace {

constexpr std::uint16_t kTypeIpv4 = 0x0800;
constexpr std::uint16_t kTypeArp = 0x0806;
constexpr std::uint8_t kProtoIcmp = 1, kProtoTcp = 6, kProtoUdp = 17;
constexpr std::size_t kHeaderFields = 6;

struct Token {
    std::string text;
    bool quoted = false;
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A quote opens a phrase only at the start of a token; inside a bare word it is an ordinary
// character. The closing quote ends the token even with no space after it, so "a b"c gives the two
// tokens a b and c. On failure out may already hold the earlier tokens.
bool tokenize(std::string_view text, std::vector<Token>& out, std::string& error) {
    std::size_t i = 0;
    while (true) {
        while (i < text.size() && isSpace(text[i])) ++i;
        if (i >= text.size()) return true;
        if (text[i] == '"') {
            const std::size_t close = text.find('"', i + 1);
            if (close == std::string_view::npos) {
                error = "A quoted phrase has no closing \"";
                return false;
            }
            out.push_back({std::string(text.substr(i + 1, close - i - 1)), true});
            i = close + 1;
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && !isSpace(text[i])) ++i;
        out.push_back({std::string(text.substr(start, i - start)), false});
    }
}

std::optional<RuleProtocol> protocolOf(const Token& t) {
    // Quoting a protocol name makes it a plain word, which is how a search can begin with tcp and
    // go on with other words.
    if (t.quoted) return std::nullopt;
    if (t.text == "tcp") return RuleProtocol::Tcp;
    if (t.text == "udp") return RuleProtocol::Udp;
    if (t.text == "icmp") return RuleProtocol::Icmp;
    if (t.text == "arp") return RuleProtocol::Arp;
    return std::nullopt;
}

bool allDigits(std::string_view t) {
    if (t.empty()) return false;
    for (char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

// A number of at most max, written in decimal digits only.
bool boundedNumber(std::string_view t, std::uint32_t max) {
    // Five digits at most keep the value under 100000, so it cannot overflow; the price is that
    // 000080 is refused although its value is in range.
    if (!allDigits(t) || t.size() > 5) return false;
    return leadingNumber(t) <= max;
}

bool validAddress(std::string_view f) {
    if (!f.empty() && f[0] == '!') f.remove_prefix(1);
    if (f == "any") return true;
    const std::size_t slash = f.find('/');
    const std::string_view address = f.substr(0, slash);
    if (address.empty() || !parseDottedAddress(address)) return false;
    return slash == std::string_view::npos || boundedNumber(f.substr(slash + 1), 32);
}

bool validPort(std::string_view f) {
    if (f == "any") return true;
    const std::size_t colon = f.find(':');
    if (colon == std::string_view::npos) return boundedNumber(f, 65535);
    const std::string_view low = f.substr(0, colon), high = f.substr(colon + 1);
    // Either side of the colon may be left out, but not both: 1024: and :1024 pass, a lone colon
    // does not.
    if (low.empty() && high.empty()) return false;
    return (low.empty() || boundedNumber(low, 65535)) && (high.empty() || boundedNumber(high, 65535));
}

// What is wrong with one header field, or nothing. A field naming a variable is the parser's.
std::optional<std::string> fieldProblem(std::size_t index, const std::string& f) {
    if (!f.empty() && f[0] == '$') return std::nullopt;
    switch (index) {
        case 1:
        case 4:
            if (!validAddress(f)) return "\"" + f + "\" is not an address (any, a.b.c.d, a.b.c.d/n)";
            break;
        case 2:
        case 5:
            if (!validPort(f)) return "\"" + f + "\" is not a port (any, n, n:m, n:, :m)";
            break;
        case 3:
            if (f != "->" && f != "<>") return "\"" + f + "\" is not a direction (-> or <>)";
            break;
        default: break;
    }
    return std::nullopt;
}

// The failing field of the parser's error account: the fields read so far, each followed by a
// space, then the error mark.
std::string undeclaredField(std::string_view trace) {
    const std::size_t mark = trace.find("<< ERROR >>");
    // With the trace "alert udp $LAN << ERROR >>" the part before the mark is trimmed to end in
    // $LAN, and the text after its last space is returned.
    std::string_view read = trace.substr(0, mark == std::string_view::npos ? trace.size() : mark);
    while (!read.empty() && read.back() == ' ') read.remove_suffix(1);
    const std::size_t space = read.rfind(' ');
    return std::string(space == std::string_view::npos ? read : read.substr(space + 1));
}

// Builds the header's Rule through the rule parser, after the declarations the rule texts make.
bool parseHeader(const std::vector<Token>& tokens, const RuleTextStore* declarations, DisplayFilter& out,
                 std::string& error) {
    // The tokens udp any any -> any 53 become "alert udp any any -> any 53 ()", a rule with an
    // empty option list.
    std::string text = "alert";
    for (std::size_t i = 0; i < kHeaderFields; ++i) text += " " + tokens[i].text;
    text += " ()";
    if (text.size() > kSavedRuleTextMax) {
        error = "The rule header is too long";
        return false;
    }
    RuleRows rows;
    if (declarations) {
        for (const RuleTextEntry& e : declarations->entries) {
            // Stops one short of the table's size so that the header's own row still has a place.
            // The first empty entry ends the scan, while a disabled one is only passed over.
            if (e.text.empty() || rows.size() + 1 >= kRuleTextEntries) break;
            if (!e.enabled) continue;
            const auto fields = splitRuleFields(e.text);
            if (!fields.empty() && fields[0] == "var") rows.push_back({e.text, true, false});
        }
    }
    // The header goes last: variables must be declared before it is read, and the code below takes
    // the last verdict as the header's.
    rows.push_back({text, true, false});
    const std::vector<RuleVerdict> verdicts = ruleVerdicts(rows);
    if (verdicts.empty() || verdicts.back().kind != RuleVerdictKind::Rule) {
        const std::string field = verdicts.empty() ? std::string() : undeclaredField(verdicts.back().trace);
        error = field.empty() ? std::string("The rule header is not a rule") : field + " is not a declared variable";
        return false;
    }
    // The verdicts serve to explain a failure; the Rule itself comes from parsing the same rows
    // again as a rule set.
    RuleTextStore store;
    for (std::size_t i = 0; i < rows.size(); ++i) setRuleText(store, i, rows[i].text, true);
    const RuleSet set = parseRules(store);
    const auto& alerts = set.list(RuleAction::Alert, out.protocol);
    if (alerts.empty()) {
        error = "The rule header is not a rule";
        return false;
    }
    // The other rows are all var lines, so the only alert in the list is the header. The list is
    // chosen by out.protocol, which the caller must set beforehand.
    out.header = alerts.front();
    out.hasHeader = true;
    return true;
}

bool addressPasses(std::uint32_t ruleAddr, std::uint32_t mask, char negated, std::uint32_t x) {
    return (((ruleAddr ^ x) & mask) == 0) != (negated == '!');
}

bool addressesPass(const Rule& rule, std::uint32_t src, std::uint32_t dst) {
    const auto pass = [&rule](std::uint32_t s, std::uint32_t d) {
        return addressPasses(rule.srcAddr, rule.srcMask, rule.srcNegated, s) &&
               addressPasses(rule.dstAddr, rule.dstMask, rule.dstNegated, d);
    };
    return pass(src, dst) || (rule.direction == kBothWays && pass(dst, src));
}

bool portsPass(const Rule& rule, const ByteReader& r, std::size_t t) {
    const bool srcAny = rule.srcPortLow == 0 && rule.srcPortHigh == 65535;
    const bool dstAny = rule.dstPortLow == 0 && rule.dstPortHigh == 65535;
    // Decided before any port is read, so a frame cut off ahead of its ports still passes when
    // both ranges are open. With either range narrowed, such a frame fails.
    if (srcAny && dstAny) return true;
    if (!r.has(t, 4)) return false;
    const std::uint16_t src = r.be16(t), dst = r.be16(t + 2);
    const auto in = [](std::uint16_t v, std::uint16_t low, std::uint16_t high) { return low <= v && v <= high; };
    if (in(src, rule.srcPortLow, rule.srcPortHigh) && in(dst, rule.dstPortLow, rule.dstPortHigh)) return true;
    return rule.direction == kBothWays && in(dst, rule.srcPortLow, rule.srcPortHigh) &&
           in(src, rule.dstPortLow, rule.dstPortHigh);
}

bool headerMatches(const DisplayFilter& f, std::span<const std::uint8_t> frame) {
    const ByteReader r(frame);
    if (r.size() < 22) return false;
    const FrameKind kind = frameKind(frame);
    const std::size_t p = kind.payloadOffset;
    const Rule& rule = f.header;
    if (f.protocol == RuleProtocol::Arp) {
        // The ten bytes from offset 8 run to the end of the sender's protocol address at 14. The
        // target's address at 24 is required only once an address has to be compared, so a shorter
        // frame can still match any to any.
        if (kind.frameType != kTypeArp || !r.has(p + 8, 10)) return false;
        const bool anyAddress = rule.srcMask == 0 && rule.dstMask == 0 && rule.srcNegated != '!' && rule.dstNegated != '!';
        if (anyAddress) return true;
        if (!r.has(p + 24, 4)) return false;
        return addressesPass(rule, r.be32(p + 14), r.be32(p + 24));
    }
    if (kind.frameType != kTypeIpv4 || !r.has(p, 20)) return false;
    const std::uint8_t protocol = r.u8(p + 9);
    const std::uint8_t wanted = f.protocol == RuleProtocol::Tcp ? kProtoTcp : f.protocol == RuleProtocol::Udp ? kProtoUdp : kProtoIcmp;
    if (protocol != wanted) return false;
    if (!addressesPass(rule, r.be32(p + 12), r.be32(p + 16))) return false;
    // ICMP carries no ports, so whatever the header's port fields say has no effect.
    if (protocol == kProtoIcmp) return true;
    // The low four bits of the first IPv4 byte give the header length in 4-byte words: 0x45 means
    // 20 bytes, which puts the ports at frame offset 34 when the payload starts at 14.
    return portsPass(rule, r, p + 4u * (r.u8(p) & 0x0F));
}

}  // namespace

DisplayFilterParse parseDisplayFilter(std::string_view expression, const RuleTextStore* declarations) {
    DisplayFilterParse result;
    std::vector<Token> tokens;
    if (!tokenize(expression, tokens, result.error)) return result;
    DisplayFilter filter;
    std::size_t firstWord = 0;
    // A lone protocol name is searched for as a word. With more tokens after it a full header is
    // demanded, so tcp handshake is an error, not a search for two words.
    if (tokens.size() > 1) {
        if (const auto protocol = protocolOf(tokens[0])) {
            if (tokens.size() < kHeaderFields) {
                result.error = std::string(kRuleFieldCountMessage) + " (protocol source port -> destination port)";
                return result;
            }
            for (std::size_t i = 1; i < kHeaderFields; ++i) {
                if (auto problem = fieldProblem(i, tokens[i].text)) {
                    result.error = std::move(*problem);
                    return result;
                }
            }
            filter.protocol = *protocol;
            if (!parseHeader(tokens, declarations, filter, result.error)) return result;
            firstWord = kHeaderFields;
        }
    }
    // An empty phrase "" is dropped here, so it neither hides rows nor counts as a word.
    for (std::size_t i = firstWord; i < tokens.size(); ++i)
        if (!tokens[i].text.empty()) filter.words.push_back(lowerCase(tokens[i].text));
    result.filter = std::move(filter);
    return result;
}

bool displayFilterMatches(const DisplayFilter& filter, const PacketList& list, std::size_t row) {
    // The header is tested first, so a row it rejects costs no text search.
    if (filter.hasHeader && !headerMatches(filter, list.record(row).frame())) return false;
    for (const std::string& word : filter.words)
        if (!rowContainsWord(list, row, word)) return false;
    return true;
}

}  // namespace corvane
