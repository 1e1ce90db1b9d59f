// pcap and pcapng reading and writing in the core: which kind a file is, times in every
// resolution and byte order, original lengths, frames the program does not list, damaged files
// with where and why reading stopped, and what the writer keeps or counts.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "files/capture_format.h"
#include "files/pcap_reader.h"
#include "files/pcap_writer.h"

namespace corvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Little- or big-endian field writer for hand-made files.
struct Out {
    // Byte order for `u16` and `u32`; `u8`, `raw` and `pad` ignore it. It has to be set before the
    // first multi-byte field, because bytes already appended are not reordered.
    bool big = false;
    Bytes bytes;
    Out& u8(std::uint8_t v) { bytes.push_back(v); return *this; }
    // 0xA1B2 comes out as A1 B2 when `big` is set and as B2 A1 otherwise.
    Out& u16(std::uint16_t v) {
        if (big) u8(static_cast<std::uint8_t>(v >> 8)).u8(static_cast<std::uint8_t>(v));
        else u8(static_cast<std::uint8_t>(v)).u8(static_cast<std::uint8_t>(v >> 8));
        return *this;
    }
    // Orders the two halves here and leaves the order inside each half to `u16`, so both levels
    // have to follow the same flag. Little-endian 0xA1B2C3D4 splits into C3D4 and A1B2, giving D4
    // C3 B2 A1.
    Out& u32(std::uint32_t v) {
        if (big) u16(static_cast<std::uint16_t>(v >> 16)).u16(static_cast<std::uint16_t>(v));
        else u16(static_cast<std::uint16_t>(v)).u16(static_cast<std::uint16_t>(v >> 16));
        return *this;
    }
    Out& raw(const Bytes& b) { bytes.insert(bytes.end(), b.begin(), b.end()); return *this; }
    // Counts from the start of this buffer, not from the last field. That equals padding one field
    // only while everything before it ends on a multiple of 4, which the block builders below
    // preserve.
    Out& pad() { while (bytes.size() % 4) bytes.push_back(0); return *this; }
};

// A recognisable frame: the bytes count up from seed * 13 and wrap at 256, so `frameOf(3, 1)` is
// 13, 14, 15. Frames of different seeds start with different bytes, so a swapped or shifted frame
// fails the comparison.
Bytes frameOf(std::size_t n, std::uint8_t seed) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(seed * 13 + i);
    return b;
}

// Builds a whole classic pcap file. The frame of record i is `frameOf(caplen, i)`, so a test
// rebuilds the expected bytes from the record's position and its captured length.
struct Classic {
    std::uint32_t magic = 0xA1B2C3D4;
    bool big = false;
    // Written to the header only; `build()` does not shorten frames to it, which lets a test store
    // records longer than the file announces.
    std::uint32_t snapshot = 65535;
    std::uint32_t linkType = 1;
    struct Rec { std::uint32_t seconds, fraction, caplen, length; };
    std::vector<Rec> records;
    Bytes build() const {
        Out o{big, {}};
        // Comes to 24 bytes (4 + 2 + 2 + 4 + 4 + 4 + 4), so the first record starts at byte 24;
        // the offsets in the damage test depend on this.
        o.u32(magic).u16(2).u16(4).u32(0).u32(0).u32(snapshot).u32(linkType);
        std::uint8_t seed = 0;
        for (const Rec& r : records) {
            o.u32(r.seconds).u32(r.fraction).u32(r.caplen).u32(r.length);
            // This magic has 8 further bytes in each record header, 24 instead of 16. Without them
            // a reader of that variant would take the first 8 frame bytes as header.
            if (magic == 0xA1B2CD34) o.u32(2).u16(0x0800).u8(0).u8(0);
            o.raw(frameOf(r.caplen, seed++));
        }
        return o.bytes;
    }
};

