// The service-port table: buckets and their chains, edits, the default table and the ports file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <thread>
#include <random>
#include <tuple>
#include <vector>

#include "decode/port_table.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using Entry = std::tuple<std::uint16_t, PortProtocol, std::string>;  // port, protocol, label

// One bucket as (port, protocol, label), head first, then the chain in order.
std::vector<Entry> bucket(const PortTable& t, std::size_t i) {
    std::vector<Entry> out;
    if (t.buckets[i].port == 0) return out;
    for (const PortEntry* e = &t.buckets[i]; e; e = e->next.get()) out.emplace_back(e->port, e->protocol, e->label);
    return out;
}

std::vector<std::vector<Entry>> allBuckets(const PortTable& t) {
    std::vector<std::vector<Entry>> out;
    for (std::size_t i = 0; i < kPortBuckets; ++i) out.push_back(bucket(t, i));
    return out;
}

std::size_t entryCount(const PortTable& t) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < kPortBuckets; ++i) n += bucket(t, i).size();
    return n;
}

std::string label(const PortTable& t, std::uint16_t port, PortProtocol protocol) {
    const char* l = lookupPortLabel(t, port, protocol);
    return l ? l : "<none>";
}

struct PortTableTest : ::testing::Test {
    PortTableTest() { setDefaultPortTable(table); }
    ~PortTableTest() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir = fs::path(::testing::TempDir()) /
                   ("ports-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                    std::to_string(std::random_device{}()));
    PortTable table;

    std::string file(const char* name) {
        fs::create_directories(dir);
        return (dir / name).string();
    }
};

TEST_F(PortTableTest, DefaultTable) {
    EXPECT_EQ(entryCount(table), 43u);
    struct {
        std::uint16_t port;
        PortProtocol protocol;
        const char* label;
    } const lookups[] = {
        {53, kPortUdp, "dns"},   {53, kPortTcp, "<none>"},     {80, kPortTcp, "http"},       {80, kPortUdp, "<none>"},
        {123, kPortTcp, "ntp"},  {123, kPortUdp, "<none>"},    {138, kPortUdp, "netbios-dgm"}, {520, kPortUdp, "route"},
        {20, kPortTcp, "ftp-data"}, {0, kPortUdp, "<none>"},   {1028, kPortTcp, "<none>"},
    };
    for (const auto& l : lookups) EXPECT_EQ(label(table, l.port, l.protocol), l.label) << l.port << "/" << int(l.protocol);
    // Where both protocols have a label, the TCP entry came first and heads the bucket.
    EXPECT_EQ(bucket(table, 7), (std::vector<Entry>{{7, kPortTcp, "echo"}, {7, kPortUdp, "echo"}}));
    EXPECT_EQ(bucket(table, 143), (std::vector<Entry>{{143, kPortTcp, "imap2"}, {143, kPortUdp, "imap2"}}));
}

TEST_F(PortTableTest, LabelOfEitherPortPrefersTheFirst) {
    const struct {
        std::uint16_t first, second;
        const char* label;
    } cases[] = {{80, 23, "http"}, {40000, 23, "telnet"}, {23, 80, "telnet"}, {40000, 40001, ""}, {53, 80, "http"}};
    for (const auto& c : cases) {
        char out[kPortLabelMax + 1] = "junk";
        EXPECT_EQ(copyPortLabelOfEither(table, c.first, c.second, kPortTcp, out), *c.label != '\0');
        EXPECT_STREQ(out, c.label) << c.first << "," << c.second;
    }
}

TEST_F(PortTableTest, SharedBucketChainsInInsertionOrder) {
    ASSERT_EQ(addPortEntry(table, 206, "web-alt", kPortTcp), PortEditResult::Added);
    ASSERT_EQ(addPortEntry(table, 405, "third", kPortUdp), PortEditResult::Added);
    EXPECT_EQ(bucket(table, 7), (std::vector<Entry>{{7, kPortTcp, "echo"}, {7, kPortUdp, "echo"},
                                                    {206, kPortTcp, "web-alt"}, {405, kPortUdp, "third"}}));
    EXPECT_EQ(label(table, 7, kPortTcp), "echo");
    EXPECT_EQ(label(table, 206, kPortTcp), "web-alt");
    EXPECT_EQ(label(table, 206, kPortUdp), "<none>");
    EXPECT_EQ(label(table, 405, kPortUdp), "third");
}

TEST_F(PortTableTest, RemovingABucketHeadPromotesItsChain) {
    addPortEntry(table, 206, "web-alt", kPortTcp);
    EXPECT_EQ(removePortEntry(table, 7, kPortTcp), PortEditResult::Removed);
    EXPECT_EQ(bucket(table, 7), (std::vector<Entry>{{7, kPortUdp, "echo"}, {206, kPortTcp, "web-alt"}}));
    EXPECT_EQ(label(table, 7, kPortTcp), "<none>");
    EXPECT_EQ(label(table, 7, kPortUdp), "echo");
    EXPECT_EQ(label(table, 206, kPortTcp), "web-alt");
    EXPECT_EQ(removePortEntry(table, 7, kPortTcp), PortEditResult::NotFound);

    // The end of a chain, then a lone head: the bucket becomes empty and takes a new head.
    EXPECT_EQ(removePortEntry(table, 206, kPortTcp), PortEditResult::Removed);
    EXPECT_EQ(removePortEntry(table, 7, kPortUdp), PortEditResult::Removed);
    EXPECT_TRUE(bucket(table, 7).empty());
    EXPECT_EQ(removePortEntry(table, 7, kPortUdp), PortEditResult::NotFound);
    EXPECT_EQ(addPortEntry(table, 206, "again", kPortUdp), PortEditResult::Added);
    EXPECT_EQ(bucket(table, 7), (std::vector<Entry>{{206, kPortUdp, "again"}}));
}

TEST_F(PortTableTest, RemovingTheMiddleOfAChainKeepsTheRest) {
    addPortEntry(table, 206, "b", kPortTcp);
    addPortEntry(table, 405, "c", kPortTcp);
    EXPECT_EQ(removePortEntry(table, 206, kPortTcp), PortEditResult::Removed);
    EXPECT_EQ(bucket(table, 7), (std::vector<Entry>{{7, kPortTcp, "echo"}, {7, kPortUdp, "echo"}, {405, kPortTcp, "c"}}));
    EXPECT_EQ(removePortEntry(table, 604, kPortTcp), PortEditResult::NotFound);
}

TEST_F(PortTableTest, AddReportsExistingPairsOnly) {
    struct {
        std::uint32_t port;
        PortProtocol protocol;
        PortEditResult result;
    } const adds[] = {
        {80, kPortTcp, PortEditResult::Exists},
        {80, kPortUdp, PortEditResult::Added},
        {80 + 65536, kPortTcp, PortEditResult::Exists},  // kept in 16 bits: that is port 80
        {53, kPortTcp, PortEditResult::Added},
    };
    for (const auto& a : adds) EXPECT_EQ(addPortEntry(table, a.port, "new", a.protocol), a.result) << a.port;
    EXPECT_EQ(label(table, 80, kPortTcp), "http");  // an existing label is not replaced
    EXPECT_EQ(label(table, 80, kPortUdp), "new");
}

TEST_F(PortTableTest, Port65536IsKeptAsTheEmptyPort) {
    addPortEntry(table, 199, "bucket-zero", kPortTcp);  // bucket 0 has a head now
    const auto before = encodePortsFile(table);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(addPortEntry(table, 65536, "big", kPortTcp), PortEditResult::Added);
    EXPECT_EQ(label(table, 0, kPortTcp), "<none>");
    EXPECT_EQ(bucket(table, 0), (std::vector<Entry>{{199, kPortTcp, "bucket-zero"}}));
    EXPECT_EQ(encodePortsFile(table), before);
    EXPECT_EQ(removePortEntry(table, 65536, kPortTcp), PortEditResult::NotFound);
}

TEST_F(PortTableTest, LabelsKeepAtMost19Characters) {
    addPortEntry(table, 3000, "exactly-15-char", kPortTcp);
    addPortEntry(table, 3001, "a-label-of-24-characters", kPortTcp);
    addPortEntry(table, 3002, std::string_view("nul\0after", 9), kPortTcp);
    EXPECT_EQ(label(table, 3000, kPortTcp), "exactly-15-char");
    EXPECT_EQ(label(table, 3001, kPortTcp), "a-label-of-24-chara");
    EXPECT_EQ(label(table, 3002, kPortTcp), "nul");
}

TEST_F(PortTableTest, ClearEmptiesEveryBucket) {
    clearPortTable(table);
    EXPECT_EQ(entryCount(table), 0u);
    EXPECT_EQ(label(table, 80, kPortTcp), "<none>");
}

TEST_F(PortTableTest, FileRecordsInTableOrder) {
    addPortEntry(table, 206, "web-alt", kPortTcp);
    const auto image = encodePortsFile(table);
    // 199 heads and 11 chained entries: 9 UDP twins, "talk" (517) behind "nntp" (119), and 206.
    ASSERT_EQ(image.size(), (199u + 11u) * kPortRecordSize);
    // Bucket 0 is empty: an all-zero record. Bucket 7 is the eighth record, its chain behind it.
    EXPECT_EQ(std::vector<std::uint8_t>(image.begin(), image.begin() + 27), std::vector<std::uint8_t>(27, 0));
    std::vector<std::uint8_t> echoTcp(27, 0);
    echoTcp[4] = 1;
    echoTcp[5] = 7;
    std::copy_n("echo", 4, echoTcp.begin() + 7);
    EXPECT_EQ(std::vector<std::uint8_t>(image.begin() + 7 * 27, image.begin() + 8 * 27), echoTcp);
    EXPECT_EQ(image[8 * 27 + 4], 0);  // udp
    EXPECT_EQ(image[8 * 27 + 5], 7);
    EXPECT_EQ(image[9 * 27 + 5], 206 & 0xFF);
    // Bucket 8 (empty) follows the whole chain of bucket 7, then bucket 9.
    EXPECT_EQ(std::vector<std::uint8_t>(image.begin() + 10 * 27, image.begin() + 11 * 27), std::vector<std::uint8_t>(27, 0));
    EXPECT_EQ(image[11 * 27 + 5], 9);
}

TEST_F(PortTableTest, SaveAndLoadReproduceBucketsAndChains) {
    addPortEntry(table, 206, "web-alt", kPortTcp);
    addPortEntry(table, 65000, "high", kPortUdp);
    addPortEntry(table, 65000 % 199, "low", kPortUdp);
    removePortEntry(table, 13, kPortTcp);  // a promoted head
    const std::string path = file("corvane.ports");
    ASSERT_TRUE(savePortTable(table, path));
    EXPECT_EQ(fs::file_size(path) % kPortRecordSize, 0u);
    EXPECT_GE(fs::file_size(path), 199u * kPortRecordSize);

    PortTable loaded;
    ASSERT_TRUE(loadPortTable(loaded, path));
    EXPECT_EQ(allBuckets(loaded), allBuckets(table));

    // Saving again replaces the file whole.
    clearPortTable(table);
    ASSERT_TRUE(savePortTable(table, path));
    EXPECT_EQ(fs::file_size(path), 199u * kPortRecordSize);
}

TEST_F(PortTableTest, LoadSkipsEmptyRecordsExistingPairsAndAPartialTail) {
    std::vector<std::uint8_t> image(27 * 4, 0);
    auto record = [&](std::size_t i, PortProtocol protocol, std::uint16_t port, const char* text, std::size_t n) {
        std::uint8_t* r = image.data() + 27 * i;
        std::fill_n(r, 4, 0xEE);  // ignored bytes
        r[4] = static_cast<std::uint8_t>(protocol);
        r[5] = static_cast<std::uint8_t>(port);
        r[6] = static_cast<std::uint8_t>(port >> 8);
        std::copy_n(text, n, r + 7);
    };
    record(0, kPortTcp, 0, "skipped", 7);
    record(1, kPortTcp, 0x1F90, "twenty-characters-xx", 20);  // no NUL: cut at 19
    record(2, kPortTcp, 80, "not-http", 8);                    // exists: ignored
    record(3, kPortUdp, 8080, "dup", 3);
    record(3, kPortUdp, 8080, "dup", 3);
    image.resize(image.size() + 20, 0x41);  // a partial fifth record

    const std::string path = file("damaged.ports");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image.data()),
                                                 static_cast<std::streamsize>(image.size()));
    ASSERT_TRUE(loadPortTable(table, path));
    EXPECT_EQ(entryCount(table), 45u);
    EXPECT_EQ(label(table, 0x1F90, kPortTcp), "twenty-characters-x");
    EXPECT_EQ(label(table, 80, kPortTcp), "http");
    EXPECT_EQ(label(table, 8080, kPortUdp), "dup");

    PortTable fromImage;
    decodePortsFile(fromImage, image);
    EXPECT_EQ(entryCount(fromImage), 3u);
}

