#include "decode/ip_names.h"

namespace corvane {

std::string_view ipPrecedenceName(std::uint8_t tos) {
    static constexpr std::string_view kNames[8] = {
        "Routine",         "Priority", "Immediate", "Flash", "Flash Override", "CRITIC/ECP", "Internetwork Control",
        "Network Control",
    };
    return kNames[tos >> 5];
}

std::string_view ipProtocolName(std::uint8_t protocol) {
    switch (protocol) {
        case 17:
            return " ( udp )";
        case 6:
            return " ( tcp )";
        case 1:
            return " ( icmp )";
        default:
            return " ( unknown )";  // IGMP and ESP too, although they get tables of their own
    }
}

}  // namespace corvane
