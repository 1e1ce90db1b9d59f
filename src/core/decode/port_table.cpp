#include "decode/port_table.h"

namespace corvane {

const char* lookupPortLabel(const PortTable&, std::uint16_t, std::uint8_t) { return nullptr; }
PortEditResult addPortEntry(PortTable&, std::uint32_t, std::string_view, std::uint8_t) { return PortEditResult::Exists; }
PortEditResult removePortEntry(PortTable&, std::uint32_t, std::uint8_t) { return PortEditResult::NotFound; }
void clearPortTable(PortTable&) {}
void setDefaultPortTable(PortTable&) {}
std::vector<std::uint8_t> encodePortsFile(const PortTable&) { return {}; }
void decodePortsFile(PortTable&, std::span<const std::uint8_t>) {}
bool loadPortTable(PortTable&, const std::string&) { return false; }
bool savePortTable(const PortTable&, const std::string&) { return false; }

}  // namespace corvane
