#include "cli/capture_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/session_export.h"

namespace corvane::cli {

void reportPcapWarnings(const PcapReadResult& result) {
    const std::string text = pcapWarningText(result);
    for (std::size_t begin = 0; begin < text.size();) {
        const std::size_t end = std::min(text.find('\n', begin), text.size());
        std::fprintf(stderr, "corvane-cli: warning: %.*s\n", static_cast<int>(end - begin), text.data() + begin);
        begin = end + 1;
    }
}

bool FrameFileOutput::open(const std::string& path, std::string& error) { return open(OutputTarget{path, path}, error); }

bool FrameFileOutput::open(const OutputTarget& target, std::string& error) {
    if (kind_ != CaptureFileKind::Session) {
        if (pcap_.open(target, kind_ == CaptureFileKind::PcapNg ? PcapFormat::PcapNg : PcapFormat::Pcap)) return true;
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

}  // namespace corvane::cli
