#pragma once
// Arena blocks for the packet list whose pages are all in place when the block is handed out:
// one call maps the whole block, rather than a page fault for every 4 KiB the rows first touch.
#include "capture/packet_list.h"

namespace corvane {

PacketList::BlockAllocator populatedBlockAllocator();

}  // namespace corvane
