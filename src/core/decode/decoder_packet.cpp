#include "decode/decoder_packet.h"

#include "files/packet_file.h"

namespace corvane {

DecoderPacket copyDecoderPacket(const PacketRecord& record) {
    const auto frame = record.frame();
    return DecoderPacket{record.time, std::vector<std::uint8_t>(frame.begin(), frame.end())};
}

std::optional<std::size_t> nextDecoderRow(std::optional<std::size_t> selected, std::size_t rowCount) {
    if (!selected || *selected + 1 >= rowCount) return std::nullopt;
    return *selected + 1;
}

std::optional<std::size_t> previousDecoderRow(std::optional<std::size_t> selected, std::size_t rowCount) {
    if (!selected || *selected == 0 || *selected >= rowCount) return std::nullopt;
    return *selected - 1;
}

DecoderOpenResult openDecoderPacket(const std::string& path) {
    auto bytes = readPacketFile(path);
    if (!bytes) return {std::nullopt, kErrorLoadingFileText};
    if (path.size() < 3 || path.compare(path.size() - 3, 3, "pkt") != 0) return {std::nullopt, kOnlyPktFilesText};
    return {DecoderPacket{PacketTime{}, std::move(*bytes)}, {}};
}

}  // namespace corvane
