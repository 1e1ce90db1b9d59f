// Log files: naming, the three formats, appending, rotation at the size limit, the failed-write
// path, serialised calls, and the logging options record.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "decode/hex_dump.h"
#include "decode/xml_record.h"
#include "files/log_file.h"
#include "files/log_state.h"
#include "files/session_file.h"
#include "files_test_support.h"
#include "settings/settings_store.h"

namespace corvane {
namespace {

using namespace testing_files;

const std::string kOpen = "<session>\r\n";
const std::string kClose = "</session>\r\n";
// The title, the text and the icon number joined by bars, which is the form the recorded messages
// are compared in.
const std::string kErrorMessage =
    "Packet Capture|An error occurred attempting to write to log file. Capture stopped.|" +
    std::to_string(static_cast<int>(MessageIcon::Error));

// Each test starts with a running capture and no log file. The first frame logged opens a file
// named after the clock, so the first file carries second 7 and the next one second 8.
struct LogTest : ::testing::Test {
    LogTest() {
        state.frontEnd = &fe;
        // Each opening reads the clock once; every reading is one second later.
        state.clock = [this] { return timeAt(static_cast<std::uint16_t>(7 + clockReads++)); };
        state.capture.stopFlag = 0;
    }
    // An empty dir selects the scratch directory. The options can also be set while a file is
    // open, which the format change test relies on.
    void useOptions(LogFormat format, std::uint32_t mb = 1, std::string dir = {}) {
        setLoggingOptions(state.log, {mb, dir.empty() ? dir_.path.string() : dir, format});
    }
    std::string fileAt(int second, std::string_view ext) const {
        return logFileName(dir_.path.string(), timeAt(static_cast<std::uint16_t>(second)), ext);
    }
    // Frames carry second 30, far from the clock's 7 and 8, so a file named after its frame
    // instead of its opening would not be found by fileAt.
    void log(const std::vector<std::uint8_t>& frame, std::uint16_t ms = 0) {
        logFrame(state, timeAt(30, ms), frame, "rule message");
    }

    // The state points to fe, and members are destroyed in reverse order, so fe is declared first
    // and outlives it.
    ScratchDir dir_;
    RecordingFrontEnd fe;
    AppState state;
    int clockReads = 0;
};

TEST_F(LogTest, FileNameFollowsTheTimeOfOpeningAndTheFormat) {
    EXPECT_EQ(logFileName("D", timeAt(7), ".xml"), "D/2003-02-14_09-05-07.xml");
    for (auto [format, ext] : {std::pair{LogFormat::Binary, ".crv"}, {LogFormat::HexDump, ".mon"}, {LogFormat::Xml, ".xml"}})
        EXPECT_EQ(logFormatExtension(format), ext);
}

TEST_F(LogTest, XmlFileHoldsOpeningLineRecordsAndClosingLine) {
    useOptions(LogFormat::Xml);
    const auto a = testFrame(60, 1), b = testFrame(80, 2);
    log(a, 1);
    log(b, 2);
    closeLog(state);
    // The expected records come from appendXmlRecord itself, so this checks their order and the
    // lines around them, not the XML inside a record.
    std::string recA, recB;
    appendXmlRecord(recA, timeAt(30, 1), a);
    appendXmlRecord(recB, timeAt(30, 2), b);
    EXPECT_EQ(readAll(fileAt(7, ".xml")), kOpen + recA + recB + kClose);
    EXPECT_EQ(state.log.file, nullptr);
    EXPECT_TRUE(fe.messages.empty());
}

// The file is nothing but records, with no header or closing line: three records of 20 + 60 bytes
// make the 240. The seed and the milliseconds differ per frame, so a swapped or repeated record
// would show.
TEST_F(LogTest, BinaryLogIsASessionFile) {
    useOptions(LogFormat::Binary);
    for (std::uint16_t i = 0; i < 3; ++i) log(testFrame(60, static_cast<std::uint8_t>(i)), i);
    closeLog(state);
    const std::string path = fileAt(7, ".crv");
    EXPECT_EQ(std::filesystem::file_size(path), 240u);

    AppState imported;
    ASSERT_TRUE(importSession(imported, path));
    ASSERT_EQ(imported.packets.size(), 3u);
    for (std::uint16_t i = 0; i < 3; ++i) {
        const PacketRecord r = imported.packets.record(i);
        EXPECT_EQ(r.time, timeAt(30, i));
        const auto expected = testFrame(60, static_cast<std::uint8_t>(i));
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), r.bytes, r.bytes + r.length));
    }
}

