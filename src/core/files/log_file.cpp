#include "files/log_file.h"

namespace corvane {

void logFrame(AppState&, const PacketTime&, std::span<const std::uint8_t>, std::string_view) {}
void closeLog(AppState&) {}

}  // namespace corvane
