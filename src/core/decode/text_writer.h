#pragma once
// A small buffered text builder for the decoders: pieces are copied into a stack buffer and the
// buffer is appended to the caller's string when it fills and at the end, so a page costs a few
// appends instead of one per field. Numbers are formatted by hand (no printf, no allocation).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "proto/header_view.h"

namespace corvane {

class TextWriter {
public:
    explicit TextWriter(std::string& out) : out_(out) {}
    ~TextWriter() { flush(); }
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    void flush() {
        out_.append(buf_, n_);
        n_ = 0;
    }

    // A string literal (its length is known at compile time).
    template <std::size_t N>
    void lit(const char (&s)[N]) {
        static_assert(N - 1 <= kCapacity);
        room(N - 1);
        std::memcpy(buf_ + n_, s, N - 1);
        n_ += N - 1;
    }

    void text(std::string_view s) {
        if (s.empty()) return;  // an empty view may carry no pointer at all
        if (s.size() > kCapacity) {
            flush();
            out_.append(s);
            return;
        }
        room(s.size());
        std::memcpy(buf_ + n_, s.data(), s.size());
        n_ += s.size();
    }

    void ch(char c) {
        room(1);
        buf_[n_++] = c;
    }

    // "%d" / "%lu" of an unsigned value; "%.<minDigits>d" when minDigits is given.
    void dec(std::uint32_t v, int minDigits = 1) {
        room(10);
        char digits[10];
        int k = 0;
        do {
            digits[k++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v != 0);
        // Zero padding: PacketTime fields are at most 5 digits, minDigits at most 4.
        while (k < minDigits && k < 10) digits[k++] = '0';
        while (k > 0) buf_[n_++] = digits[--k];
    }

    // "%d" of a signed 32-bit value.
    void sdec(std::int32_t v) {
        if (v < 0) {
            ch('-');
            dec(static_cast<std::uint32_t>(0) - static_cast<std::uint32_t>(v));
        } else {
            dec(static_cast<std::uint32_t>(v));
        }
    }

    // "%.2X" / "%.2x" of a byte: always two digits.
    void hex2(std::uint8_t b, bool upper) {
        room(2);
        const char* digits = upper ? kUpper : kLower;
        buf_[n_++] = digits[b >> 4];
        buf_[n_++] = digits[b & 15];
    }

    // "%.4X" / "%.4x" of a 16-bit value: always four digits.
    void hex4(std::uint16_t v, bool upper) {
        hex2(static_cast<std::uint8_t>(v >> 8), upper);
        hex2(static_cast<std::uint8_t>(v), upper);
    }

    // "%X" / "%x": the fewest digits (at least one).
    void hex(std::uint32_t v, bool upper) {
        room(8);
        const char* digits = upper ? kUpper : kLower;
        char tmp[8];
        int k = 0;
        do {
            tmp[k++] = digits[v & 15];
            v >>= 4;
        } while (v != 0);
        while (k > 0) buf_[n_++] = tmp[--k];
    }

    // "%.2X:%.2X:%.2X:%.2X:%.2X:%.2X" (or lower-case) of a hardware address.
    void hardwareAddress(const HardwareAddress& address, bool upper) {
        for (std::size_t i = 0; i < address.size(); ++i) {
            if (i) ch(':');
            hex2(address[i], upper);
        }
    }

    // "%d.%d.%d.%d" of an IPv4 address held with its first octet in the top byte.
    void dotted(std::uint32_t address) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            if (shift != 24) ch('.');
            dec((address >> shift) & 0xFFu);
        }
    }

private:
    static constexpr std::size_t kCapacity = 4096;
    static constexpr char kUpper[] = "0123456789ABCDEF";
    static constexpr char kLower[] = "0123456789abcdef";

    void room(std::size_t k) {
        if (n_ + k > kCapacity) flush();
    }

    std::string& out_;
    std::size_t n_ = 0;
    char buf_[kCapacity];
};

}  // namespace corvane
