// Session files: export then import, the import's handling of damaged files, export failures and
// cancelling, and clearing the list while an export reads it.
#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <thread>

#include "capture/dispatcher.h"
#include "files/file_workers.h"
#include "files/session_export.h"
#include "files/session_file.h"
#include "files/text_dump.h"
#include "files_test_support.h"

namespace corvane {
namespace {

using namespace testing_files;

// The members are destroyed in reverse order, the state before the front end it points to. Keep fe
// declared ahead of state, or the pointer would dangle while the state is torn down.
struct SessionTest : ::testing::Test {
    SessionTest() { state.frontEnd = &fe; }
    // Row i gets a frame of length + i bytes and a time made from i, so no two rows of a call have
    // the same length and a swapped or lost row shows. The statuses are cleared at the end so that
    // a test sees just the messages of the work it starts.
    void addRows(std::size_t n, std::size_t length = 60) {
        for (std::size_t i = 0; i < n; ++i)
            dispatchFrame(state, timeAt(static_cast<std::uint16_t>(i % 60), static_cast<std::uint16_t>(i)),
                          testFrame(length + i, static_cast<std::uint8_t>(i)), false);
        fe.statuses.clear();
    }
    ScratchDir dir;
    RecordingFrontEnd fe;
    AppState state;
};

TEST_F(SessionTest, ExportThenImportGivesBackFramesAndTimesInOrder) {
    addRows(5);
    const std::string path = dir.file("out.crv");
    ASSERT_TRUE(exportSession(state, path));
    EXPECT_EQ(fe.statuses, (std::vector<std::string>{"0:Exporting data...", "0:Data exported."}));

    std::string expected;
    // Builds the expected file from the listed rows with the test's own record writer. This pins
    // the byte format itself, which a round trip alone would not do, as export and import could
    // share a mistake.
    for (std::size_t i = 0; i < 5; ++i) {
        const PacketRecord r = state.packets.record(i);
        expected += sessionRecord(r.time, std::vector<std::uint8_t>(r.bytes, r.bytes + r.length));
    }
    EXPECT_EQ(readAll(path), expected);

    // Imported rows land behind the rows already listed.
    fe.statuses.clear();
    ASSERT_TRUE(importSession(state, path));
    ASSERT_EQ(state.packets.size(), 10u);
    for (std::size_t i = 0; i < 5; ++i) {
        const PacketRecord a = state.packets.record(i), b = state.packets.record(i + 5);
        EXPECT_EQ(a.time, b.time);
        // Must stop the test on a mismatch: the comparison below reads a.length bytes from b.bytes
        // and would run past the end of a shorter row.
        ASSERT_EQ(a.length, b.length);
        EXPECT_TRUE(std::equal(a.bytes, a.bytes + a.length, b.bytes));
    }
    EXPECT_EQ(fe.statuses.front(), "0:Importing data...");
    EXPECT_EQ(fe.statuses.back(), "0:Data imported.");
}

// The format has no header or trailer, so no rows means no bytes, and a file of zero bytes is a
// valid session and not a damaged one.
TEST_F(SessionTest, EmptyListExportsAnEmptyFileThatImportsToNothing) {
    const std::string path = dir.file("empty.crv");
    ASSERT_TRUE(exportSession(state, path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    fe.statuses.clear();
    ASSERT_TRUE(importSession(state, path));
    EXPECT_EQ(state.packets.size(), 0u);
    EXPECT_EQ(fe.statuses, (std::vector<std::string>{"0:Importing data...", "0:Data imported."}));
}

// Damage does not make the import fail: it returns true, keeps the whole records it has read, and
// reports the place where it stopped in a further message.
TEST_F(SessionTest, ImportKeepsTheRecordsBeforeADamagedOne) {
    const auto f60 = testFrame(60), f42 = testFrame(42);
    // Each record has 20 bytes ahead of its frame, so these two take 20 + 60 + 20 + 42 = 142
    // bytes. That is the offset in the expected message, where the damaged third record begins.
    const std::string good = sessionRecord(timeAt(1), f60) + sessionRecord(timeAt(2), f42);
    struct Case {
        const char* name;
        std::string tail;
        std::size_t rows;
        std::uint16_t thirdSecond = 0;  // time of the third row, when there is one
        const char* why = nullptr;      // why reading stopped early, if it did
    };
    const char* cut = "the file ends inside a record";
    const char* badLength = "a record with a length outside 0..1514";
    // A length outside the range ends the reading even when a good record follows, since the start
    // of that next record can no longer be known. A 30-byte record is different: its length is
    // valid, so it is stepped over and the third row is the one from second 4. The substr cases
    // end at bytes 9 and 18, both inside the 20 bytes ahead of the frame.
    const Case cases[] = {
        {"length 1000 with only 400 bytes", sessionRecord(timeAt(3), testFrame(400), 1000), 2, 0, cut},
        {"length 1515", sessionRecord(timeAt(3), testFrame(1515)) + sessionRecord(timeAt(4), f60), 2, 0, badLength},
        {"negative length", sessionRecord(timeAt(3), f60, -1) + sessionRecord(timeAt(4), f60), 2, 0, badLength},
        {"30-byte record is dropped, the next one read",
         sessionRecord(timeAt(3), testFrame(30)) + sessionRecord(timeAt(4), f60), 3, 4},
        {"time cut short", sessionRecord(timeAt(3), f60).substr(0, 9), 2, 0, cut},
        {"length field cut short", sessionRecord(timeAt(3), f60).substr(0, 18), 2, 0, cut},
        {"largest valid record", sessionRecord(timeAt(3), testFrame(1514)), 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new state for each case, so the row counts start at 0 and no rows carry over from the
        // case before.
        AppState fresh;
        RecordingFrontEnd seen;
        fresh.frontEnd = &seen;
        const std::string path = dir.file("damaged.crv");
        writeAll(path, good + c.tail);
        ASSERT_TRUE(importSession(fresh, path));
        ASSERT_EQ(fresh.packets.size(), c.rows);
        EXPECT_EQ(fresh.packets.record(0).time, timeAt(1));
        EXPECT_EQ(fresh.packets.record(1).length, 42u);
        if (c.rows == 3) {
            EXPECT_EQ(fresh.packets.record(2).time, timeAt(c.thirdSecond));
        }
        // "Data imported." stays; a damaged file adds where and why reading stopped.
        if (c.why) {
            // Guards the index below: with fewer than two messages, size() - 2 would wrap around
            // to a huge number.
            ASSERT_GE(seen.statuses.size(), 2u);
            EXPECT_EQ(seen.statuses[seen.statuses.size() - 2], "0:Data imported.");
            EXPECT_EQ(seen.statuses.back(),
                      std::string("1:Reading stopped at byte 142, after 2 whole records: ") + c.why);
        } else {
            EXPECT_EQ(seen.statuses.back(), "0:Data imported.");
        }
    }
}

TEST_F(SessionTest, ReadErrorsAndWhatIsNoFileAreNeverAnEnd) {
    // A directory opens on Linux but every read of it fails: an error, not an empty file.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(dir.path.c_str(), "rb"), &std::fclose);
    ASSERT_TRUE(file);
    // The reader works on the raw handle while the unique_ptr keeps ownership and closes it, so
    // the file has to outlive the reader.
    SessionReader reader(file.get());
    const SessionStop stop = readSessionRecords(reader, [](const PacketTime&, std::span<const std::uint8_t>) { return true; });
    EXPECT_EQ(stop.reason, SessionReader::Result::ReadError);
    EXPECT_EQ(sessionStopText(stop), "Reading stopped at byte 0, after 0 whole records: a read error (Is a directory)");

    // The import refuses what is not a regular file before reading it.
    for (const std::string& path : {dir.path.string(), std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        fe.statuses.clear();
        // /dev/zero never comes to an end, so its kind has to be checked before any reading
        // starts. The single error message below, with no "Importing data..." ahead of it, shows
        // that the import got no further than the check.
        EXPECT_FALSE(inputFileProblem(path).empty());
        EXPECT_FALSE(importSession(state, path));
        EXPECT_EQ(fe.statuses, std::vector<std::string>{"0:Error importing data"});
    }
    EXPECT_NE(inputFileProblem(dir.path.string()).find("is a directory"), std::string::npos);
    EXPECT_EQ(state.packets.size(), 0u);
}

TEST_F(SessionTest, ImportOfAMissingFileFails) {
    EXPECT_FALSE(importSession(state, dir.file("none.crv")));
    EXPECT_EQ(fe.statuses, std::vector<std::string>{"0:Error importing data"});
    EXPECT_EQ(fe.beeps, 1);
}

TEST_F(SessionTest, ExportThatCannotCreateItsFileSaysFileError) {
    addRows(1);
    // The parent directory does not exist, so the failure comes at creation and "Exporting
    // data..." is never shown.
    EXPECT_FALSE(exportSession(state, dir.file("missing/out.crv")));
    EXPECT_EQ(fe.statuses, std::vector<std::string>{"0:File error!"});
    EXPECT_EQ(fe.beeps, 1);
}

// /dev/full can be opened, but writes to it fail for lack of space. The start message therefore
// appears first and the error follows, unlike an export whose file cannot be created.
TEST_F(SessionTest, ExportToAFullDeviceIsAFileErrorNotSuccess) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    // Frames of 1000 to 1199 bytes, 219900 bytes in all.
    addRows(200, 1000);
    EXPECT_FALSE(exportSession(state, "/dev/full"));
    EXPECT_EQ(fe.statuses, (std::vector<std::string>{"0:Exporting data...", "0:File error!"}));
    EXPECT_EQ(fe.beeps, 1);
}

// The total is 60 + 61 + 62 + 63 = 246, and progress adds up the same frame lengths: 60, then 60 +
// 61 = 121. The 20 bytes ahead of each frame are not counted. Cancelling at the second report
// keeps the two rows written so far, and they end up under the real name as a file that can be
// imported.
TEST_F(SessionTest, ExportReportsProgressAndStopsWhenCancelled) {
    addRows(4, 60);  // 60, 61, 62, 63 bytes
    auto job = std::make_shared<ProgressJob>();
    ScriptedSink sink(*job);
    sink.cancelAt = 2;
    job->sink = &sink;
    const std::string path = dir.file("part.crv");
    // Joining first matters: the worker uses the sink, which lives on this stack, and its events
    // may be read without a race only once the thread has ended.
    startExportSession(state, path, job).join();
    EXPECT_EQ(sink.events, (std::vector<std::string>{"start 246", "progress 60", "progress 121", "end"}));
    AppState back;
    importSession(back, path);
    EXPECT_EQ(back.packets.size(), 2u);
}

// The first progress report of the export starts a second thread that clears the list, then waits
// until that thread sleeps inside clear(). The export must still write all 50 rows, and the clear
// must go through afterwards.
TEST_F(SessionTest, ClearWaitsForARunningExport) {
    addRows(50);
    auto job = std::make_shared<ProgressJob>();
    ScriptedSink sink(*job);
    job->sink = &sink;
    // Atomic because the clearing thread writes these two while the progress callback polls them
    // from the export's thread.
    std::atomic<bool> cleared{false};
    std::atomic<pid_t> clearerId{0};
    std::thread clearer;
    sink.onProgress = [&] {
        // The callback runs again for later rows. Only the first run may start the thread, as
        // assigning to a std::thread that is still joinable ends the program.
        if (clearer.joinable()) return;
        clearer = std::thread([&] {
            // Set before clear() is called, so that the waiting side has an id to look up while
            // this thread is blocked.
            clearerId = kernelThreadId();
            state.packets.clear();
            cleared = true;
        });
        // Until the clearer is asleep inside clear(), or has got through it.
        EXPECT_TRUE(waitUntil([&] { return cleared || (clearerId != 0 && threadSleeps(clearerId)); }));
        EXPECT_FALSE(cleared);  // held off by the export's lease
    };
    const std::string path = dir.file("lease.crv");
    // The export is joined first because the clear cannot finish until the export gives up its
    // lease.
    startExportSession(state, path, job).join();
    clearer.join();
    EXPECT_TRUE(cleared);
    EXPECT_EQ(state.packets.size(), 0u);
    AppState back;
    importSession(back, path);
    EXPECT_EQ(back.packets.size(), 50u);
}

// Exports and dumps go to NAME.part and are renamed over NAME only once complete: while they
// write, and when they fail, the file already under the name stays as it was.
TEST_F(SessionTest, ExportsAndDumpsReplaceTheirFileOnlyWhenComplete) {
    addRows(5);
    struct Case {
        const char* name;
        std::function<bool(const std::string&, ProgressJob&)> run;
    };
    // Gives both writers one signature. The session export takes the path as an argument, while
    // the text dump finds it in the job, so it has to be set there before the call.
    const Case cases[] = {
        {"session export", [&](const std::string& path, ProgressJob& job) { return exportSession(state, path, &job); }},
        {"text dump",
         [&](const std::string& path, ProgressJob& job) {
             job.fileName = path;
             return dumpPacketList(state, job);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("out");
        writeAll(path, "old");
        ProgressJob job;
        ScriptedSink sink(job);
        job.sink = &sink;
        // Without this flag the test would pass if the callback never ran, and the two checks
        // inside it would have been skipped unnoticed.
        bool seenWhileWriting = false;
        sink.onProgress = [&] {
            seenWhileWriting = true;
            EXPECT_EQ(readAll(path), "old");
            EXPECT_TRUE(std::filesystem::exists(path + ".part"));
        };
        ASSERT_TRUE(c.run(path, job));
        EXPECT_TRUE(seenWhileWriting);
        // The old content is 3 bytes long, so a larger size proves that the file was replaced. The
        // session export of five rows of 60 to 64 bytes comes to 310 + 5 * 20 = 410 bytes.
        EXPECT_GT(readAll(path).size(), 100u);
        EXPECT_FALSE(std::filesystem::exists(path + ".part"));

        // A temporary file that cannot be made: a failure, and the old file untouched.
        writeAll(path, "old");
        // A directory under the temporary name makes opening that name for writing fail, even for
        // a user whom file permissions would not stop.
        std::filesystem::create_directory(path + ".part");
        ProgressJob failing;
        EXPECT_FALSE(c.run(path, failing));
        EXPECT_EQ(readAll(path), "old");
        // Clears the name again, or the next case could not create its temporary file.
        std::filesystem::remove(path + ".part");
    }
    // A device is written in place, never replaced by a file.
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_FALSE(exportSession(state, "/dev/full"));
        EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
        EXPECT_FALSE(std::filesystem::exists("/dev/full.part"));
    }
}

}  // namespace
}  // namespace corvane
