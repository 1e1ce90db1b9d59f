#pragma once
// Receives a download's upload stream straight into blocks the packet list holds, so that each
// whole record becomes a row where it lies (PacketList::appendRecords): the bytes are written once,
// by the read that takes them off the connection, and a row costs the record's 20-byte header and
// its index slot beyond the frame.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "remote/remote_protocol.h"

namespace corvane {

class PacketList;

class UploadReceiver {
public:
    using Fault = UploadRecordFault;
    // The least room a read is offered: with less left in a block, the record still arriving moves
    // to a new block (a record never spans two).
    static constexpr std::size_t kLeastRoom = 16 * 1024;

    explicit UploadReceiver(PacketList& list) : list_(list) {}

    // Where the next bytes of the stream go, room for at most atMost of them; empty when memory
    // for a new block cannot be had.
    std::span<std::uint8_t> space(std::size_t atMost);
    // n bytes have been written at the start of the last space(). Each record now whole goes into
    // listed, with its frame's length added to frameBytes, unless it is too short to be listed (it
    // still counts as a record). On a fault nothing more is taken, now or later.
    Fault written(std::size_t n, std::vector<const std::uint8_t*>& listed, std::size_t& frameBytes);

    std::size_t records() const { return records_; }
    // Bytes of a record that has begun but not ended.
    std::size_t pending() const { return static_cast<std::size_t>(filled_ - parsed_); }
    // The length field of the faulty record.
    std::int32_t faultLength() const { return faultLength_; }

private:
    PacketList& list_;
    std::uint8_t* parsed_ = nullptr;  // the first byte not yet in a whole record
    std::uint8_t* filled_ = nullptr;  // the first byte not yet written
    std::uint8_t* end_ = nullptr;     // the end of the current block
    std::size_t records_ = 0;
    Fault fault_ = Fault::None;
    std::int32_t faultLength_ = 0;
};

}  // namespace corvane
