#include "settings/settings_store.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <system_error>

#include "files/output_file.h"

namespace corvane {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Profile-file names match without regard to ASCII case or spaces at their ends.
bool sameName(std::string_view a, std::string_view b) {
    a = trim(a);
    b = trim(b);
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

bool hasLineBreakOrNul(std::string_view s) { return s.find_first_of(std::string_view("\r\n\0", 3)) != s.npos; }

bool validSection(std::string_view s) {
    return !trim(s).empty() && !hasLineBreakOrNul(s) && s.find(']') == s.npos;
}

bool validKey(std::string_view k) {
    const std::string_view t = trim(k);
    if (t.empty() || hasLineBreakOrNul(k) || k.find('=') != k.npos) return false;
    return t.front() != '[' && t.front() != ';' && t.front() != '#';
}

// A value begins after "=" and loses the spaces at its ends; one pair of enclosing double quotes
// is taken off, which is what lets a value keep such spaces.
std::string decodeValue(std::string_view raw) {
    std::string_view v = trim(raw);
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    return std::string(v);
}

std::string encodeValue(std::string_view v) {
    const bool quote = (!v.empty() && (isBlank(v.front()) || isBlank(v.back()))) ||
                       (v.size() >= 2 && v.front() == '"' && v.back() == '"');
    if (!quote) return std::string(v);
    std::string text;
    text.reserve(v.size() + 2);
    text.push_back('"');
    text.append(v);
    text.push_back('"');
    return text;
}

// The sections named name, in file order (a hand-edited file may repeat a section).
template <typename Store, typename F>
void forEachSection(Store& store, std::string_view name, F&& f) {
    for (auto& sec : store.sections)
        if (sec.hasHeader && sameName(sec.name, name)) f(sec);
}

const SettingsLine* findLine(const SettingsStore& store, std::string_view section, std::string_view key) {
    const SettingsLine* found = nullptr;
    forEachSection(store, section, [&](const SettingsSection& sec) {
        for (const auto& line : sec.lines)
            if (!found && line.isKey && sameName(line.key, key)) found = &line;
    });
    return found;
}

// Notes a change of the key (an empty key: the whole section), keeping one entry per key.
void noteChange(SettingsStore& store, std::string_view section, std::string_view key) {
    std::erase_if(store.changes, [&](const SettingsChange& c) {
        return sameName(c.section, section) && c.key.empty() == key.empty() && sameName(c.key, key);
    });
    store.changes.push_back({std::string(trim(section)), std::string(trim(key))});
}

bool writeValue(SettingsStore& store, std::string_view section, std::string_view key, std::string_view value) {
    if (!validSection(section) || !validKey(key)) return false;
    const std::size_t end = value.find_first_of(std::string_view("\r\n\0", 3));
    if (end != value.npos) value = value.substr(0, end);

    std::lock_guard lock(store.mutex);
    SettingsLine* line = nullptr;
    SettingsSection* first = nullptr;
    forEachSection(store, section, [&](SettingsSection& sec) {
        if (!first) first = &sec;
        for (auto& l : sec.lines)
            if (!line && l.isKey && sameName(l.key, key)) line = &l;
    });
    if (line) {
        if (line->value == value) return true;
        noteChange(store, section, key);
        // Keep the key as the file spells it; only the value changes.
        line->value = std::string(value);
        line->text = line->key + "=" + encodeValue(value);
        return true;
    }
    noteChange(store, section, key);
    if (!first) {
        SettingsSection sec;
        sec.name = std::string(trim(section));
        sec.headerText = "[" + sec.name + "]";
        store.sections.push_back(std::move(sec));
        first = &store.sections.back();
    }
    SettingsLine added{true, std::string(trim(key)), std::string(value), ""};
    added.text = added.key + "=" + encodeValue(value);
    // A new key goes after the section's last key, ahead of any trailing blank or comment lines.
    auto pos = first->lines.end();
    while (pos != first->lines.begin() && !std::prev(pos)->isKey) --pos;
    first->lines.insert(pos, std::move(added));
    return true;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

SettingsStore::SettingsStore(const SettingsStore& other) {
    std::lock_guard lock(other.mutex);
    sections = other.sections;
    changes = other.changes;
}

SettingsStore& SettingsStore::operator=(const SettingsStore& other) {
    if (this == &other) return *this;
    std::scoped_lock lock(mutex, other.mutex);
    sections = other.sections;
    changes = other.changes;
    return *this;
}

std::string cutText(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return std::string(text);
    std::size_t n = limit;
    // Back off over continuation bytes so that the cut falls between characters.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return std::string(text.substr(0, n));
}

SettingsStore parseSettings(std::string_view text) {
    SettingsStore store;
    while (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // byte-order marks are not content
    store.sections.push_back(SettingsSection{false, "", "", {}});
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == text.npos ? std::string_view{} : text.substr(nl + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);

        const std::string_view t = trim(line);
        if (t.starts_with('[') && t.find(']') != t.npos) {
            SettingsSection sec;
            sec.name = std::string(trim(t.substr(1, t.find(']') - 1)));
            sec.headerText = std::string(line);
            store.sections.push_back(std::move(sec));
            continue;
        }
        SettingsLine entry;
        entry.text = std::string(line);
        const std::size_t eq = t.find('=');
        if (!t.empty() && t.front() != ';' && t.front() != '#' && eq != t.npos && !trim(t.substr(0, eq)).empty()) {
            entry.isKey = true;
            entry.key = std::string(trim(t.substr(0, eq)));
            entry.value = decodeValue(t.substr(eq + 1));
        }
        store.sections.back().lines.push_back(std::move(entry));
    }
    if (store.sections.front().lines.empty()) store.sections.erase(store.sections.begin());
    return store;
}

std::string settingsText(const SettingsStore& store) {
    std::lock_guard lock(store.mutex);
    std::string out;
    for (const auto& sec : store.sections) {
        if (sec.hasHeader) out += sec.headerText + "\r\n";
        for (const auto& line : sec.lines) out += line.text + "\r\n";
    }
    return out;
}

SettingsStore loadSettings(const std::string& path) {
    // Only a regular file is read (a link to /dev/zero would never end), and only up to a bound far
    // above any real settings file; anything else leaves every key at its default.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return {};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::string text(kSettingsFileMax + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) return {};
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got > kSettingsFileMax) return {};
    text.resize(got);
    return parseSettings(text);
}

bool saveSettings(const SettingsStore& store, const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Through a symbolic link the file it names is replaced; never put a file in place of a
    // device, a directory or the like that the name leads to.
    const OutputTarget resolved = outputTarget(path);
    if (resolved.inPlace()) return false;
    const fs::path target(resolved.path);
    std::random_device rd;
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".tmp-%08x", static_cast<unsigned>(rd()));
    const fs::path temp = target.string() + suffix;

    const std::string text = settingsText(store);
    {
        // Made new (never through a link left at the name), with the permissions of the file it
        // replaces (it may hold protected passwords) from its creation on.
        std::optional<fs::perms> permissions;
        const fs::file_status old = fs::status(target, ec);
        if (!ec && fs::is_regular_file(old)) permissions = old.permissions() & fs::perms::all;
        std::FILE* out = createNewFile(temp.string(), permissions);
        if (!out) return false;
        bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
        written = std::fclose(out) == 0 && written;
        if (!written) {
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return false;
    }
    return true;
}

bool saveChangedSettings(SettingsStore& store, const std::string& path) {
    std::lock_guard lock(store.mutex);
    SettingsStore merged = loadSettings(path);
    for (const SettingsChange& change : store.changes) {
        if (change.key.empty()) {
            removeSection(merged, change.section);
        } else if (const SettingsLine* line = findLine(store, change.section, change.key)) {
            writeValue(merged, change.section, change.key, line->value);
        } else {
            removeKey(merged, change.section, change.key);
        }
    }
    if (!saveSettings(merged, path)) return false;
    store.sections = std::move(merged.sections);
    store.changes.clear();
    return true;
}

std::string readText(const SettingsStore& store, std::string_view section, std::string_view key,
                     std::string_view defaultValue, std::size_t limit) {
    std::lock_guard lock(store.mutex);
    const SettingsLine* line = findLine(store, section, key);
    return cutText(line ? std::string_view(line->value) : defaultValue, limit);
}

bool writeText(SettingsStore& store, std::string_view section, std::string_view key, std::string_view value) {
    return writeValue(store, section, key, value);
}

std::int32_t readInt(const SettingsStore& store, std::string_view section, std::string_view key,
                     std::int32_t defaultValue) {
    std::string value;
    {
        std::lock_guard lock(store.mutex);
        const SettingsLine* line = findLine(store, section, key);
        if (!line) return defaultValue;
        value = line->value;
    }
    // An optional sign, then decimal digits only: "12px", "0x10" and "" are not numbers.
    std::string_view v = trim(value);
    std::string_view digits = v;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
    if (digits.empty() || digits.front() < '0' || digits.front() > '9') return defaultValue;
    if (v.front() == '+') v.remove_prefix(1);
    std::int32_t result = 0;
    const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), result);
    if (ec != std::errc{} || ptr != v.data() + v.size()) return defaultValue;
    return result;
}