TEST_F(LogTest, HexDumpNumbersFramesFromOneInEachFile) {
    useOptions(LogFormat::HexDump);
    const auto a = testFrame(50, 1), b = testFrame(70, 2);
    log(a);
    log(b);
    closeLog(state);
    // The close above ended the first file, so this frame opens a second one, where the numbering
    // starts at 1 again.
    log(a);
    closeLog(state);
    std::string first, second;
    appendDumpHeader(first, 1);
    appendHexDump(first, a);
    appendDumpHeader(first, 2);
    appendHexDump(first, b);
    appendDumpHeader(second, 1);
    appendHexDump(second, a);
    EXPECT_EQ(readAll(fileAt(7, ".mon")), first);
    EXPECT_EQ(readAll(fileAt(8, ".mon")), second);
    EXPECT_TRUE(readAll(fileAt(7, ".mon")).starts_with("- - - - - - - - - - - - - - - - Frame 1 - - "));
}

TEST_F(LogTest, RotatesAfterTheFrameThatPassesTheLimit) {
    // A megabyte of log is 1,048,576 bytes. Records of 20 + 1514 bytes: 683 of them (1,047,722
    // bytes) stay below it, the 684th takes the file to 1,049,256 bytes and stays in it.
    useOptions(LogFormat::Binary, 1);
    const auto frame = testFrame(1514);
    for (int i = 0; i < 684 + 5; ++i) log(frame);
    closeLog(state);
    EXPECT_EQ(std::filesystem::file_size(fileAt(7, ".crv")), 1049256u);
    EXPECT_EQ(std::filesystem::file_size(fileAt(8, ".crv")), 5u * 1534u);
    // One reading per file: the second file is opened by the 685th frame, and the later frames
    // reuse it.
    EXPECT_EQ(clockReads, 2);
}

TEST_F(LogTest, FileThatReachesTheLimitExactlyStaysOpen) {
    // Only a size greater than the limit closes the file: records of 20 + 1004 bytes reach
    // 1,048,576 bytes exactly with the 1024th, and the 1025th passes it.
    useOptions(LogFormat::Binary, 1);
    const auto frame = testFrame(1004);
    for (int i = 0; i < 1024; ++i) log(frame);
    EXPECT_NE(state.log.file, nullptr);
    log(frame);
    // The file is closed within the call that passes the limit, not at the start of the next one.
    // The next frame then opens a new file.
    EXPECT_EQ(state.log.file, nullptr);
    log(frame);
    closeLog(state);
    EXPECT_EQ(std::filesystem::file_size(fileAt(7, ".crv")), 1025u * 1024u);
    EXPECT_EQ(std::filesystem::file_size(fileAt(8, ".crv")), 1024u);
}

// In 32 bits, 4096 megabytes would wrap to 0 and every frame would close its file. The largest
// case is (2^32 - 1) * 2^20, which needs 52 bits.
TEST_F(LogTest, SizeLimitIsComputedWithoutWrapping) {
    // mb, limit in force once a file is open (mb megabytes of 1,048,576 bytes; 0 is taken as 1)
    const std::pair<std::uint32_t, std::uint64_t> cases[] = {
        {0, 1048576ull},           {1, 1048576ull},
        {2048, 2147483648ull},     {4096, 4294967296ull},
        {0xFFFFFFFFu, 4503599626321920ull}};
    for (auto [mb, limit] : cases) {
        SCOPED_TRACE(mb);
        useOptions(LogFormat::Binary, mb);
        // The limit is worked out when a file is opened, so a frame has to be logged before it can
        // be checked.
        log(testFrame(60));
        log(testFrame(60));
        EXPECT_EQ(state.log.sizeLimit, limit);
        EXPECT_NE(state.log.file, nullptr);  // neither frame passed the limit
        // A size of 0 reads back as 1 here, although the stored options record keeps the 0.
        EXPECT_EQ(loggingOptions(state.log).maxFileSizeMb, mb == 0 ? 1u : mb);
        closeLog(state);
    }
}