// What is no ports file is not read and adds nothing: nothing there, a directory, a link to
// /dev/zero (an endless read before), a named pipe (a read that waits), a file larger than any
// the program writes. Each load is given a time limit, so a read that never ends fails the test.
TEST_F(PortTableTest, WhatIsNoPortsFileIsNotReadAndAddsNothing) {
    fs::create_directories(dir);
    fs::create_symlink("/dev/zero", dir / "zero.ports");
    ASSERT_EQ(::mkfifo(file("fifo.ports").c_str(), 0600), 0);
    std::ofstream(file("huge.ports"), std::ios::binary) << std::string(kPortsFileMax + 1, '\0');
    for (const char* name : {"absent.ports", "", "zero.ports", "fifo.ports", "huge.ports"}) {
        SCOPED_TRACE(name);
        const std::string path = *name ? file(name) : dir.string();
        auto load = std::async(std::launch::async, [path] {
            PortTable untouched;
            return loadPortTable(untouched, path) ? -1 : static_cast<int>(entryCount(untouched));
        });
        if (load.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ::close(::open(file("fifo.ports").c_str(), O_WRONLY | O_NONBLOCK));  // let a waiting open go
            ADD_FAILURE() << "the load did not end";
            continue;
        }
        EXPECT_EQ(load.get(), 0);
    }
    // The largest file the program could have written is still read.
    std::ofstream(file("largest.ports"), std::ios::binary) << std::string(kPortsFileMax, '\0');
    PortTable largest;
    EXPECT_TRUE(loadPortTable(largest, file("largest.ports")));
}

