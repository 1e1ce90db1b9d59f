#include "files/single_packet_save.h"

#include "capture/packet_list.h"
#include "decode/hex_dump.h"
#include "decode/packet_page.h"
#include "files/packet_file.h"

namespace corvane {

SaveKind saveKindOf(std::string_view fileName) {
    const std::string_view last = fileName.size() >= 3 ? fileName.substr(fileName.size() - 3) : std::string_view{};
    if (last == "tml" || last == "htm") return SaveKind::PacketPage;
    if (last == "txt") return SaveKind::HexDump;
    return SaveKind::RawBytes;
}

bool savePacket(const std::string& fileName, const PacketRecord& record, const PortTable& ports) {
    const SaveKind kind = saveKindOf(fileName);
    if (kind == SaveKind::RawBytes) return writePacketFile(fileName, record.frame());
    std::string text;
    text.reserve(32000);
    if (kind == SaveKind::PacketPage) appendPacketPage(text, record.time, record.frame(), ports);
    else appendHexDump(text, record.frame());
    return writePacketFile(fileName, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

}  // namespace corvane
