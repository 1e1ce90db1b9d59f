/*
 * Drives a RemoteClient through whole sessions without a network and checks what it asks of its
 * host and which packets reach AppState. A test plays the network by calling connect, connected,
 * received and connectionClosed in session order, and plays the user through captureButton. The
 * usual path is a login, a size line such as "0 80", RETR from the client, then upload records,
 * each a 20-byte header followed by its frame. RecordingClientHost keeps the client's requests for
 * the checks.
 */
#include "remote/remote_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app_state.h"
#include "capture/dispatcher.h"
#include "remote/remote_protocol.h"
#include "traffic/mixed_traffic.h"

namespace corvane {
namespace {

// Texts and bytes are copied, because the views passed in need not outlive the call. Nothing is
// cleared between sessions: a test that connects twice finds the output of both in sent, statuses
// and ends.
struct RecordingClientHost : RemoteClientHost {
    void status(std::string_view text) override { statuses.emplace_back(text); }
    void connectTo(std::uint32_t ipv4, std::uint16_t p) override {
        address = ipv4;
        port = p;
    }
    void send(std::span<const std::uint8_t> bytes) override { sent.append(bytes.begin(), bytes.end()); }
    void closeConnection() override { ++closes; }
    void progressRange(std::int64_t m) override { range = m; }
    void progress(std::int64_t v) override { progressValues.push_back(v); }
    void controls(const ClientControls& c) override { last = c; }
    void ended(ClientEnd how, std::size_t records) override { ends.emplace_back(how, records); }
    std::int64_t memoryAvailable() override { return memory; }

    std::vector<std::string> statuses;
    std::uint32_t address = 0;
    std::uint16_t port = 0;
    std::string sent;
    int closes = 0;
    // -1 is no possible total, so a range that was never set can be told from a range of 0.
    std::int64_t range = -1;
    std::vector<std::int64_t> progressValues;
    ClientControls last;
    std::vector<std::pair<ClientEnd, std::size_t>> ends;
    // 1 GiB, enough that only a test which lowers it or announces a huge total meets the memory
    // check.
    std::int64_t memory = std::int64_t{1} << 30;
};

// Makes a view, not a copy. A temporary, as in bytes(sizeLine(n)), works as a call argument
// because it lives until the call returns; keeping the span in a variable would leave it dangling.
std::span<const std::uint8_t> bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// A frame that the dispatcher lists: an Ethernet II IPv4 header, n bytes in all.
std::vector<std::uint8_t> frame(std::size_t n, std::uint8_t fill) {
    std::vector<std::uint8_t> f(n, fill);
    // Offset 14 exists only from 15 bytes on. A shorter frame stays pure fill, and so frame(10, 2)
    // makes a record that is received but not listed.
    if (n > 14) {
        // EtherType 0x0800 in network byte order, then 0x45: IP version 4 with a header of five
        // 32-bit words. These three bytes replace the fill, so a check that identifies a frame by
        // its fill has to look at another offset.
        f[12] = 0x08;
        f[13] = 0x00;
        f[14] = 0x45;
    }
    return f;
}

struct ClientFixture : ::testing::Test {
    // Leaves the client ready for captureButton. It can be called again after a session has ended,
    // and then shows whether the old session left anything behind.
    void connectedClient() {
        client.connect("192.168.1.20", 7035);
        client.connected();
        client.received(bytes(kReplyReady));
    }
    void hear(std::string_view s) { client.received(bytes(s)); }
    // Gives "" when no status came, so a missing one fails the comparison instead of calling
    // back() on an empty vector.
    std::string lastStatus() const { return host.statuses.empty() ? "" : host.statuses.back(); }

