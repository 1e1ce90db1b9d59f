#include <gtest/gtest.h>

#include <map>
#include <thread>
#include <string>
#include <utility>
#include <vector>

#include "app_state.h"
#include "capture/address_resolution.h"
#include "tools/ipv4_text.h"

namespace corvane {
namespace {

using Row = std::pair<std::string, std::string>;  // Source, Destination

void addRow(AppState& state, const Row& row) {
    state.packets.append({}, {}, {"10:11:12.013", row.first, row.second, "60 B", "TCP", "info", ""});
}

std::vector<Row> shown(const AppState& state) {
    std::vector<Row> out;
    for (std::size_t i = 0; i < state.packets.size(); ++i)
        out.emplace_back(std::string(state.packets.text(i, ColSource)), std::string(state.packets.text(i, ColDestination)));
    return out;
}

class RecordingFrontEnd : public FrontEnd {
public:
    void status(int part, std::string_view text) override { statuses.push_back(std::to_string(part) + " " + std::string(text)); }
    void message(std::string_view, std::string_view, MessageIcon) override {}
    void addressNamesChanged() override { ++namesChanged; }
    std::vector<std::string> statuses;
    int namesChanged = 0;
};

class RecordingSink : public ProgressSink {
public:
    void start(std::int64_t total) override { events.push_back("start " + std::to_string(total)); lastTotal = total; }
    void progress(std::int64_t done) override {
        events.push_back("progress " + std::to_string(done));
        lastText = resolveProgressText(done, lastTotal);
        if (onProgress) onProgress(done);
    }
    void end() override { events.push_back("end"); }
    std::vector<std::string> events;
    std::int64_t lastTotal = 0;
    std::string lastText;
    std::function<void(std::int64_t)> onProgress;
};

// A name service from a table that counts the lookups of each address.
struct TableResolver {
    std::map<std::string, std::string> names;  // dotted address -> name
    std::map<std::string, int> calls;
    std::function<void(const std::string&)> during;  // runs inside each lookup