TEST_F(LogTest, ReopeningWithinTheSameSecondAppends) {
    // A clock that stands still gives both openings the same file name. The second one must keep
    // what is there and add a complete session after it.
    state.clock = [] { return timeAt(7); };
    useOptions(LogFormat::Xml);
    const auto a = testFrame(60, 1);
    std::string rec;
    appendXmlRecord(rec, timeAt(30), a);
    log(a);
    closeLog(state);
    log(a);
    closeLog(state);
    EXPECT_EQ(readAll(fileAt(7, ".xml")), kOpen + rec + kClose + kOpen + rec + kClose);
}

// Setting the options creates no file, as a file is opened only when a frame arrives. Closing then
// must neither write one nor count as a failed write.
TEST_F(LogTest, CloseWithoutAnOpenFileDoesNothing) {
    useOptions(LogFormat::Xml);
    closeLog(state);
    EXPECT_TRUE(std::filesystem::is_empty(dir_.path));
    EXPECT_EQ(state.capture.stopFlag, 0);
    EXPECT_TRUE(fe.messages.empty());
}

// The name is fixed at the opening, so the file stays .crv. The opening line is missing because it
// is written only when a file is opened as XML, while the closing line follows the format in force
// at the close.
TEST_F(LogTest, FormatChangeWhileOpenWritesLaterFramesInTheNewFormat) {
    useOptions(LogFormat::Binary);
    const auto a = testFrame(60, 1);
    log(a);
    useOptions(LogFormat::Xml);
    log(a);
    closeLog(state);
    std::string rec;
    appendXmlRecord(rec, timeAt(30), a);
    EXPECT_EQ(readAll(fileAt(7, ".crv")), sessionRecord(timeAt(30), a) + rec + kClose);
}

TEST_F(LogTest, UnusableDirectoryStopsTheCaptureOnceAndEveryCapture) {
    writeAll(dir_.file("plain"), "x");
    struct Case {
        const char* name;
        std::string dir;
    };
    std::vector<Case> cases = {
        {"missing directory", dir_.file("missing")},
        {"path under a regular file", dir_.file("plain") + "/sub"},
    };
    if (geteuid() != 0) {  // root writes anywhere, whatever the mode says
        std::filesystem::create_directory(dir_.file("readonly"));
        std::filesystem::permissions(dir_.file("readonly"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        cases.push_back({"directory without write permission", dir_.file("readonly")});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fe.messages.clear();
        for (LogFormat format : {LogFormat::Binary, LogFormat::Xml}) {
            useOptions(format, 1, c.dir);
            // Every failure stops the capture, so the flag is cleared to play the start of the
            // next one.
            state.capture.stopFlag = 0;
            log(testFrame(60));
            EXPECT_EQ(state.capture.stopFlag, 1);
            EXPECT_EQ(state.log.file, nullptr);
            log(testFrame(60));  // not tried again, and not said again, until the log is closed
            EXPECT_EQ(state.log.file, nullptr);
            EXPECT_TRUE(state.log.writeFailed);
            closeLog(state);  // the next capture tries again and fails the same way
            EXPECT_FALSE(state.log.writeFailed);
        }
        // Four frames were refused but only two messages shown, one for each format, because
        // writeFailed silences the second frame until closeLog clears it.
        EXPECT_EQ(fe.messages, std::vector<std::string>(2, kErrorMessage));
    }
}

TEST_F(LogTest, FullFileSystemStopsTheCaptureAndKeepsWholeRecords) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
    ScratchDir mountPoint;
    if (mount("tmpfs", mountPoint.path.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    useOptions(LogFormat::Binary, 1, mountPoint.path.string());
    int logged = 0;
    // At most 42 records of 1,534 bytes fit into 65,536 bytes, so the bound of 1000 only ends the
    // loop if the full disk goes unnoticed. The frame that fails stops the capture and is not
    // counted.
    while (state.capture.stopFlag == 0 && logged < 1000) {
        log(testFrame(1514));
        if (state.capture.stopFlag == 0) ++logged;
    }
    const std::string path = logFileName(mountPoint.path.string(), timeAt(7), ".crv");
    // The results are gathered before the unmount and checked after it, because a failing ASSERT
    // leaves the test at once and would leave the tmpfs mounted.
    AppState imported;
    const bool opened = importSession(imported, path);
    const bool fileOpen = state.log.file != nullptr;
    const auto messages = fe.messages;
    umount(mountPoint.path.c_str());
    ASSERT_TRUE(opened);
    EXPECT_EQ(state.capture.stopFlag, 1);
    EXPECT_FALSE(fileOpen);
    EXPECT_EQ(messages, std::vector<std::string>{kErrorMessage});
    EXPECT_GT(logged, 0);
    EXPECT_EQ(imported.packets.size(), static_cast<std::size_t>(logged));  // a torn last record is not read
}

// Two threads log while a third keeps closing the file, so the frames spread over an unknown
// number of files. The clock's counter is a plain int, so the openings have to be serialised along
// with the writes.
TEST_F(LogTest, ConcurrentCallsWriteWholeRecords) {
    useOptions(LogFormat::Binary, 1);
    auto worker = [this](std::uint8_t seed) {
        // Frames of 101 and 102 bytes tell the two writers apart. Records mixed into each other
        // would give other lengths or a wrong total.
        for (int i = 0; i < 300; ++i) logFrame(state, timeAt(30), testFrame(100 + seed, seed), "");
    };
    std::thread a(worker, 1), b(worker, 2), c([this] {
        for (int i = 0; i < 50; ++i) closeLog(state);
    });
    a.join();
    b.join();
    c.join();
    closeLog(state);
    AppState imported;
    std::size_t rows = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path)) {
        AppState one;
        ASSERT_TRUE(importSession(one, entry.path().string()));
        for (std::size_t i = 0; i < one.packets.size(); ++i) {
            const auto len = one.packets.record(i).length;
            EXPECT_TRUE(len == 101 || len == 102);
        }
        rows += one.packets.size();
    }
    // Two writers with 300 frames each. Only the sum over all files is fixed, not how many rows
    // each one holds.
    EXPECT_EQ(rows, 600u);
}

// --- the logging options record -------------------------------------------------------------------

TEST(LoggingOptionsRecord, LayoutAndRoundTrip) {
    const LoggingOptions o{2048, "/var/log/corvane", LogFormat::Xml};
    const auto rec = encodeLoggingOptions(o);
    ASSERT_EQ(rec.size(), 268u);
    EXPECT_EQ(rec[0], 0x00);
    EXPECT_EQ(rec[1], 0x08);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(rec.data() + 4)), o.directory);
    EXPECT_EQ(rec[264], 2);
    EXPECT_EQ(decodeLoggingOptions(rec), o);

    // A directory too long for its field is cut without an error: of 300 characters 258 remain,
    // which leaves room for the closing NUL.
    const LoggingOptions longDir{1, std::string(300, 'd'), LogFormat::Binary};
    EXPECT_EQ(decodeLoggingOptions(encodeLoggingOptions(longDir))->directory, std::string(258, 'd'));
}