    AppState state;
    RecordingClientHost host;
    // Built from references to state and host, so it must stay declared after them; it is then
    // also destroyed before them.
    RemoteClient client{state, host};
};

TEST_F(ClientFixture, AddressMustBeDottedIpv4) {
    for (const char* bad : {"", "1.2.3", "1.2.3.4.5", "256.1.1.1", "a.b.c.d", "1.2.3.4 ", "localhost", "1..2.3"}) {
        client.connect(bad);
        EXPECT_EQ(lastStatus(), "Invalid IP") << bad;
        EXPECT_EQ(client.phase(), ClientPhase::Idle);
        EXPECT_TRUE(host.last.connectEnabled);
    }
    client.connect("10.1.2.3", 7100);
    // The first number lands in the highest byte: 10, 1, 2, 3 become 0a, 01, 02, 03.
    EXPECT_EQ(host.address, 0x0a010203u);
    EXPECT_EQ(host.port, 7100);
    EXPECT_EQ(lastStatus(), "Connecting...");
    EXPECT_FALSE(host.last.connectEnabled);
}

TEST_F(ClientFixture, ConnectErrorsHaveTheirTexts) {
    const std::pair<ConnectError, const char*> cases[] = {{ConnectError::Refused, "Connection refused."},
                                                          {ConnectError::TimedOut, "Connection timed out."},
                                                          {ConnectError::Other, "Connection failed."}};
    // Each round reconnects the client that has just failed, so a failure must leave it able to
    // connect again.
    for (auto [error, text] : cases) {
        client.connect("127.0.0.1");
        client.connectFailed(error);
        EXPECT_EQ(lastStatus(), text);
        EXPECT_TRUE(host.last.connectEnabled);
        EXPECT_FALSE(host.last.captureEnabled);
    }
}

TEST_F(ClientFixture, ReplyLinesShowFromTheirThirdCharacter) {
    client.connect("127.0.0.1");
    client.connected();
    EXPECT_EQ(lastStatus(), "Connected.");
    EXPECT_TRUE(host.last.captureEnabled);
    // Without a line feed this is only the start of a line; it must be kept, unshown, until the
    // next piece completes it.
    hear("+ Corvane Ser");
    EXPECT_EQ(lastStatus(), "Connected.");
    hear("ver Ready\n");
    EXPECT_EQ(lastStatus(), "Corvane Server Ready");
    hear("- Incorrect login\n");
    EXPECT_EQ(lastStatus(), "Incorrect login");
    // Neither line begins with + or -, so the last reply stays on show. The second is also shorter
    // than the two characters that a reply line drops.
    hear("* something else\n");
    hear("x\n");
    EXPECT_EQ(lastStatus(), "Incorrect login");
    // The escape byte comes out as a question mark, so a server cannot put control characters into
    // the status text.
    hear("+ \x1b[2Jclear\n");
    EXPECT_EQ(lastStatus(), "?[2Jclear");
    EXPECT_EQ(client.phase(), ClientPhase::Connected);
}

TEST_F(ClientFixture, LinesThatArriveTogetherAreEachHandled) {
    connectedClient();
    client.captureButton("u", "p");
    std::vector<std::uint8_t> stream;
    appendUploadRecord(stream, {}, frame(60, 1));
    std::string piece = "+ Capture Activated\n" + sizeLine(static_cast<std::int64_t>(stream.size()));
    hear(piece);
    // Searches the whole list, since the size line in the same piece has already added newer
    // statuses.
    EXPECT_NE(std::find(host.statuses.begin(), host.statuses.end(), "Capture Activated"), host.statuses.end());
    EXPECT_EQ(host.sent, "BEGN u p\nRETR\n");
    // The upload right behind the size line in the same piece belongs to the download.
    AppState st;
    RecordingClientHost h;
    RemoteClient c(st, h);
    c.connect("127.0.0.1");
    c.connected();
    c.captureButton("u", "p");
    // Five bytes of "0 80\n" and an 80-byte record go in with one call, so the client has to
    // change from reading lines to reading records in the middle of a piece.
    std::string all = sizeLine(static_cast<std::int64_t>(stream.size())) + std::string(stream.begin(), stream.end());
    c.received(bytes(all));
    EXPECT_EQ(st.packets.size(), 1u);
    EXPECT_EQ(h.ends.back().first, ClientEnd::Downloaded);
}

TEST_F(ClientFixture, CaptureButtonSendsLoginThenStop) {
    connectedClient();
    // The login is sent unquoted: the blank in the password goes out as it is.
    client.captureButton("alice", "pw 1");
    EXPECT_EQ(host.sent, "BEGN alice pw 1\n");
    // The caption changes with the click, before any reply, and the next click therefore sends
    // STOP.
    EXPECT_EQ(host.last.captureCaption, "Stop");
    client.captureButton("alice", "pw 1");
    EXPECT_EQ(host.sent, "BEGN alice pw 1\nSTOP\n");
    EXPECT_EQ(host.last.captureCaption, "Capture");
}

TEST_F(ClientFixture, ZeroSizeLineEndsWithoutRetr) {
    connectedClient();
    client.captureButton("u", "p");
    hear("0 0\n");
    // The size line adds two statuses in one call, the announcement and then the outcome, so the
    // announcement is last but one.
    EXPECT_EQ(host.statuses[host.statuses.size() - 2], "Downloading 0 bytes...");
    EXPECT_EQ(lastStatus(), "No packets captured during session");
    EXPECT_EQ(host.sent, "BEGN u p\n");
    EXPECT_EQ(host.closes, 1);
    EXPECT_EQ(client.phase(), ClientPhase::Idle);
    EXPECT_TRUE(host.last.connectEnabled);
    EXPECT_FALSE(host.last.captureEnabled);
}

TEST_F(ClientFixture, DownloadInSmallPiecesListsEveryRecord) {
    std::vector<std::uint8_t> stream;
    appendUploadRecord(stream, PacketTime{2026, 12, 4, 31, 7, 1, 2, 3}, frame(60, 1));
    appendUploadRecord(stream, PacketTime{2026, 12, 4, 31, 7, 1, 3, 4}, frame(10, 2));  // too short to list
    appendUploadRecord(stream, PacketTime{2026, 12, 4, 31, 7, 1, 4, 5}, frame(1514, 3));
    connectedClient();
    client.captureButton("u", "p");
    hear(sizeLine(static_cast<std::int64_t>(stream.size())));
    EXPECT_EQ(host.sent, "BEGN u p\nRETR\n");
    EXPECT_EQ(host.range, static_cast<std::int64_t>(stream.size()));
    client.captureButton("u", "p");  // Stop during the download does not disturb it
    EXPECT_EQ(host.sent, "BEGN u p\nRETR\nSTOP\n");
    // Each record is listed as soon as its last byte is in.
    for (std::size_t at = 0; at < stream.size(); at += 7) {
        // The records take 80, 30 and 1534 bytes, 1644 in all: 234 pieces of 7 and a last one of
        // 6. The count turns 1 with byte 80, stays 1 when the short record ends at byte 110, and
        // turns 2 with the final piece.
        const std::size_t n = std::min<std::size_t>(7, stream.size() - at);
        client.received(std::span(stream).subspan(at, n));
        EXPECT_EQ(state.packets.size(), at + n == stream.size() ? 2u : at + n >= 80 ? 1u : 0u) << at;
    }
    EXPECT_EQ(host.progressValues.back(), static_cast<std::int64_t>(stream.size()));
    EXPECT_EQ(host.statuses[host.statuses.size() - 2],
              std::to_string(stream.size()) + " / " + std::to_string(stream.size()) + " bytes downloaded");
    EXPECT_EQ(lastStatus(), "Download complete.");
    ASSERT_EQ(state.packets.size(), 2u);
    EXPECT_EQ(state.packets.record(1).length, 1514u);
    // Row 1 is the third record of the stream, as the short one in between got no row.
    EXPECT_EQ(state.packets.record(1).time, (PacketTime{2026, 12, 4, 31, 7, 1, 4, 5}));
    // The count given to ended covers every record received, the unlisted one too, hence 3 against
    // 2 rows.
    EXPECT_EQ(host.ends.back(), std::make_pair(ClientEnd::Downloaded, std::size_t{3}));
    EXPECT_EQ(host.closes, 1);

    // The next connection starts afresh.
    connectedClient();
    EXPECT_EQ(host.last.captureCaption, "Capture");
    EXPECT_TRUE(host.last.captureEnabled);
}

// A download of several blocks' worth, read partly in place and partly handed over in pieces of
// odd sizes, lists the same rows with the same texts as dispatching each frame does.
TEST_F(ClientFixture, DownloadedRowsReadAsDispatchedFramesDo) {
    AppState dispatched;
    std::vector<std::uint8_t> stream, f;
    MixedTraffic traffic(3);
    while (stream.size() < 3 * PacketList::kBlockSize) {
        traffic.next(f);
        appendUploadRecord(stream, traffic.time, f);
        // The reference: the same frame and time go straight through the dispatcher into a second
        // AppState.
        dispatchFrame(dispatched, traffic.time, f, false);
    }
    connectedClient();
    client.captureButton("u", "p");
    hear(sizeLine(static_cast<std::int64_t>(stream.size())));
    std::size_t at = 0;
    // 100003 is prime, so piece never becomes 0 and the loop always advances. The sizes run 1, 7,
    // 49, 343, 2401, 16807, all read in place, then 17646, the first even one, which is handed
    // over.
    for (std::size_t piece = 1; at < stream.size(); piece = piece * 7 % 100003) {
        if (piece % 2) {
            const std::span<std::uint8_t> space = client.receiveSpace();
            ASSERT_FALSE(space.empty());
            // The space offered may be smaller than the piece, and writing past it would overrun
            // the client's buffer. receivedInPlace is then told how many bytes were really
            // written.
            const std::size_t n = std::min({piece, space.size(), stream.size() - at});
            std::copy_n(stream.data() + at, n, space.data());
            client.receivedInPlace(n);
            at += n;
        } else {
            const std::size_t n = std::min(piece, stream.size() - at);
            client.received(std::span(stream).subspan(at, n));
            at += n;
        }
    }
    EXPECT_EQ(lastStatus(), "Download complete.");
    EXPECT_TRUE(client.receiveSpace().empty());
    ASSERT_EQ(state.packets.size(), dispatched.packets.size());
    EXPECT_EQ(state.capture.rowsAdded.load(), dispatched.capture.rowsAdded.load());
    EXPECT_EQ(state.capture.byteTotal.load(), dispatched.capture.byteTotal.load());
    for (std::size_t i = 0; i < state.packets.size(); ++i) {
        const PacketRecord got = state.packets.record(i), want = dispatched.packets.record(i);
        ASSERT_EQ(got.time, want.time) << i;
        // The form with four iterators compares the lengths as well as the bytes.
        ASSERT_TRUE(std::equal(got.bytes, got.bytes + got.length, want.bytes, want.bytes + want.length)) << i;
        ASSERT_EQ(state.packets.line(i), dispatched.packets.line(i)) << i;
    }
    // 20 bytes of record header and an 8-byte index slot a row beyond its frame, and blocks.
    EXPECT_LT(state.packets.bytesReserved(), stream.size() + 8 * state.packets.size() + 2 * PacketList::kBlockSize);
}

TEST_F(ClientFixture, DamagedStreamStopsAtTheFirstBadRecord) {
    std::vector<std::uint8_t> good;
    appendUploadRecord(good, {}, frame(60, 1));
    // The length sits in bytes 16 to 19, low byte first. 200 is too long because only 2 + 80 bytes
    // follow that header. The three-byte tail shifts the next record's header, so its 60 lands in
    // the highest length byte and gives at least 1006632960.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> tail;
    } cases[] = {
        {"negative length", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 1, 2}},
        {"length past the end", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 200, 0, 0, 0, 1, 2}},
        {"short header", {1, 2, 3}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> stream = good;
        stream.insert(stream.end(), c.tail.begin(), c.tail.end());
        std::vector<std::uint8_t> after;
        appendUploadRecord(after, {}, frame(60, 9));
        stream.insert(stream.end(), after.begin(), after.end());
        // The good record behind the damage is filled with 9, so a splitter that found its way
        // back into step would fail the check on f[20] as well as the count.
        std::size_t count =
            splitUploadRecords(stream, [](const PacketTime&, std::span<const std::uint8_t> f) { EXPECT_EQ(f[20], 1); });
        EXPECT_EQ(count, 1u) << c.name;
    }
}

