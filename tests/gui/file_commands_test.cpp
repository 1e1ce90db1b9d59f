// Import Data..., Export Data... and Dump packet list from the main window: the chooser, the worker,
// the progress window with Cancel, the completion texts and the files themselves.
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "capture/dispatcher.h"
#include "decode/hex_dump.h"
#include "files/session_file.h"
#include "gui/progress_window.h"
#include "gui_fixture.h"
#include "modal_answers.h"
#include "traffic/mixed_traffic.h"

namespace corvane::gui::test {
namespace {

// Runs act on the next file chooser once it is up.
void whenChooserOpens(std::function<void(QFileDialog&)> act, int tries = 300) {
    // Tests call this before they trigger the command: the timer then fires while the chooser is
    // up, even if trigger() does not return until the chooser closes.
    QTimer::singleShot(10, [act, tries] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (d) return act(*d);
        // Each miss arms a new 10 ms timer with one try fewer, so the default 300 gives up after
        // about three seconds and fails the test instead of hanging.
        if (tries > 0) return whenChooserOpens(act, tries - 1);
        ADD_FAILURE() << "no file chooser";
    });
}

// Answers the next file chooser with the given name (and, when given, the filter picked first).
void chooseFileAs(const std::string& path, int filter = 0) {
    whenChooserOpens([path, filter](QFileDialog& d) {
        // The filter is a zero-based index into the chooser's own list and must lie within it.
        const QString picked = d.nameFilters()[filter];
        d.selectNameFilter(picked);
        Q_EMIT d.filterSelected(picked);  // as the user's pick announces it
        // As typing the name does, whether or not the name box has the focus.
        d.selectFile(QString::fromStdString(path));
        // Only the bare file name goes into the box; the directory comes from selectFile() above.
        // The box is found by the object name it has in Qt's own dialog, so a native chooser would
        // give null here.
        d.findChild<QLineEdit*>("fileNameEdit")->setText(QFileInfo(QString::fromStdString(path)).fileName());
        // QFileDialog::accept() is protected, but the one in QDialog is public and virtual, so
        // calling through the base still runs the file dialog's version.
        static_cast<QDialog&>(d).accept();  // as the Save or Open button does
    });
}

// A file that cannot be opened reads as an empty string, so callers notice it by size or content.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The length must be at least 14, because bytes 12 and 13 are overwritten with the ARP EtherType
// in every frame.
void fill(AppState& state, int rows, std::size_t length) {
    std::vector<std::uint8_t> f(length);
    for (int i = 0; i < rows; ++i) {
        // Byte b of frame i is (b + i) modulo 256, so neighbouring frames differ and a swapped or
        // repeated row shows up in a comparison.
        for (std::size_t b = 0; b < length; ++b) f[b] = static_cast<std::uint8_t>(b + i);
        f[12] = 0x08, f[13] = 0x06;
        dispatchFrame(state, PacketTime{2026, 12, 4, 31, 10, 0, 0, static_cast<std::uint16_t>(i % 1000)}, f, false);
    }
}

using FileCommandsTest = GuiTest;

TEST_F(FileCommandsTest, ImportsASessionFileAndAPcapngFile) {
    MainWindow& w = window();
    const std::string session = home.file("in.crv");
    // The expected row count is found by reading the file back and counting only frames of 42
    // bytes or more; shorter records are not expected in the list.
    std::size_t listed = 0;
    {
        std::FILE* out = std::fopen(session.c_str(), "wb");
        ASSERT_TRUE(writeMixedSession(out, 40, 3));
        std::fclose(out);
        std::FILE* in = std::fopen(session.c_str(), "rb");
        SessionReader reader(in);
        PacketTime t;
        std::span<const std::uint8_t> frame;
        while (reader.next(t, frame) == SessionReader::Result::Record) listed += frame.size() >= 42;
        std::fclose(in);
    }
    // With a count of zero the comparison after the import would pass even if nothing had been
    // read.
    ASSERT_GT(listed, 0u);
    chooseFileAs(session);
    findAction(w, "import_data")->trigger();
    ASSERT_TRUE(waitFor([&] { return !w.jobsRunning() && w.statusText(0) == "Data imported."; }));
    EXPECT_EQ(state.packets.size(), listed);

    // Two Ethernet frames in a pcapng file (section header, interface, enhanced packet blocks).
    std::string ng;
    // Both helpers write the low byte first, whatever the host's byte order: 28 becomes 1C 00 00
    // 00.
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) ng.push_back(static_cast<char>(v >> (8 * i))); };
    auto u16 = [&](std::uint16_t v) { for (int i = 0; i < 2; ++i) ng.push_back(static_cast<char>(v >> (8 * i))); };
    u32(0x0A0D0D0A); u32(28); u32(0x1A2B3C4D); u16(1); u16(0); u32(0xFFFFFFFF); u32(0xFFFFFFFF); u32(28);
    u32(1); u32(20); u16(1); u16(0); u32(0); u32(20);
    for (int i = 0; i < 2; ++i) {
        // The block length of 92 is seven 4-byte fields (28), the 60-byte frame and the repeated
        // length (4). As 60 is a multiple of 4, no padding is needed.
        u32(6); u32(92); u32(0); u32(0x60000); u32(i); u32(60); u32(60);
        ng += std::string(12, '\x11') + "\x08\x06" + std::string(46, '\0');  // 60 bytes
        u32(92);
    }
    const std::string pcapng = home.file("in.pcapng");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // import opens it.
    std::ofstream(pcapng, std::ios::binary) << ng;
    chooseFileAs(pcapng, 1);  // "pcap Files"
    findAction(w, "import_data")->trigger();
    // An import adds to the rows already listed, hence listed + 2. The row count is awaited first
    // because the status text may still be the one from the first import.
    ASSERT_TRUE(waitFor([&] { return !w.jobsRunning() && state.packets.size() == listed + 2; })) << state.packets.size() << " " << w.statusText(0).toStdString();
    ASSERT_TRUE(waitFor([&] { return w.statusText(0) == "Data imported."; }));
    const std::string frame = std::string(12, '\x11') + "\x08\x06" + std::string(46, '\0');
    const PacketRecord last = state.packets.record(listed + 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(last.bytes), last.length), frame);
}

