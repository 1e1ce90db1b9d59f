#pragma once
// The state of the continuous log file and the logging options record.
//
// The options are kept in the settings file as one 268-byte block, little-endian:
//   0   4    max file size in megabytes (1 megabyte = 1048576 bytes)
//   4   260  log directory, NUL-terminated, at most 258 characters
//   264 4    file format: 0 binary (".crv"), 1 hex dump (".mon"), 2 XML (".xml"), 3 JSON Lines
//            (".jsonl", one object per alert or logged frame)
// Two switches live in keys of their own beside it: the frame bytes in JSON records, and alerts
// to the system log.
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace corvane {

struct SettingsStore;

enum class LogFormat : std::uint32_t { Binary = 0, HexDump = 1, Xml = 2, JsonLines = 3 };

inline constexpr std::size_t kLoggingOptionsSize = 268;
inline constexpr std::size_t kLogDirectoryField = 260;
inline constexpr std::size_t kLogDirectoryMax = 258;
inline constexpr std::uint64_t kLogMegabyte = 1048576;

struct LoggingOptions {
    std::uint32_t maxFileSizeMb = 1;  // 0 is kept as typed and used as 1 when a file is opened
    std::string directory;
    LogFormat format = LogFormat::Binary;
    bool frameBytes = false;  // JSON records carry the frame in base64
    bool systemLog = false;   // each alert also goes to the system log

    friend bool operator==(const LoggingOptions&, const LoggingOptions&) = default;
};

// The dialog texts and file extensions of the formats.
std::string_view logFormatName(LogFormat format);
std::string_view logFormatExtension(LogFormat format);

// The options at start-up when nothing usable is stored: 1 MB, the given directory, binary.
LoggingOptions defaultLoggingOptions(std::string currentDirectory);

// The 268-byte record; a directory longer than 258 characters is cut.
std::array<std::uint8_t, kLoggingOptionsSize> encodeLoggingOptions(const LoggingOptions& options);
// Nothing when the record is not 268 bytes, its directory has no terminating NUL within 259
// characters, or its format is not one of the four.
std::optional<LoggingOptions> decodeLoggingOptions(std::span<const std::uint8_t> record);

// "Logging Options" in section "Packet Capture" (missing or damaged gives the defaults) and the
// two switches beside it.
LoggingOptions readLoggingOptions(const SettingsStore& store, std::string currentDirectory);
bool writeLoggingOptions(SettingsStore& store, const LoggingOptions& options);

// The live log: the options in force and the file being written. Every field is guarded by
// `mutex`; log frame and close log hold it for the whole of each call.
struct LogState {
    LogState() = default;
    LogState(const LogState&) = delete;
    LogState& operator=(const LogState&) = delete;
    ~LogState() {
        if (file) std::fclose(file);
    }

    std::mutex mutex;
    // Set when a write to the log failed: later frames are not logged (and the failure is not
    // shown again) until the log is closed. An import stops at it as a capture does.
    std::atomic<bool> writeFailed{false};
    LoggingOptions options;
    std::FILE* file = nullptr;
    std::string path;             // name of the open file
    std::uint32_t frameCounter = 0;  // frames written to this file in the hex dump format
    std::uint64_t sizeLimit = 0;     // fixed when the file is opened
    std::uint64_t fileSize = 0;      // bytes in the open file, appended ones included
    std::string text;                // the text of one frame, built before it is written
    // Mirrors of the options for the capture thread's test before each alert, without the lock:
    // whether an alert is written anywhere beyond the list.
    std::atomic<bool> alertsLeaveTheList{false};
    // Where alerts go when the system log is on; the platform installs it. Called under `mutex`.
    std::function<void(std::string_view line)> systemLog;
};

// Thread-safe access to the options in force (the dialog's Save, the CLI's options).
void setLoggingOptions(LogState& log, const LoggingOptions& options);
LoggingOptions loggingOptions(LogState& log);

}  // namespace corvane