// A download that the server cuts short keeps the whole records that came before the cut; the
// record it cut is not listed.
TEST_F(ClientFixture, DroppedDownloadKeepsOnlyWholeRecords) {
    std::vector<std::uint8_t> stream;
    appendUploadRecord(stream, {}, frame(60, 1));
    appendUploadRecord(stream, {}, frame(60, 2));
    connectedClient();
    client.captureButton("u", "p");
    hear(sizeLine(static_cast<std::int64_t>(stream.size())));
    // The first record's 80 bytes, then the second's header and 20 of its 60 frame bytes.
    client.received(std::span(stream).first(120));
    client.connectionClosed();
    EXPECT_EQ(lastStatus(), "Connection dropped.");
    EXPECT_EQ(state.packets.size(), 1u);
    EXPECT_TRUE(host.last.connectEnabled);
    EXPECT_EQ(host.ends.back(), std::make_pair(ClientEnd::Dropped, std::size_t{1}));
}

TEST_F(ClientFixture, UnallocatableTotalEndsTheDownload) {
    connectedClient();
    client.captureButton("u", "p");
    // Too large for 64 bits: the number is held at the largest signed value, as the status shows,
    // and does not wrap round to a total that might look acceptable.
    hear("0 99999999999999999999999\n");
    EXPECT_EQ(lastStatus(), "Not enough memory to download 9223372036854775807 bytes.");
    EXPECT_EQ(host.sent, "BEGN u p\n");
    EXPECT_EQ(host.closes, 1);
    EXPECT_EQ(host.ends.back().first, ClientEnd::OutOfMemory);
    hear("anything");  // nothing is received into a missing buffer
    EXPECT_EQ(client.phase(), ClientPhase::Idle);
}

