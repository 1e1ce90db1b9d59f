#pragma once
// Arena blocks for the packet list from anonymous memory the kernel may back with huge pages:
// fewer page faults when a capture or an import fills hundreds of megabytes.
#include "capture/packet_list.h"

namespace corvane {

PacketList::BlockAllocator hugePageBlockAllocator();

}  // namespace corvane
