// Fuzz target bodies that need the platform layer.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "fuzz_targets.h"
#include "platform/pcap_file.h"

namespace corvane::fuzz {

namespace {

// pcap import reads files by name, so the bytes go to a scratch file of this process.
void pcapImport(std::span<const std::uint8_t> data) {
    static const std::string path = "/tmp/corvane-fuzz-pcap-" + std::to_string(getpid()) + ".pcap";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    if (!data.empty()) std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);
    std::size_t bytes = 0;
    readPcapFile(path, [&bytes](const PacketTime&, std::span<const std::uint8_t> frame) {
        if (frame.size() > 1514) std::abort();
        bytes += frame.size();
    });
    std::remove(path.c_str());
}

const TargetEntry kPlatformTargets[] = {{"pcap_import", pcapImport}};

}  // namespace

std::span<const TargetEntry> platformTargets() { return kPlatformTargets; }

}  // namespace corvane::fuzz