// A record that no frame can be (over 1514 bytes, a negative length) or one that runs past the
// announced total ends the download as broken: the records before it stay listed, the connection
// is closed, and nothing behind it is taken.
TEST_F(ClientFixture, BrokenRecordsEndTheDownload) {
    // A header with a zero time and the length low byte first. The cast to unsigned before the
    // shift turns -1 into four bytes of ff.
    const auto header = [](std::int32_t length) {
        std::vector<std::uint8_t> h(20, 0);
        for (int i = 0; i < 4; ++i) h[16 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(length) >> (8 * i));
        return h;
    };
    struct Case {
        std::int32_t length;
        std::size_t cut;  // the announced total ends this many bytes into the last record (0: not)
        const char* status;
    } cases[] = {
        {1514, 100, "Broken download: record 2 runs past the announced 180 bytes."},
        {1515, 0, "Broken download: record 2 is 1515 bytes long, longer than 1514 bytes."},
        {70000, 0, "Broken download: record 2 is 70000 bytes long, longer than 1514 bytes."},
        {-1, 0, "Broken download: record 2 has a negative length."},
    };
    for (const Case& c : cases) {
        AppState st;
        RecordingClientHost h;
        RemoteClient cl(st, h);
        std::vector<std::uint8_t> stream;
        appendUploadRecord(stream, {}, frame(60, 1));
        const std::vector<std::uint8_t> bad = header(c.length);
        stream.insert(stream.end(), bad.begin(), bad.end());
        // With a cut, the total is 80 + 100 = 180 bytes, far short of the 1534 the record needs.
        // Otherwise 2000 bytes follow the header, so 1515 would fit the total and is refused for
        // its length alone.
        stream.resize(c.cut ? 80 + c.cut : stream.size() + 2000, 0x45);
        cl.connect("127.0.0.1");
        cl.connected();
        cl.captureButton("u", "p");
        cl.received(bytes(sizeLine(static_cast<std::int64_t>(stream.size()))));
        cl.received(stream);
        EXPECT_EQ(h.statuses.back(), c.status);
        EXPECT_EQ(st.packets.size(), 1u) << c.status;
        EXPECT_EQ(h.ends.back(), std::make_pair(ClientEnd::Broken, std::size_t{1})) << c.status;
        EXPECT_EQ(h.closes, 1);
        EXPECT_EQ(cl.phase(), ClientPhase::Idle);
    }
}

