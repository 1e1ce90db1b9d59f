#pragma once
// Single-packet save: one frame written as a packet page, a hex dump or raw bytes, chosen by the
// last three characters of the file name, compared exactly: "tml" or "htm" the packet page, "txt"
// the hex dump (no dump header), anything else the frame's bytes.
#include <string>
#include <string_view>

namespace corvane {

struct PacketRecord;
struct PortTable;

enum class SaveKind { PacketPage, HexDump, RawBytes };
SaveKind saveKindOf(std::string_view fileName);

// Saved, or false when the file cannot be created or written (as writePacketFile).
bool savePacket(const std::string& fileName, const PacketRecord& record, const PortTable& ports);

}  // namespace corvane