TEST_F(PortTableTest, SaveFailsOnAnUnwritablePathAndNeverFollowsItsTemporaryName) {
    EXPECT_FALSE(savePortTable(table, (dir / "no-such-dir" / "corvane.ports").string()));
    // A link left at the temporary name: the ports file is written, the link's target is not.
    std::ofstream(file("victim")) << "must stay";
    fs::create_symlink(dir / "victim", dir / "corvane.ports.part");
    ASSERT_TRUE(savePortTable(table, file("corvane.ports")));
    PortTable loaded;
    ASSERT_TRUE(loadPortTable(loaded, file("corvane.ports")));
    EXPECT_EQ(allBuckets(loaded), allBuckets(table));
    std::ifstream victim(file("victim"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), "must stay");
}

// The classifier copies labels on the capture thread while the Ports dialog edits the table; a
// sanitizer build turns any unguarded access here into a failure.
TEST_F(PortTableTest, LabelsCanBeCopiedWhileAnotherThreadEdits) {
    std::atomic<bool> done{false};
    std::thread editor([&] {
        for (int round = 0; round < 500; ++round) {
            addPortEntry(table, 206, "web-alt", kPortTcp);
            addPortEntry(table, 405, "third", kPortTcp);
            removePortEntry(table, 7, kPortTcp);
            removePortEntry(table, 206, kPortTcp);
            addPortEntry(table, 7, "echo", kPortTcp);
            removePortEntry(table, 405, kPortTcp);
        }
        done = true;
    });
    char out[kPortLabelMax + 1];
    while (!done) {
        for (std::uint16_t port : {7, 206, 405}) {
            if (copyPortLabel(table, port, kPortTcp, out)) {
                const std::string got = out;
                EXPECT_TRUE(got == "echo" || got == "web-alt" || got == "third") << got;
            }
        }
    }
    editor.join();
    EXPECT_EQ(label(table, 7, kPortTcp), "echo");
    EXPECT_FALSE(copyPortLabel(table, 206, kPortTcp, out));
    EXPECT_EQ(out[0], '\0');
}

}  // namespace
}  // namespace corvane
