/*
 * Fills the 45 bytes by offset and computes the checksum last, over the otherwise finished packet.
 */
#include "tools/echo_request.h"

#include "util/byte_reader.h"

namespace corvane {

EchoRequest buildEchoRequest(std::uint16_t identifier, std::uint16_t sequence, std::uint32_t clockMs) {
    EchoRequest r{};
    r[0] = 8;
    r[1] = 0;
    putLe16(&r[4], identifier);
    putLe16(&r[6], sequence);
    r[8] = 0;
    putLe32(&r[9], clockMs);
    for (std::size_t i = 0; i < 32; ++i) r[13 + i] = static_cast<std::uint8_t>(0x20 + i);
    // Bytes 2 and 3 must still be zero here; unlike the other fields, the sum is stored high byte
    // first.
    const std::uint16_t sum = internetChecksum(r);
    r[2] = static_cast<std::uint8_t>(sum >> 8);
    r[3] = static_cast<std::uint8_t>(sum);
    return r;
}

}  // namespace corvane