// pcapng blocks, built whole.
struct Ng {
    Out o;
    explicit Ng(bool big = false) { o.big = big; }
    // Writes the total length before and after the body, as pcapng requires; `body` arrives
    // unpadded or padded, and both work. Each block ends on a multiple of 4, which keeps `pad()`
    // right for the next one.
    void block(std::uint32_t type, const Bytes& body) {
        // 12 bytes cover the type and the two length fields, and the body is rounded up to a
        // multiple of 4. An 80-byte body gives 92; a 5-byte body gives 12 + 8 = 20.
        const auto total = static_cast<std::uint32_t>(12 + (body.size() + 3) / 4 * 4);
        o.u32(type).u32(total).raw(body).pad().u32(total);
    }
    // Starts a section of 28 bytes. The byte-order magic is written in the section's own order,
    // which is how a reader learns that order. The all-ones section length means "not given", so
    // the reader has to find the section's end from the blocks themselves.
    Ng& section() {
        Out b{o.big, {}};
        b.u32(0x1A2B3C4D).u16(1).u16(0).u32(0xFFFFFFFF).u32(0xFFFFFFFF);
        block(0x0A0D0D0A, b.bytes);
        return *this;
    }
    // tsresol < 0: none given; tsoffset 0: none given.
    Ng& interface(std::uint16_t linkType, int tsresol = -1, std::int64_t tsoffset = 0, std::uint32_t snap = 0) {
        Out b{o.big, {}};
        // Without options the body is 8 bytes and the block 20, so after one section header the
        // first packet lies at byte 28 + 20 = 48.
        b.u16(linkType).u16(0).u32(snap);
        // The value takes one byte, but options are aligned to 4, so three padding bytes follow
        // that the option's length of 1 does not count.
        if (tsresol >= 0) b.u16(9).u16(1).u8(static_cast<std::uint8_t>(tsresol)).pad();
        if (tsoffset) {
            const auto v = static_cast<std::uint64_t>(tsoffset);
            // The offset is one 64-bit number in the section's byte order, so the high half goes
            // first only in a big-endian section. Packet stamps differ: there the high half comes
            // first in both orders.
            b.u16(14).u16(8).u32(static_cast<std::uint32_t>(o.big ? v >> 32 : v)).u32(static_cast<std::uint32_t>(o.big ? v : v >> 32));
        }
        // The end-of-options mark is written only when an option precedes it; a block with no
        // options simply ends after its fixed fields.
        if (tsresol >= 0 || tsoffset) b.u16(0).u16(0);
        block(1, b.bytes);
        return *this;
    }
    // `length` is the original length and may exceed the frame, as for a packet cut at capture.
    // The fixed fields take 20 bytes, so a 60-byte frame makes a block of 12 + 80 = 92 bytes. `id`
    // is not checked, so tests can name an interface that was never described.
    Ng& packet(std::uint32_t id, std::uint64_t stamp, const Bytes& frame, std::uint32_t length) {
        Out b{o.big, {}};
        b.u32(id).u32(static_cast<std::uint32_t>(stamp >> 32)).u32(static_cast<std::uint32_t>(stamp))
            .u32(static_cast<std::uint32_t>(frame.size())).u32(length).raw(frame).pad();
        block(6, b.bytes);
        return *this;
    }
    // This block type has no interface, time or captured length. With a 1-byte frame the padded
    // body still holds 4 frame bytes, so the reader needs `length` to drop the padding.
    Ng& simple(const Bytes& frame, std::uint32_t length) {
        Out b{o.big, {}};
        b.u32(length).raw(frame).pad();
        block(3, b.bytes);
        return *this;
    }
    // The older packet block: a 16-bit interface number and a 16-bit drop count, here 0, share the
    // first word. The captured and original lengths are both the frame's size.
    Ng& oldPacket(std::uint16_t id, std::uint64_t stamp, const Bytes& frame) {
        Out b{o.big, {}};
        b.u16(id).u16(0).u32(static_cast<std::uint32_t>(stamp >> 32)).u32(static_cast<std::uint32_t>(stamp))
            .u32(static_cast<std::uint32_t>(frame.size())).u32(static_cast<std::uint32_t>(frame.size())).raw(frame).pad();
        block(2, b.bytes);
        return *this;
    }
    // The body is filler that makes no sense for any block type, so a reader gets past it only by
    // stepping over the block by its length.
    Ng& other(std::uint32_t type) { block(type, Bytes(8, 0xEE)); return *this; }
};

