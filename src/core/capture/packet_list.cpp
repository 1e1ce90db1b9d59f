#include "capture/packet_list.h"

#include <cstring>
#include <new>

namespace corvane {

// One row in its arena block: this header, then (for a row whose values do not fit the header)
// a WideFields, then (for a row of a pcap or pcapng file) its origin, then the seven texts each
// followed by a tab (the last by a line feed), then the
// frame bytes unless the frame lies in held bytes. The header is 24 bytes, since every byte of a
// row is a byte of memory the kernel must clear before a large import can use it.
struct PacketList::RowHeader {
    const std::uint8_t* frame;
    // The time fields in 55 bits, bit 55 set when a WideFields follows, the last text's length in
    // the top byte.
    std::uint64_t packed;
    std::uint16_t length;
    std::uint8_t textLength[kPacketColumns - 1];
};
static_assert(sizeof(PacketList::RowHeader) == 24);

namespace {

// The row's values where the header has no room for them: any time field beyond its packed
// width, a frame of 64 KiB or more, or a text of 255 bytes or more.
struct WideFields {
    PacketTime time;
    std::uint32_t length;
    std::uint16_t textLength[kPacketColumns];
    std::uint8_t originKind;  // OriginKind
};

constexpr std::uint64_t kWide = std::uint64_t{1} << 55;
// A row's origin is kept as the distance of its UTC time from the row's local civil time read as
// if it were UTC (the zone's offset, negated), with the parts of it the row does not hold. Most
// take the short form, 6 bytes, which mostly fit in the padding that aligns the next row: the
// nanoseconds within the millisecond (20 bits), the distance in quarter hours (7 bits, signed),
// the original length less the captured length (20 bits), the nanosecond flag (1 bit). Any other
// takes the full form, 12 bytes. Both are copied in and out as bytes (they need not be aligned).
enum OriginKind : std::uint8_t { NoOrigin = 0, ShortOrigin = 1, FullOrigin = 2 };
struct FullStoredOrigin {
    std::uint32_t originalLength;
    std::uint32_t nanoseconds;  // with the nanosecond flag in the top bit
    std::int32_t secondsFromLocal;
};
static_assert(sizeof(FullStoredOrigin) == 12);
constexpr std::size_t kShortOriginBytes = 6;
constexpr std::uint32_t kNanosecondFlag = 0x80000000u;
std::size_t originBytes(std::uint8_t kind) {
    return kind == ShortOrigin ? kShortOriginBytes : kind == FullOrigin ? sizeof(FullStoredOrigin) : 0;
}

// In a header's length: an origin follows, and which form (frames of 16 KiB or more are wide rows).
constexpr std::uint16_t kHasOrigin = 0x8000;
constexpr std::uint16_t kFullOrigin = 0x4000;
constexpr std::size_t kNarrowLengthLimit = 0x3FFF;

// The packed time: year in bits 0..15, month 16..19, day of week 20..22, day 23..27, hour 28..32,
// minute 33..38, second 39..44, millisecond 45..54.
bool packTime(const PacketTime& t, std::uint64_t& out) {
    if ((t.month >> 4) | (t.dayOfWeek >> 3) | (t.day >> 5) | (t.hour >> 5) | (t.minute >> 6) | (t.second >> 6) |
        (t.millisecond >> 10))
        return false;
    out = std::uint64_t{t.year} | std::uint64_t{t.month} << 16 | std::uint64_t{t.dayOfWeek} << 20 |
          std::uint64_t{t.day} << 23 | std::uint64_t{t.hour} << 28 | std::uint64_t{t.minute} << 33 |
          std::uint64_t{t.second} << 39 | std::uint64_t{t.millisecond} << 45;
    return true;
}

PacketTime unpackTime(std::uint64_t p) {
    auto field = [p](int shift, int bits) { return static_cast<std::uint16_t>((p >> shift) & ((1u << bits) - 1)); };
    return {field(0, 16), field(16, 4), field(20, 3), field(23, 5), field(28, 5), field(33, 6), field(39, 6), field(45, 10)};
}

const WideFields* wideOf(const PacketList::RowHeader* r) {
    return (r->packed & kWide) ? reinterpret_cast<const WideFields*>(r + 1) : nullptr;
}

// Where the origin would be, and whether there is one.
const char* originPlace(const PacketList::RowHeader* r) {
    const char* p = reinterpret_cast<const char*>(r + 1);
    return (r->packed & kWide) ? p + sizeof(WideFields) : p;
}
std::uint8_t originKindOf(const PacketList::RowHeader* r) {
    if (const WideFields* w = wideOf(r)) return w->originKind;
    if (!(r->length & kHasOrigin)) return NoOrigin;
    return (r->length & kFullOrigin) ? FullOrigin : ShortOrigin;
}

// Where the texts begin.
const char* textsOf(const PacketList::RowHeader* r) {
    return originPlace(r) + originBytes(originKindOf(r));
}

std::size_t textLengthOf(const PacketList::RowHeader* r, int column) {
    if (const WideFields* w = wideOf(r)) return w->textLength[column];
    return column < kPacketColumns - 1 ? r->textLength[column] : static_cast<std::size_t>(r->packed >> 56);
}

}  // namespace

namespace {

// An index slot holds a row header's address, or a record's with this bit set (records lie at any
// byte; user-space addresses never reach the top bit).
static_assert(sizeof(std::uintptr_t) == 8);
constexpr std::uintptr_t kRecordSlot = std::uintptr_t{1} << 63;
constexpr std::size_t kRecordHeader = kPacketTimeSize + 4;

const std::uint8_t* recordOf(const PacketList::RowHeader* slot) {
    const auto bits = reinterpret_cast<std::uintptr_t>(slot);
    return (bits & kRecordSlot) ? reinterpret_cast<const std::uint8_t*>(bits & ~kRecordSlot) : nullptr;
}
std::uint32_t recordLength(const std::uint8_t* record) {
    const std::uint8_t* p = record + kPacketTimeSize;
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

std::atomic<std::uint64_t> g_generations{0};

void* defaultAllocate(std::size_t n) { return ::operator new(n, std::nothrow); }
void defaultRelease(void* p, std::size_t) { ::operator delete(p); }
std::atomic<void* (*)(std::size_t)> g_allocate{defaultAllocate};
std::atomic<void (*)(void*, std::size_t)> g_release{defaultRelease};
}  // namespace

void PacketList::setBlockAllocator(BlockAllocator allocator) {
    g_allocate = allocator.allocate ? allocator.allocate : defaultAllocate;
    g_release = allocator.release ? allocator.release : defaultRelease;
}

void MadeRowTexts::add(std::string_view text) {
    if (columns_ >= kPacketColumns) return;
    const std::size_t room = kCapacity - (length_ - columns_);  // each column so far took a separator too
    const std::size_t n = text.size() < room ? text.size() : room;
    begin_[columns_] = length_;
    if (n) std::memcpy(line_ + length_, text.data(), n);
    length_ = static_cast<std::uint16_t>(length_ + n);
    line_[length_++] = ++columns_ < kPacketColumns ? '\t' : '\n';
}

std::string_view MadeRowTexts::text(int column) const {
    if (column < 0 || column >= columns_) return {};
    const std::size_t end = (column + 1 < columns_ ? begin_[column + 1] : length_) - 1u;
    return {line_ + begin_[column], end - begin_[column]};
}

PacketList::PacketList(std::shared_ptr<const RowTextMaker> maker)
    : chunks_(new std::atomic<const RowHeader**>[kMaxChunks]),
      maker_(std::move(maker)),
      generation_(g_generations.fetch_add(1) + 1) {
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
                                const std::array<std::string_view, kPacketColumns>& texts,
                                const FrameOrigin* origin) {
    std::size_t textBytes = 0;
    std::uint16_t lengths[kPacketColumns];
    bool wide = frame.size() > kNarrowLengthLimit;
    std::uint8_t originKind = NoOrigin;
    std::uint8_t stored[sizeof(FullStoredOrigin)];
    if (origin) {
        const std::int64_t fromLocal = origin->time.seconds - epochFromPacketTime(time);
        const std::uint32_t ns = origin->time.nanoseconds % 1'000'000'000u;
        const std::int64_t quarters = fromLocal / 900;
        const std::uint64_t extra = origin->originalLength >= frame.size() ? origin->originalLength - frame.size() : ~0ull;
        if (fromLocal % 900 == 0 && quarters >= -64 && quarters < 64 && extra < (1u << 20) &&
            ns / 1'000'000 == time.millisecond) {
            originKind = ShortOrigin;
            const std::uint64_t bits = std::uint64_t{ns % 1'000'000} | (static_cast<std::uint64_t>(quarters) & 0x7F) << 20 |
                                       extra << 27 | std::uint64_t{origin->nanosecond} << 47;
            for (std::size_t b = 0; b < kShortOriginBytes; ++b) stored[b] = static_cast<std::uint8_t>(bits >> (8 * b));
        } else if (fromLocal >= -(1 << 20) && fromLocal <= (1 << 20)) {
            originKind = FullOrigin;
            const FullStoredOrigin full{origin->originalLength, ns | (origin->nanosecond ? kNanosecondFlag : 0),
                                        static_cast<std::int32_t>(fromLocal)};
            std::memcpy(stored, &full, sizeof full);
        }
        // Otherwise the local time is not the origin's by a zone's offset (a year past what its
        // fields hold) and cannot give the UTC time back: such a row keeps its local time only.
    }
    for (int c = 0; c < kPacketColumns; ++c) {
        lengths[c] = static_cast<std::uint16_t>(texts[c].size() < 0xFFFF ? texts[c].size() : 0xFFFF);
        textBytes += lengths[c];
        wide |= lengths[c] > 0xFF;
    }
    std::uint64_t packed = 0;
    wide |= !packTime(time, packed);

    std::lock_guard lock(appendLock_);
    const std::size_t index = count_.load(std::memory_order_relaxed);
    if (index >= kMaxRows || !reserveSlots(index, 1)) return -1;
    const RowHeader** slots = chunks_[index / kIndexChunk].load(std::memory_order_relaxed);
    bool inHeld = false;
    for (std::size_t h = 0; h < held_.size() && !frame.empty() && !inHeld; ++h)
        inHeld = frame.data() >= held_[h].begin && frame.data() + frame.size() <= held_[h].end;
    const std::size_t copied = inHeld ? 0 : frame.size();
    const std::size_t wideBytes = wide ? sizeof(WideFields) : 0;
    const std::size_t storedBytes = originBytes(originKind);
    void* mem = allocate(sizeof(RowHeader) + wideBytes + storedBytes + textBytes + kPacketColumns + copied,
                         alignof(RowHeader));
    if (mem == nullptr) return -1;
    auto* row = new (mem) RowHeader{frame.data(), 0, 0, {}};
    auto* out = reinterpret_cast<std::uint8_t*>(row + 1);
    if (wide) {
        auto* w = new (out) WideFields{time, static_cast<std::uint32_t>(frame.size()), {}, originKind};
        std::memcpy(w->textLength, lengths, sizeof lengths);
        row->packed = kWide;
        out += sizeof(WideFields);
    } else {
        row->packed = packed | std::uint64_t{lengths[kPacketColumns - 1]} << 56;
        row->length = static_cast<std::uint16_t>(frame.size() | (originKind ? kHasOrigin : 0) |
                                                 (originKind == FullOrigin ? kFullOrigin : 0));
        for (int c = 0; c < kPacketColumns - 1; ++c) row->textLength[c] = static_cast<std::uint8_t>(lengths[c]);
    }
    std::memcpy(out, stored, storedBytes);
    out += storedBytes;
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

std::span<std::uint8_t> PacketList::holdBlock(std::size_t size) {
    std::lock_guard lock(appendLock_);
    void* memory = g_allocate.load()(size);
    if (memory == nullptr) return {};
    auto release = g_release.load();
    try {
        blocks_.push_back({memory, size, release});
    } catch (const std::bad_alloc&) {
        release(memory, size);
        return {};
    }
    reserved_ += size;
    return {static_cast<std::uint8_t*>(memory), size};
}

bool PacketList::reserveSlots(std::size_t first, std::size_t n) {
    for (std::size_t chunk = first / kIndexChunk; n && chunk <= (first + n - 1) / kIndexChunk; ++chunk) {
        if (chunks_[chunk].load(std::memory_order_relaxed) != nullptr) continue;
        auto* slots = new (std::nothrow) const RowHeader*[kIndexChunk];
        if (slots == nullptr) return false;
        reserved_ += kIndexChunk * sizeof(void*);
        chunks_[chunk].store(slots, std::memory_order_release);
    }
    return true;
}

std::int64_t PacketList::appendRecords(std::span<const std::uint8_t* const> records) {
    std::lock_guard lock(appendLock_);
    const std::size_t first = count_.load(std::memory_order_relaxed);
    if (records.size() > kMaxRows - first || !reserveSlots(first, records.size())) return -1;
    std::size_t index = first;
    for (const std::uint8_t* record : records) {
        chunks_[index / kIndexChunk].load(std::memory_order_relaxed)[index % kIndexChunk] =
            reinterpret_cast<const RowHeader*>(reinterpret_cast<std::uintptr_t>(record) | kRecordSlot);
        ++index;
    }
    count_.store(index, std::memory_order_release);
    return static_cast<std::int64_t>(first);
}

const MadeRowTexts& PacketList::made(std::size_t i, const std::uint8_t* record) const {
    struct Kept {
        std::uint64_t generation = 0;
        std::size_t row = 0;
        MadeRowTexts texts;
    };
    thread_local Kept kept[kMadeRowsKept];
    thread_local unsigned next = 0;
    const std::uint64_t generation = generation_.load(std::memory_order_acquire);
    for (const Kept& k : kept) {
        if (k.generation == generation && k.row == i) return k.texts;
    }
    Kept& k = kept[next++ % kMadeRowsKept];
    k.generation = generation;
    k.row = i;
    k.texts.clear();
    if (maker_)
        maker_->make(decodePacketTime({record, kPacketTimeSize}), {record + kRecordHeader, recordLength(record)}, k.texts);
    for (int c = 0; c < kPacketColumns; ++c) k.texts.add({});  // a maker that gave fewer than seven
    return k.texts;
}

const PacketList::RowHeader* PacketList::row(std::size_t i) const {
    return chunks_[i / kIndexChunk].load(std::memory_order_acquire)[i % kIndexChunk];
}

PacketRecord PacketList::record(std::size_t i) const {
    const RowHeader* r = row(i);
    if (const std::uint8_t* record = recordOf(r))
        return {recordLength(record), record + kRecordHeader, decodePacketTime({record, kPacketTimeSize})};
    if (const WideFields* w = wideOf(r)) return {w->length, r->frame, w->time};
    return {static_cast<std::uint32_t>(r->length & kNarrowLengthLimit), r->frame, unpackTime(r->packed)};
}

bool PacketList::origin(std::size_t i, FrameOrigin& out) const {
    const RowHeader* r = row(i);
    if (recordOf(r)) return false;
    const std::uint8_t kind = originKindOf(r);
    if (kind == NoOrigin) return false;
    const PacketRecord record = this->record(i);
    const std::int64_t local = epochFromPacketTime(record.time);
    const auto* place = reinterpret_cast<const std::uint8_t*>(originPlace(r));
    if (kind == FullOrigin) {
        FullStoredOrigin full;
        std::memcpy(&full, place, sizeof full);
        out.originalLength = full.originalLength;
        out.nanosecond = (full.nanoseconds & kNanosecondFlag) != 0;
        out.time = {local + full.secondsFromLocal, full.nanoseconds & ~kNanosecondFlag};
        return true;
    }
    std::uint64_t bits = 0;
    for (std::size_t b = 0; b < kShortOriginBytes; ++b) bits |= std::uint64_t{place[b]} << (8 * b);
    const auto quarters = static_cast<std::int64_t>((bits >> 20) & 0x7F) - (((bits >> 20) & 0x40) ? 128 : 0);
    out.originalLength = record.length + static_cast<std::uint32_t>((bits >> 27) & 0xFFFFF);
    out.nanosecond = ((bits >> 47) & 1) != 0;
    out.time = {local + quarters * 900,
                static_cast<std::uint32_t>(record.time.millisecond) * 1'000'000u + static_cast<std::uint32_t>(bits & 0xFFFFF)};
    return true;
}

std::string_view PacketList::text(std::size_t i, int column) const {
    const std::string_view stored = storedText(i, column);
    if (column == ColSource || column == ColDestination) {
        if (const std::string_view name = names_.shownName(i, stored); !name.empty()) return name;
    }
    return stored;
}

bool PacketList::textsMade(std::size_t i) const { return recordOf(row(i)) != nullptr; }

std::string_view PacketList::storedText(std::size_t i, int column) const {
    if (column < 0 || column >= kPacketColumns) return {};
    const RowHeader* r = row(i);
    if (const std::uint8_t* record = recordOf(r)) return made(i, record).text(column);
    const char* p = textsOf(r);
    for (int c = 0; c < column; ++c) p += textLengthOf(r, c) + 1;
    return {p, textLengthOf(r, column)};
}

std::array<std::string_view, kPacketColumns> PacketList::texts(std::size_t i) const {
    const RowHeader* r = row(i);
    std::array<std::string_view, kPacketColumns> out;
    if (const std::uint8_t* record = recordOf(r)) {
        const MadeRowTexts& m = made(i, record);
        for (int c = 0; c < kPacketColumns; ++c) out[c] = m.text(c);
    } else {
        const char* p = textsOf(r);
        for (int c = 0; c < kPacketColumns; ++c) {
            out[c] = {p, textLengthOf(r, c)};
            p += out[c].size() + 1;
        }
    }
    for (int c : {ColSource, ColDestination}) {
        if (const std::string_view name = names_.shownName(i, out[c]); !name.empty()) out[c] = name;
    }
    return out;
}

std::string_view PacketList::line(std::size_t i) const {
    static_assert(ColSource == ColTimestamp + 1 && ColDestination == ColSource + 1);
    const RowHeader* r = row(i);
    if (const std::uint8_t* record = recordOf(r)) {
        const MadeRowTexts& m = made(i, record);
        if (i < names_.covered() &&
            (!names_.shownName(i, m.text(ColSource)).empty() || !names_.shownName(i, m.text(ColDestination)).empty()))
            return {};
        return m.line();
    }
    const char* p = textsOf(r);
    std::size_t n = kPacketColumns;
    for (int c = 0; c < kPacketColumns; ++c) n += textLengthOf(r, c);
    if (i < names_.covered()) {
        const std::string_view source(p + textLengthOf(r, ColTimestamp) + 1, textLengthOf(r, ColSource));
        const std::string_view destination(source.data() + source.size() + 1, textLengthOf(r, ColDestination));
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
    generation_.store(g_generations.fetch_add(1) + 1, std::memory_order_release);
    blockCursor_ = nullptr;
    blockLeft_ = 0;
    reserved_ = 0;
    names_.clear();
}

std::size_t PacketList::bytesReserved() const { return reserved_; }

}  // namespace corvane
