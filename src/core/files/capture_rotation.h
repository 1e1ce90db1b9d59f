#pragma once
// A live capture written to a series of files: a new file when the one being written reaches a
// size (-C) or an age (-G), and at most a ring of N files kept (-W), the oldest removed as the next
// one opens. Each file is complete once closed; the one in progress stands under its ".part" name.
//
// The files are named after the capture's name with the file's number and the local time of its
// opening before the extension: "out.pcap" gives "out_00001_20261231145205.pcap", and so on.
#include <cstdint>
#include <string>
#include <string_view>

#include "records/packet_time.h"

namespace corvane {

struct RotationOptions {
    std::uint64_t maxBytes = 0;     // 0: no size limit
    std::uint32_t maxSeconds = 0;   // 0: no age limit
    std::uint32_t ringSize = 0;     // 0: every file is kept
    bool rotates() const { return maxBytes != 0 || maxSeconds != 0; }
};

// The number-th file (1, 2, ...) of a rotating capture named path, opened at local time `opened`.
std::string rotatedFileName(std::string_view path, std::uint32_t number, const PacketTime& opened);

// True when the file in progress is to be closed before the next frame goes in: it holds frames
// already, and has reached the size limit or has been open for the age limit.
bool rotationDue(const RotationOptions& options, std::uint64_t bytesWritten, std::uint32_t secondsOpen,
                 std::uint64_t framesWritten);

// The number of the file to remove when file `opening` opens, so the ring keeps ringSize files
// (the new one among them); 0 when none is.
std::uint32_t fileLeavingTheRing(const RotationOptions& options, std::uint32_t opening);

}  // namespace corvane
