#include "platform/pcap_file.h"

#include <pcap/pcap.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "capture/capture_state.h"
#include "platform/local_clock.h"

namespace corvane {

namespace {
constexpr int kSnapLength = static_cast<int>(kMaxFrameLength);

std::string linkTypeText(int dlt) {
    const char* name = pcap_datalink_val_to_name(dlt);
    std::string text = "link type " + std::to_string(dlt);
    if (name) text += std::string(" (") + name + ")";
    return text;
}

// mktime is slow; consecutive frames mostly share their second.
struct EpochCache {
    PacketTime key{};
    long long seconds = 0;
    bool valid = false;

    long long of(const PacketTime& t) {
        PacketTime k = t;
        k.millisecond = 0;
        k.dayOfWeek = 0;
        if (!valid || !(k == key)) {
            key = k;
            seconds = epochOfLocalPacketTime(t);
            valid = true;
        }
        return seconds;
    }
};
}  // namespace

PcapReadResult readPcapFile(const std::string& path, const FrameCallback& onFrame,
                            const std::function<void()>& onOpened) {
    PcapReadResult result;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        result.error = "cannot open " + path + ": " + std::strerror(errno);
        return result;
    }
    // A device or a pipe could never end (a link to /dev/zero): only regular files are read.
    struct stat st {};
    if (fstat(fileno(file), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(file);
        result.error = path + (S_ISDIR(st.st_mode) ? " is a directory, not a file" : " is not a regular file");
        return result;
    }
    // A pcapng file starts with its section header's block type; anything else libpcap takes is
    // classic pcap, whose seconds and microseconds are unsigned 32-bit fields.
    std::uint8_t magic[4] = {};
    const bool pcapng = std::fread(magic, 1, 4, file) == 4 && magic[0] == 0x0A && magic[1] == 0x0D &&
                        magic[2] == 0x0D && magic[3] == 0x0A;
    std::rewind(file);
    char errbuf[PCAP_ERRBUF_SIZE] = {};
    pcap_t* p = pcap_fopen_offline_with_tstamp_precision(file, PCAP_TSTAMP_PRECISION_MICRO, errbuf);
    if (!p) {
        std::fclose(file);
        result.error = path + ": not a pcap or pcapng file: " + errbuf;
        return result;
    }
    const int dlt = pcap_datalink(p);
    if (dlt != DLT_EN10MB) {
        result.error = path + ": " + linkTypeText(dlt) + " is not supported; only Ethernet captures can be read";
        pcap_close(p);
        return result;
    }
    result.opened = true;
    if (onOpened) onOpened();
    const bpf_u_int32 snapshot = static_cast<bpf_u_int32>(pcap_snapshot(p));
    result.snapshot = snapshot;
    long expectedOffset = std::ftell(file);  // classic pcap: where the next record starts
    pcap_pkthdr* header = nullptr;
    const u_char* data = nullptr;
    for (;;) {
        const int rc = pcap_next_ex(p, &header, &data);
        if (rc == PCAP_ERROR_BREAK) break;  // end of file
        if (rc != 1) {
            result.truncated = true;
            result.error = path + ": " + pcap_geterr(p);
            break;
        }
        // libpcap cuts a classic record holding more than the snapshot length to it without a
        // word (pcapng's reader refuses such a record instead). Only a record left at exactly that
        // length can have been cut; for those, where the next record starts tells.
        if (!pcapng) {
            if (header->caplen == snapshot) {
                const long next = std::ftell(file);
                if (next != expectedOffset + 16 + static_cast<long>(header->caplen)) ++result.overSnapshot;
                expectedOffset = next;
            } else {
                expectedOffset += 16 + static_cast<long>(header->caplen);
            }
        }
        std::size_t length = header->caplen;
        if (length > kMaxFrameLength) {
            length = kMaxFrameLength;
            ++result.cut;
        }
        long long seconds = static_cast<long long>(header->ts.tv_sec);
        long long usec = static_cast<long long>(header->ts.tv_usec);
        if (!pcapng) {
            // libpcap reads both fields as signed: a time from 2038 on would come back before 1970.
            seconds = static_cast<std::uint32_t>(header->ts.tv_sec);
            usec = static_cast<std::uint32_t>(header->ts.tv_usec);
        }
        // A microsecond field of a million or more carries its whole seconds over, so the
        // millisecond stays 0..999.
        seconds += usec / 1'000'000;
        usec %= 1'000'000;
        onFrame(localPacketTimeAt(seconds, static_cast<int>(usec / 1000)), {data, length});
        ++result.frames;
    }
    pcap_close(p);
    return result;
}

PcapWriter::~PcapWriter() { close(); }

namespace {
void appendLe16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v));
    out.push_back(static_cast<char>(v >> 8));
}
void appendLe32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