// A record that owns its frame bytes, so it can be kept after the reader has moved on. The
// defaulted comparison covers time, original length and bytes together.
struct Read {
    UtcTime time;
    std::uint32_t originalLength;
    Bytes frame;
    bool operator==(const Read&) const = default;
};

// Outcome of reading one file to its end or to the damage. `last` starts as `End`, so it says
// nothing when `opened` is false; check `opened` first.
struct ReadAll {
    bool opened = false;
    PcapReader::Result last = PcapReader::Result::End;
    std::vector<Read> records;
    std::string error, stop;
    bool nanosecond = false;
    std::uint64_t otherLink = 0, overSnapshot = 0, carried = 0;
};

ReadAll readSpan(const Bytes& file) {
    // The braces matter: with parentheses this line would declare a function taking a span named
    // `file`. The span does not own the bytes, so `file` has to outlive the reader.
    PcapReader reader{std::span<const std::uint8_t>(file)};
    ReadAll out;
    out.opened = reader.open();
    if (!out.opened) {
        out.error = reader.error();
        return out;
    }
    CaptureRecord r;
    // Stops on the first result that is not a record, leaving `last` to tell a clean end from
    // damage. The frame is copied out because `r` is handed to `next()` again on each pass.
    while ((out.last = reader.next(r)) == PcapReader::Result::Record)
        out.records.push_back({r.time, r.originalLength, Bytes(r.frame.begin(), r.frame.end())});
    out.error = reader.error();
    // Left empty after a normal end, so a non-empty `stop` always belongs to a read that broke
    // off.
    if (out.last != PcapReader::Result::End) out.stop = reader.stopText();
    out.nanosecond = reader.nanosecond();
    out.otherLink = reader.otherLinkFrames();
    out.overSnapshot = reader.overSnapshot();
    out.carried = reader.fractionsCarried();
    return out;
}

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// The same through a file read in pieces rather than bytes in memory.
ReadAll readStream(const Bytes& file) {
    FilePtr f(std::tmpfile(), &std::fclose);
    std::fwrite(file.data(), 1, file.size(), f.get());
    // Writing leaves the position at the end of the file; without going back the reader would find
    // nothing there.
    std::rewind(f.get());
    PcapReader reader(f.get());
    ReadAll out;
    out.opened = reader.open();
    if (!out.opened) {
        out.error = reader.error();
        return out;
    }
    CaptureRecord r;
    while ((out.last = reader.next(r)) == PcapReader::Result::Record)
        out.records.push_back({r.time, r.originalLength, Bytes(r.frame.begin(), r.frame.end())});
    if (out.last != PcapReader::Result::End) out.stop = reader.stopText();
    // The counters, and `nanosecond`, keep their defaults on this path, so checks on them have to
    // use `readSpan`.
    return out;
}