// An announced total beyond the memory the host offers is refused before RETR; so is a download
// whose rows the packet list cannot take.
TEST_F(ClientFixture, TotalsThatCannotBeHeldAreRefused) {
    // The limit itself is still allowed: 5001 is refused, 5000 gets its RETR.
    host.memory = 5000;
    connectedClient();
    client.captureButton("u", "p");
    hear("0 5001\n");
    EXPECT_EQ(lastStatus(), "Not enough memory to download 5001 bytes.");
    EXPECT_EQ(host.sent, "BEGN u p\n");
    EXPECT_EQ(host.ends.back().first, ClientEnd::OutOfMemory);
    connectedClient();
    client.captureButton("u", "p");
    hear("0 5000\n");
    EXPECT_EQ(host.sent, "BEGN u p\nBEGN u p\nRETR\n");

    // The allocator is static, shared by all packet lists. It is set before st exists and reset
    // ahead of the checks, or later tests would run without blocks.
    PacketList::setBlockAllocator({[](std::size_t) -> void* { return nullptr; }, nullptr});
    AppState st;
    RecordingClientHost h;
    RemoteClient cl(st, h);
    std::vector<std::uint8_t> stream;
    appendUploadRecord(stream, {}, frame(60, 1));
    appendUploadRecord(stream, {}, frame(60, 2));
    cl.connect("127.0.0.1");
    cl.connected();
    cl.captureButton("u", "p");
    cl.received(bytes(sizeLine(static_cast<std::int64_t>(stream.size()))));
    EXPECT_TRUE(cl.receiveSpace().empty());
    // Even with no space on offer, bytes handed over directly must be refused without being
    // stored.
    cl.received(stream);
    PacketList::setBlockAllocator({});
    EXPECT_EQ(h.statuses.back(), "Not enough memory to download 160 bytes.");
    // No block for the bytes to go to: not one record could be kept.
    EXPECT_EQ(h.ends.back(), std::make_pair(ClientEnd::OutOfMemory, std::size_t{0}));
    EXPECT_EQ(st.packets.size(), 0u);
}