TEST_F(FileCommandsTest, ImportProblemsAreToldWholeInAMessageBox) {
    MainWindow& w = window();
    ModalAnswers answers;
    // Three whole records of 60-byte frames (240 bytes), then 10 bytes of a fourth.
    std::string bytes;
    for (int i = 0; i < 3; ++i) {
        // The explicit length keeps the zero bytes, at which a plain literal would end. A record
        // is 16 + 4 + 60 = 80 bytes, so three end at byte 240.
        bytes += std::string("\xEA\x07\x0C\x00\x04\x00\x1F\x00\x0A\x00\x00\x00\x00\x00\x00\x00", 16);
        bytes += std::string("\x3C\x00\x00\x00", 4);
        bytes += std::string(12, '\x11') + "\x08\x06" + std::string(46, '\0');
    }
    bytes += std::string(10, '\x01');
    const std::string cut = home.file("cut.crv");
    std::ofstream(cut, std::ios::binary) << bytes;
    // A pcap file that ends inside its header.
    const std::string bad = home.file("bad.pcap");
    std::ofstream(bad, std::ios::binary) << std::string("\xD4\xC3\xB2\xA1\x02\x00", 6);

    // The order matters: nothing clears the list between cases, so the second expects the 3 rows
    // the first one left, and the status text checked after the loop belongs to the second.
    const struct {
        std::string path;
        QMessageBox::Icon icon;
        QString text;  // the box's text starts with it
        std::size_t rows;
    } kCases[] = {
        {cut, QMessageBox::Warning,
         "Reading stopped at byte 240, after 3 whole records: the file ends inside a record", 3},
        {bad, QMessageBox::Critical, "Error importing data\n\n", 3},  // and the reader's reason
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.path);
        // Boxes pile up across the cases, so the wait is for one more than before, not for any
        // box.
        const std::size_t before = answers.boxes.size();
        answers.chooseFile(QString::fromStdString(c.path));
        findAction(w, "import_data")->trigger();
        ASSERT_TRUE(waitFor([&] { return answers.boxes.size() > before && !w.jobsRunning(); }));
        const ModalAnswers::Box& box = answers.boxes.back();
        EXPECT_EQ(box.caption, "Corvane 2.0");
        EXPECT_EQ(box.icon, c.icon);
        EXPECT_TRUE(box.text.startsWith(c.text)) << box.text.toStdString();
        EXPECT_GT(box.text.size(), QString("Error importing data\n\n").size()) << "a reason follows";
        EXPECT_EQ(state.packets.size(), c.rows);
    }
    EXPECT_TRUE(waitFor([&] { return w.statusText(0) == "Error importing data"; }));
}