TEST(CaptureFormat, KindByMagicAndByExtension) {
    // `Session` is the fallback rather than a match: a pcap magic cut to three bytes and an empty
    // head both give it. In the session sample the first two bytes, EA 07, are 0x07EA = 2026 in
    // little-endian order.
    const struct {
        Bytes head;
        CaptureFileKind kind;
    } heads[] = {
        {{0xD4, 0xC3, 0xB2, 0xA1}, CaptureFileKind::Pcap},
        {{0xA1, 0xB2, 0xC3, 0xD4}, CaptureFileKind::Pcap},
        {{0x4D, 0x3C, 0xB2, 0xA1}, CaptureFileKind::Pcap},
        {{0xA1, 0xB2, 0x3C, 0x4D}, CaptureFileKind::Pcap},
        {{0x34, 0xCD, 0xB2, 0xA1}, CaptureFileKind::Pcap},
        {{0x0A, 0x0D, 0x0D, 0x0A, 0, 0}, CaptureFileKind::PcapNg},
        {{0xEA, 0x07, 0x0C, 0x00}, CaptureFileKind::Session},  // a session record of 2026-12
        {{0xD4, 0xC3, 0xB2}, CaptureFileKind::Session},
        {{}, CaptureFileKind::Session},
    };
    for (const auto& h : heads) EXPECT_EQ(sniffCaptureFileKind(h.head), h.kind) << h.head.size();

    // Letter case does not matter and a trailing `.part` is looked through to the extension before
    // it. The last extension then decides, so `a.pcap.txt` has no kind, and neither does a bare
    // `pcap` without a dot.
    const struct {
        const char* name;
        std::optional<CaptureFileKind> kind;
    } names[] = {
        {"a.crv", CaptureFileKind::Session}, {"a.CRV.part", CaptureFileKind::Session},
        {"a.Pcap", CaptureFileKind::Pcap},   {"a.pcapng", CaptureFileKind::PcapNg},
        {"a.pcapng.part", CaptureFileKind::PcapNg},
        {"a.cap", std::nullopt},             {"a", std::nullopt},
        {"pcap", std::nullopt},              {"a.pcap.txt", std::nullopt},
    };
    for (const auto& n : names) EXPECT_EQ(outputFileKind(n.name), n.kind) << n.name;
    EXPECT_EQ(unknownOutputExtensionText("x.cap"),
              "cannot write x.cap: its extension is not one of .crv (session file), .pcap or .pcapng");
}

