#include "remote/remote_protocol.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <limits>

#include "capture/capture_state.h"
#include "util/byte_reader.h"

namespace corvane {

std::string loginLine(std::string_view user, std::string_view password) {
    std::string line;
    line.reserve(user.size() + password.size() + 7);
    line.append("BEGN ").append(user).append(" ").append(password).append("\n");
    return line;
}

std::string sizeLine(std::int64_t uploadBytes) {
    char text[32];
    text[0] = '0';
    text[1] = ' ';
    char* end = std::to_chars(text + 2, text + sizeof text - 1, uploadBytes).ptr;
    *end++ = '\n';
    return std::string(text, end);
}

void appendUploadRecord(std::vector<std::uint8_t>& out, const PacketTime& time, std::span<const std::uint8_t> frame) {
    const std::size_t at = out.size();
    out.resize(at + kUploadHeaderSize + frame.size());
    std::uint8_t* p = out.data() + at;
    encodePacketTime(time, p);
    putLe32(p + kPacketTimeSize, static_cast<std::uint32_t>(frame.size()));
    if (!frame.empty()) std::memcpy(p + kUploadHeaderSize, frame.data(), frame.size());
}

UploadRecordFault uploadLengthFault(std::int32_t length) {
    if (length < 0) return UploadRecordFault::NegativeLength;
    return static_cast<std::uint32_t>(length) > kMaxFrameLength ? UploadRecordFault::TooLong : UploadRecordFault::None;
}

std::int32_t uploadRecordLength(const std::uint8_t* header) {
    return static_cast<std::int32_t>(ByteReader(header, kUploadHeaderSize).le32(kPacketTimeSize));
}

std::size_t splitUploadRecords(std::span<const std::uint8_t> stream, const UploadRecordSink& onRecord) {
    std::size_t records = 0;
    while (stream.size() >= kUploadHeaderSize) {
        const std::int32_t length = uploadRecordLength(stream.data());
        if (uploadLengthFault(length) != UploadRecordFault::None) break;
        const std::size_t size = kUploadHeaderSize + static_cast<std::size_t>(length);
        if (stream.size() < size) break;
        onRecord(decodePacketTime(stream.first(kPacketTimeSize)), stream.subspan(kUploadHeaderSize, size - kUploadHeaderSize));
        stream = stream.subspan(size);
        ++records;
    }
    return records;
}

LineBuffer::Result LineBuffer::feed(std::span<const std::uint8_t> bytes,
                                    const std::function<bool(std::string_view)>& onLine) {
    Result result;
    while (!bytes.empty()) {
        const std::size_t take = std::min(bytes.size(), kRoom - fill_);
        std::memcpy(buffer_.data() + fill_, bytes.data(), take);
        const bool hasLineFeed = std::memchr(buffer_.data() + fill_, '\n', take) != nullptr;
        fill_ += take;
        bytes = bytes.subspan(take);
        result.consumed += take;
        if (hasLineFeed) {
            const std::string_view line(buffer_.data(), fill_);
            fill_ = 0;
            if (!onLine(line)) return result;
        } else if (fill_ == kRoom) {
            fill_ = 0;
            result.overflow = true;
            return result;
        }
    }
    return result;
}

LineBuffer::Result LineBuffer::feedEachLine(std::span<const std::uint8_t> bytes,
                                            const std::function<bool(std::string_view)>& onLine) {
    Result result;
    while (!bytes.empty()) {
        const auto* lf = static_cast<const std::uint8_t*>(std::memchr(bytes.data(), '\n', bytes.size()));
        const std::size_t take = lf ? static_cast<std::size_t>(lf - bytes.data()) + 1 : bytes.size();
        if (take > kRoom - fill_ || (!lf && take == kRoom - fill_)) {
            fill_ = 0;
            result.overflow = true;
            return result;
        }
        std::memcpy(buffer_.data() + fill_, bytes.data(), take);
        fill_ += take;
        bytes = bytes.subspan(take);
        result.consumed += take;
        if (lf) {
            const std::string_view line(buffer_.data(), fill_);
            fill_ = 0;
            if (!onLine(line)) return result;
        }
    }
    return result;
}

bool constantTimeEqual(std::string_view a, std::string_view b) {
    // Both texts are laid into zero-filled buffers of the same fixed size and every byte is
    // compared, so neither a mismatch's place nor either length shows in the time taken.
    constexpr std::size_t kSpan = LineBuffer::kSize;
    if (a.size() > kSpan || b.size() > kSpan) return false;
    static thread_local std::array<unsigned char, kSpan> left;
    static thread_local std::array<unsigned char, kSpan> right;
    left.fill(0);
    right.fill(0);
    std::memcpy(left.data(), a.data(), a.size());
    std::memcpy(right.data(), b.data(), b.size());
    volatile unsigned char difference = 0;
    unsigned char acc = 0;
    for (std::size_t i = 0; i < kSpan; ++i) acc |= static_cast<unsigned char>(left[i] ^ right[i]);
    std::size_t lengths = a.size() ^ b.size();
    for (std::size_t i = 0; i < sizeof lengths; ++i) acc |= static_cast<unsigned char>(lengths >> (8 * i));
    difference = acc;
    left.fill(0);
    right.fill(0);
    return difference == 0;
}

std::int64_t leadingDecimal(std::string_view text) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        const int digit = c - '0';
        value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
    }
    return value;
}

std::string displayText(std::string_view text) {
    text = text.substr(0, text.find('\n'));
    if (text.ends_with('\r')) text.remove_suffix(1);
    std::string out(text);
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) c = '?';
    }
    return out;
}

std::optional<std::uint32_t> parseDottedIpv4(std::string_view text) {
    std::uint32_t address = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (text.empty() || text.front() != '.') return std::nullopt;
            text.remove_prefix(1);
        }
        std::size_t digits = 0;
        while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
        if (digits == 0 || digits > 3) return std::nullopt;
        unsigned value = 0;
        for (std::size_t i = 0; i < digits; ++i) value = value * 10 + static_cast<unsigned>(text[i] - '0');
        if (value > 255) return std::nullopt;
        address = (address << 8) | value;
        text.remove_prefix(digits);
    }
    if (!text.empty()) return std::nullopt;
    return address;
}

}  // namespace corvane
