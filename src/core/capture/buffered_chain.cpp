/*
 * Packs frames into blocks as back-to-back records and walks them by length: the next record
 * starts at the current offset plus 20 plus the stored length. Each block keeps two offsets, start
 * and used, and its live records lie between them; append moves used in the last block, take moves
 * start in the first. Readers must therefore begin at start and pass over blocks where the two are
 * equal. The count and byte totals change together with those offsets.
 */
#include "capture/buffered_chain.h"

#include <cstring>
#include <new>
#include <utility>

namespace corvane {

namespace {

// Written byte by byte so the stored order is the same on any host: 1514 (0x05EA) becomes EA 05 00
// 00.
void putLength(std::uint8_t* out, std::uint32_t v) {
    out[0] = static_cast<std::uint8_t>(v);
    out[1] = static_cast<std::uint8_t>(v >> 8);
    out[2] = static_cast<std::uint8_t>(v >> 16);
    out[3] = static_cast<std::uint8_t>(v >> 24);
}

std::uint32_t getLength(const std::uint8_t* in) {
    return std::uint32_t{in[0]} | std::uint32_t{in[1]} << 8 | std::uint32_t{in[2]} << 16 | std::uint32_t{in[3]} << 24;
}

}  // namespace

BufferedPacket BufferedChain::read(const std::uint8_t* record) {
    BufferedPacket p;
    p.time = decodePacketTime({record, kPacketTimeSize});
    p.bytes = {record + kRecordHeader, getLength(record + kPacketTimeSize)};
    return p;
}

bool BufferedChain::append(const PacketTime& time, std::span<const std::uint8_t> bytes) {
    // Keeps header and frame together within 31 bits, so the cast of the length to 32 bits below
    // loses nothing.
    if (bytes.size() > 0x7fffffffu - kRecordHeader) return false;
    const std::size_t need = kRecordHeader + bytes.size();
    // A record that does not fit leaves the block's tail unused: with 1000 bytes left, a 1000-byte
    // frame needs 1020 and opens a new block.
    if (blocks_.empty() || blocks_.back().size - blocks_.back().used < need) {
        const std::size_t size = need > kBlockSize ? need : kBlockSize;
        // Not value-initialised: the kernel gives a page only once a record is written into it.
        std::unique_ptr<std::uint8_t[]> memory(new (std::nothrow) std::uint8_t[size]);
        if (!memory) return false;
        try {
            blocks_.push_back(Block{std::move(memory), size, 0, 0});
        } catch (const std::bad_alloc&) {
            // The block's memory is freed with its owner, and the reserved total has not been
            // raised yet, so the chain stays as it was.
            return false;
        }
        reserved_ += size;
    }
    Block& b = blocks_.back();
    std::uint8_t* out = b.memory.get() + b.used;
    encodePacketTime(time, out);
    putLength(out + kPacketTimeSize, static_cast<std::uint32_t>(bytes.size()));
    if (!bytes.empty()) std::memcpy(out + kRecordHeader, bytes.data(), bytes.size());
    b.used += need;
    ++count_;
    recordBytes_ += static_cast<std::int64_t>(need);
    return true;
}

BufferedPacket BufferedChain::front() const { return *begin(); }

BufferedPacket BufferedChain::back() const {
    // Walks the youngest block only; records are not indexed.
    for (auto b = blocks_.rbegin(); b != blocks_.rend(); ++b) {
        if (b->start == b->used) continue;
        std::size_t at = b->start;
        for (;;) {
            const std::size_t next = at + kRecordHeader + getLength(b->memory.get() + at + kPacketTimeSize);
            if (next >= b->used) return read(b->memory.get() + at);
            at = next;
        }
    }
    return {};
}

void BufferedChain::clear() {
    std::deque<Block>().swap(blocks_);
    count_ = 0;
    recordBytes_ = 0;
    reserved_ = 0;
}

void BufferedChain::swap(BufferedChain& other) noexcept {
    blocks_.swap(other.blocks_);
    std::swap(count_, other.count_);
    std::swap(recordBytes_, other.recordBytes_);
    std::swap(reserved_, other.reserved_);
}

BufferedChain::Taken BufferedChain::take(std::size_t maxBytes) {
    while (!blocks_.empty() && blocks_.front().start == blocks_.front().used) {
        reserved_ -= blocks_.front().size;
        blocks_.pop_front();
    }
    Taken taken;
    if (blocks_.empty()) return taken;
    Block& b = blocks_.front();
    const std::size_t from = b.start;
    std::size_t at = from;
    // The limit is tested before each record and not at all for the first, so the result can pass
    // maxBytes by part of one record: with 60-byte records and a limit of 100, two are taken, 120
    // bytes.
    while (at < b.used && (taken.records == 0 || at - from < maxBytes)) {
        at += kRecordHeader + getLength(b.memory.get() + at + kPacketTimeSize);
        ++taken.records;
    }
    b.start = at;
    taken.bytes = {b.memory.get() + from, at - from};
    count_ -= taken.records;
    recordBytes_ -= static_cast<std::int64_t>(at - from);
    return taken;
}

BufferedChain::Iterator BufferedChain::begin() const {
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        if (blocks_[i].start < blocks_[i].used) return Iterator(this, i, blocks_[i].start);
    }
    return end();
}

BufferedPacket BufferedChain::Iterator::operator*() const {
    return BufferedChain::read(chain_->blocks_[block_].memory.get() + at_);
}

BufferedChain::Iterator& BufferedChain::Iterator::operator++() {
    const Block& b = chain_->blocks_[block_];
    at_ += kRecordHeader + getLength(b.memory.get() + at_ + kPacketTimeSize);
    if (at_ < b.used) return *this;
    for (++block_; block_ < chain_->blocks_.size(); ++block_) {
        const Block& n = chain_->blocks_[block_];
        if (n.start < n.used) {
            at_ = n.start;
            return *this;
        }
    }
    // Offset 0 with the block index past the last is exactly what end() builds, so the comparison
    // ends the loop.
    at_ = 0;
    return *this;
}

}  // namespace corvane
