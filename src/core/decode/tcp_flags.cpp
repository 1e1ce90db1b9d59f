#include "decode/tcp_flags.h"

#include <cstring>

namespace corvane {

std::size_t tcpFlagText(std::uint8_t flags, bool pageForm, char* out) {
    struct Flag {
        std::uint8_t bit;
        const char* name;
    };
    static constexpr Flag kOrder[6] = {{0x10, "ACK"}, {0x02, "SYN"}, {0x01, "FIN"},
                                       {0x04, "RST"}, {0x08, "PSH"}, {0x20, "URG"}};
    std::size_t n = 0;
    for (const Flag& f : kOrder) {
        if (!(flags & f.bit)) continue;
        if (pageForm) out[n++] = ' ';
        std::memcpy(out + n, f.name, 3);
        n += 3;
        if (pageForm) out[n++] = ' ';
        out[n++] = '+';
    }
    if (n > 3 && out[n - 1] == '+') --n;
    return n;
}

}  // namespace corvane
