/*
 * Holds the operations on the rule text store and converts it to and from its fixed-size file
 * image. Writes of a text go through setRuleText, which enforces the length and zero-byte limits
 * that the image relies on. Loading reads the file into a buffer and decodes it; saving encodes
 * the store and swaps a finished file into place.
 */
#include "rules/rule_text_store.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "util/byte_reader.h"

namespace corvane {

namespace {
constexpr std::string_view kDefaultRules[] = {
    "alert arp any any -> any any ()",
    "alert udp any any -> any any ()",
    "alert tcp any any -> any any ()",
    "alert icmp any any -> any any ()",
    "counter arp any any -> any any (counter_id:1; msg:\"arp traffic\";)",
    "counter udp any any -> any any (counter_id:2; msg:\"udp traffic\";)",
    "counter tcp any any -> any any (counter_id:3; msg:\"tcp traffic\";)",
    "counter icmp any any -> any any (counter_id:4; msg:\"icmp traffic\";)",
};

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;
}  // namespace

void clearRuleTexts(RuleTextStore& store) {
    for (RuleTextEntry& e : store.entries) {
        e.enabled = false;
        e.text.clear();
    }
}

void installDefaultRules(RuleTextStore& store) {
    clearRuleTexts(store);
    std::size_t i = 0;
    for (std::string_view text : kDefaultRules) setRuleText(store, i++, text, true);
}

// An index past the end is ignored. The zero byte is looked for first, because the image marks the
// end of a text with one.
void setRuleText(RuleTextStore& store, std::size_t index, std::string_view text, bool enabled) {
    if (index >= kRuleTextEntries) return;
    const std::size_t zero = text.find('\0');
    if (zero != std::string_view::npos) text = text.substr(0, zero);
    if (text.size() > kRuleTextMax) text = text.substr(0, kRuleTextMax);
    store.entries[index].enabled = enabled;
    store.entries[index].text.assign(text);
}

std::vector<std::uint8_t> encodeRulesImage(const RuleTextStore& store) {
    // The zero fill supplies the padding and the terminator, so only flags and text bytes are
    // written below.
    std::vector<std::uint8_t> image(kRulesFileSize, 0);
    for (std::size_t i = 0; i < kRuleTextEntries; ++i) {
        // Record 2 starts at byte 520, with its flag at 520 to 523 and its text from 524.
        std::uint8_t* record = image.data() + i * kRuleRecordSize;
        const RuleTextEntry& e = store.entries[i];
        putLe32(record, e.enabled ? 1u : 0u);
        // At most 255 of the 256 bytes are used, which leaves a zero at the end of the field.
        const std::size_t n = e.text.size() < kRuleTextMax ? e.text.size() : kRuleTextMax;
        std::memcpy(record + 4, e.text.data(), n);
    }
    return image;
}

bool decodeRulesImage(RuleTextStore& store, std::span<const std::uint8_t> image) {
    // Cleared before the size check, so a short image leaves an empty store and not the old rules.
    clearRuleTexts(store);
    if (image.size() < kRulesFileSize) return false;
    ByteReader r(image);
    for (std::size_t i = 0; i < kRuleTextEntries; ++i) {
        const std::size_t at = i * kRuleRecordSize;
        const auto field = r.slice(at + 4, kRuleRecordSize - 4);
        // A field without its terminator keeps its first 255 characters.
        std::string_view text(reinterpret_cast<const char*>(field.data()), field.size());
        // The whole 256-byte field is passed; setRuleText cuts it at the first zero. Records after
        // an empty one are decoded as well.
        setRuleText(store, i, text, r.le32(at) != 0);
    }
    return true;
}

bool loadRulesFile(RuleTextStore& store, const std::string& path) {
    FilePtr file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return false;
    std::vector<std::uint8_t> image(kRulesFileSize);
    const std::size_t got = std::fread(image.data(), 1, image.size(), file.get());
    // Shrunk to the bytes read, so that decodeRulesImage can recognise a short file by its size.
    image.resize(got);
    return decodeRulesImage(store, image);
}

bool saveRulesFile(const RuleTextStore& store, const std::string& path) {
    // Written beside the file and renamed over it, so a failed write (a full disk) never leaves a
    // short file that the next start would throw away with every rule in it.
    const std::string temporary = path + ".new";
    FilePtr file(std::fopen(temporary.c_str(), "wb"), &std::fclose);
    if (!file) return false;
    const std::vector<std::uint8_t> image = encodeRulesImage(store);
    const bool written = std::fwrite(image.data(), 1, image.size(), file.get()) == image.size();
    // Closing flushes buffered data, so a write error may show only here. release() gives up
    // ownership first; otherwise the deleter would close the file a second time.
    const bool closed = std::fclose(file.release()) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

// Counts without building the fields. "alert tcp any any -> any any ()" has 7 spaces outside
// parentheses and so 8 fields.
std::size_t countRuleFields(std::string_view text) {
    std::size_t fields = 1;
    bool inside = false;
    for (char c : text) {
        if (c == '(') inside = true;
        else if (c == ')') inside = false;
        else if (c == ' ' && !inside) ++fields;
    }
    return fields;
}

bool hasRuleFieldCount(std::string_view text) {
    const std::size_t n = countRuleFields(text);
    return n == 8 || n == 3;
}

}  // namespace corvane
