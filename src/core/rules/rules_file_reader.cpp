/*
 * Reads a rules file that is either the fixed-size image or plain text with one rule per line, and
 * helps to keep a damaged one. readRulesFile loads the bytes under a size bound, then picks the
 * form by length. A missing file leaves the store as it was, while a damaged one leaves it empty.
 * setRulesFileAside can then rename such a file, and sameRuleTexts compares two stores.
 */
#include "rules/rules_file_reader.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>
#include <vector>

namespace corvane {

namespace {

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

RulesFileRead damaged(std::string error) { return {RulesFileStatus::Damaged, std::move(error)}; }

// The whole file, up to a bound far above 256 lines of 255 characters.
RulesFileRead readWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) return {RulesFileStatus::Missing, "cannot open rules file " + path};
    // A directory or a device at the path is no rules file (and a fifo would never end).
    if (!ec && !std::filesystem::is_regular_file(status)) return damaged("rules file " + path + " is not a regular file");
    FilePtr file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        // The file can vanish between the status call and the open, and that still counts as
        // missing. When the status itself failed, this open decides the outcome.
        if (errno == ENOENT) return {RulesFileStatus::Missing, "cannot open rules file " + path};
        return damaged("cannot open rules file " + path);
    }
    std::vector<std::uint8_t> buffer(65536);
    std::size_t got;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), file.get())) > 0) {
        bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(got));
        // Checked after each block, so memory stays bounded even if the file keeps growing. The
        // bound is 16 * 66560 = 1064960 bytes.
        if (bytes.size() > 16 * kRulesFileSize) return damaged("rules file " + path + " is too large");
    }
    // fread returns 0 both at the end and on an error; only ferror tells a partial read from a
    // whole file.
    if (std::ferror(file.get())) return damaged("cannot read rules file " + path);
    return {RulesFileStatus::Loaded, {}};
}

RulesFileRead readRuleLines(RuleTextStore& store, std::string_view text, const std::string& path) {
    std::size_t entry = 0;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        // Counts blank and comment lines too, so messages give the line an editor shows, while
        // entry advances only for stored rules.
        ++lineNumber;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Skipping blank lines also keeps the entries contiguous, as an empty text would end the
        // store early.
        if (line.empty() || line[0] == '#') continue;
        const std::string where = path + " line " + std::to_string(lineNumber);
        // Reported here because setRuleText would silently cut such a line, and likewise an
        // overlong one.
        if (line.find('\0') != std::string_view::npos) return damaged(where + ": a rule text cannot hold a zero byte");
        if (line.size() > kRuleTextMax) return damaged(where + ": a rule text holds at most 255 characters");
        if (entry >= kRuleTextEntries) return damaged(where + ": the store holds at most 256 rules");
        setRuleText(store, entry++, line, true);
    }
    return {RulesFileStatus::Loaded, {}};
}

}  // namespace

RulesFileRead readRulesFile(RuleTextStore& store, const std::string& path) {
    std::vector<std::uint8_t> bytes;
    const RulesFileRead read = readWholeFile(path, bytes);
    // Must come before the clear, so that a missing file does not cost the caller the rules
    // already in the store.
    if (read.status == RulesFileStatus::Missing) return read;
    clearRuleTexts(store);
    if (read.status != RulesFileStatus::Loaded) return read;
    // The length alone decides the form; any other size is read as text lines.
    if (bytes.size() == kRulesFileSize) {
        decodeRulesImage(store, bytes);
        return read;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    RulesFileRead lines = readRuleLines(store, text, path);
    // Lines before the faulty one are already stored, so they are cleared to avoid keeping half a
    // file.
    if (lines.status != RulesFileStatus::Loaded) clearRuleTexts(store);
    return lines;
}

// Tries PATH.bad, then PATH.bad.2 up to PATH.bad.100, and returns the name used. An empty result
// means that the rename failed or all the names are taken.
std::string setRulesFileAside(const std::string& path) {
    namespace fs = std::filesystem;
    for (int n = 1; n <= 100; ++n) {
        std::string aside = path + ".bad";
        if (n > 1) aside.append(".").append(std::to_string(n));
        std::error_code ec;
        // symlink_status does not follow links, so a dangling link also counts as a taken name.
        if (fs::exists(fs::symlink_status(aside, ec))) continue;
        if (std::rename(path.c_str(), aside.c_str()) == 0) return aside;
        return {};
    }
    return {};
}

// Compares all entries with their flags, including those after the first empty text.
bool sameRuleTexts(const RuleTextStore& a, const RuleTextStore& b) {
    for (std::size_t i = 0; i < kRuleTextEntries; ++i) {
        if (a.entries[i].enabled != b.entries[i].enabled || a.entries[i].text != b.entries[i].text) return false;
    }
    return true;
}

}  // namespace corvane
