/*
 * Turns the logging options into their 268-byte record and back, moves them to and from the
 * settings store, and hands the live copy in and out under the log's lock. Reading lays the stored
 * record over the defaults, then the two separate switches over that. Writing cuts the directory
 * to the length that decoding accepts, so a record made here can be read back.
 */
#include "files/log_state.h"

#include <cstring>

#include "settings/settings_store.h"
#include "util/byte_reader.h"

namespace corvane {

std::string_view logFormatName(LogFormat format) {
    switch (format) {
        case LogFormat::HexDump: return "Hex Dump";
        case LogFormat::Xml: return "XML";
        case LogFormat::JsonLines: return "JSON Lines";
        default: return "Binary";
    }
}

std::string_view logFormatExtension(LogFormat format) {
    switch (format) {
        case LogFormat::HexDump: return ".mon";
        case LogFormat::Xml: return ".xml";
        case LogFormat::JsonLines: return ".jsonl";
        default: return ".crv";
    }
}

LoggingOptions defaultLoggingOptions(std::string currentDirectory) {
    LoggingOptions o;
    o.directory = cutText(currentDirectory, kLogDirectoryMax);
    return o;
}

std::array<std::uint8_t, kLoggingOptionsSize> encodeLoggingOptions(const LoggingOptions& options) {
    std::array<std::uint8_t, kLoggingOptionsSize> out{};
    putLe32(out.data(), options.maxFileSizeMb);
    const std::string dir = cutText(options.directory, kLogDirectoryMax);
    std::memcpy(out.data() + 4, dir.data(), dir.size());  // the rest of the field stays 0
    // The format takes the last four bytes: 4 + 260 = 264, and 264 + 4 = 268.
    putLe32(out.data() + 4 + kLogDirectoryField, static_cast<std::uint32_t>(options.format));
    return out;
}

std::optional<LoggingOptions> decodeLoggingOptions(std::span<const std::uint8_t> record) {
    // With the exact size known first, the reads at fixed offsets below stay inside the record.
    if (record.size() != kLoggingOptionsSize) return std::nullopt;
    ByteReader r(record);
    const std::uint32_t format = r.le32(4 + kLogDirectoryField);
    // JsonLines is the highest format, so 4 and above are refused before the cast to the enum.
    if (format > static_cast<std::uint32_t>(LogFormat::JsonLines)) return std::nullopt;
    const auto field = record.subspan(4, kLogDirectoryField);
    // Looks at bytes 0 to 258 of the field, so the longest directory accepted has 258 characters
    // with its NUL right after.
    const void* nul = std::memchr(field.data(), 0, kLogDirectoryMax + 1);
    if (!nul) return std::nullopt;
    LoggingOptions o;
    o.maxFileSizeMb = r.le32(0);
    o.directory.assign(reinterpret_cast<const char*>(field.data()),
                       static_cast<const std::uint8_t*>(nul) - field.data());
    o.format = static_cast<LogFormat>(format);
    return o;
}

LoggingOptions readLoggingOptions(const SettingsStore& store, std::string currentDirectory) {
    LoggingOptions o = defaultLoggingOptions(std::move(currentDirectory));
    if (auto block = readBlock(store, kKeyLoggingOptions)) {
        // This replaces the whole struct, and a decoded record leaves both switches false, so they
        // have to be read after it.
        if (auto decoded = decodeLoggingOptions(*block)) o = std::move(*decoded);
    }
    o.frameBytes = readInt(store, kKeyLogFrameBytes) == 1;
    o.systemLog = readInt(store, kKeyLogSystemLog) == 1;
    return o;
}

bool writeLoggingOptions(SettingsStore& store, const LoggingOptions& options) {
    const auto record = encodeLoggingOptions(options);
    // The switches are written only once set, so a file that never used them keeps its keys.
    bool written = writeBlock(store, kKeyLoggingOptions, record);
    // A switch turned off is still written when its key exists; otherwise an old 1 would turn it
    // on again at the next read.
    if (options.frameBytes || hasKey(store, kKeyLogFrameBytes.section, kKeyLogFrameBytes.key))
        written = writeInt(store, kKeyLogFrameBytes, options.frameBytes ? 1 : 0) && written;
    if (options.systemLog || hasKey(store, kKeyLogSystemLog.section, kKeyLogSystemLog.key))
        written = writeInt(store, kKeyLogSystemLog, options.systemLog ? 1 : 0) && written;
    return written;
}

void setLoggingOptions(LogState& log, const LoggingOptions& options) {
    std::lock_guard lock(log.mutex);
    log.options = options;
    // Changed under the same lock as the options it mirrors; a new option that sends alerts beyond
    // the list must be added here.
    log.alertsLeaveTheList = options.format == LogFormat::JsonLines || options.systemLog;
}

// Returns a copy made while the lock is held, so the caller can use it without the lock.
LoggingOptions loggingOptions(LogState& log) {
    std::lock_guard lock(log.mutex);
    return log.options;
}

}  // namespace corvane
