#include "decode/arp_operations.h"

namespace corvane {

std::string_view arpOperationName(std::uint16_t operation) {
    static constexpr std::string_view kNames[5] = {
        "unknown type", "arp request", "arp reply", "rarp request", "rarp reply",
    };
    return operation < 5 ? kNames[operation] : kNames[0];
}

}  // namespace corvane
