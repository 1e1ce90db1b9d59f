#pragma once
// The packet list: rows of seven texts, each row owning its PacketRecord (time, length, bytes).
//
// Rows live packed in large arena blocks (header, the seven texts joined by tabs and ended by a
// line feed, then the frame bytes), so a row costs a few dozen bytes beyond its frame. A row whose frame lies in bytes the
// list holds (an imported file's, see holdBytes) refers to them instead of copying the frame.
// Rows are appended under a lock and published
// with a release store of the count: a reader needs no lock to read any row below size(), and a
// row never moves until the list is cleared. Readers that walk rows while another thread may clear
// the list (export, dumps) hold a ReadLease; clear() waits until every lease is gone.
//
// A row may also be kept as a record (the 16-byte time, the frame's length as 32-bit little-endian,
// the frame) lying in a block the list holds (holdBlock), as a download writes them: such a row
// costs its index slot alone, and its texts are made from its frame when they are read, by the
// RowTextMaker the list was made with. The views of a made row's texts stay valid until the same
// thread has read the texts of kMadeRowsKept other made rows, or the list is cleared.
//
// The Source and Destination texts that readers see pass through the list's AddressNames: once
// the addresses have been resolved, text() and texts() give the host names in their place, while
// storedText() still gives what the row holds.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <span>
#include <string_view>
#include <vector>

#include "capture/address_names.h"
#include "capture/frame_origin.h"
#include "records/packet_time.h"
#include "util/spin_lock.h"

namespace corvane {

enum PacketColumn { ColTimestamp = 0, ColSource, ColDestination, ColSize, ColType, ColInfo, ColMessage, kPacketColumns };

// Read-only view of the record a row owns.
struct PacketRecord {
    std::uint32_t length = 0;
    const std::uint8_t* bytes = nullptr;
    PacketTime time;
    std::span<const std::uint8_t> frame() const { return {bytes, length}; }
};

// The seven texts of a row made when it is read, joined as PacketList::line() gives them.
class MadeRowTexts {
public:
    static constexpr std::size_t kCapacity = 256;
    // Appends the next column's text (cut to the room left) and its tab, or the line feed after
    // the last column.
    void add(std::string_view text);
    std::string_view text(int column) const;
    std::string_view line() const { return {line_, length_}; }
    void clear() { columns_ = 0, length_ = 0; }

private:
    char line_[kCapacity + kPacketColumns];
    std::uint16_t begin_[kPacketColumns] = {};
    std::uint16_t length_ = 0;
    std::uint8_t columns_ = 0;
};

// Makes the texts of a row kept as a record; called on any thread that reads the list.
class RowTextMaker {
public:
    virtual ~RowTextMaker() = default;
    // Adds the seven texts of the frame to out (empty when called).
    virtual void make(const PacketTime& time, std::span<const std::uint8_t> frame, MadeRowTexts& out) const = 0;
};

class PacketList {
public:
    using ReadLease = std::shared_lock<std::shared_mutex>;
    // Most rows a list can hold; far beyond anything the row cap lets a capture add.
    static constexpr std::size_t kIndexChunk = 4096;
    static constexpr std::size_t kMaxChunks = 16384;
    static constexpr std::size_t kMaxRows = kIndexChunk * kMaxChunks;

    // maker makes the texts of rows kept as records; without one their texts are empty.
    explicit PacketList(std::shared_ptr<const RowTextMaker> maker = nullptr);
    ~PacketList();
    PacketList(const PacketList&) = delete;
    PacketList& operator=(const PacketList&) = delete;

    // Appends one row; texts are given for all seven columns. Returns the row's index, or -1 when
    // memory is exhausted or the list is full (then nothing is added). With origin, the row keeps
    // it (6 or 12 bytes more): its UTC time is kept as its distance from the local time, so time must
    // be origin's time in local civil time.
    std::int64_t append(const PacketTime& time, std::span<const std::uint8_t> frame,
                        const std::array<std::string_view, kPacketColumns>& texts,
                        const FrameOrigin* origin = nullptr);

