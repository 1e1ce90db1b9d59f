#include "decode/icmp_codes.h"

namespace corvane {

std::string_view icmpCodeText(std::uint8_t type, std::uint8_t code) {
    // Destination unreachable; codes 8, 13 and 14 have no text.
    static constexpr std::string_view kUnreachable[16] = {
        " ( net unreachable )",
        " ( host unreachable )",
        " ( protocol unreachable )",
        " ( port unreachable )",
        " ( fragmentation needed )",
        " ( source route failed )",
        " ( destination network unknown )",
        " ( destination host unknown )",
        "",
        " ( destination network administratively prohibited )",
        " ( destination host administratively prohibited )",
        " ( network unreachable for TOS )",
        " ( host unreachable for TOS )",
        "",
        "",
        " ( precedence cutoff in effect )",
    };
    static constexpr std::string_view kRedirect[4] = {
        " ( network redirect )",
        " ( host redirect )",
        " ( type of service and network redirect )",
        " ( type of service and host redirect )",
    };
    static constexpr std::string_view kTimeExceeded[2] = {
        " ( TTL Exceeded in transit )",
        " ( fragment reassembly time exceeded )",
    };
    static constexpr std::string_view kParameterProblem[2] = {
        " ( IP header bad )",
        " ( required option missing )",
    };
    switch (type) {
        case 3:
            return code < 16 ? kUnreachable[code] : std::string_view{};
        case 5:
            return code < 4 ? kRedirect[code] : std::string_view{};
        case 11:
            return code < 2 ? kTimeExceeded[code] : std::string_view{};
        case 12:
            return code < 2 ? kParameterProblem[code] : std::string_view{};
        default:
            return {};
    }
}

}  // namespace corvane