TEST_F(FileCommandsTest, ExportsSessionAndPcapFilesAndDumpsTheList) {
    MainWindow& w = window();
    fill(state, 5, 64);
    const std::string crv = home.file("out.crv");
    chooseFileAs(crv);
    findAction(w, "export_data")->trigger();
    ASSERT_TRUE(waitFor([&] { return !w.jobsRunning() && w.statusText(0) == "Data exported."; }));
    // Each record takes 20 bytes ahead of its frame, which makes 5 * 84 = 420 bytes.
    EXPECT_EQ(std::filesystem::file_size(crv), 5u * (20 + 64));

    // The chooser adds the extension of the filter picked.
    const struct {
        int filter;
        const char* extension;
        std::string magic;
    } kinds[] = {{1, ".pcap", std::string("\xD4\xC3\xB2\xA1", 4)}, {2, ".pcapng", std::string("\x0A\x0D\x0D\x0A", 4)}};
    for (const auto& k : kinds) {
        const std::string base = home.file("out");
        chooseFileAs(base, k.filter);
        findAction(w, "export_data")->trigger();
        ASSERT_TRUE(waitFor([&] { return !w.jobsRunning() && w.statusText(0) == "Data exported."; }));
        const std::string bytes = readFile(base + k.extension);
        ASSERT_GE(bytes.size(), 5u * 64) << k.extension;
        EXPECT_EQ(bytes.substr(0, 4), k.magic) << k.extension;
    }

    const std::string dump = home.file("dump.txt");
    chooseFileAs(dump);
    findAction(w, "dump_packet_list")->trigger();
    ASSERT_TRUE(waitFor([&] { return !w.jobsRunning() && w.statusText(1) == "Dump complete!"; }));
    std::string expected;
    for (std::size_t i = 0; i < 5; ++i) {
        // Dump numbers start at 1 while records start at 0. The expected text comes from the dump
        // functions themselves, so this checks the choice, order and numbering of frames rather
        // than the layout.
        appendDumpHeader(expected, static_cast<std::uint32_t>(i + 1));
        appendHexDump(expected, state.packets.record(i).frame());
    }
    EXPECT_EQ(readFile(dump), expected);
}

TEST_F(FileCommandsTest, CancelEndsALongDumpEarly) {
    MainWindow& w = window();
    // About 30 MB of frames (20000 * 1514 bytes) keep the dump busy long enough for Cancel to
    // arrive before its end.
    constexpr int kRows = 20000;
    fill(state, kRows, 1514);
    const std::string dump = home.file("long.txt");
    chooseFileAs(dump);
    findAction(w, "dump_packet_list")->trigger();
    // There is no wait here: the progress window must exist by the time trigger() returns.
    ProgressWindow* progress = w.findChild<ProgressWindow*>();
    ASSERT_NE(progress, nullptr);
    for (QPushButton* b : progress->findChildren<QPushButton*>())
        if (b->text() == "Cancel") b->click();
    // The window is looked up afresh each time, since the earlier pointer may dangle once the
    // window is gone.
    ASSERT_TRUE(waitFor([&] { return !w.jobsRunning() && w.findChild<ProgressWindow*>() == nullptr; }, 20000));
    // A cancelled dump ends with the same text as a full one, so only the frame count below tells
    // them apart.
    ASSERT_TRUE(waitFor([&] { return w.statusText(1) == "Dump complete!"; }));
    const std::string text = readFile(dump);
    std::size_t frames = 0;
    // Frame bytes count upwards by one, so their contents cannot spell the searched word and
    // inflate the count.
    for (std::size_t at = text.find(" Frame "); at != std::string::npos; at = text.find(" Frame ", at + 1)) ++frames;
    EXPECT_GE(frames, 1u);
    EXPECT_LT(frames, static_cast<std::size_t>(kRows));
}

}  // namespace
}  // namespace corvane::gui::test
