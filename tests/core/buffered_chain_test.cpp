// The buffered chain: frames packed into blocks as upload records, walked in arrival order and
// taken off by the upload in whole records.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "capture/buffered_chain.h"
#include "remote/remote_protocol.h"

namespace corvane {
namespace {

std::vector<std::uint8_t> frame(std::size_t length, std::uint8_t seed) {
    std::vector<std::uint8_t> f(length);
    for (std::size_t i = 0; i < length; ++i) f[i] = static_cast<std::uint8_t>(seed + i * 7);
    return f;
}

PacketTime timeOf(int i) {
    return {2026, 12, 4, 31, static_cast<std::uint16_t>(i % 24), static_cast<std::uint16_t>(i % 60), 7,
            static_cast<std::uint16_t>(i % 1000)};
}

// Enough frames of the given lengths (cycled) to fill more than two blocks.
struct Filled {
    BufferedChain chain;
    std::vector<std::vector<std::uint8_t>> frames;
    std::vector<std::uint8_t> stream;  // the upload records, as the protocol builds them
};

Filled fill(const std::vector<std::size_t>& lengths, std::size_t totalBytes) {
    Filled f;
    for (int i = 0; f.stream.size() < totalBytes; ++i) {
        f.frames.push_back(frame(lengths[static_cast<std::size_t>(i) % lengths.size()], static_cast<std::uint8_t>(i)));
        EXPECT_TRUE(f.chain.append(timeOf(i), f.frames.back()));
        appendUploadRecord(f.stream, timeOf(i), f.frames.back());
    }
    return f;
}

TEST(BufferedChain, WalksEveryFrameInArrivalOrderAcrossBlocks) {
    const std::vector<std::vector<std::size_t>> cases = {{60}, {0, 41, 42, 1514}, {1514, 1513, 64}};
    for (const auto& lengths : cases) {
        Filled f = fill(lengths, 2 * BufferedChain::kBlockSize + 5000);
        ASSERT_EQ(f.chain.count(), f.frames.size());
        EXPECT_EQ(f.chain.recordBytes(), static_cast<std::int64_t>(f.stream.size()));
        int i = 0;
        for (const BufferedPacket p : f.chain) {
            ASSERT_LT(static_cast<std::size_t>(i), f.frames.size());
            ASSERT_EQ(p.time, timeOf(i));
            ASSERT_EQ(std::vector<std::uint8_t>(p.bytes.begin(), p.bytes.end()), f.frames[static_cast<std::size_t>(i)]);
            ++i;
        }
        EXPECT_EQ(static_cast<std::size_t>(i), f.frames.size());
        EXPECT_EQ(f.chain.front().time, timeOf(0));
        EXPECT_EQ(f.chain.back().length(), f.frames.back().size());
        EXPECT_EQ(f.chain.back().time, timeOf(i - 1));
        // Only the youngest block is partly filled: a frame costs its 20-byte header and no more.
        EXPECT_LT(f.chain.bytesReserved() - f.stream.size(), BufferedChain::kBlockSize);
    }
}

TEST(BufferedChain, TakesWholeRecordsThatMakeTheUploadStream) {
    for (std::size_t piece : {std::size_t{1}, std::size_t{1000}, std::size_t{256 * 1024}, std::size_t{64u << 20}}) {
        Filled f = fill({60, 1514, 42}, 2 * BufferedChain::kBlockSize + 100);
        std::vector<std::uint8_t> sent;
        std::size_t records = 0;
        const std::size_t reservedAtFirst = f.chain.bytesReserved();
        while (!f.chain.empty()) {
            const BufferedChain::Taken t = f.chain.take(piece);
            ASSERT_GT(t.records, 0u);
            // At most one record beyond the piece size, never past the block.
            ASSERT_LE(t.bytes.size(), std::max<std::size_t>(piece, 1) + 20 + 1514);
            sent.insert(sent.end(), t.bytes.begin(), t.bytes.end());
            records += t.records;
            EXPECT_EQ(f.chain.recordBytes(), static_cast<std::int64_t>(f.stream.size() - sent.size()));
        }
        EXPECT_EQ(sent, f.stream) << "piece " << piece;
        EXPECT_EQ(records, f.frames.size());
        // The spent blocks went as the upload moved on; the last goes at the next take.
        EXPECT_LE(f.chain.bytesReserved(), reservedAtFirst / 3 + 1);
        EXPECT_EQ(f.chain.take(piece).records, 0u);
        EXPECT_EQ(f.chain.bytesReserved(), 0u);
        EXPECT_EQ(f.chain.begin(), f.chain.end());
    }
}

TEST(BufferedChain, AppendAfterATakeAndClearAndSwap) {
    BufferedChain chain;
    EXPECT_TRUE(chain.empty());
    EXPECT_EQ(chain.begin(), chain.end());
    ASSERT_TRUE(chain.append(timeOf(1), frame(60, 1)));
    EXPECT_EQ(chain.take(1).records, 1u);
    EXPECT_TRUE(chain.empty());
    EXPECT_EQ(chain.begin(), chain.end());
    // The spent record is not walked again; a frame appended behind it is.
    ASSERT_TRUE(chain.append(timeOf(2), frame(70, 2)));
    ASSERT_EQ(chain.count(), 1u);
    EXPECT_EQ(chain.front().time, timeOf(2));
    EXPECT_EQ(chain.front().length(), 70u);
    EXPECT_EQ(chain.recordBytes(), 90);

    BufferedChain other;
    other.swap(chain);
    EXPECT_TRUE(chain.empty());
    EXPECT_EQ(chain.recordBytes(), 0);
    EXPECT_EQ(other.count(), 1u);
    other.clear();
    EXPECT_TRUE(other.empty());
    EXPECT_EQ(other.bytesReserved(), 0u);
}

}  // namespace
}  // namespace corvane
