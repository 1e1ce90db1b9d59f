#include <cstdio>
#include <memory>
#include <vector>

#include "cli/cli_setup.h"
#include "platform/config_dir.h"
#include "rules/arp_table.h"
#include "rules/counter_table.h"
#include "rules/rule_parser.h"
#include "rules/rule_text_store.h"

namespace corvane::cli {

namespace {

bool readWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        error = "cannot open rules file " + path;
        return false;
    }
    std::uint8_t buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + got);
        // Far more than 256 lines of 255 characters: not a rules file.
        if (bytes.size() > 16 * kRulesFileSize) {
            error = "rules file " + path + " is too large";
            return false;
        }
    }
    if (std::ferror(file.get())) {
        error = "cannot read rules file " + path;
        return false;
    }
    return true;
}

// The text form: one entry per line, all enabled; empty lines and lines beginning with "#" are
// skipped. A line may end with "\r\n".
bool readRuleLines(RuleTextStore& store, std::string_view text, const std::string& path, std::string& error) {
    clearRuleTexts(store);
    std::size_t entry = 0;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == '#') continue;
        const std::string where = path + " line " + std::to_string(lineNumber);
        if (line.find('\0') != std::string_view::npos) {
            error = where + ": a rule text cannot hold a zero byte";
            return false;
        }
        if (line.size() > kRuleTextMax) {
            error = where + ": a rule text holds at most 255 characters";
            return false;
        }
        if (entry >= kRuleTextEntries) {
            error = where + ": the store holds at most 256 rules";
            return false;
        }
        setRuleText(store, entry++, line, true);
    }
    return true;
}

bool fillRuleTexts(AppState& state, const Args& args, std::string& error) {
    if (const auto path = args.value("--rules")) {
        std::vector<std::uint8_t> bytes;
        if (!readWholeFile(*path, bytes, error)) return false;
        if (bytes.size() == kRulesFileSize) return decodeRulesImage(state.ruleTexts, bytes);
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return readRuleLines(state.ruleTexts, text, *path, error);
    }
    // As the desktop program starts: its rules file, or the default rules when there is none
    // that can be used.
    clearRuleTexts(state.ruleTexts);
    if (!loadRulesFile(state.ruleTexts, configPath("corvane.rules"))) installDefaultRules(state.ruleTexts);
    return true;
}

}  // namespace

bool setupRules(AppState& state, const Args& args, std::string& error) {
    if (!fillRuleTexts(state, args, error)) return false;
    rebuildRules(state);
    refillCounterList(state);
    return true;
}

bool setupMatching(AppState& state, const Args& args, bool filter, bool countersTable, std::string& error) {
    if ((filter || countersTable) && !setupRules(state, args, error)) return false;
    return !filter || setupLog(state, args, error);
}

void appendCountersTable(const AppState& state, std::string& out) {
    for (int slot = 0; slot < kCounterSlots; ++slot) {
        for (int c = 0; c < kCounterColumns; ++c) {
            if (c) out.push_back('\t');
            out.append(counterCellText(state.counters, slot, c));
        }
        out.push_back('\n');
    }
}

void appendArpTable(const AppState& state, std::string& out) {
    const std::size_t rows = arpRowCount(state.arp);
    for (std::size_t row = 0; row < rows; ++row) {
        const ArpRow r = arpRow(state.arp, row);
        out.append(std::to_string(r.count)).push_back('\t');
        out.append(r.hardware).push_back('\t');
        out.append(r.address).push_back('\n');
    }
}

}  // namespace corvane::cli
