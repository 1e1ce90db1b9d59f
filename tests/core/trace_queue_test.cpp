// The trace queue: batches in order, the bound, the display text, and writers that never wait on
// the reader or on each other's work.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app_state.h"
#include "capture/dispatcher.h"
#include "rules/rule_parser.h"
#include "rules/trace.h"
#include "rules/trace_queue.h"
#include "traffic/mixed_traffic.h"

namespace corvane {
namespace {

TEST(TraceQueue, DrainsWhatWasAppendedInOrder) {
    TraceQueue queue;
    std::string batch = "stale";
    queue.drain(batch);
    EXPECT_EQ(batch, "");
    queue.append("checking alert node\r\n");
    queue.append("ip header matches\r\n");
    queue.drain(batch);
    EXPECT_EQ(batch, "checking alert node\r\nip header matches\r\n");
    queue.append("x");
    queue.drain(batch);
    EXPECT_EQ(batch, "x");
    EXPECT_EQ(queue.droppedBytes(), 0u);
}

TEST(TraceQueue, KeepsTheLatestLinesWithinItsLimit) {
    struct Case {
        const char* name;
        std::vector<std::string> appends;
        std::string kept;
        std::uint64_t dropped;
    } cases[] = {
        {"exactly the limit", {"aaaa\n", "bbbb\n", "cccc\n", "dd\n"}, "aaaa\nbbbb\ncccc\ndd\n", 0},
        // 19 bytes over a limit of 18: cut back to half, at a line start.
        {"oldest lines go", {"aaaa\n", "bbbb\n", "cccc\n", "ddd\n"}, "cccc\nddd\n", 10},
        {"a cut inside a line takes the line", {"aaaa\n", "bbbb\n", "cccc\n", "ddddd\n"}, "ddddd\n", 15},
        {"no line break: all old text goes", {"aaaaaaaaaaaaaaaa", "bbbb"}, "bbbb", 16},
        {"one text over the limit keeps its tail", {"aa\n", std::string(20, 'z')}, std::string(18, 'z'), 5},
    };
    for (const Case& c : cases) {
        TraceQueue queue(18);
        for (const std::string& a : c.appends) queue.append(a);
        std::string batch;
        queue.drain(batch);
        EXPECT_EQ(batch, c.kept) << c.name;
        EXPECT_EQ(queue.droppedBytes(), c.dropped) << c.name;
    }
}

TEST(TraceQueue, DisplayTextHasOneLineFeedPerLine) {
    struct Case {
        const char* raw;
        const char* shown;
    } cases[] = {
        {"a b \r\n", "a b \n"},
        {"msg:\t\t tcp traffic\r\r\n", "msg:\t\t tcp traffic\n"},
        {"\r\n------\r\n\r\n", "\n------\n\n"},
        {"no break", "no break"},
    };
    for (const Case& c : cases) {
        std::string out = "before|";
        appendTraceDisplayText(c.raw, out);
        EXPECT_EQ(out, std::string("before|") + c.shown) << c.raw;
    }
}

TEST(TraceQueue, OpenedQueueReceivesTheTraceUntilClosed) {
    auto queue = std::make_shared<TraceQueue>();
    openTraceQueue(queue);
    EXPECT_TRUE(traceOpen());
    trace("one ");
    setTraceSink({});
    trace("two ");
    std::string batch;
    queue->drain(batch);
    EXPECT_EQ(batch, "one ");
}

// The thread that parses rules is also the one that reads the trace, as in the desktop program;
// another thread matches frames with the trace open at the same time. Neither may wait for the
// other: both finish, in bounded time, whether or not the reader drains.
TEST(TraceQueue, ParsingAndMatchingWithTheTraceOpenNeverWaitOnEachOther) {
    for (const bool reads : {true, false}) {
        SCOPED_TRACE(reads ? "reader drains" : "reader never drains");
        AppState state;
        installDefaultRules(state.ruleTexts);
        for (std::size_t i = 8; i < kRuleTextEntries; ++i)
            setRuleText(state.ruleTexts, i, "alert tcp any any -> any 8080 (content:\"GET\"; msg:\"web\";)", true);
        rebuildRules(state);
        auto queue = std::make_shared<TraceQueue>(256 * 1024);
        openTraceQueue(queue);

        std::atomic<bool> matching{true};
        auto matcher = std::async(std::launch::async, [&] {
            MixedTraffic traffic(7);
            std::vector<std::uint8_t> frame;
            long frames = 0;
            for (; frames < 40000; ++frames) {
                traffic.next(frame);
                dispatchFrame(state, traffic.time, frame, true);
            }
            matching = false;
            return frames;
        });
        auto parser = std::async(std::launch::async, [&] {
            std::string batch;
            std::size_t read = 0;
            int passes = 0;
            // At least a few passes, and on until matching is done, so the two overlap.
            while (passes < 5 || matching) {
                rebuildRules(state);
                ++passes;
                if (reads) {
                    queue->drain(batch);
                    read += batch.size();
                }
            }
            return read;
        });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        const bool matched = matcher.wait_until(deadline) == std::future_status::ready;
        const bool parsed = parser.wait_until(deadline) == std::future_status::ready;
        if (!matched || !parsed) {
            ADD_FAILURE() << "a writer waited: matching " << matched << ", parsing " << parsed;
            std::abort();  // the threads cannot be joined
        }
        EXPECT_EQ(matcher.get(), 40000);
        const std::size_t read = parser.get();
        setTraceSink({});
        if (reads) {
            EXPECT_GT(read, 0u);
        }
        std::string rest;
        queue->drain(rest);
        EXPECT_LE(rest.size(), 256u * 1024);
        if (!reads) {
            EXPECT_GT(queue->droppedBytes(), 0u);
        }
    }
}

}  // namespace
}  // namespace corvane
