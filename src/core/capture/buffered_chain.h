#pragma once
// The buffered-packet chain: frames held in arrival order, oldest first, during buffer-and-dump
// and remote capture. Appended to only by the arrival path while a capture runs; read, walked and
// emptied only after the capture has ended, so it has no lock.
//
// Frames are packed into large blocks as upload records (the 16-byte time, the length as 32-bit
// little-endian, the bytes), so a frame costs 20 bytes beyond its own and the upload sends the
// blocks' bytes as they stand. A record never spans two blocks; a block is released as soon as
// the upload has sent all of it.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>

#include "records/packet_time.h"

namespace corvane {

// One frame of the chain, read in place; valid until the chain releases its block.
struct BufferedPacket {
    PacketTime time;
    std::span<const std::uint8_t> bytes;  // exactly length bytes
    std::uint32_t length() const { return static_cast<std::uint32_t>(bytes.size()); }
};

class BufferedChain {
public:
    // The size of a block; a frame too long for one gets a block of its own size.
    static constexpr std::size_t kBlockSize = 4u << 20;
    static constexpr std::size_t kRecordHeader = 20;

    BufferedChain() = default;
    BufferedChain(BufferedChain&&) noexcept = default;
    BufferedChain& operator=(BufferedChain&&) noexcept = default;

    bool empty() const { return count_ == 0; }
    std::size_t count() const { return count_; }
    // The sum of 20 + length over the frames still held: the size of their upload.
    std::int64_t recordBytes() const { return recordBytes_; }
    // Returns false (and keeps nothing) when memory for the copy cannot be had.
    bool append(const PacketTime& time, std::span<const std::uint8_t> bytes);
    // The oldest and the youngest frame; the chain must not be empty.
    BufferedPacket front() const;
    BufferedPacket back() const;
    void clear();
    void swap(BufferedChain& other) noexcept;

    // Whole upload records from the oldest on, at least one and no more than about maxBytes (all
    // within one block), taken off the chain: records counts them. The bytes stay readable until
    // the next take or clear (an append moves nothing); a spent block is released at the next take.
    struct Taken {
        std::span<const std::uint8_t> bytes;
        std::size_t records = 0;
    };
    Taken take(std::size_t maxBytes);

    // Bytes the chain's blocks take (for memory figures).
    std::size_t bytesReserved() const { return reserved_; }

    class Iterator {
    public:
        using value_type = BufferedPacket;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        BufferedPacket operator*() const;
        Iterator& operator++();
        Iterator operator++(int) {
            Iterator old = *this;
            ++*this;
            return old;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.block_ == b.block_ && a.at_ == b.at_; }

    private:
        friend class BufferedChain;
        Iterator(const BufferedChain* chain, std::size_t block, std::size_t at) : chain_(chain), block_(block), at_(at) {}
        const BufferedChain* chain_ = nullptr;
        std::size_t block_ = 0;
        std::size_t at_ = 0;
    };
    Iterator begin() const;
    Iterator end() const { return Iterator(this, blocks_.size(), 0); }

private:
    struct Block {
        std::unique_ptr<std::uint8_t[]> memory;
        std::size_t size = 0;
        std::size_t used = 0;   // bytes of records written
        std::size_t start = 0;  // bytes already taken by the upload
    };
    static BufferedPacket read(const std::uint8_t* record);

    std::deque<Block> blocks_;
    std::size_t count_ = 0;
    std::int64_t recordBytes_ = 0;
    std::size_t reserved_ = 0;
};

}  // namespace corvane