bool writeInt(SettingsStore& store, std::string_view section, std::string_view key, std::int32_t value) {
    return writeValue(store, section, key, std::to_string(value));
}

std::string encodeBlock(std::span<const std::uint8_t> bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2 + 2);
    unsigned sum = 0;
    for (std::uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
        sum += b;
    }
    out += digits[(sum >> 4) & 15];
    out += digits[sum & 15];
    return out;
}

std::optional<std::vector<std::uint8_t>> decodeBlock(std::string_view text, std::size_t size) {
    if (size > (text.max_size() - 2) / 2 || text.size() != size * 2 + 2) return std::nullopt;
    std::vector<std::uint8_t> bytes(size + 1);
    for (std::size_t i = 0; i <= size; ++i) {
        const int hi = hexValue(text[2 * i]);
        const int lo = hexValue(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    unsigned sum = 0;
    for (std::size_t i = 0; i < size; ++i) sum += bytes[i];
    if ((sum & 0xFF) != bytes[size]) return std::nullopt;
    bytes.pop_back();
    return bytes;
}

std::optional<std::vector<std::uint8_t>> readBlock(const SettingsStore& store, std::string_view section,
                                                   std::string_view key, std::size_t size) {
    std::lock_guard lock(store.mutex);
    const SettingsLine* line = findLine(store, section, key);
    if (!line) return std::nullopt;
    return decodeBlock(line->value, size);
}

bool writeBlock(SettingsStore& store, std::string_view section, std::string_view key,
                std::span<const std::uint8_t> bytes) {
    return writeValue(store, section, key, encodeBlock(bytes));
}

bool removeKey(SettingsStore& store, std::string_view section, std::string_view key) {
    std::lock_guard lock(store.mutex);
    bool removed = false;
    forEachSection(store, section, [&](SettingsSection& sec) {
        removed |= std::erase_if(sec.lines, [&](const SettingsLine& l) { return l.isKey && sameName(l.key, key); }) > 0;
    });
    if (removed) noteChange(store, section, key);
    return removed;
}

bool removeSection(SettingsStore& store, std::string_view section) {
    std::lock_guard lock(store.mutex);
    const bool removed = std::erase_if(store.sections, [&](const SettingsSection& s) {
                             return s.hasHeader && sameName(s.name, section);
                         }) > 0;
    if (removed) noteChange(store, section, {});
    return removed;
}

bool hasKey(const SettingsStore& store, std::string_view section, std::string_view key) {
    std::lock_guard lock(store.mutex);
    return findLine(store, section, key) != nullptr;
}

std::string readText(const SettingsStore& store, const TextKey& key) {
    return readText(store, key.section, key.key, key.defaultValue, key.longest);
}
bool writeText(SettingsStore& store, const TextKey& key, std::string_view value) {
    return writeText(store, key.section, key.key, value);
}
std::int32_t readInt(const SettingsStore& store, const IntKey& key) {
    return readInt(store, key.section, key.key, key.defaultValue);
}
bool writeInt(SettingsStore& store, const IntKey& key, std::int32_t value) {
    return writeInt(store, key.section, key.key, value);
}
std::optional<std::vector<std::uint8_t>> readBlock(const SettingsStore& store, const BlockKey& key) {
    return readBlock(store, key.section, key.key, key.size);
}
bool writeBlock(SettingsStore& store, const BlockKey& key, std::span<const std::uint8_t> bytes) {
    if (bytes.size() != key.size) return false;
    return writeBlock(store, key.section, key.key, bytes);
}

}  // namespace corvane