// The section header (byte-order magic, version 1.0, section length not given) and one Ethernet
// interface with the snapshot length; without an if_tsresol option its times are microseconds.
std::string pcapngHead() {
    std::string out;
    appendLe32(out, 0x0A0D0D0A);
    appendLe32(out, 28);
    appendLe32(out, 0x1A2B3C4D);
    appendLe16(out, 1);
    appendLe16(out, 0);
    appendLe32(out, 0xFFFFFFFF);
    appendLe32(out, 0xFFFFFFFF);
    appendLe32(out, 28);
    appendLe32(out, 1);
    appendLe32(out, 20);
    appendLe16(out, DLT_EN10MB);
    appendLe16(out, 0);
    appendLe32(out, static_cast<std::uint32_t>(kSnapLength));
    appendLe32(out, 20);
    return out;
}
}  // namespace

bool PcapWriter::open(const std::string& path, PcapFormat format) { return open(OutputTarget{path, path}, format); }

bool PcapWriter::open(const OutputTarget& target, PcapFormat format) {
    close();
    error_.clear();
    cut_ = 0;
    const std::string& path = target.writeTo;
    pcap_t* p = nullptr;
    if (format == PcapFormat::Pcap && !(p = pcap_open_dead(DLT_EN10MB, kSnapLength))) {
        error_ = "cannot set up a pcap writer";
        return false;
    }
    std::FILE* file = openOutput(target);
    if (!file) {
        error_ = "cannot create " + path + ": " + std::strerror(errno);
        if (p) pcap_close(p);
        return false;
    }
    if (format == PcapFormat::PcapNg) {
        file_ = file;
        const std::string head = pcapngHead();
        if (std::fwrite(head.data(), 1, head.size(), file_) != head.size()) failed_ = true;
        return true;
    }
    pcap_dumper_t* d = pcap_dump_fopen(p, file);
    if (!d) {
        error_ = "cannot write " + path + ": " + pcap_geterr(p);
        std::fclose(file);
        pcap_close(p);
        return false;
    }
    pcap_ = p;
    dumper_ = d;
    return true;
}

void PcapWriter::write(const PacketTime& time, std::span<const std::uint8_t> frame) {
    if (!dumper_ && !file_) return;
    thread_local EpochCache cache;
    std::size_t length = frame.size();
    if (length > kMaxFrameLength) {
        length = kMaxFrameLength;
        ++cut_;
    }
    // A millisecond above 999 (kept by a session file) carries into the seconds, so the
    // microsecond field stays below a million.
    long long seconds = cache.of(time) + time.millisecond / 1000;
    const long long usec = static_cast<long long>(time.millisecond % 1000) * 1000;
    // A time outside the file's unsigned 32-bit seconds (an unknown time of year 0, a date past
    // 2106) is pinned to the nearest end rather than wrapped; pcapng gets the same times.
    if (seconds < 0) seconds = 0;
    if (seconds > 0xFFFFFFFFll) seconds = 0xFFFFFFFFll;
    if (file_) {
        // An enhanced packet block on interface 0: 64-bit microseconds, the frame padded to 32 bits.
        const std::uint64_t stamp = static_cast<std::uint64_t>(seconds) * 1'000'000u + static_cast<std::uint64_t>(usec);
        const std::size_t padded = (length + 3) / 4 * 4;
        const auto total = static_cast<std::uint32_t>(32 + padded);
        block_.clear();
        appendLe32(block_, 6);
        appendLe32(block_, total);
        appendLe32(block_, 0);
        appendLe32(block_, static_cast<std::uint32_t>(stamp >> 32));
        appendLe32(block_, static_cast<std::uint32_t>(stamp));
        appendLe32(block_, static_cast<std::uint32_t>(length));
        appendLe32(block_, static_cast<std::uint32_t>(length));
        block_.append(reinterpret_cast<const char*>(frame.data()), length);
        block_.append(padded - length, '\0');
        appendLe32(block_, total);
        if (std::fwrite(block_.data(), 1, block_.size(), file_) != block_.size()) failed_ = true;
        return;
    }
    pcap_pkthdr header{};
    header.ts.tv_sec = static_cast<time_t>(seconds);
    header.ts.tv_usec = static_cast<suseconds_t>(usec);
    header.caplen = static_cast<bpf_u_int32>(length);
    header.len = static_cast<bpf_u_int32>(length);
    pcap_dump(static_cast<u_char*>(dumper_), &header, frame.data());
}

bool PcapWriter::flush() {
    if (file_) return std::fflush(file_) == 0 && !failed_;
    if (dumper_) return pcap_dump_flush(static_cast<pcap_dumper_t*>(dumper_)) == 0;
    return true;
}

bool PcapWriter::close() {
    bool ok = true;
    if (file_) {
        ok = !failed_ && std::fflush(file_) == 0 && !std::ferror(file_);
        ok = std::fclose(file_) == 0 && ok;
        file_ = nullptr;
        failed_ = false;
        if (!ok && error_.empty()) error_ = "error writing the pcapng file";
    }
    if (dumper_) {
        auto* d = static_cast<pcap_dumper_t*>(dumper_);
        std::FILE* file = pcap_dump_file(d);
        ok = pcap_dump_flush(d) == 0 && !std::ferror(file);
        pcap_dump_close(d);  // closes the file; a late error shows in the flush above
        if (!ok && error_.empty()) error_ = "error writing the pcap file";
        dumper_ = nullptr;
    }
    if (pcap_) pcap_close(static_cast<pcap_t*>(pcap_));
    pcap_ = nullptr;
    return ok;
}

}  // namespace corvane
