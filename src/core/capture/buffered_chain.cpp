#include "capture/buffered_chain.h"

#include <new>

namespace corvane {

bool BufferedChain::append(const PacketTime& time, std::span<const std::uint8_t> bytes) {
    try {
        nodes.push_back(BufferedPacket{time, std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

BufferedPacket BufferedChain::popFront() {
    BufferedPacket node = std::move(nodes.front());
    nodes.pop_front();
    return node;
}

}  // namespace corvane
