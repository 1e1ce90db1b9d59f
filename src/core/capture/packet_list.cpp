#include "capture/packet_list.h"

#include <cstring>
#include <new>

namespace corvane {

// One row in its arena block: this header, then the seven texts each followed by a tab (the last
// by a line feed), then the frame bytes unless the frame lies in held bytes.
struct PacketList::RowHeader {
    PacketTime time;
    const std::uint8_t* frame;
    std::uint32_t length;
    std::uint16_t textLength[kPacketColumns];

    const char* texts() const { return reinterpret_cast<const char*>(this + 1); }
};

namespace {
void* defaultAllocate(std::size_t n) { return ::operator new(n, std::nothrow); }
void defaultRelease(void* p, std::size_t) { ::operator delete(p); }
std::atomic<void* (*)(std::size_t)> g_allocate{defaultAllocate};
std::atomic<void (*)(void*, std::size_t)> g_release{defaultRelease};
}  // namespace

void PacketList::setBlockAllocator(BlockAllocator allocator) {
    g_allocate = allocator.allocate ? allocator.allocate : defaultAllocate;
    g_release = allocator.release ? allocator.release : defaultRelease;
}

PacketList::PacketList() : chunks_(new std::atomic<const RowHeader**>[kMaxChunks]) {
    for (std::size_t i = 0; i < kMaxChunks; ++i) chunks_[i].store(nullptr, std::memory_order_relaxed);
}

PacketList::~PacketList() { clear(); }

void* PacketList::allocate(std::size_t n, std::size_t align) {
    auto misalign = reinterpret_cast<std::uintptr_t>(blockCursor_) % align;
    std::size_t pad = misalign ? align - misalign : 0;
    if (blockCursor_ == nullptr || pad + n > blockLeft_) {
        const std::size_t size = n > kBlockSize ? n : kBlockSize;
        void* memory = g_allocate.load()(size);
        if (memory == nullptr) return nullptr;
        auto release = g_release.load();
        try {
            blocks_.push_back({memory, size, release});
        } catch (const std::bad_alloc&) {
            release(memory, size);
            return nullptr;
        }
        reserved_ += size;
        blockCursor_ = static_cast<std::uint8_t*>(memory);
        blockLeft_ = size;
        pad = 0;  // block storage is aligned for any row header
    }
    void* p = blockCursor_ + pad;
    blockCursor_ += pad + n;
    blockLeft_ -= pad + n;
    return p;
}

void PacketList::holdBytes(std::shared_ptr<const void> owner, std::span<const std::uint8_t> bytes) {
    std::lock_guard lock(appendLock_);
    held_.push_back({std::move(owner), bytes.data(), bytes.data() + bytes.size()});
}

std::int64_t PacketList::append(const PacketTime& time, std::span<const std::uint8_t> frame,
                                const std::array<std::string_view, kPacketColumns>& texts) {
    std::size_t textBytes = 0;
    std::uint16_t lengths[kPacketColumns];
    for (int c = 0; c < kPacketColumns; ++c) {
        lengths[c] = static_cast<std::uint16_t>(texts[c].size() < 0xFFFF ? texts[c].size() : 0xFFFF);
        textBytes += lengths[c];
    }
    std::lock_guard lock(appendLock_);
    const std::size_t index = count_.load(std::memory_order_relaxed);
    if (index >= kMaxRows) return -1;
    const std::size_t chunk = index / kIndexChunk;
    const RowHeader** slots = chunks_[chunk].load(std::memory_order_relaxed);
    if (slots == nullptr) {
        slots = new (std::nothrow) const RowHeader*[kIndexChunk];
        if (slots == nullptr) return -1;
        reserved_ += kIndexChunk * sizeof(void*);
        chunks_[chunk].store(slots, std::memory_order_release);
    }
    bool inHeld = false;
    for (std::size_t h = 0; h < held_.size() && !frame.empty() && !inHeld; ++h)
        inHeld = frame.data() >= held_[h].begin && frame.data() + frame.size() <= held_[h].end;
    const std::size_t copied = inHeld ? 0 : frame.size();
    void* mem = allocate(sizeof(RowHeader) + textBytes + kPacketColumns + copied, alignof(RowHeader));
    if (mem == nullptr) return -1;
    auto* row = new (mem) RowHeader{time, frame.data(), static_cast<std::uint32_t>(frame.size()), {}};
    std::memcpy(row->textLength, lengths, sizeof lengths);
    auto* out = reinterpret_cast<std::uint8_t*>(row + 1);
    for (int c = 0; c < kPacketColumns; ++c) {
        if (lengths[c]) std::memcpy(out, texts[c].data(), lengths[c]);
        out += lengths[c];
        *out++ = c + 1 < kPacketColumns ? '\t' : '\n';
    }
    if (!inHeld) {
        if (copied) std::memcpy(out, frame.data(), copied);
        row->frame = out;
    }
    slots[index % kIndexChunk] = row;
    count_.store(index + 1, std::memory_order_release);
    return static_cast<std::int64_t>(index);
}

const PacketList::RowHeader* PacketList::row(std::size_t i) const {
    return chunks_[i / kIndexChunk].load(std::memory_order_acquire)[i % kIndexChunk];
}

PacketRecord PacketList::record(std::size_t i) const {
    const RowHeader* r = row(i);
    return {r->length, r->frame, r->time};
}

std::string_view PacketList::text(std::size_t i, int column) const {
    const std::string_view stored = storedText(i, column);
    if (column == ColSource || column == ColDestination) {
        if (const std::string_view name = names_.shownName(i, stored); !name.empty()) return name;
    }
    return stored;
}

std::string_view PacketList::storedText(std::size_t i, int column) const {
    if (column < 0 || column >= kPacketColumns) return {};
    const RowHeader* r = row(i);
    const char* p = r->texts();
    for (int c = 0; c < column; ++c) p += r->textLength[c] + 1;
    return {p, r->textLength[column]};
}

std::array<std::string_view, kPacketColumns> PacketList::texts(std::size_t i) const {
    const RowHeader* r = row(i);
    const char* p = r->texts();
    std::array<std::string_view, kPacketColumns> out;
    for (int c = 0; c < kPacketColumns; ++c) {
        out[c] = {p, r->textLength[c]};
        p += r->textLength[c] + 1;
    }
    for (int c : {ColSource, ColDestination}) {
        if (const std::string_view name = names_.shownName(i, out[c]); !name.empty()) out[c] = name;
    }
    return out;
}

std::string_view PacketList::line(std::size_t i) const {
    static_assert(ColSource == ColTimestamp + 1 && ColDestination == ColSource + 1);
    const RowHeader* r = row(i);
    const char* p = r->texts();
    std::size_t n = kPacketColumns;
    for (int c = 0; c < kPacketColumns; ++c) n += r->textLength[c];
    if (i < names_.covered()) {
        const std::string_view source(p + r->textLength[ColTimestamp] + 1, r->textLength[ColSource]);
        const std::string_view destination(source.data() + source.size() + 1, r->textLength[ColDestination]);
        if (!names_.shownName(i, source).empty() || !names_.shownName(i, destination).empty()) return {};
    }
    return {p, n};
}

void PacketList::clear() {
    std::unique_lock lease(leaseMutex_);
    std::lock_guard lock(appendLock_);
    count_.store(0, std::memory_order_release);
    for (std::size_t i = 0; i < kMaxChunks; ++i) {
        delete[] chunks_[i].exchange(nullptr, std::memory_order_acq_rel);
    }
    for (const Block& b : blocks_) b.release(b.memory, b.size);
    blocks_.clear();
    blocks_.shrink_to_fit();
    held_.clear();
    blockCursor_ = nullptr;
    blockLeft_ = 0;
    reserved_ = 0;
    names_.clear();
}

std::size_t PacketList::bytesReserved() const { return reserved_; }

}  // namespace corvane
