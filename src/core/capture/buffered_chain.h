#pragma once
// The buffered-packet chain: frames held in arrival order, oldest first, during buffer-and-dump
// and remote capture. Appended to only by the arrival path while a capture runs; read, walked and
// emptied only after the capture has ended, so it has no lock.
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "capture/packet_time.h"

namespace corvane {

struct BufferedPacket {
    PacketTime time;
    std::vector<std::uint8_t> bytes;  // exactly length bytes
    std::uint32_t length() const { return static_cast<std::uint32_t>(bytes.size()); }
};

struct BufferedChain {
    std::deque<BufferedPacket> nodes;

    bool empty() const { return nodes.empty(); }
    std::size_t count() const { return nodes.size(); }
    const BufferedPacket* head() const { return nodes.empty() ? nullptr : &nodes.front(); }
    const BufferedPacket* tail() const { return nodes.empty() ? nullptr : &nodes.back(); }
    // Returns false (and keeps nothing) when memory for the copy cannot be had.
    bool append(const PacketTime& time, std::span<const std::uint8_t> bytes);
    // Removes and returns the oldest node; the chain must not be empty.
    BufferedPacket popFront();
    void clear() { std::deque<BufferedPacket>().swap(nodes); }
};

}  // namespace corvane