// One bad field discards the whole record: the defaults come back with size 1 and the start
// directory, and none of the stored values is kept.
TEST(LoggingOptionsRecord, MissingOrDamagedGivesDefaults) {
    const LoggingOptions defaults{1, "/start/dir", LogFormat::Binary};
    SettingsStore store;
    EXPECT_EQ(readLoggingOptions(store, "/start/dir"), defaults);

    const LoggingOptions stored{0, "/logs", LogFormat::HexDump};
    ASSERT_TRUE(writeLoggingOptions(store, stored));
    EXPECT_EQ(readLoggingOptions(store, "/start/dir"), stored);  // 0 stays as typed

    auto badFormat = encodeLoggingOptions(stored);
    badFormat[264] = 4;  // past JSON Lines, the last format
    auto noNul = encodeLoggingOptions(stored);
    // This fills the whole directory field, offsets 4 to 263, so the text has no end inside it and
    // the record has to be refused.
    std::fill(noNul.begin() + 4, noNul.begin() + 264, 'x');
    for (const auto& rec : {badFormat, noNul}) {
        EXPECT_FALSE(decodeLoggingOptions(rec));
        writeBlock(store, kKeyLoggingOptions, rec);
        EXPECT_EQ(readLoggingOptions(store, "/start/dir"), defaults);
    }
    // One byte short of the full 268. The length has to match even though all the bytes present
    // are zero.
    const std::vector<std::uint8_t> shortRecord(267, 0);
    EXPECT_FALSE(decodeLoggingOptions(shortRecord));
    writeText(store, "Packet Capture", "Logging Options", "00FF");  // a damaged block
    EXPECT_EQ(readLoggingOptions(store, "/start/dir"), defaults);
}

}  // namespace
}  // namespace corvane
