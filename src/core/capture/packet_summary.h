#pragma once
// The four display texts of a frame. Fixed buffers: every text the classifier makes fits.
#include <cstring>
#include <string_view>

namespace corvane {

template <std::size_t Capacity>
struct FixedText {
    char data[Capacity + 1] = {};
    unsigned char length = 0;

    std::string_view view() const { return {data, length}; }
    void assign(std::string_view s) {
        length = static_cast<unsigned char>(s.size() < Capacity ? s.size() : Capacity);
        std::memcpy(data, s.data(), length);
        data[length] = '\0';
    }
    void clear() { length = 0; data[0] = '\0'; }
};

struct PacketSummary {
    FixedText<31> source;
    FixedText<31> destination;
    FixedText<63> type;
    FixedText<63> info;

    // The values before classification: empty texts and type "Unknown".
    static PacketSummary initial() {
        PacketSummary s;
        s.type.assign("Unknown");
        return s;
    }
};

}  // namespace corvane
