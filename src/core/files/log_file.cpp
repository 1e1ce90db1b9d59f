#include "files/log_file.h"

#include <cstdio>

#include "app_state.h"
#include "decode/hex_dump.h"
#include "decode/xml_record.h"
#include "util/byte_reader.h"

namespace corvane {

namespace {
constexpr std::string_view kSessionOpen = "<session>\r\n";
constexpr std::string_view kSessionClose = "</session>\r\n";
constexpr std::size_t kTextBuffer = 32000;

// Writes bytes and pushes them to the file at once, so a full disk shows up at this frame and
// readers of the open log see whole records.
bool writeAll(LogState& log, std::string_view bytes) {
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), log.file) != bytes.size()) return false;
    if (std::fflush(log.file) != 0) return false;
    log.fileSize += bytes.size();
    return true;
}

void closeFile(LogState& log) {
    if (log.file) std::fclose(log.file);
    log.file = nullptr;
    log.path.clear();
    std::string().swap(log.text);
}

bool openFile(AppState& state) {
    LogState& log = state.log;
    const PacketTime now = state.clock();
    const std::string name = logFileName(log.options.directory, now, logFormatExtension(log.options.format));
    // "a": created when missing, kept and written at its end when present.
    log.file = std::fopen(name.c_str(), "ab");
    if (!log.file) return false;
    log.path = name;
    long existing = -1;
    if (std::fseek(log.file, 0, SEEK_END) == 0) existing = std::ftell(log.file);
    log.fileSize = existing > 0 ? static_cast<std::uint64_t>(existing) : 0;
    log.frameCounter = 0;
    log.text.reserve(kTextBuffer);
    if (log.options.format == LogFormat::Xml && !writeAll(log, kSessionOpen)) return false;
    if (log.options.maxFileSizeMb == 0) log.options.maxFileSizeMb = 1;
    log.sizeLimit = std::uint64_t{log.options.maxFileSizeMb} * kLogMegabyte;
    return true;
}

bool writeFrame(LogState& log, const PacketTime& time, std::span<const std::uint8_t> frame, std::string_view message,
                const AlertEvent* event, AlertEventType type) {
    log.text.clear();
    switch (log.options.format) {
        case LogFormat::Binary: {
            std::uint8_t header[20];
            encodePacketTime(time, header);
            putLe32(header + 16, static_cast<std::uint32_t>(frame.size()));
            log.text.append(reinterpret_cast<const char*>(header), sizeof header);
            log.text.append(reinterpret_cast<const char*>(frame.data()), frame.size());
            break;
        }
        case LogFormat::HexDump:
            ++log.frameCounter;
            appendDumpHeader(log.text, log.frameCounter);
            appendHexDump(log.text, frame);
            break;
        case LogFormat::Xml:
            appendXmlRecord(log.text, time, frame);
            break;
        case LogFormat::JsonLines: {
            AlertEvent e;
            if (event) e = *event;
            e.frame = frame;
            e.message = message;
            e.eventType = type;
            e.frameBytes = log.options.frameBytes;
            if (!event) e.frameType = 0;  // no header offsets known: the frame alone
            e.utcSeconds = utcSecondsOfLocalTime(time);
            e.microseconds = 1000u * time.millisecond;
            appendJsonAlert(log.text, e);
            break;
        }
    }
    return writeAll(log, log.text);
}
}  // namespace

std::string logFileName(std::string_view directory, const PacketTime& t, std::string_view extension) {
    char stamp[48];
    std::snprintf(stamp, sizeof stamp, "/%.4d-%.2d-%.2d_%.2d-%.2d-%.2d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    std::string name(directory);
    name += stamp;
    name += extension;
    return name;
}

namespace {
// Writes one record in the format in force; false after a failed write (the log is then closed,
// the capture stopped and writeFailed set, and the caller shows the error).
bool writeRecord(AppState& state, const PacketTime& time, std::span<const std::uint8_t> frame, std::string_view message,
                 const AlertEvent* event, AlertEventType type) {
    LogState& log = state.log;
    if (log.writeFailed.load()) return true;
    const bool written = (log.file || openFile(state)) && writeFrame(log, time, frame, message, event, type);
    if (written) {
        if (log.fileSize > log.sizeLimit) {
            if (log.options.format == LogFormat::Xml) writeAll(log, kSessionClose);
            closeFile(log);
        }
        return true;
    }
    state.capture.stopFlag = 1;
    log.writeFailed = true;
    closeFile(log);
    return false;
}

// "Corvane alert: MESSAGE PROTO SRC:PORT -> DST:PORT".
std::string systemLogLine(const AlertEvent& e) {
    std::string line = "Corvane alert: ";
    line.append(e.message);
    appendAlertAddressing(line, e);
    return line;
}
}  // namespace

void logAlert(AppState& state, const PacketTime& time, const AlertEvent& event) {
    bool written = true;
    {
        std::lock_guard lock(state.log.mutex);
        LogState& log = state.log;
        if (log.options.systemLog && log.systemLog) log.systemLog(systemLogLine(event));
        if (log.options.format == LogFormat::JsonLines)
            written = writeRecord(state, time, event.frame, event.message, &event, AlertEventType::Alert);
    }
    if (!written) state.frontEnd->message(kLogErrorCaption, kLogErrorText, MessageIcon::Error);
}

void logFrame(AppState& state, const PacketTime& time, std::span<const std::uint8_t> frame, std::string_view message,
              const AlertEvent* event) {
    bool written;
    {
        std::lock_guard lock(state.log.mutex);
        written = writeRecord(state, time, frame, message, event, AlertEventType::Log);
    }
    // Shown after the lock is let go: the log is already closed, and a front end that waits for
    // the user must not keep the capture thread's close log waiting with it.
    if (!written) state.frontEnd->message(kLogErrorCaption, kLogErrorText, MessageIcon::Error);
}

void closeLog(AppState& state) {
    std::lock_guard lock(state.log.mutex);
    LogState& log = state.log;
    log.writeFailed = false;  // the next capture tries again
    if (!log.file) return;
    if (log.options.format == LogFormat::Xml) writeAll(log, kSessionClose);  // a failure here is ignored
    closeFile(log);
}

}  // namespace corvane