    // Where arena blocks come from. The default is operator new; a platform may install one that
    // asks the kernel for huge pages (set it before any list has rows).
    struct BlockAllocator {
        void* (*allocate)(std::size_t bytes) = nullptr;
        void (*release)(void* block, std::size_t bytes) = nullptr;
    };
    static void setBlockAllocator(BlockAllocator allocator);

    // Keeps owner alive until clear(). Rows appended from now on whose frame lies inside bytes
    // refer to those bytes rather than copying them, so bytes must stay readable and unchanged for
    // as long as owner lives.
    void holdBytes(std::shared_ptr<const void> owner, std::span<const std::uint8_t> bytes);
    static constexpr std::size_t kBlockSize = 4u << 20;

    // Rows kept as records: a block of size bytes for records to be written into, held (and
    // counted in bytesReserved()) until clear(); empty when memory is exhausted.
    std::span<std::uint8_t> holdBlock(std::size_t size);
    // Appends a row for each record; each must lie whole in a block from holdBlock, written before
    // this call and never changed after. Returns the first row's index, or -1 when the list is
    // full or memory is exhausted (then none is added).
    std::int64_t appendRecords(std::span<const std::uint8_t* const> records);
    static constexpr int kMadeRowsKept = 4;

    std::size_t size() const { return count_.load(std::memory_order_acquire); }
    // Row i < size(); valid until clear().
    PacketRecord record(std::size_t i) const;
    // What the file said of row i's frame when the row came from a pcap or pcapng file (false
    // for any other row).
    bool origin(std::size_t i, FrameOrigin& out) const;
    // The text shown in a cell: a resolved host name in place of a Source or Destination address.
    std::string_view text(std::size_t i, int column) const;
    // All seven shown texts of row i at once.
    std::array<std::string_view, kPacketColumns> texts(std::size_t i) const;
    // The seven texts of row i as texts() gives them, joined by tabs and ended by a line feed, as
    // one view; empty when a host name is shown in place of one of the row's addresses.
    std::string_view line(std::size_t i) const;
    // The text the row holds, as it was listed.
    std::string_view storedText(std::size_t i, int column) const;
    // True when row i is kept as a record: its texts are made when read (and their views stay
    // valid only as the list's comment says).
    bool textsMade(std::size_t i) const;

    // The host names of resolved addresses; cleared with the list.
    AddressNames& names() { return names_; }
    const AddressNames& names() const { return names_; }

    ReadLease readLease() const { return ReadLease(leaseMutex_); }
    // Releases every row (waits for read leases).
    void clear();

    // Bytes held by the arena blocks and the index (for memory figures); held bytes not counted.
    std::size_t bytesReserved() const;

    // A row's header in its arena block (the layout is the list's own business).
    struct RowHeader;

private:
    const RowHeader* row(std::size_t i) const;
    void* allocate(std::size_t n, std::size_t align);
    // The texts of row i, kept as the record at record, as this thread last made them.
    const MadeRowTexts& made(std::size_t i, const std::uint8_t* record) const;
    // Index slots for rows [first, first + n): false when memory is exhausted.
    bool reserveSlots(std::size_t first, std::size_t n);

    mutable std::shared_mutex leaseMutex_;
    SpinLock appendLock_;
    std::atomic<std::size_t> count_{0};
    std::unique_ptr<std::atomic<const RowHeader**>[]> chunks_;
    struct Block {
        void* memory;
        std::size_t size;
        void (*release)(void*, std::size_t);  // the allocator's own, should it change later
    };
    std::vector<Block> blocks_;
    struct Held {
        std::shared_ptr<const void> owner;
        const std::uint8_t* begin;
        const std::uint8_t* end;
    };
    std::vector<Held> held_;
    std::shared_ptr<const RowTextMaker> maker_;
    // Names this list's rows in the made-text caches; a new one at every clear().
    std::atomic<std::uint64_t> generation_;
    std::uint8_t* blockCursor_ = nullptr;
    std::size_t blockLeft_ = 0;
    std::size_t reserved_ = 0;
    AddressNames names_;
};

}  // namespace corvane
