#include "files/text_dump.h"

namespace corvane {

void dumpPacketList(AppState&, ProgressJob&) {}
void dumpBufferedChain(AppState&, ProgressJob&) {}

}  // namespace corvane