TEST(PcapReader, ClassicFilesInEveryByteOrderAndResolution) {
    // In the carry case 2,500,000 microseconds are 2 whole seconds and 500,000 left over, so the
    // time moves on by 2 s and one carry is counted instead of the record being refused.
    const struct {
        const char* name;
        std::uint32_t magic;
        bool big;
        std::uint32_t fraction;
        UtcTime want;
        bool nanosecond;
        std::uint64_t carried = 0;
    } cases[] = {
        {"little-endian microseconds", 0xA1B2C3D4, false, 123'456, {1'700'000'000, 123'456'000}, false},
        {"big-endian microseconds", 0xA1B2C3D4, true, 123'456, {1'700'000'000, 123'456'000}, false},
        {"little-endian nanoseconds", 0xA1B23C4D, false, 123'456'789, {1'700'000'000, 123'456'789}, true},
        {"big-endian nanoseconds", 0xA1B23C4D, true, 999'999'999, {1'700'000'000, 999'999'999}, true},
        {"24-byte record headers", 0xA1B2CD34, false, 5, {1'700'000'000, 5'000}, false},
        {"a fraction of whole seconds carries", 0xA1B2C3D4, false, 2'500'000, {1'700'000'002, 500'000'000}, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Classic f;
        f.magic = c.magic;
        f.big = c.big;
        // Three records for three edges: the case's own fraction with a frame cut from 266 to 98
        // bytes, the largest 32-bit second, and a record with no captured bytes but an original
        // length of 60.
        f.records = {{1'700'000'000, c.fraction, 98, 266}, {0xFFFFFFFF, 0, 1, 1}, {0, 0, 0, 60}};
        for (const ReadAll& got : {readSpan(f.build()), readStream(f.build())}) {
            ASSERT_TRUE(got.opened) << got.error;
            EXPECT_EQ(got.last, PcapReader::Result::End) << got.stop;
            ASSERT_EQ(got.records.size(), 3u);
            EXPECT_EQ(got.records[0], (Read{c.want, 266, frameOf(98, 0)}));
            // Seconds are unsigned: the last second of 2106, not one before 1970.
            EXPECT_EQ(got.records[1], (Read{{0xFFFFFFFFll, 0}, 1, frameOf(1, 1)}));
            EXPECT_EQ(got.records[2], (Read{{0, 0}, 60, {}}));
        }
        EXPECT_EQ(readSpan(f.build()).nanosecond, c.nanosecond);
        EXPECT_EQ(readSpan(f.build()).carried, c.carried);
    }
}

TEST(PcapReader, PcapngTimesOriginalLengthsAndBlocks) {
    for (const bool big : {false, true}) {
        SCOPED_TRACE(big ? "big-endian section" : "little-endian section");
        Ng ng(big);
        // Interfaces are numbered from 0 in the order described, and the block before this one
        // must not take a number. This one gives no resolution, so its stamps count microseconds.
        ng.section().other(4).interface(1);          // a name block before the first interface
        ng.interface(1, 9);                           // nanoseconds
        // The high bit of the resolution byte selects a power of two instead of ten.
        ng.interface(1, 0x80 | 20, 1'000);            // 2^-20 seconds, 1000 s later
        ng.interface(101);                            // raw IP: its frames are skipped
        ng.packet(0, 1'700'000'000'123'456ull, frameOf(98, 1), 266);
        ng.packet(1, 1'700'000'000'123'456'789ull, frameOf(60, 2), 60);
        // Shifting by 20 turns seconds into units of 2^-20 s, and 1 << 19 adds half a second. With
        // the interface's offset of 1000 s the result is 1,700,001,000.5 s.
        ng.packet(2, (std::uint64_t{1'700'000'000} << 20) | (1u << 19), frameOf(61, 3), 61);
        // Not listed and counted in `otherLink`; the blocks after it are still read.
        ng.packet(3, 0, frameOf(40, 4), 40);
        ng.other(5);                                  // statistics
        // 4,354,819,200 s is past the 32-bit limit of 4,294,967,295, so the seconds have to stay
        // 64 bits wide all the way through the reader.
        ng.packet(0, 4'354'819'200'000'000ull, frameOf(0, 5), 0);  // 2108, a 0-byte frame
        // Carries no time of its own and is expected at 0 s.
        ng.simple(frameOf(1, 6), 1);
        ng.oldPacket(0, 7, frameOf(42, 7));
        // Numbering starts again with a new section, so interface 0 is now the one described here.
        // Its stamp of 1 microsecond is expected as 1,000 ns.
        ng.section().interface(1).packet(0, 1, frameOf(3, 8), 9);  // a second section
        const ReadAll got = readSpan(ng.o.bytes);
        ASSERT_TRUE(got.opened) << got.error;
        EXPECT_EQ(got.last, PcapReader::Result::End) << got.stop;
        EXPECT_FALSE(got.nanosecond);  // the first interface's resolution
        EXPECT_EQ(got.otherLink, 1u);
        const std::vector<Read> want = {
            {{1'700'000'000, 123'456'000}, 266, frameOf(98, 1)},
            {{1'700'000'000, 123'456'789}, 60, frameOf(60, 2)},
            {{1'700'001'000, 500'000'000}, 61, frameOf(61, 3)},
            {{4'354'819'200, 0}, 0, {}},
            {{0, 0}, 1, frameOf(1, 6)},
            {{0, 7'000}, 42, frameOf(42, 7)},
            {{0, 1'000}, 9, frameOf(3, 8)},
        };
        EXPECT_EQ(got.records, want);
        EXPECT_EQ(readStream(ng.o.bytes).records, want);
    }
}

TEST(PcapReader, RefusalsNameWhatTheFileIs) {
    Classic raw;
    raw.linkType = 101;
    Ng ngRaw;
    // With raw IP as the first interface the file is refused at `open()`, whereas in the block
    // test above such an interface follows Ethernet ones and only its frames are skipped.
    ngRaw.section().interface(101);
    // Kept in a variable because the cut case needs both iterators from the same vector; two calls
    // of `build()` would return two.
    const Bytes rawFile = raw.build();
    Ng ngVersion;
    {
        // The same body as `section()` writes, except for the major version.
        Out b;
        b.u32(0x1A2B3C4D).u16(2).u16(0).u32(0xFFFFFFFF).u32(0xFFFFFFFF);
        ngVersion.block(0x0A0D0D0A, b.bytes);
    }
    const struct {
        const char* name;
        Bytes file;
        std::string error;
    } cases[] = {
        {"raw IP pcap", raw.build(), "link type 101 (RAW) is not supported; only Ethernet captures can be read"},
        {"raw IP pcapng", ngRaw.o.bytes, "link type 101 (RAW) is not supported; only Ethernet captures can be read"},
        {"pcapng version 2", ngVersion.o.bytes, "pcapng version 2.0 is not supported"},
        {"a session file", Bytes(40, 7), "not a pcap or pcapng file (no pcap or pcapng magic number at its start)"},
        {"three bytes", Bytes(3, 0xA1), "not a pcap or pcapng file (it is shorter than any file header)"},
        {"a cut pcap header", Bytes(rawFile.begin(), rawFile.begin() + 20),
         "not a whole pcap file: it ends inside its 24-byte header"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadAll got = readSpan(c.file);
        EXPECT_FALSE(got.opened);
        EXPECT_EQ(got.error, c.error);
    }
}

TEST(PcapReader, DamageStopsReadingWithWhereAndWhy) {
    Classic good;
    good.records = {{1, 0, 60, 60}, {2, 0, 60, 60}, {3, 0, 60, 60}};
    // Each record is 16 + 60 = 76 bytes, which gives these offsets and a file of 252 bytes.
    const Bytes classic = good.build();  // records at 24, 100, 176
    Bytes hugeRecord = classic;
    // The captured length sits 8 bytes into the record header. Setting its three low bytes makes
    // it 0x00FFFFFF = 16,777,215, far over the limit of 262,144 named in the message.
    hugeRecord[100 + 8] = 0xFF, hugeRecord[100 + 9] = 0xFF, hugeRecord[100 + 10] = 0xFF;

    Ng ng;
    ng.section().interface(1).packet(0, 1, frameOf(60, 1), 60).packet(0, 2, frameOf(60, 2), 60);
    const Bytes pcapng = ng.o.bytes;  // packets at 48 and 140, each 92 bytes
    Bytes badLength = pcapng;
    // Byte 4 of a block is the low byte of its leading length, here changed from 92 to 13.
    badLength[140 + 4] = 13;
    Bytes lengthsDiffer = pcapng;
    // The last four bytes of the file are the second block's trailing length; its low byte goes
    // from 92 to 0 while the leading copy still says 92.
    lengthsDiffer[pcapng.size() - 4] = 0;
    Bytes frameTooLong = pcapng;
    // The captured length follows the 8-byte block header and 12 bytes of interface number and
    // stamp, hence 20. It now claims 200 bytes where the block holds 60.
    frameTooLong[140 + 20] = 200;
    Ng orphan;
    // `open()` still succeeds for a section with no interface; the fault shows only when the
    // packet is reached at byte 28.
    orphan.section().packet(0, 1, frameOf(60, 1), 60);
    Ng undescribed;
    undescribed.section().interface(1).packet(0, 1, frameOf(60, 1), 60).packet(4, 2, frameOf(60, 2), 60);

    // The expected position is where the broken record or block starts, not where the bytes run
    // out: the pcap cut at byte 110 reports 100. `records` counts the whole records before it,
    // which stay readable.
    const struct {
        const char* name;
        Bytes file;
        std::size_t records;
        std::string stop;
    } cases[] = {
        {"pcap cut in a record's bytes", Bytes(classic.begin(), classic.end() - 1), 2,
         "Reading stopped at byte 176, after 2 whole records: the file ends inside a record"},
        {"pcap cut in a record header", Bytes(classic.begin(), classic.begin() + 110), 1,
         "Reading stopped at byte 100, after 1 whole record: the file ends inside a record"},
        {"pcap record of 16 MiB", hugeRecord, 1,
         "Reading stopped at byte 100, after 1 whole record: a record of 16777215 bytes, more than 262144"},
        {"pcapng cut in a block", Bytes(pcapng.begin(), pcapng.end() - 2), 1,
         "Reading stopped at byte 140, after 1 whole record: the file ends inside a block"},
        {"pcapng block length not a multiple of 4", badLength, 1,
         "Reading stopped at byte 140, after 1 whole record: a block with a bad length (13)"},
        {"pcapng block lengths differ", lengthsDiffer, 1,
         "Reading stopped at byte 140, after 1 whole record: a block whose two length fields differ"},
        {"pcapng frame past its block", frameTooLong, 1,
         "Reading stopped at byte 140, after 1 whole record: a packet block whose frame runs past the block"},
        {"pcapng packet before any interface", orphan.o.bytes, 0,
         "Reading stopped at byte 28, after 0 whole records: a packet of interface 0, which the file never describes"},
        {"pcapng packet of an undescribed interface", undescribed.o.bytes, 1,
         "Reading stopped at byte 140, after 1 whole record: a packet of interface 4, which the file never describes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Memory and stream reading have to agree on the record count and on the exact text, since
        // the two reach the end of the data in different ways.
        for (const ReadAll& got : {readSpan(c.file), readStream(c.file)}) {
            ASSERT_TRUE(got.opened) << got.error;
            EXPECT_EQ(got.records.size(), c.records);
            EXPECT_EQ(got.last, PcapReader::Result::Damaged);
            EXPECT_EQ(got.stop, c.stop);
        }
    }
}

TEST(PcapReader, ClassicRecordsOverTheSnapshotLengthAreKeptWholeAndCounted) {
    Classic f;
    f.snapshot = 100;
    // Against a snapshot length of 100, the 100-byte record is just within it and the 200-byte one
    // is counted. The third shows that reading goes on at the right place after the long one.
    f.records = {{1, 0, 100, 300}, {2, 0, 200, 300}, {3, 0, 50, 50}};
    const ReadAll got = readSpan(f.build());
    ASSERT_EQ(got.records.size(), 3u);
    EXPECT_EQ(got.records[1].frame, frameOf(200, 1));
    EXPECT_EQ(got.records[2].frame, frameOf(50, 2));
    EXPECT_EQ(got.overSnapshot, 1u);
}

// What a writer makes, read back.
ReadAll writeAndRead(CaptureFileKind kind, bool nanosecond, const std::vector<Read>& records,
                     PcapRecordWriter* counts = nullptr, std::uint32_t snapshot = 1514) {
    FilePtr f(std::tmpfile(), &std::fclose);
    PcapRecordWriter local;
    // A caller that wants the counters afterwards passes its own writer; otherwise a local one is
    // used and dropped.
    PcapRecordWriter& w = counts ? *counts : local;
    EXPECT_TRUE(w.begin(f.get(), kind, nanosecond, snapshot));
    for (const Read& r : records) EXPECT_TRUE(w.write({r.time, r.originalLength, r.frame}));
    // Has to come before the size is taken, since records may still be waiting in the writer.
    // `ftell` below then gives the file's size only if `finish()` leaves the position at the end.
    EXPECT_TRUE(w.finish());
    Bytes bytes(static_cast<std::size_t>(std::ftell(f.get())));
    std::rewind(f.get());
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), f.get()), bytes.size());
    return readSpan(bytes);
}

TEST(PcapWriter, KeepsTimesLengthsAndBytesInEveryFormat) {
    const std::vector<Read> records = {
        {{1'700'000'000, 123'456'789}, 266, frameOf(98, 1)},
        {{1'700'000'001, 0}, 0, {}},
        {{4'294'967'295, 999'999'000}, 1, frameOf(1, 2)},
        {{1'700'000'002, 5'000}, 9000, frameOf(9000, 3)},  // longer than the snapshot length given
    };
    for (const CaptureFileKind kind : {CaptureFileKind::Pcap, CaptureFileKind::PcapNg}) {
        for (const bool nanosecond : {false, true}) {
            SCOPED_TRACE(std::string(kind == CaptureFileKind::Pcap ? "pcap" : "pcapng") + (nanosecond ? " ns" : " us"));
            PcapRecordWriter w;
            const ReadAll got = writeAndRead(kind, nanosecond, records, &w);
            ASSERT_TRUE(got.opened) << got.error;
            // The 9000-byte frame is longer than the 1514 passed to `begin()`, so a header left at
            // 1514 would make the reader count one here.
            EXPECT_EQ(got.overSnapshot, 0u) << "the header's snapshot length grew to the longest frame";
            EXPECT_EQ(got.nanosecond, nanosecond);
            std::vector<Read> want = records;
            // Digits below a microsecond are cut, not rounded: 123,456,789 becomes 123,456,000.
            // The other times are whole microseconds, so exactly one cut is counted.
            if (!nanosecond) want[0].time.nanoseconds = 123'456'000;
            EXPECT_EQ(got.records, want);
            EXPECT_EQ(w.timesCutToMicroseconds(), nanosecond ? 0u : 1u);
            EXPECT_EQ(w.timesOutOfRange(), 0u);
        }
    }
}

// Records are gathered and written in large pieces: every byte, in order, across the seams, and
// a record larger than what is gathered at once.
TEST(PcapWriter, ManyRecordsAndOneLargerThanTheGatherBufferComeBackWhole) {
    for (const CaptureFileKind kind : {CaptureFileKind::Pcap, CaptureFileKind::PcapNg}) {
        SCOPED_TRACE(kind == CaptureFileKind::Pcap ? "pcap" : "pcapng");
        std::vector<Read> records;
        for (std::uint32_t i = 0; i < 12000; ++i) {
            // Record 5000 is the large one. For pcap it is 262,144 bytes, the most the reader
            // accepts in a classic record; pcapng gets 300,000, above the snapshot length passed
            // below. The others cycle through 1 to 97 bytes, so record boundaries keep shifting.
            const std::size_t n = i == 5000 ? (kind == CaptureFileKind::Pcap ? 262144 : 300000) : 1 + i % 97;
            // The fraction is a whole number of microseconds, so writing without nanoseconds loses
            // nothing and the records can be compared unchanged. Each has its own second, so a
            // lost or swapped record shows.
            records.push_back({{1'700'000'000 + i, (i % 1000) * 1000}, static_cast<std::uint32_t>(n),
                               frameOf(n, static_cast<std::uint8_t>(i))});
        }
        const ReadAll got = writeAndRead(kind, false, records, nullptr, 262144);
        ASSERT_TRUE(got.opened) << got.error;
        EXPECT_EQ(got.last, PcapReader::Result::End) << got.stop;
        EXPECT_EQ(got.records, records);
    }
}

TEST(PcapWriter, TimesTheFileCannotHoldAreCountedAndSetToTheNearest) {
    const std::vector<Read> records = {
        {{4'354'819'200, 250'000'000}, 60, frameOf(60, 1)},  // 2108
        {{-1, 0}, 60, frameOf(60, 2)},
        {{1'700'000'000, 0}, 60, frameOf(60, 3)},
    };
    PcapRecordWriter pcap;
    const ReadAll classic = writeAndRead(CaptureFileKind::Pcap, false, records, &pcap);
    EXPECT_EQ(pcap.timesOutOfRange(), 2u);
    ASSERT_EQ(classic.records.size(), 3u);
    // Classic pcap has 32-bit seconds, so 2108 becomes the last moment a microsecond file can
    // hold, fraction included; keeping the .25 s would not be the nearest time. The time before
    // 1970 becomes 0.
    EXPECT_EQ(classic.records[0].time, (UtcTime{4'294'967'295, 999'999'000}));
    EXPECT_EQ(classic.records[1].time, (UtcTime{0, 0}));
    EXPECT_EQ(classic.records[2].time, records[2].time);

    // pcapng holds 2108; before 1970 it cannot go.
    PcapRecordWriter ng;
    const ReadAll pcapng = writeAndRead(CaptureFileKind::PcapNg, false, records, &ng);
    // Only the time of -1 s is counted; the 2108 time fits the 64-bit stamp and comes back with
    // its fraction.
    EXPECT_EQ(ng.timesOutOfRange(), 1u);
    ASSERT_EQ(pcapng.records.size(), 3u);
    EXPECT_EQ(pcapng.records[0].time, records[0].time);
    EXPECT_EQ(pcapng.records[1].time, (UtcTime{0, 0}));
}

}  // namespace
}  // namespace corvane
