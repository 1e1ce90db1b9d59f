/*
 * Decides a capture file's kind, by its first four bytes when reading and by its name when
 * writing. sniffCaptureFile fetches the bytes and leaves the decision to sniffCaptureFileKind.
 * Whatever cannot be read or recognised falls to Session, whereas outputFileKind returns nothing
 * for an unknown name.
 */
#include "files/capture_format.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "util/byte_reader.h"

namespace corvane {

namespace {
// Only s is folded to lower case, so suffix must be given in lower case. The folding covers A to Z
// and does not depend on the locale.
bool endsWithNoCase(std::string_view s, std::string_view suffix) {
    if (s.size() < suffix.size()) return false;
    s = s.substr(s.size() - suffix.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != suffix[i]) return false;
    }
    return true;
}
}  // namespace

CaptureFileKind sniffCaptureFileKind(std::span<const std::uint8_t> head) {
    const ByteReader r(head);
    if (!r.has(0, 4)) return CaptureFileKind::Session;
    // Read as little-endian whatever the host, so each pcap magic needs both byte orders below:
    // the bytes D4 C3 B2 A1 give 0xA1B2C3D4.
    const std::uint32_t magic = r.le32(0);
    switch (magic) {
        case 0x0A0D0D0A: return CaptureFileKind::PcapNg;  // a section header block, either byte order
        case 0xA1B2C3D4: case 0xD4C3B2A1:                 // microseconds
        case 0xA1B23C4D: case 0x4D3CB2A1:                 // nanoseconds
        case 0xA1B2CD34: case 0x34CDB2A1:                 // the variant with longer record headers
            return CaptureFileKind::Pcap;
        default: return CaptureFileKind::Session;
    }
}

CaptureFileKind sniffCaptureFile(const std::string& path) {
    // A pipe or a device is never opened here: reading it could wait for ever.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return CaptureFileKind::Session;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    std::uint8_t head[4] = {};
    if (!file || std::fread(head, 1, sizeof head, file.get()) != sizeof head) return CaptureFileKind::Session;
    return sniffCaptureFileKind(head);
}

std::string unknownOutputExtensionText(std::string_view path) {
    return "cannot write " + std::string(path) +
           ": its extension is not one of .crv (session file), .pcap or .pcapng";
}

std::optional<CaptureFileKind> outputFileKind(std::string_view path) {
    // Removed once: "a.PCAP.part" is judged as "a.PCAP" and gives Pcap.
    if (endsWithNoCase(path, ".part")) path.remove_suffix(5);
    if (endsWithNoCase(path, ".crv")) return CaptureFileKind::Session;
    if (endsWithNoCase(path, ".pcap")) return CaptureFileKind::Pcap;
    if (endsWithNoCase(path, ".pcapng")) return CaptureFileKind::PcapNg;
    return std::nullopt;
}

}  // namespace corvane
