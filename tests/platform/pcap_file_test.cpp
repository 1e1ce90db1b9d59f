// pcap and pcapng interchange: round trips, time stamps, the link type, long frames, damaged
// files and files that cannot be opened or created.
#include <gtest/gtest.h>

#include <pcap/pcap.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>
#include <vector>

#include "platform/local_clock.h"
#include "platform/pcap_file.h"

namespace corvane {
namespace {

// A directory of its own for each test, removed with everything in it when the test's scope ends.
// The random numbers in the name keep test runs going on at the same time apart.
struct Scratch {
    std::filesystem::path path;
    Scratch() {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() / ("files-pcap-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path);
    }
    ~Scratch() {
        // With an error_code a failed removal is ignored; the throwing overload would end the
        // program from inside a destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return (path / name).string(); }
};

struct Frame {
    PacketTime time;
    std::vector<std::uint8_t> bytes;
};

// Byte i is seed * 31 + i modulo 256, so pattern(3, 2) is 62, 63, 64 and shifted or mixed-up bytes
// show. With the same seed a shorter pattern is the start of a longer one, which the tests of cut
// frames rely on.
std::vector<std::uint8_t> pattern(std::size_t n, std::uint8_t seed) {
    std::vector<std::uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>(seed * 31 + i);
    return v;
}

// Copies each frame into out, so the frames outlive the callback. out is not cleared first: a
// vector used for a second read still holds the frames of the first.
PcapReadResult readAll(const std::string& path, std::vector<Frame>& out) {
    return readPcapFile(path, [&](const PacketTime& t, std::span<const std::uint8_t> f) {
        out.push_back({t, {f.begin(), f.end()}});
    });
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// Replaces whatever the file held, so the cases of a loop can reuse one name.
void putFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(PcapFile, WriteThenReadGivesBackFramesAndLocalTimes) {
    Scratch dir;
    // Real local times (so their weekday is right), a few milliseconds apart and across seconds.
    std::vector<Frame> frames;
    const long long base = 1'700'000'000;
    // The edges are an empty frame and 1514 bytes, the longest that is kept whole.
    const std::size_t lengths[] = {0, 1, 42, 60, 1513, 1514};
    // The seconds advance on every other frame and the milliseconds by 199: frame 1 is at base + 0
    // s and 199 ms, frame 5 at base + 2 s and 995 ms.
    for (std::size_t i = 0; i < std::size(lengths); ++i)
        frames.push_back({localPacketTimeAt(base + static_cast<long long>(i / 2), static_cast<int>(i * 199 % 1000)),
                          pattern(lengths[i], static_cast<std::uint8_t>(i))});
    PcapWriter writer;
    ASSERT_TRUE(writer.open(dir.file("a.pcap"))) << writer.error();
    for (const Frame& f : frames) writer.write(f.time, f.bytes);
    ASSERT_TRUE(writer.close());
    EXPECT_EQ(writer.cut(), 0u);

    std::vector<Frame> back;
    const PcapReadResult r = readAll(dir.file("a.pcap"), back);
    ASSERT_TRUE(r.opened) << r.error;
    EXPECT_FALSE(r.truncated);
    EXPECT_EQ(r.frames, frames.size());
    ASSERT_EQ(back.size(), frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(back[i].time, frames[i].time) << i;
        EXPECT_EQ(back[i].bytes, frames[i].bytes) << i;
    }

    // The file carries UTC seconds and microseconds, as other tools expect.
    char err[PCAP_ERRBUF_SIZE];
    pcap_t* p = pcap_open_offline(dir.file("a.pcap").c_str(), err);
    ASSERT_NE(p, nullptr);
    pcap_pkthdr* h;
    const u_char* d;
    ASSERT_EQ(pcap_next_ex(p, &h, &d), 1);
    // The second read overwrites h and d, so the checks below are on frame 1: still second base,
    // with 199 ms stored as 199000 microseconds.
    ASSERT_EQ(pcap_next_ex(p, &h, &d), 1);
    EXPECT_EQ(h->ts.tv_sec, base);
    EXPECT_EQ(h->ts.tv_usec, 199000);
    EXPECT_EQ(pcap_datalink(p), DLT_EN10MB);
    pcap_close(p);
}

TEST(PcapFile, PcapngWrittenIsReadBackByLibpcapFrameForFrame) {
    Scratch dir;
    std::vector<Frame> frames;
    const std::size_t lengths[] = {0, 1, 42, 61, 1513, 1514};
    for (std::size_t i = 0; i < std::size(lengths); ++i)
        frames.push_back({localPacketTimeAt(1'700'000'000 + static_cast<long long>(i), static_cast<int>(i * 199 % 1000)),
                          pattern(lengths[i], static_cast<std::uint8_t>(i))});
    PcapWriter writer;
    ASSERT_TRUE(writer.open(dir.file("a.pcapng"), PcapFormat::PcapNg)) << writer.error();
    for (const Frame& f : frames) writer.write(f.time, f.bytes);
    // A flush before the end must leave a file that can still be closed properly and read in full.
    ASSERT_TRUE(writer.flush());
    ASSERT_TRUE(writer.close());

    char err[PCAP_ERRBUF_SIZE];
    pcap_t* p = pcap_open_offline(dir.file("a.pcapng").c_str(), err);
    ASSERT_NE(p, nullptr) << err;
    EXPECT_EQ(pcap_datalink(p), DLT_EN10MB);
    // The snapshot length comes from the file's interface block and must match the longest frame
    // written.
    EXPECT_EQ(pcap_snapshot(p), 1514);
    pcap_pkthdr* h;
    const u_char* d;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(pcap_next_ex(p, &h, &d), 1);
        EXPECT_EQ(h->ts.tv_sec, 1'700'000'000 + static_cast<long long>(i));
        // Frame 5, for example, has 5 * 199 % 1000 = 995 ms, so 995000 microseconds.
        EXPECT_EQ(h->ts.tv_usec, static_cast<long>(i * 199 % 1000) * 1000);
        ASSERT_EQ(h->caplen, frames[i].bytes.size());
        EXPECT_EQ(h->len, frames[i].bytes.size());
        EXPECT_TRUE(std::equal(d, d + h->caplen, frames[i].bytes.begin()));
    }
    // For a saved file this result means the end was reached, so no extra or half-written block
    // follows the last frame.
    EXPECT_EQ(pcap_next_ex(p, &h, &d), PCAP_ERROR_BREAK);
    pcap_close(p);

    std::vector<Frame> back;
    ASSERT_TRUE(readAll(dir.file("a.pcapng"), back).opened);
    ASSERT_EQ(back.size(), frames.size());
    // Frame bytes were compared through libpcap above; this pass checks that the project's reader
    // returns the same local times.
    for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(back[i].time, frames[i].time) << i;
}

TEST(PcapFile, LongFramesAreCutAndCounted) {
    Scratch dir;
    // Written with libpcap directly: records of 1514, 1515 and 9000 bytes.
    pcap_t* dead = pcap_open_dead(DLT_EN10MB, 65535);
    // The handle has no capture behind it; it only supplies the link type and snapshot length for
    // the file header.
    pcap_dumper_t* d = pcap_dump_open(dead, dir.file("long.pcap").c_str());
    ASSERT_NE(d, nullptr);
    for (std::size_t n : {1514u, 1515u, 9000u}) {
        const auto bytes = pattern(n, 1);
        pcap_pkthdr h{};
        // Both lengths are equal and below the 65535 snapshot length, so the file holds the frames
        // whole and any cut is made by the reader.
        h.caplen = h.len = static_cast<bpf_u_int32>(n);
        // pcap_dump has the signature of a libpcap packet callback, which is why the dumper is
        // passed as a u_char pointer.
        pcap_dump(reinterpret_cast<u_char*>(d), &h, bytes.data());
    }
    pcap_dump_close(d);
    pcap_close(dead);

    std::vector<Frame> back;
    const PcapReadResult r = readAll(dir.file("long.pcap"), back);
    ASSERT_TRUE(r.opened);
    // Only the 1515 and 9000 byte records count as cut; exactly 1514 fits.
    EXPECT_EQ(r.cut, 2u);
    ASSERT_EQ(back.size(), 3u);
    // All three compare equal because the longer patterns begin with the same 1514 bytes.
    for (const Frame& f : back) EXPECT_EQ(f.bytes, pattern(1514, 1));

    PcapWriter writer;
    ASSERT_TRUE(writer.open(dir.file("cut.pcap")));
    writer.write(back[0].time, pattern(2000, 1));
    EXPECT_TRUE(writer.close());
    // The writer applies the limit itself: 2000 bytes go in, and the frame is cut and counted
    // instead of refused.
    EXPECT_EQ(writer.cut(), 1u);
}

TEST(PcapFile, OtherLinkTypesAreRefusedByName) {
    Scratch dir;
    pcap_t* dead = pcap_open_dead(DLT_RAW, 65535);
    pcap_dumper_t* d = pcap_dump_open(dead, dir.file("raw.pcap").c_str());
    ASSERT_NE(d, nullptr);
    // Closed without a single record, so the refusal has to come from the file header alone.
    pcap_dump_close(d);
    pcap_close(dead);
    std::vector<Frame> back;
    const PcapReadResult r = readAll(dir.file("raw.pcap"), back);
    EXPECT_FALSE(r.opened);
    EXPECT_NE(r.error.find("link type"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("RAW"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("only Ethernet"), std::string::npos) << r.error;
}

TEST(PcapFile, DamagedFilesKeepTheRecordsReadWhole) {
    Scratch dir;
    PcapWriter writer;
    ASSERT_TRUE(writer.open(dir.file("good.pcap")));
    for (int i = 0; i < 3; ++i) writer.write(localPacketTimeAt(1'700'000'000, i), pattern(100, 2));
    ASSERT_TRUE(writer.close());
    const std::string good = fileBytes(dir.file("good.pcap"));
    // 24 bytes of file header, then three records of a 16-byte header and 100 bytes of frame: 372
    // in all. The cut points below are worked out from this layout.
    ASSERT_EQ(good.size(), 24u + 3 * (16 + 100));

    struct Case {
        const char* name;
        std::string bytes;
        bool opened;
        std::size_t frames;
        bool truncated;
    };
    // The third record starts at 24 + 2 * 116 = 256. Taking 30 bytes off the end leaves 342,
    // inside its frame bytes (272 to 371); stopping at 264 leaves half of its header. Either way
    // the two records before it are still delivered, and the file counts as opened but truncated.
    const Case cases[] = {
        {"empty file", "", false, 0, false},
        {"cut inside the file header", good.substr(0, 10), false, 0, false},
        {"not a capture file", std::string(100, 'x'), false, 0, false},
        {"header only", good.substr(0, 24), true, 0, false},
        {"cut inside the last record's bytes", good.substr(0, good.size() - 30), true, 2, true},
        {"cut inside the last record's header", good.substr(0, 24 + 2 * 116 + 8), true, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        putFile(dir.file("bad.pcap"), c.bytes);
        std::vector<Frame> back;
        const PcapReadResult r = readAll(dir.file("bad.pcap"), back);
        EXPECT_EQ(r.opened, c.opened);
        EXPECT_EQ(back.size(), c.frames);
        EXPECT_EQ(r.truncated, c.truncated);
        // A refused file and a truncated one must both give a reason.
        if (!c.opened || c.truncated) {
            EXPECT_FALSE(r.error.empty());
        }
    }
    std::vector<Frame> none;
    EXPECT_FALSE(readAll(dir.file("missing.pcap"), none).opened);
    // libpcap's own open call takes this name to mean standard input, so passing it straight
    // through could leave the read waiting for a terminal.
    EXPECT_FALSE(readAll("-", none).opened);  // a name, never standard input
}

// A minimal little-endian pcapng file: section header, one Ethernet interface with microsecond
// time stamps, enhanced packet blocks.
std::string pcapng(const std::vector<std::pair<std::uint64_t, std::vector<std::uint8_t>>>& packets, std::uint16_t linkType = 1) {
    std::string out;
    // Shifting out the lowest byte first gives little-endian output whatever the byte order of the
    // machine running the test.
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i))); };
    auto u16 = [&](std::uint16_t v) { for (int i = 0; i < 2; ++i) out.push_back(static_cast<char>(v >> (8 * i))); };
    // Section header block. The length, 28, stands at both ends of the block, as pcapng requires;
    // the two all-ones words are a 64-bit section length of -1, meaning not specified.
    u32(0x0A0D0D0A); u32(28); u32(0x1A2B3C4D); u16(1); u16(0); u32(0xFFFFFFFF); u32(0xFFFFFFFF); u32(28);
    // Interface block with no options, so time stamps have the default resolution of microseconds.
    // Its snapshot length of 0 means no limit.
    u32(1); u32(20); u16(linkType); u16(0); u32(0); u32(20);
    for (const auto& [usec, bytes] : packets) {
        // Packet data is padded to a multiple of four: 61 bytes take 64, making the block 32 + 64
        // = 96 bytes. The length fields below still give the unpadded 61.
        const std::uint32_t padded = static_cast<std::uint32_t>((bytes.size() + 3) / 4 * 4);
        const std::uint32_t total = 32 + padded;
        u32(6); u32(total); u32(0);
        // The 64-bit time is stored as two words, high half first, even in a little-endian file.
        u32(static_cast<std::uint32_t>(usec >> 32)); u32(static_cast<std::uint32_t>(usec));
        u32(static_cast<std::uint32_t>(bytes.size())); u32(static_cast<std::uint32_t>(bytes.size()));
        out.append(bytes.begin(), bytes.end());
        out.append(padded - bytes.size(), '\0');
        u32(total);
    }
    return out;
}

TEST(PcapFile, ReadsPcapng) {
    Scratch dir;
    const std::uint64_t t0 = 1'700'000'000'123'456ull;
    // The second frame has 61 bytes, so its block carries padding that must not turn up in the
    // frame.
    putFile(dir.file("a.pcapng"), pcapng({{t0, pattern(60, 1)}, {t0 + 1'000'000, pattern(61, 2)}}));
    std::vector<Frame> back;
    const PcapReadResult r = readAll(dir.file("a.pcapng"), back);
    ASSERT_TRUE(r.opened) << r.error;
    ASSERT_EQ(back.size(), 2u);
    // 123456 microseconds are cut to 123 ms, not rounded up.
    EXPECT_EQ(back[0].time, localPacketTimeAt(1'700'000'000, 123));
    EXPECT_EQ(back[1].time, localPacketTimeAt(1'700'000'001, 123));
    EXPECT_EQ(back[1].bytes, pattern(61, 2));

    putFile(dir.file("b.pcapng"), pcapng({{t0, pattern(60, 1)}}, 105));  // 802.11
    EXPECT_FALSE(readAll(dir.file("b.pcapng"), back).opened);
}

// A little-endian classic pcap file, written byte by byte so that any field value can be given.
struct ClassicRecord {
    std::uint32_t seconds, usec, caplen;
};
std::string classicPcap(std::uint32_t snaplen, const std::vector<ClassicRecord>& records) {
    std::string out;
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i))); };
    // The version, 2.4, is two 16-bit fields written as one word: 2 in the low half, 4 in the high
    // half. The last word, 1, is the Ethernet link type.
    u32(0xA1B2C3D4); u32(2 | 4u << 16); u32(0); u32(0); u32(snaplen); u32(1);
    for (const ClassicRecord& r : records) {
        // The captured and the original length are the same, so no record claims to have been
        // shortened.
        u32(r.seconds); u32(r.usec); u32(r.caplen); u32(r.caplen);
        const auto bytes = pattern(r.caplen, 3);
        out.append(bytes.begin(), bytes.end());
    }
    return out;
}

TEST(PcapFile, ClassicTimesAreUnsignedAndWholeSecondsCarryOver) {
    Scratch dir;
    struct Case {
        const char* name;
        std::uint32_t seconds, usec;
        long long wantSeconds;
        int wantMs;
    };
    // Microseconds of a million or more carry into the seconds: 0xFFFFFFFF is 4294967295, which
    // adds 4294 s and leaves 967295 microseconds, or 967 ms. The first two cases have the top bit
    // of the seconds set and would turn into times before 1970 if read as signed.
    const Case cases[] = {
        {"2^31 seconds (2038)", 0x80000000u, 0, 0x80000000ll, 0},
        {"the last second of the field (2106)", 0xFFFFFFFFu, 999'999, 0xFFFFFFFFll, 999},
        {"one and a half million microseconds", 1'700'000'000u, 1'500'000, 1'700'000'001ll, 500},
        {"the largest microsecond field", 1'700'000'000u, 0xFFFFFFFFu, 1'700'004'294ll, 967},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        putFile(dir.file("t.pcap"), classicPcap(1514, {{c.seconds, c.usec, 60}}));
        std::vector<Frame> back;
        ASSERT_TRUE(readAll(dir.file("t.pcap"), back).opened);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0].time, localPacketTimeAt(c.wantSeconds, c.wantMs));
        EXPECT_LE(back[0].time.millisecond, 999);

        // And our own round trip keeps the time.
        PcapWriter writer;
        ASSERT_TRUE(writer.open(dir.file("again.pcap")));
        // The time has already been reduced to milliseconds, so writing it again loses nothing
        // more.
        writer.write(back[0].time, back[0].bytes);
        ASSERT_TRUE(writer.close());
        std::vector<Frame> again;
        ASSERT_TRUE(readAll(dir.file("again.pcap"), again).opened);
        ASSERT_EQ(again.size(), 1u);
        EXPECT_EQ(again[0].time, back[0].time);
    }
}

TEST(PcapFile, WriterCarriesMillisecondsAboveAThousand) {
    Scratch dir;
    PacketTime t = localPacketTimeAt(1'700'000'000, 0);
    t.millisecond = 1250;  // as an older session file may hold
    PcapWriter writer;
    ASSERT_TRUE(writer.open(dir.file("a.pcap")));
    writer.write(t, pattern(60, 1));
    ASSERT_TRUE(writer.close());
    char err[PCAP_ERRBUF_SIZE];
    pcap_t* p = pcap_open_offline(dir.file("a.pcap").c_str(), err);
    ASSERT_NE(p, nullptr);
    pcap_pkthdr* h;
    const u_char* d;
    ASSERT_EQ(pcap_next_ex(p, &h, &d), 1);
    // 1250 ms is one whole second carried over plus 250 ms. libpcap reads the file here, so the
    // check is on the stored fields and not on a carry made by the project's reader.
    EXPECT_EQ(h->ts.tv_sec, 1'700'000'001);
    EXPECT_EQ(h->ts.tv_usec, 250'000);
    pcap_close(p);
}

TEST(PcapFile, RecordsOverTheSnapshotLengthAreCounted) {
    Scratch dir;
    // Records of 99, 100, 200 and 100 bytes in a file whose snapshot length is 100.
    putFile(dir.file("a.pcap"), classicPcap(100, {{1, 0, 99}, {2, 0, 100}, {3, 0, 200}, {4, 0, 100}}));
    std::vector<Frame> back;
    const PcapReadResult r = readAll(dir.file("a.pcap"), back);
    ASSERT_TRUE(r.opened) << r.error;
    EXPECT_FALSE(r.truncated) << r.error;
    ASSERT_EQ(back.size(), 4u);
    // The 200-byte record is delivered cut to the file's snapshot length.
    EXPECT_EQ(back[2].bytes.size(), 100u);
    // The right time on the fourth record shows that the reader skipped all 200 bytes of the third
    // and found the next header.
    EXPECT_EQ(back[3].time, localPacketTimeAt(4, 0));
    EXPECT_EQ(r.snapshot, 100u);
    // Only the 200-byte record is over; those of exactly 100 are not.
    EXPECT_EQ(r.overSnapshot, 1u);
}

TEST(LocalClock, TheSecondBeforeTheEpochIsARealTime) {
    // The first time asked for on a thread is the one before 1970.
    PacketTime t;
    // A new thread has made no earlier call, so any per-thread state is still in its initial form.
    // -1 is the value to try because it often doubles as a marker for no time.
    std::thread([&] { t = localPacketTimeAt(-1, 5); }).join();
    std::time_t minusOne = -1;
    std::tm tm{};
    // The expected fields come from the C library because they depend on the zone: this second
    // falls in 1969 in UTC but in 1970 in zones east of it.
    ASSERT_NE(localtime_r(&minusOne, &tm), nullptr);
    EXPECT_EQ(t.year, tm.tm_year + 1900);
    EXPECT_EQ(t.second, tm.tm_sec);
    EXPECT_EQ(t.millisecond, 5);
}

TEST(PcapFile, UnknownTimeIsPinnedToTheEpochNotWrapped) {
    Scratch dir;
    PcapWriter writer;
    ASSERT_TRUE(writer.open(dir.file("a.pcap")));
    writer.write(PacketTime{}, pattern(60, 1));  // year 0: a frame from a packet file
    ASSERT_TRUE(writer.close());
    std::vector<Frame> back;
    ASSERT_TRUE(readAll(dir.file("a.pcap"), back).opened);
    ASSERT_EQ(back.size(), 1u);
    // Year 0 lies before anything the unsigned seconds field can hold; a negative count stored
    // there would come back as a date far in the future.
    EXPECT_EQ(back[0].time, localPacketTimeAt(0, 0));
}

TEST(PcapFile, WriterReportsWhatItCannotCreate) {
    Scratch dir;
    PcapWriter writer;
    // The parent directory does not exist, and the writer does not create it.
    EXPECT_FALSE(writer.open(dir.file("missing/a.pcap")));
    EXPECT_NE(writer.error().find("missing/a.pcap"), std::string::npos);
    writer.write(PacketTime{}, pattern(60, 1));  // nothing open: ignored
    // Closing with nothing open succeeds, and the ignored write does not count as a failure.
    EXPECT_TRUE(writer.close());
}

TEST(PcapFile, WriterReportsAFullDevice) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    PcapWriter writer;
    // This device opens normally and then fails every write for lack of space, so the open has to
    // succeed here.
    ASSERT_TRUE(writer.open("/dev/full"));
    for (int i = 0; i < 10; ++i) writer.write(localPacketTimeAt(1'700'000'000, 0), pattern(1514, 1));
    // Buffered output may fail only when it is flushed, so the result of close is what tells a
    // caller whether the file is complete.
    EXPECT_FALSE(writer.close());
    EXPECT_FALSE(writer.error().empty());
}

}  // namespace
}  // namespace corvane