TEST_F(ClientFixture, OverlongReplyLineClosesTheConnection) {
    connectedClient();
    // No line feed among kRoom characters: the line buffer is full, so the line could never be
    // completed.
    hear(std::string(LineBuffer::kRoom, '+'));
    EXPECT_EQ(host.closes, 1);
    EXPECT_EQ(client.phase(), ClientPhase::Idle);
}

TEST(RemoteProtocol, TextHelpers) {
    EXPECT_EQ(leadingDecimal("123 x"), 123);
    // Without a digit at the very start the value is 0; a sign is not accepted either.
    EXPECT_EQ(leadingDecimal("x1"), 0);
    EXPECT_EQ(leadingDecimal("-5"), 0);
    EXPECT_EQ(sizeLine(1634), "0 1634\n");
    // The blank after the user name is sent even when the password is empty.
    EXPECT_EQ(loginLine("a b", ""), "BEGN a b \n");
    EXPECT_TRUE(constantTimeEqual("abc\n", "abc\n"));
    EXPECT_TRUE(constantTimeEqual("", ""));
    EXPECT_FALSE(constantTimeEqual("abc\n", "abc"));
    // The explicit 4 is needed, as a string built from the literal alone would end before the zero
    // byte.
    EXPECT_FALSE(constantTimeEqual("abc", std::string("abc\0", 4)));  // padding does not hide a length
    EXPECT_FALSE(constantTimeEqual("abd\n", "abc\n"));
    EXPECT_EQ(parseDottedIpv4("255.255.255.255"), 0xffffffffu);
    EXPECT_EQ(parseDottedIpv4("0.0.0.0"), 0u);
    EXPECT_FALSE(parseDottedIpv4("1.2.3.0400"));
    // The text is cut at the carriage return, so neither the line ending nor what follows it is
    // shown.
    EXPECT_EQ(displayText("Ready\r\nmore"), "Ready");
}

}  // namespace
}  // namespace corvane
