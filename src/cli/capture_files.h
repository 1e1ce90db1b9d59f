#pragma once
// The warnings of pcap reads on stderr, and frames written to a capture file of any kind. Which
// kind a file is (by its first bytes for reading, by its extension for writing) is the core's
// (files/capture_format), shared with the desktop program.
#include <cstdio>
#include <memory>
#include <span>
#include <string>

#include "files/capture_format.h"
#include "files/output_file.h"
#include "platform/capture_file_io.h"
#include "platform/pcap_file.h"

namespace corvane::cli {

// Prints, on stderr, how many frames were cut to 1514 bytes or held more than the file's snapshot
// length, and why a read ended early (when it did).
void reportPcapWarnings(const PcapReadResult& result);
// Prints one warning line on stderr ("corvane-cli: warning: TEXT"); nothing for an empty text.
void warn(const std::string& text);

// Frames into a session, pcap or pcapng file.
class FrameFileOutput {
public:
    explicit FrameFileOutput(CaptureFileKind kind) : kind_(kind) {}
    // Creates path (replacing it); false with error set when it cannot. pcap and pcapng files get
    // microsecond times and a snapshot length of 1514, or as given.
    bool open(const std::string& path, std::string& error);
    // The same for where an output target's bytes go (openOutput: NAME.part made new).
    bool open(const OutputTarget& target, std::string& error, bool nanosecond = false,
              std::uint32_t snapshot = 1514);
    void write(const PacketTime& time, std::span<const std::uint8_t> frame);
    // A record of a pcap or pcapng file: kept whole in pcap and pcapng; a session file takes its
    // local time to the millisecond and at most 1514 of its bytes, and has no original length.
    void write(const CaptureRecord& record);
    // Pushes the frames written so far to the file; false when a write failed.
    bool flush();
    // False with error set when a byte did not reach the file.
    bool close(std::string& error);
    // What the file could not hold, one warning line each (empty when it held everything).
    std::string lossText() const;

private:
    CaptureFileKind kind_;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> session_{nullptr, &std::fclose};
    bool sessionFailed_ = false;
    std::uint64_t sessionCut_ = 0;
    std::uint64_t sessionOutOfRange_ = 0;
    std::uint64_t sessionLostLength_ = 0;
    PcapWriter pcap_;
};

}  // namespace corvane::cli
