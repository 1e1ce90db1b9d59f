/*
 * Supplies PacketList with anonymous memory blocks whose pages are mapped in at allocation,
 * sparing later writes the first-touch faults; a failed allocation gives null.
 */
#include "platform/populated_blocks.h"

#include <sys/mman.h>

namespace corvane {

namespace {
void* allocateBlock(std::size_t bytes) {
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    return block == MAP_FAILED ? nullptr : block;
}

void releaseBlock(void* block, std::size_t bytes) { munmap(block, bytes); }
}  // namespace

PacketList::BlockAllocator populatedBlockAllocator() { return {allocateBlock, releaseBlock}; }

}  // namespace corvane
