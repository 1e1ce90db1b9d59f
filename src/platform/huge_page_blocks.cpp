#include "platform/huge_page_blocks.h"

#include <sys/mman.h>

#include <cstdint>

namespace corvane {

namespace {
constexpr std::size_t kHugePage = 2u << 20;

void* allocateBlock(std::size_t bytes) {
    // Map one huge page more than asked, then trim both ends so the block starts on a boundary.
    const std::size_t length = bytes + kHugePage;
    void* raw = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~(std::uintptr_t{kHugePage} - 1);
    if (aligned > start) munmap(raw, aligned - start);
    const std::uintptr_t end = start + length;
    if (end > aligned + bytes) munmap(reinterpret_cast<void*>(aligned + bytes), end - (aligned + bytes));
    void* block = reinterpret_cast<void*>(aligned);
    madvise(block, bytes, MADV_HUGEPAGE);  // only a hint: without huge pages the block still works
    return block;
}

void releaseBlock(void* block, std::size_t bytes) { munmap(block, bytes); }
}  // namespace

PacketList::BlockAllocator hugePageBlockAllocator() { return {allocateBlock, releaseBlock}; }

}  // namespace corvane
