/*
 * Turns one rule into the text lines that show it in the trace. ruleDumpLines builds them in a
 * fixed order, leaving out the options the rule does not set, and traceRuleDump sends them on one
 * by one while the trace is open.
 */
#include "rules/rule_dump.h"

#include <cstdint>
#include <cstdio>

#include "rules/dotted_address.h"
#include "rules/trace.h"

namespace corvane {

namespace {
// Arguments go through C varargs, so pass numbers, characters and C strings, not std::string. They
// are used twice when the text is long.
template <typename... Args>
std::string format(const char* fmt, Args... args) {
    char buffer[96];
    const int n = std::snprintf(buffer, sizeof buffer, fmt, args...);
    if (n < 0) return {};
    // The length excludes the closing zero: 95 characters still fit the buffer, 96 take the second
    // pass.
    if (static_cast<std::size_t>(n) < sizeof buffer) return std::string(buffer, static_cast<std::size_t>(n));
    std::string out(static_cast<std::size_t>(n), '\0');
    // The string has room for its own closing zero, hence size + 1.
    std::snprintf(out.data(), out.size() + 1, fmt, args...);
    return out;
}

// 32-bit values shown through "%d": those of 2147483648 and more appear negative.
int asSigned(std::uint32_t v) { return static_cast<int>(static_cast<std::int32_t>(v)); }
}  // namespace

std::vector<std::string> ruleDumpLines(const Rule& rule, long long nextId) {
    std::vector<std::string> lines;
    // There are 10 fixed lines and up to 16 optional ones, so a rule with more than 6 options
    // makes the vector grow.
    lines.reserve(16);
    // The record's address, shown the way a 32-bit "%d" shows it.
    const auto identity = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&rule));
    // This is the address of the object passed in, cut to 32 bits, so a copy of the rule shows
    // another number.
    lines.push_back(format("cur ptr:\t %d\r\n", asSigned(identity)));
    // Only the low 32 bits are shown: 4294967295 appears as -1.
    lines.push_back(format("next ptr:\t %d\r\n", asSigned(static_cast<std::uint32_t>(nextId))));
    // The temporary string lives until format has returned, so its c_str() stays valid throughout.
    lines.push_back(format("src ip:\t\t %c%s\r\n", rule.srcNegated, dottedAddress(rule.srcAddr).c_str()));
    lines.push_back(format("src mask:\t %s\r\n", dottedAddress(rule.srcMask).c_str()));
    lines.push_back(format("dst ip:\t\t %c%s\r\n", rule.dstNegated, dottedAddress(rule.dstAddr).c_str()));
    lines.push_back(format("dst mask:\t %s\r\n", dottedAddress(rule.dstMask).c_str()));
    lines.push_back(format("src ports:\t %d - %d\r\n", int{rule.srcPortLow}, int{rule.srcPortHigh}));
    lines.push_back(format("dst ports:\t %d - %d\r\n", int{rule.dstPortLow}, int{rule.dstPortHigh}));
    lines.push_back(rule.direction == kBothWays ? "direction:\t '<>'\r\n" : "direction:\t '->'\r\n");
    if (rule.hasOffset) lines.push_back(format("offset:\t\t %d\r\n", asSigned(rule.offset)));
    if (rule.hasDepth) lines.push_back(format("depth:\t\t %d\r\n", asSigned(rule.depth)));
    if (rule.hasDsize) lines.push_back(format("dsize:\t\t %u\r\n", unsigned{rule.dsize}));
    // Texts from the rule are joined on rather than formatted, so their length is unlimited and a
    // zero byte does not cut them.
    if (rule.hasMsg) lines.push_back("msg:\t\t " + rule.msg + "\r\r\n");
    if (rule.hasContent) lines.push_back("content:\t " + rule.content + "\r\n");
    if (rule.hasTtl) lines.push_back(format("ttl:\t\t %d\r\n", int{rule.ttl}));
    if (rule.hasTos) lines.push_back(format("tos:\t\t %d\r\n", int{rule.tos}));
    if (rule.hasIpId) lines.push_back(format("id:\t\t %d\r\n", int{rule.ipId}));
    if (rule.hasFragbits) lines.push_back(format("fragbits:\t 0x%x\r\n", unsigned{rule.fragbits}));
    if (rule.hasTcpFlags) lines.push_back(format("flags:\t\t %x\r\n", unsigned{rule.tcpFlags}));
    if (rule.hasSeq) lines.push_back(format("seq:\t\t %d\r\n", asSigned(rule.seq)));
    if (rule.hasAck) lines.push_back(format("ack:\t\t %d\r\n", asSigned(rule.ack)));
    if (rule.hasItype) lines.push_back(format("itype:\t\t %d\r\n", int{rule.itype}));
    if (rule.hasIcode) lines.push_back(format("icode:\t\t %d\r\n", int{rule.icode}));
    if (rule.hasIcmpId) lines.push_back(format("icmp_id:\t %d\r\n", int{rule.icmpId}));
    if (rule.hasIcmpSeq) lines.push_back(format("icmp_seq:\t %d\r\n", int{rule.icmpSeq}));
    lines.push_back("\r\n------------------------------------------------------\r\n\r\n");
    return lines;
}

void traceRuleDump(const Rule& rule) {
    // Checked first so that no lines are built when nobody would read them.
    if (!traceOpen()) return;
    for (const std::string& line : ruleDumpLines(rule)) trace(line);
}

}  // namespace corvane
