#include "cli/capture_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "capture/capture_state.h"
#include "files/session_export.h"
#include "platform/local_clock.h"

namespace corvane::cli {

namespace {
// The times a session file's local civil fields are kept for: years 1 to 9999.
constexpr long long kSessionFirstSecond = -62135596800;
constexpr long long kSessionLastSecond = 253402300799;

std::string counted(std::uint64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}
}  // namespace

void warn(const std::string& text) {
    for (std::size_t begin = 0; begin < text.size();) {
        const std::size_t end = std::min(text.find('\n', begin), text.size());
        std::fprintf(stderr, "corvane-cli: warning: %.*s\n", static_cast<int>(end - begin), text.data() + begin);
        begin = end + 1;
    }
}

void reportPcapWarnings(const PcapReadResult& result) { warn(pcapWarningText(result)); }

bool FrameFileOutput::open(const std::string& path, std::string& error) { return open(OutputTarget{path, path}, error); }

bool FrameFileOutput::open(const OutputTarget& target, std::string& error, bool nanosecond, std::uint32_t snapshot) {
    if (kind_ != CaptureFileKind::Session) {
        if (pcap_.open(target, kind_ == CaptureFileKind::PcapNg ? PcapFormat::PcapNg : PcapFormat::Pcap, nanosecond,
                       snapshot))
            return true;
        error = pcap_.error();
        return false;
    }
    session_.reset(openOutput(target));
    if (!session_) error = "cannot create " + target.writeTo + ": " + std::strerror(errno);
    sessionFailed_ = false;
    return static_cast<bool>(session_);
}

void FrameFileOutput::write(const PacketTime& time, std::span<const std::uint8_t> frame) {
    if (kind_ != CaptureFileKind::Session) pcap_.write(time, frame);
    else if (session_ && !writeSessionRecord(session_.get(), time, frame)) sessionFailed_ = true;
}

void FrameFileOutput::write(const CaptureRecord& record) {
    if (kind_ != CaptureFileKind::Session) {
        pcap_.write(record);
        return;
    }
    std::span<const std::uint8_t> frame = record.frame;
    if (frame.size() > kMaxFrameLength) {
        frame = frame.first(kMaxFrameLength);
        ++sessionCut_;
    }
    if (record.originalLength > record.frame.size()) ++sessionLostLength_;
    long long seconds = record.time.seconds;
    int millisecond = static_cast<int>(record.time.nanoseconds / 1'000'000);
    if (seconds < kSessionFirstSecond || seconds > kSessionLastSecond) {
        ++sessionOutOfRange_;
        seconds = seconds < kSessionFirstSecond ? kSessionFirstSecond : kSessionLastSecond;
        millisecond = 0;
    }
    write(localPacketTimeAt(seconds, millisecond), frame);
}

bool FrameFileOutput::flush() {
    if (kind_ != CaptureFileKind::Session) return pcap_.flush();
    return session_ && !sessionFailed_ && std::fflush(session_.get()) == 0;
}

bool FrameFileOutput::close(std::string& error) {
    if (kind_ != CaptureFileKind::Session) {
        if (pcap_.close()) return true;
        error = pcap_.error();
        return false;
    }
    if (!session_) return true;
    const bool ok = !sessionFailed_ && !std::ferror(session_.get()) && std::fclose(session_.release()) == 0;
    if (!ok) error = "error writing the session file";
    return ok;
}

std::string FrameFileOutput::lossText() const {
    std::string text;
    auto line = [&text](const std::string& s) {
        if (!text.empty()) text += '\n';
        text += s;
    };
    if (kind_ == CaptureFileKind::Session) {
        if (sessionCut_) line(counted(sessionCut_, "frame", "frames") + " longer than 1514 bytes cut to 1514 bytes");
        if (sessionLostLength_)
            line(counted(sessionLostLength_, "frame was", "frames were") +
                 " captured short of its original length, which a session file cannot hold");
        if (sessionOutOfRange_)
            line(counted(sessionOutOfRange_, "frame time lies", "frame times lie") +
                 " outside the years 1 to 9999 that a session file holds; set to the nearest it holds");
        return text;
    }
    if (pcap_.cut()) line(counted(pcap_.cut(), "frame", "frames") + " longer than 1514 bytes cut to 1514 bytes");
    if (const std::uint64_t n = pcap_.timesOutOfRange()) {
        line(counted(n, "frame time lies", "frame times lie") +
             (kind_ == CaptureFileKind::Pcap ? " outside 1970 to 2106, which a pcap file holds"
                                             : " before 1970, which a pcapng file cannot hold") +
             "; set to the nearest it holds");
    }
    if (const std::uint64_t n = pcap_.timesCutToMicroseconds())
        line(counted(n, "frame time was", "frame times were") + " cut from nanoseconds to microseconds");
    return text;
}

}  // namespace corvane::cli
