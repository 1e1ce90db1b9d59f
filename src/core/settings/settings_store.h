#pragma once
// The settings store: Corvane.ini held in memory as an ordered list of sections of "key=value"
// lines, loaded from and saved to one INI text file.
//
// Texts, integers ("%d") and fixed-size byte blocks are kept by section and key. Section and key
// names are matched without regard to case (and to spaces at their ends) and written as given.
// Everything the program does not know - other sections, other keys, comments, blank lines - is
// kept in its place, so a load/save round trip changes only the keys that were written.
//
// Blocks are stored as two uppercase hex digits per byte followed by a checksum byte (two more
// digits: the sum of the bytes mod 256). A block whose digit count, digits or checksum do not
// match reads as missing, so a damaged or hand-mangled value falls back to its default.
//
// Values are single lines: a written text is cut at its first CR, LF or NUL, so no value can add
// lines, keys or sections to the file. A value with spaces at either end, or one that begins and
// ends with a double quote, is written inside double quotes and read back exactly.
//
// Thread-safety: every function below locks the store's own mutex, so one store may be read and
// written from several threads. Touch `sections` directly only while no other thread uses the
// store (for example in tests or right after loading).
//
// The store lives in memory: writes reach the file only through saveSettings(), which writes the
// whole store, or saveChangedSettings(), which writes only what was changed in memory over the
// file as it stands (another program may have written keys of its own meanwhile).
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings_keys.h"

namespace corvane {

// One line of a section: a key with its value, or any other line (comment, blank, unparsable),
// kept as it stood.
struct SettingsLine {
    bool isKey = false;
    std::string key;    // as written, without surrounding spaces (empty for other lines)
    std::string value;  // decoded value (empty for other lines)
    std::string text;   // the line as it is written to the file, without its line end
};

struct SettingsSection {
    // False only for the lines before the first section header, which are kept but never looked
    // up.
    bool hasHeader = true;
    std::string name;
    std::string headerText;  // the header line as written, e.g. "[Ping]"
    std::vector<SettingsLine> lines;
};

// A key whose value was written or that was removed since the store was loaded or last merged
// into its file; an empty key stands for a whole section that was removed.
struct SettingsChange {
    std::string section;
    std::string key;
};

struct SettingsStore {
    std::vector<SettingsSection> sections;
    // In the order made; a key appears once, at its latest change. Writing a key's present value
    // again is no change.
    std::vector<SettingsChange> changes;
    mutable std::mutex mutex;

    SettingsStore() = default;
    // Copies take the source's lock; the copy gets a mutex of its own.
    SettingsStore(const SettingsStore& other);
    SettingsStore& operator=(const SettingsStore& other);
};

// Parses INI text (LF or CR LF line ends, an optional UTF-8 byte-order mark).
SettingsStore parseSettings(std::string_view text);
// The file text of a store: one line per entry, each ended with "\r\n".
std::string settingsText(const SettingsStore& store);

// The largest settings file read (1 MiB).
inline constexpr std::size_t kSettingsFileMax = 1 << 20;
// Loads the file at path. A missing or unreadable file, one that is not a regular file, or one
// larger than kSettingsFileMax gives an empty store, in which every key is missing and every read
// yields its default.
SettingsStore loadSettings(const std::string& path);
// Writes the store to a temporary file in the same directory and renames it over path, so a crash
// never leaves half a file. A symbolic link at path is followed and its target replaced. The
// directory must exist. False when the file could not be written (the old file is then intact)
// or path leads to something other than a regular file.
bool saveSettings(const SettingsStore& store, const std::string& path);

// Reads the file at path as it is now, applies the store's changes to it (each changed key with
// its value in the store, or removed), and writes the result the way saveSettings() does. On
// success the store becomes that merged file with no changes left, so keys that another program
// wrote meanwhile are kept in the file and are seen in memory. False when the file could not be
// written; the store and its changes stay as they were.
bool saveChangedSettings(SettingsStore& store, const std::string& path);

// The value, cut to at most limit bytes (never inside a UTF-8 sequence); defaultValue, cut the
// same way, when the key is missing. A present but empty value gives "".
std::string readText(const SettingsStore& store, std::string_view section, std::string_view key,
                     std::string_view defaultValue, std::size_t limit);
// False (and nothing written) when the section or key name cannot stand in the file: empty, or
// containing CR, LF or NUL; a section containing "]"; a key containing "=" or beginning with
// "[", ";" or "#".
bool writeText(SettingsStore& store, std::string_view section, std::string_view key,
               std::string_view value);

// The decimal value (optional sign, digits only); defaultValue when the key is missing, the value
// is not a number, or it lies outside the 32-bit signed range. Callers limit it to their range.
std::int32_t readInt(const SettingsStore& store, std::string_view section, std::string_view key,
                     std::int32_t defaultValue);
bool writeInt(SettingsStore& store, std::string_view section, std::string_view key, std::int32_t value);

// Exactly size bytes, or none when the key is missing or the stored block is damaged.
std::optional<std::vector<std::uint8_t>> readBlock(const SettingsStore& store, std::string_view section,
                                                   std::string_view key, std::size_t size);
bool writeBlock(SettingsStore& store, std::string_view section, std::string_view key,
                std::span<const std::uint8_t> bytes);

// True when the key was present; every line of that key in the section goes.
bool removeKey(SettingsStore& store, std::string_view section, std::string_view key);
// True when the section was present; the section with all its lines goes.
bool removeSection(SettingsStore& store, std::string_view section);
bool hasKey(const SettingsStore& store, std::string_view section, std::string_view key);

// The same, for the program's own keys (settings/settings_keys.h).
std::string readText(const SettingsStore& store, const TextKey& key);
bool writeText(SettingsStore& store, const TextKey& key, std::string_view value);
std::int32_t readInt(const SettingsStore& store, const IntKey& key);
bool writeInt(SettingsStore& store, const IntKey& key, std::int32_t value);
std::optional<std::vector<std::uint8_t>> readBlock(const SettingsStore& store, const BlockKey& key);
// False also when bytes is not the key's block size.
bool writeBlock(SettingsStore& store, const BlockKey& key, std::span<const std::uint8_t> bytes);

// Block text helpers, exposed for tests and tools: the stored text of bytes, and the bytes of a
// stored text when it holds exactly size bytes with a matching checksum.
std::string encodeBlock(std::span<const std::uint8_t> bytes);
std::optional<std::vector<std::uint8_t>> decodeBlock(std::string_view text, std::size_t size);

// text cut to at most limit bytes, backing off so that no UTF-8 sequence is split.
std::string cutText(std::string_view text, std::size_t limit);

}  // namespace corvane
