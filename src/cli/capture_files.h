#pragma once
// The warnings of pcap reads on stderr, and frames written to a capture file of any kind. Capture
// file kinds by extension are the platform's (captureFileKind), shared with the desktop program.
#include <cstdio>
#include <memory>
#include <span>
#include <string>

#include "files/output_file.h"
#include "platform/capture_file_io.h"
#include "platform/pcap_file.h"

namespace corvane::cli {

// Prints, on stderr, how many frames were cut to 1514 bytes or held more than the file's snapshot
// length, and why a read ended early (when it did).
void reportPcapWarnings(const PcapReadResult& result);

// Frames into a session, pcap or pcapng file.
class FrameFileOutput {
public:
    explicit FrameFileOutput(CaptureFileKind kind) : kind_(kind) {}
    // Creates path (replacing it); false with error set when it cannot.
    bool open(const std::string& path, std::string& error);
    // The same for where an output target's bytes go (openOutput: NAME.part made new).
    bool open(const OutputTarget& target, std::string& error);
    void write(const PacketTime& time, std::span<const std::uint8_t> frame);
    // Pushes the frames written so far to the file; false when a write failed.
    bool flush();
    // False with error set when a byte did not reach the file.
    bool close(std::string& error);

private:
    CaptureFileKind kind_;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> session_{nullptr, &std::fclose};
    bool sessionFailed_ = false;
    PcapWriter pcap_;
};

}  // namespace corvane::cli