    ResolveHooks hooks() {
        ResolveHooks h;
        h.reverse = [this](std::uint32_t a) -> std::optional<std::string> {
            const std::string text = dottedText(a);
            ++calls[text];
            if (during) during(text);
            const auto it = names.find(text);
            if (it == names.end()) return std::nullopt;
            return it->second;
        };
        return h;
    }
};

struct Fixture {
    AppState state;
    RecordingFrontEnd front;
    RecordingSink sink;
    ProgressJob job;
    TableResolver resolver;
    Fixture() {
        state.frontEnd = &front;
        job.sink = &sink;
    }
    ResolveOutcome run() { return resolveAddresses(state, job, resolver.hooks()); }
};

TEST(AddressResolution, LooksUpEachDistinctAddressOnceAndShowsNamesEverywhere) {
    const std::string a = "10.0.0.1", b = "10.0.0.2", u = "10.0.0.9";
    struct Case {
        const char* what;
        std::vector<Row> rows;
        std::vector<Row> expected;
        std::map<std::string, int> calls;
    } cases[] = {
        {"a resolvable address in rows 0, 5 and 9",
         {{a, b}, {b, b}, {b, b}, {b, b}, {b, b}, {a, b}, {b, b}, {b, b}, {b, b}, {a, b}},
         {{"one", "two"}, {"two", "two"}, {"two", "two"}, {"two", "two"}, {"two", "two"},
          {"one", "two"}, {"two", "two"}, {"two", "two"}, {"two", "two"}, {"one", "two"}},
         {{a, 1}, {b, 1}}},
        {"an address without a name in rows 0 and 3", {{u, a}, {a, a}, {a, a}, {u, a}},
         {{u, "one"}, {"one", "one"}, {"one", "one"}, {u, "one"}}, {{u, 1}, {a, 1}}},
        {"one address in both columns of a row", {{a, a}}, {{"one", "one"}}, {{a, 1}}},
        {"an address without a name in both columns", {{u, u}, {u, b}}, {{u, u}, {u, "two"}}, {{u, 1}, {b, 1}}},
        {"cells that are no IPv4 address",
         {{"00:11:22:33:44:55", "Broadcast"}, {"", "host.example"}, {"255.255.255.255", "10.0.0"},
          {"10.0.0.1.5", "010.0.0.256"}},
         {{"00:11:22:33:44:55", "Broadcast"}, {"", "host.example"}, {"255.255.255.255", "10.0.0"},
          {"10.0.0.1.5", "010.0.0.256"}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.resolver.names = {{a, "one"}, {b, "two"}};
        for (const Row& r : c.rows) addRow(f.state, r);
        // Once row 0 is done, every later row with its Source address shows what row 0 shows.
        f.sink.onProgress = [&](std::int64_t done) {
            if (done != 1) return;
            for (std::size_t i = 1; i < f.state.packets.size(); ++i) {
                if (f.state.packets.storedText(i, ColSource) == c.rows[0].first) {
                    EXPECT_EQ(f.state.packets.text(i, ColSource), f.state.packets.text(0, ColSource)) << i;
                }
            }
        };
        const ResolveOutcome outcome = f.run();
        EXPECT_EQ(shown(f.state), c.expected);
        EXPECT_EQ(f.resolver.calls, c.calls);
        EXPECT_EQ(outcome.rowsDone, c.rows.size());
        EXPECT_FALSE(outcome.cancelled);
        // The rows themselves are untouched.
        EXPECT_EQ(f.state.packets.storedText(0, ColSource), c.rows[0].first);
        // texts() (what the command line prints) agrees with text().
        const auto all = f.state.packets.texts(0);
        EXPECT_EQ(all[ColSource], f.state.packets.text(0, ColSource));
        EXPECT_EQ(all[ColDestination], f.state.packets.text(0, ColDestination));
    }
}

TEST(AddressResolution, ReportsProgressAndEndsWithOperationComplete) {
    Fixture f;
    for (int i = 0; i < 10; ++i) addRow(f.state, {"10.0.0." + std::to_string(i + 1), "Broadcast"});
    f.run();
    std::vector<std::string> expected{"start 10"};
    for (int i = 1; i <= 10; ++i) expected.push_back("progress " + std::to_string(i));
    expected.push_back("end");
    EXPECT_EQ(f.sink.events, expected);
    EXPECT_EQ(f.sink.lastText, "10 of 10 lookups complete");
    EXPECT_EQ(f.front.statuses, std::vector<std::string>{"1 Operation complete!"});
    EXPECT_EQ(kResolveWaitText, "Resolving IP addresses.  Please wait...");
}

TEST(AddressResolution, CancelKeepsTheNamesFoundSoFar) {
    Fixture f;
    for (int i = 0; i < 10; ++i) {
        const std::string address = "10.0.0." + std::to_string(i + 1);
        addRow(f.state, {address, "Broadcast"});
        f.resolver.names[address] = "host" + std::to_string(i + 1);
    }
    f.sink.onProgress = [&](std::int64_t done) {
        if (done == 3) f.job.continueFlag = 0;
    };
    const ResolveOutcome outcome = f.run();
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(outcome.rowsDone, 3u);
    EXPECT_EQ(outcome.lookups, 3u);
    const auto rows = shown(f.state);
    EXPECT_EQ(rows[2].first, "host3");
    EXPECT_EQ(rows[3].first, "10.0.0.4");
    EXPECT_EQ(f.sink.events.back(), "end");
    EXPECT_EQ(f.front.statuses, std::vector<std::string>{"1 Operation complete!"});
}

// A cancel that comes during a row's first lookup spares its second one: a slow name service
// holds the job up by one lookup at most.
TEST(AddressResolution, CancelDuringALookupStartsNoOtherLookup) {
    Fixture f;
    addRow(f.state, {"10.0.0.1", "10.0.0.2"});
    addRow(f.state, {"10.0.0.3", "10.0.0.4"});
    f.resolver.during = [&](const std::string& address) {
        if (address == "10.0.0.1") f.job.continueFlag = 0;
    };
    const ResolveOutcome outcome = f.run();
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(outcome.lookups, 1u);
    EXPECT_EQ(f.resolver.calls, (std::map<std::string, int>{{"10.0.0.1", 1}}));
}

TEST(AddressResolution, RowsArrivingDuringTheJobAreIncluded) {
    Fixture f;
    f.resolver.names = {{"10.0.0.1", "one"}, {"10.0.0.3", "three"}};
    addRow(f.state, {"10.0.0.1", "10.0.0.2"});
    // A capture still ending adds rows while the first lookup runs: one with an address already
    // asked for, one with a new address.
    f.resolver.during = [&](const std::string& address) {
        if (address == "10.0.0.1") {
            addRow(f.state, {"10.0.0.2", "10.0.0.1"});
            addRow(f.state, {"10.0.0.3", "10.0.0.1"});
        }
    };
    const ResolveOutcome outcome = f.run();
    EXPECT_EQ(outcome.rowsDone, 3u);
    EXPECT_EQ(shown(f.state), (std::vector<Row>{{"one", "10.0.0.2"}, {"10.0.0.2", "one"}, {"three", "one"}}));
    EXPECT_EQ(f.resolver.calls, (std::map<std::string, int>{{"10.0.0.1", 1}, {"10.0.0.2", 1}, {"10.0.0.3", 1}}));
    EXPECT_EQ(f.sink.events.front(), "start 1");
    EXPECT_NE(std::find(f.sink.events.begin(), f.sink.events.end(), "start 3"), f.sink.events.end());
    EXPECT_GT(f.front.namesChanged, 0);
}

TEST(AddressResolution, RowsListedAfterTheJobShowAddressesUntilTheNextRun) {
    Fixture f;
    f.resolver.names = {{"10.0.0.1", "one"}};
    addRow(f.state, {"10.0.0.1", "Broadcast"});
    f.run();
    addRow(f.state, {"10.0.0.1", "Broadcast"});
    EXPECT_EQ(shown(f.state)[1].first, "10.0.0.1");
    f.run();
    EXPECT_EQ(shown(f.state)[1].first, "one");
    EXPECT_EQ(f.resolver.calls["10.0.0.1"], 1);  // the second run knew the name
}

TEST(AddressResolution, ClearDuringTheJobEndsIt) {
    Fixture f;
    f.resolver.names = {{"10.0.0.1", "one"}, {"10.0.0.2", "two"}, {"10.0.0.3", "three"}};
    addRow(f.state, {"10.0.0.1", "Broadcast"});
    addRow(f.state, {"10.0.0.2", "Broadcast"});
    addRow(f.state, {"10.0.0.3", "Broadcast"});
    f.resolver.during = [&](const std::string& address) {
        if (address == "10.0.0.2") {
            f.state.packets.clear();
            addRow(f.state, {"10.0.0.2", "10.0.0.1"});  // a new capture lists rows at once
        }
    };
    const ResolveOutcome outcome = f.run();
    EXPECT_TRUE(outcome.cleared);
    EXPECT_EQ(outcome.lookups, 2u);
    // The name found for the old list does not reach the new one.
    EXPECT_EQ(shown(f.state), (std::vector<Row>{{"10.0.0.2", "10.0.0.1"}}));
    EXPECT_EQ(f.state.packets.names().size(), 0u);
    EXPECT_EQ(f.sink.events.back(), "end");
    EXPECT_EQ(f.front.statuses, std::vector<std::string>{"1 Operation complete!"});
}

TEST(AddressResolution, PausesARunningCaptureAndStartsItAgain) {
    struct Case {
        int stopFlag;
        bool hooksGiven;
        bool wasRunning;
        int pauses, resumes, stopFlagAfter;
    } cases[] = {
        {0, true, true, 1, 1, 0},    // a running capture is paused and resumed
        {1, true, true, 1, 1, 1},    // the front end had paused it already: resumed
        {0, true, false, 1, 0, 0},   // no capture ran: nothing to resume
        {0, false, false, 0, 0, 1},  // without hooks the job only stops it
        {1, false, false, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stopFlag << c.hooksGiven << c.wasRunning);
        Fixture f;
        addRow(f.state, {"10.0.0.1", "Broadcast"});
        f.state.capture.stopFlag = c.stopFlag;
        int pauses = 0, resumes = 0;
        ResolveHooks hooks = f.resolver.hooks();
        if (c.hooksGiven) {
            hooks.pauseCapture = [&] {
                ++pauses;
                return c.wasRunning;
            };
            hooks.resumeCapture = [&] {
                ++resumes;
                EXPECT_EQ(f.sink.events.back(), "end");  // only after the job
            };
        }
        resolveAddresses(f.state, f.job, hooks);
        EXPECT_EQ(pauses, c.pauses);
        EXPECT_EQ(resumes, c.resumes);
        EXPECT_EQ(f.state.capture.stopFlag.load(), c.stopFlagAfter);
    }
}

TEST(AddressNames, KeepsTheFirstNameAndDropsNamesOfAnOlderGeneration) {
    AddressNames names;
    const auto g = names.generation();
    EXPECT_TRUE(names.add(g, "10.0.0.1", "one"));
    EXPECT_FALSE(names.add(g, "10.0.0.1", "other"));
    EXPECT_EQ(names.shownName(0, "10.0.0.1"), "");  // no row covered yet
    EXPECT_TRUE(names.cover(g, 2));
    EXPECT_TRUE(names.cover(g, 1));  // never shrinks
    EXPECT_EQ(names.shownName(1, "10.0.0.1"), "one");
    EXPECT_EQ(names.shownName(2, "10.0.0.1"), "");
    EXPECT_EQ(names.shownName(0, "10.0.0.2"), "");
    names.clear();
    EXPECT_FALSE(names.add(g, "10.0.0.2", "two"));
    EXPECT_FALSE(names.cover(g, 5));
    EXPECT_EQ(names.size(), 0u);
    EXPECT_EQ(names.covered(), 0u);
}

TEST(AddressResolution, ViewsReadTheListWhileNamesAreFound) {
    AppState state;
    for (int i = 0; i < 2000; ++i) addRow(state, {"10.0.1." + std::to_string(i % 200), "10.0.2." + std::to_string(i % 50)});
    TableResolver resolver;
    for (int i = 0; i < 200; ++i) resolver.names["10.0.1." + std::to_string(i)] = "host" + std::to_string(i) + ".test";
    const std::map<std::string, std::string> names = resolver.names;
    auto job = std::make_shared<ProgressJob>();
    std::thread worker = startAddressResolution(state, job, resolver.hooks());
    // A view reading every shown text meanwhile sees each cell either as its address or its name.
    for (int pass = 0; pass < 20; ++pass) {
        for (std::size_t i = 0; i < state.packets.size(); ++i) {
            const auto t = state.packets.texts(i);
            const std::string_view stored = state.packets.storedText(i, ColSource);
            if (t[ColSource] != stored) {
                EXPECT_EQ(t[ColSource], names.at(std::string(stored)));
            }
        }
    }
    worker.join();
    EXPECT_EQ(state.packets.text(1999, ColSource), "host199.test");
    EXPECT_EQ(state.packets.text(1999, ColDestination), "10.0.2.49");
}

TEST(AddressResolution, RunsOnAThreadOfItsOwn) {
    AppState state;
    RecordingFrontEnd front;
    state.frontEnd = &front;
    addRow(state, {"10.0.0.1", "Broadcast"});
    auto job = std::make_shared<ProgressJob>();
    auto sink = std::make_shared<RecordingSink>();
    TableResolver resolver;
    resolver.names = {{"10.0.0.1", "one"}};
    startAddressResolution(state, job, resolver.hooks(), sink).join();
    EXPECT_EQ(state.packets.text(0, ColSource), "one");
    EXPECT_EQ(sink->events.back(), "end");
}

}  // namespace
}  // namespace corvane
