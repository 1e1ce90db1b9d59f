#pragma once
// The XML record of one frame for XML log files: "\r\n" line ends, fixed indentation, one element
// per field, the record closed by "</packet>\r\n\r\n".
#include <cstdint>
#include <span>
#include <string>

#include "records/packet_time.h"

namespace corvane {

// Appends the record of frame to out. The time is written as it stands (year 0 as "0000"). Never
// reads past the frame: a frame that ends inside a block stops after the last whole block, and
// the elements around it are still closed. Allocates nothing beyond out's own growth.
void appendXmlRecord(std::string& out, const PacketTime& time, std::span<const std::uint8_t> frame);

}  // namespace corvane
