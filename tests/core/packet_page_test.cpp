/*
 * Checks the HTML page that appendPacketPage writes for a captured frame, mostly by comparing it
 * whole with an expected text. Small builders make the frame from the inside out: a transport
 * header goes into ipv4, and that or an ARP body into ethernet or snap. The exp functions then
 * read the same frame bytes back at given offsets and render one table each, and a test joins them
 * in page order: time line, link header, network header, transport header. Names, port labels and
 * flag texts are passed in by the test, so they are checked against literals. The fixture supplies
 * the port table and the page call that the tests share.
 */
#include "decode/packet_page.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "decode/port_table.h"

namespace corvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The expected texts are built from the page's printf templates, independently of the decoder's
// hand-written formatting.
__attribute__((format(printf, 1, 2))) std::string fmt(const char* format, ...) {
    // A longer result would be cut at 1023 characters without any error. The longest templates
    // here give a few hundred, so calls format one or a few table rows and join the pieces as
    // strings.
    char buf[1024];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    return buf;
}

// Reads two bytes in network order: 0x01, 0x2C gives 0x012C = 300. There is no bounds check, so
// the exp functions need a frame that holds the whole table they render.
unsigned be16(const Bytes& f, std::size_t at) { return (f[at] << 8) | f[at + 1]; }
unsigned long be32(const Bytes& f, std::size_t at) {
    // The widening to unsigned long gives the type that the %lu cells expect and keeps the top bit
    // as value, not sign: FF FF FF FE gives 4294967294.
    return (static_cast<unsigned long>(be16(f, at)) << 16) | be16(f, at + 2);
}

const char kSeparatorEnd[] = "<TR><TD>-</TD><TD></TD></TR></TABLE>";

// --- frames -------------------------------------------------------------------------------------

const Bytes kDst = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
// Holds 0x0D, and the destination holds 0x00, so the address cells show whether each byte is
// padded to two digits. The letters show that upper case is used.
const Bytes kSrc = {0xAA, 0xBB, 0xCC, 0x0D, 0xEE, 0xF1};

// The first argument is taken by value and extended, so shared constants such as kDst stay
// unchanged when a frame is built on them.
Bytes cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Destination, source and type fill bytes 0 to 13, so the payload starts at offset 14. That is the
// offset the tests pass to expIp and expArp for these frames.
Bytes ethernet(std::uint16_t type, const Bytes& payload) {
    Bytes f = cat(kDst, kSrc);
    f.push_back(type >> 8);
    f.push_back(type & 0xFF);
    return cat(f, payload);
}

// 802.3 with LLC (AA AA 03) and SNAP (organization 00 00 F8 and the type).
Bytes snap(std::uint16_t length, std::uint16_t type, const Bytes& payload) {
    // The ten bytes after the addresses are length at 12, DSAP at 14, SSAP at 15, control at 16,
    // organization at 17 to 19 and type at 20, so the payload starts at 22. DSAP and SSAP are
    // written as different values, AA and AB, so a page that swapped their rows would not match.
    Bytes f = cat(kDst, kSrc);
    // The elements of the braced list must share one type for the loop to deduce it, hence the
    // casts. A cast of the whole 16-bit value keeps its low byte: 0x05DC gives 0x05 and then 0xDC.
    for (std::uint8_t b :
         {std::uint8_t(length >> 8), std::uint8_t(length), std::uint8_t(0xAA), std::uint8_t(0xAB), std::uint8_t(0x03),
          std::uint8_t(0x00), std::uint8_t(0x00), std::uint8_t(0xF8), std::uint8_t(type >> 8), std::uint8_t(type)})
        f.push_back(b);
    return cat(f, payload);
}

// The IPv4 fields that tests vary, with defaults for a plain UDP header: 20 bytes long, routine
// precedence, don't fragment set. Tests name only the fields they change, and designated
// initializers must follow the declaration order, so reordering the members would stop those tests
// from compiling.
struct Ip {
    std::uint8_t protocol = 17;
    std::uint8_t ihl = 5;
    std::uint8_t tos = 0x00;
    std::uint16_t flagsFragment = 0x4000;
};

// An IPv4 header (options filled with 0xEE when IHL is above 5) followed by the transport bytes.
Bytes ipv4(const Ip& ip, const Bytes& transport) {
    Bytes h = {std::uint8_t(0x40 | ip.ihl),
               ip.tos,
               0x01,
               0x2C,
               0xBE,
               0xEF,
               std::uint8_t(ip.flagsFragment >> 8),
               std::uint8_t(ip.flagsFragment),
               0x40,
               ip.protocol,
               0xAB,
               0xCD,
               192,
               168,
               0,
               1,
               10,
               0,
               0,
               254};
    // Each header length step above 5 adds one 32-bit word of options. With 5 or less nothing is
    // added, and 20 bytes are still written, even for a header length of 0.
    for (int i = 5; i < ip.ihl; ++i) h.insert(h.end(), {0xEE, 0xEE, 0xEE, 0xEE});
    return cat(h, transport);
}

Bytes udp(std::uint16_t src, std::uint16_t dst) {
    // Eight bytes: the two ports, a message length of 0x001C = 28 and the checksum 0x9A0B. The
    // length is a fixed sample and does not describe bytes that follow.
    return {
        std::uint8_t(src >> 8), std::uint8_t(src), std::uint8_t(dst >> 8), std::uint8_t(dst), 0x00, 0x1C, 0x9A, 0x0B};
}

// The high half of offsetByte counts 32-bit words, so the default 0x50 is shown as 5 * 4 = 20
// bytes. The other fields are fixed: acknowledge number 0x00010203 = 66051, window 0xFAF0 = 64240,
// checksum 0x1234, urgent pointer 7.
Bytes tcp(std::uint16_t src, std::uint16_t dst, std::uint8_t flags, std::uint8_t offsetByte = 0x50) {
    return {std::uint8_t(src >> 8),
            std::uint8_t(src),
            std::uint8_t(dst >> 8),
            std::uint8_t(dst),
            0xFF,
            0xFF,
            0xFF,
            0xFE,  // sequence 4294967294: needs unsigned formatting
            0x00,
            0x01,
            0x02,
            0x03,
            offsetByte,
            flags,
            0xFA,
            0xF0,
            0x12,
            0x34,
            0x00,
            0x07};
}

// After type and code come the checksum 0xF7FF, identifier 0x1234 = 4660 and sequence number 9.
// All differ, so a field read from the wrong offset changes the page.
Bytes icmp(std::uint8_t type, std::uint8_t code) { return {type, code, 0xF7, 0xFF, 0x12, 0x34, 0x00, 0x09}; }

Bytes arp(std::uint16_t operation) {
    return {0x00,
            0x01,
            0x08,
            0x00,
            6,
            4,
            std::uint8_t(operation >> 8),
            std::uint8_t(operation),
            0xDE,
            0xAD,
            0xBE,
            0xEF,
            0x0A,
            0x0B,
            192,
            168,
            1,
            2,
            0xC0,
            0xFF,
            0xEE,
            0x00,
            0x00,
            0x0A,
            10,
            0,
            0,
            99};
}

// --- expected tables, from the templates ----------------------------------------------------------

const PacketTime kTime{2003, 2, 5, 14, 9, 5, 7, 42};

// The year alone decides between a time and the word Unknown. The hour is not padded while minute,
// second and millisecond are, so kTime reads 9:05:07:042; the date does not appear.
std::string expTime(const PacketTime& t) {
    if (t.year == 0)
        return "<BODY BGCOLOR=#ffffff><IMG ALIGN=right SRC=RES:logo.png><FONT SIZE=5>Packet Timestamp: "
               "Unknown</FONT><BR><HR>";
    return fmt(
        "<BODY BGCOLOR=#ffffff><IMG ALIGN=right SRC=RES:logo.png><FONT SIZE=5>Packet Timestamp: "
        "%d:%.2d:%.2d:%.3d</FONT><BR><HR>",
        t.hour, t.minute, t.second, t.millisecond);
}

// The source comes first on the page although the frame holds the destination first, so bytes 6 to
// 11 are read before 0 to 5. The table is left open here, and the caller adds its own rows and
// closes it.
std::string expAddresses(const Bytes& f) {
    return fmt("<TABLE WIDTH=460><TR><TD><b>Source Address:</b></TD><TD>%.2X:%.2X:%.2X:%.2X:%.2X:%.2X</TD></TR>", f[6],
               f[7], f[8], f[9], f[10], f[11]) +
           fmt("<TR><TD><b>Destination Address:</b></TD><TD>%.2X:%.2X:%.2X:%.2X:%.2X:%.2X</TD></TR>", f[0], f[1], f[2],
               f[3], f[4], f[5]);
}

// The type is written in upper-case hex here, 0x86DD, while expSnap writes its type and length in
// lower case. Whole pages are compared, so the letter case matters.
std::string expEthernet(const Bytes& f) {
    return "<H2><FONT COLOR=red>Ethernet_II Frame Header</FONT></H2>" + expAddresses(f) +
           fmt("<TR><TD><b>Type:</b></TD><TD>0x%.4X</TD></TR><TR><TD>-</TD><TD></TD></TR></TABLE>", be16(f, 12));
}

std::string expSnap(const Bytes& f) {
    // The same number fills both the hex and the decimal place of the length cell, as in 0x05dc
    // and 1500 bytes.
    const unsigned l = be16(f, 12);
    return "<H2><FONT COLOR=red>802.3 Frame Header</FONT></H2>" + expAddresses(f) +
           fmt("<TR><TD><b>Length:</b></TD><TD>0x%.4x &nbsp; &nbsp; ( %d bytes )</TD></TR>", l, l) +
           "<TR><TD><b>802.2 LLC:</b></TD><TD></TD></TR>" +
           fmt("<TR><TD>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp; DSAP</TD><TD>%x</TD></TR>", f[14]) +
           fmt("<TR><TD>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp; SSAP</TD><TD>%x</TD></TR>", f[15]) +
           fmt("<TR><TD>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp; Control</b></TD><TD>%x</TD></TR>", f[16]) +
           "<TR><TD><b>802.2 SNAP:</b></TD><TD></TD></TR>" +
           fmt("<TR><TD>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp; Organization "
               "Code</TD><TD>0x%.2x%.2x%.2x</TD></TR>",
               f[17], f[18], f[19]) +
           fmt("<TR><TD>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp; "
               "Type</TD><TD>0x%.4x</TD></TR><TR><TD>-</TD><TD></TD></TR></TABLE>",
               be16(f, 20));
}

// Precedence and protocol names are given by the caller, as the case expects them.
std::string expIp(const Bytes& f, std::size_t p, const char* precedence, const char* protocolName) {
    // Here p is where the IPv4 header starts: 14 behind Ethernet II, 22 behind SNAP. The header
    // length is the low half of the first byte and counts 32-bit words, so 0x45 gives 5 and 20
    // bytes.
    const unsigned ihl = f[p] & 15, tos = f[p + 1], fl = be16(f, p + 6);
    std::string s = "<H2><FONT COLOR=red>IP Header</FONT></H2>";
    s += fmt("<TABLE WIDTH=440><TR><TD><b>Version:</b></TD><TD>%d</TD></TR>", f[p] >> 4);
    s += fmt("<TR><TD><b>Length:</b>                </TD><TD>%d  &nbsp;&nbsp; (%d bytes)</TD></TR>", ihl, 4 * ihl);
    s += fmt("<TR><TD><b>Type of Service:</b>       </TD><TD>0x%.2X</TD></TR>", tos);
    s += fmt("<TR><TD>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp; Precedence</TD><TD>%s</TD></TR>", precedence);
    // The double negation turns a masked bit into 1 or 0, since the page shows a switch and not
    // the mask's value. A service type of 0x88 has 0x08 set, so of the four rows only Maximize
    // Throughput reads 1.
    s += fmt("<TR><TD>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp; Minimize Delay</TD><TD>%d</TD></TR>",
             !!(tos & 0x10));
    s += fmt("<TR><TD>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp; Maximize Throughput</TD><TD>%d</TD></TR>",
             !!(tos & 0x08));
    s += fmt("<TR><TD>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp; Maximize Reliability</TD><TD>%d</TD></TR>",
             !!(tos & 0x04));
    s += fmt("<TR><TD>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp; Minimize Monetary cost</TD><TD>%d</TD></TR>",
             !!(tos & 0x02));
    s += fmt("<TR><TD><b>Total Length:</b>          </TD><TD>%d bytes</TD></TR>", be16(f, p + 2));
    s += fmt("<TR><TD><b>Identification:</b>        </TD><TD>%d</TD></TR>", be16(f, p + 4));
    // The top three bits are shown as one number and the next two rows repeat two of them singly:
    // 0x4000 gives 0x2, with Don't fragment 1 and More fragments 0.
    s += fmt("<TR><TD><b>Flags:</b>         </TD><TD>0x%X</TD></TR>", fl >> 13);
    s += fmt("<TR><TD>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;  Don't fragment:         </TD><TD>%d</TD></TR>",
             !!(fl & 0x4000));
    s += fmt("<TR><TD>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;  More fragments:         </TD><TD>%d</TD></TR>",
             !!(fl & 0x2000));
    // The offset is shown as stored, in units of eight bytes. For 0x20B9 the cell reads 185, not
    // 1480.
    s += fmt("<TR><TD><b>Fragment Offset:</b>         </TD><TD>%d</TD></TR>", fl & 0x1FFF);
    s += fmt("<TR><TD><b>Time-to-live:</b>          </TD><TD>%d</TD></TR>", f[p + 8]);
    // protocolName brings its own leading space and parentheses, as in " ( udp )". Port labels
    // differ: they are passed as bare names and the template adds the parentheses.
    s += fmt("<TR><TD><b>Protocol:</b>              </TD><TD>0x%.2x &nbsp;&nbsp;%s</TD></TR>", f[p + 9], protocolName);
    s += fmt("<TR><TD><b>Checksum:</b>              </TD><TD>0x%.4x</TD></TR>", be16(f, p + 10));
    // The inner fmt returns a temporary string, which lives until the end of the whole statement.
    // Its c_str pointer is therefore still valid while the outer fmt copies from it.
    s += fmt("<TR><TD><b>Sender IP Address:</b>     </TD><TD>%s</TD></TR>",
             fmt("%d.%d.%d.%d", f[p + 12], f[p + 13], f[p + 14], f[p + 15]).c_str());
    s += fmt("<TR><TD><b>Dest IP Address:</b>       </TD><TD>%s</TD></TR><TR><TD>-</TD><TD></TD></TR></TABLE>",
             fmt("%d.%d.%d.%d", f[p + 16], f[p + 17], f[p + 18], f[p + 19]).c_str());
    return s;
}

// A null label means that the port has no name for this protocol, and the cell then holds the
// number alone. The separate template is needed because a null pointer may not be passed for %s.
std::string expUdp(const Bytes& f, std::size_t t, const char* srcLabel, const char* dstLabel) {
    std::string s = "<H2><FONT COLOR=red>UDP Header</FONT></H2><TABLE WIDTH=340>";
    s += srcLabel
             ? fmt("<TR><TD><b>Source Port:</b>    </TD><TD>%d &nbsp;&nbsp; ( %s )</TD></TR>", be16(f, t), srcLabel)
             : fmt("<TR><TD><b>Source Port:</b>    </TD><TD>%d</TD></TR>", be16(f, t));
    s += dstLabel ? fmt("<TR><TD><b>Destination Port:</b>  </TD><TD>%d &nbsp;&nbsp; ( %s )</TD></TR>", be16(f, t + 2),
                        dstLabel)
                  : fmt("<TR><TD><b>Destination Port:</b>  </TD><TD>%d</TD></TR>", be16(f, t + 2));
    s += fmt("<TR><TD><b>Message Length:</b>       </TD><TD>%d bytes</TD></TR>", be16(f, t + 4));
    s += fmt("<TR><TD><b>Checksum:</b>             </TD><TD>0x%.4x</TD></TR><TR><TD>-</TD><TD></TD></TR></TABLE>",
             be16(f, t + 6));
    return s;
}

// The flags text goes into its cell unchanged, with the spaces at both ends that the tests give
// it. An empty text leaves an empty cell.
std::string expTcp(const Bytes& f, std::size_t t, const char* srcLabel, const char* dstLabel, const char* flags) {
    std::string s = "<H2><FONT COLOR=red>TCP Header</FONT></H2><TABLE WIDTH=340>";
    s += srcLabel ? fmt("<TR><TD><b>Source Port:</b>          </TD><TD>%d &nbsp;&nbsp; ( %s )</TD></TR>", be16(f, t),
                        srcLabel)
                  : fmt("<TR><TD><b>Source Port:</b>          </TD><TD>%d</TD></TR>", be16(f, t));
    s += dstLabel ? fmt("<TR><TD><b>Destination Port:</b>     </TD><TD>%d &nbsp;&nbsp; ( %s )</TD></TR>",
                        be16(f, t + 2), dstLabel)
                  : fmt("<TR><TD><b>Destination Port:</b>     </TD><TD>%d</TD></TR>", be16(f, t + 2));
    s += fmt("<TR><TD><b>Sequence no.:</b>         </TD><TD>%lu</TD></TR>", be32(f, t + 4));
    s += fmt("<TR><TD><b>Acknowledge no.:</b>      </TD><TD>%lu</TD></TR>", be32(f, t + 8));
    // The high half of the byte counts 32-bit words. It is shown as given, also when it is below
    // the 20 bytes that the table itself covers: a zero byte reads 0 bytes.
    s += fmt("<TR><TD><b>Length:</b>               </TD><TD>%d bytes</TD></TR>", 4 * (f[t + 12] >> 4));
    s += fmt("<TR><TD><b>Flags:</b>               </TD><TD>%s</TD></TR>", flags);
    s += fmt("<TR><TD><b>Window Size:</b>          </TD><TD>%d</TD></TR>", be16(f, t + 14));
    s += fmt("<TR><TD><b>Checksum:</b>             </TD><TD>0x%.4x</TD></TR>", be16(f, t + 16));
    // This table closes right after its last row. The other header tables have a separator row
    // with a dash before the closing tag, so the ending cannot be shared with them.
    s += fmt("<TR><TD><b>Urgent Pointer:</b>       </TD><TD>%d</TD></TR></TABLE>", be16(f, t + 18));
    return s;
}

// The template puts parentheses around name but not around codeText. An unnamed type therefore
// leaves an empty pair of parentheses, while a code without a text leaves nothing after the
// number's spacing.
std::string expIcmp(const Bytes& f, std::size_t t, const char* name, const char* codeText) {
    return "<H2><FONT COLOR=red>ICMP Header</FONT></H2>" +
           fmt("<TABLE WIDTH=340><TR><TD><b>Type:</b></TD><TD>%d  &nbsp;&nbsp; ( %s )</TD></TR>", f[t], name) +
           fmt("<TR><TD><b>Code:</b></TD><TD>%d &nbsp;&nbsp; %s</TD></TR>", f[t + 1], codeText) +
           fmt("<TR><TD><b>Checksum:</b></TD><TD>0x%.4x</TD></TR>", be16(f, t + 2)) +
           fmt("<TR><TD><b>Identifier:</b></TD><TD>%d</TD></TR>", be16(f, t + 4)) +
           fmt("<TR><TD><b>Sequence no.:</b></TD><TD>%d</TD></TR><TR><TD>-</TD><TD></TD></TR></TABLE>", be16(f, t + 6));
}

// One byte holds two fields, version in the high half and type in the low half: 0x12 reads as
// version 1, type 2. The byte after it is not shown.
std::string expIgmp(const Bytes& f, std::size_t t) {
    return "<H2><FONT COLOR=red>IGMP Header</FONT></H2><TABLE WIDTH=340>" +
           fmt("<TR><TD><b>Version:</b></TD><TD>%d</TD></TR>", f[t] >> 4) +
           fmt("<TR><TD><b>Type:</b></TD><TD>%d</TD></TR>", f[t] & 15) +
           fmt("<TR><TD><b>Checksum:</b></TD><TD>0x%.4x</TD></TR>", be16(f, t + 2)) +
           fmt("<TR><TD><b>Group Address:</b></TD><TD>%d.%d.%d.%d</TD></TR><TR><TD>-</TD><TD></TD></TR></TABLE>",
               f[t + 4], f[t + 5], f[t + 6], f[t + 7]);
}

// Reads 22 bytes from t: four for the association id and 18 for the data. The id is narrowed to 32
// bits and then made signed, as the cell is printed with %d: FF FF FF FE reads -2.
std::string expEsp(const Bytes& f, std::size_t t) {
    std::string s = "<H2><FONT COLOR=red>SIPP-ESP Header</FONT></H2>";
    s += fmt("<TABLE WIDTH=500><TR><TD><b>Security Association ID:</b></TD><TD>%d  </TD></TR>",
             static_cast<int>(static_cast<std::uint32_t>(be32(f, t))));
    s += "<TR><TD><b>Opaque Transform Data:</b></TD><TD>";
    for (int i = 0; i < 18; ++i) s += fmt("%.2X", f[t + 4 + i]);
    s += "</TD></TR><TR><TD>-</TD><TD></TD></TR></TABLE>";
    return s;
}

// The rarp switch changes the heading only. The operation name is given separately, because it
// follows from the operation number and not from the frame's type.
std::string expArp(const Bytes& f, std::size_t p, bool rarp, const char* operationName) {
    std::string s = rarp ? "<H2><FONT COLOR=red>RARP Packet</H2></FONT>" : "<H2><FONT COLOR=red>ARP Packet</H2></FONT>";
    s += fmt("<TABLE WIDTH=340><TR><TD><b>Hardware type:</b></TD><TD>0x%.4x</TD></TR>", be16(f, p));
    s += fmt("<TR><TD><b>Protocol:</b></TD><TD>0x%.4x</TD></TR>", be16(f, p + 2));
    s += fmt("<TR><TD><b>Hardware Address len:</b></TD><TD>%d</TD></TR>", f[p + 4]);
    s += fmt("<TR><TD><b>Protocol Address len:</b></TD><TD>%d</TD></TR>", f[p + 5]);
    s += fmt("<TR><TD><b>Operation:</b></TD><TD>0x%.4x &nbsp;&nbsp; ( %s )</TD></TR>", be16(f, p + 6), operationName);
    s += fmt("<TR><TD><b>Sender Hardware Addr:</b></TD><TD>%.2X:%.2X:%.2X:%.2X:%.2X:%.2X</TD></TR>", f[p + 8], f[p + 9],
             f[p + 10], f[p + 11], f[p + 12], f[p + 13]);
    s += fmt("<TR><TD><b>Sender IP Address:</b></TD><TD>%d.%d.%d.%d</TD></TR>", f[p + 14], f[p + 15], f[p + 16],
             f[p + 17]);
    s += fmt("<TR><TD><b>Dest Hardware Addr:</b></TD><TD>%.2X:%.2X:%.2X:%.2X:%.2X:%.2X</TD></TR>", f[p + 18], f[p + 19],
             f[p + 20], f[p + 21], f[p + 22], f[p + 23]);
    s += fmt("<TR><TD><b>Dest IP Address:</b></TD><TD>%d.%d.%d.%d</TD></TR><TR><TD>-</TD><TD></TD></TR></TABLE>",
             f[p + 24], f[p + 25], f[p + 26], f[p + 27]);
    return s;
}

// Shared by the tests below. Each test runs on a new object with a freshly filled port table, so
// nothing carries over from one test to the next.
class PacketPage : public ::testing::Test {
protected:
    // Each port gets a label for one protocol only: 53 and 1028 for UDP, 80 and 6000 for TCP. A
    // lookup that ignored the protocol would then put a label where the tests expect none.
    void SetUp() override {
        addPortEntry(ports, 53, "domain", kPortUdp);
        addPortEntry(ports, 80, "www-http", kPortTcp);
        addPortEntry(ports, 1028, "udp-only", kPortUdp);
        addPortEntry(ports, 6000, "nineteen-characters", kPortTcp);
    }
    // Gives the page of one frame alone by appending to an empty string. Tests that don't care
    // about the time leave it at kTime and expect expTime(kTime) at the start.
    std::string page(const Bytes& f, const PacketTime& t = kTime) const {
        std::string out;
        appendPacketPage(out, t, f, ports);
        return out;
    }
    PortTable ports;
};

// --- tests -----------------------------------------------------------------------------------------

TEST_F(PacketPage, TimeStampLine) {
    // A type without a table of its own and no payload, so the page is just the time line and the
    // Ethernet II table.
    const Bytes f = ethernet(0x86DD, {});
    struct Case {
        PacketTime time;
        const char* shown;
    } cases[] = {
        {{0, 0, 0, 0, 0, 0, 0, 0}, "Unknown"},
        {{0, 7, 3, 9, 12, 30, 1, 500}, "Unknown"},  // year 0 means unknown, whatever the rest holds
        {{2003, 2, 5, 14, 0, 5, 7, 42}, "0:05:07:042"},
        {{2003, 2, 5, 14, 9, 5, 7, 42}, "9:05:07:042"},
        {{2026, 12, 4, 31, 23, 59, 59, 999}, "23:59:59:999"},
    };
    for (const Case& c : cases) {
        const std::string text = page(f, c.time);
        // The link header opens with the page's first H2 heading, so the text before it is exactly
        // the time line.
        EXPECT_EQ(
            text.substr(0, text.find("<H2>")),
            std::string("<BODY BGCOLOR=#ffffff><IMG ALIGN=right SRC=RES:logo.png><FONT SIZE=5>Packet Timestamp: ") +
                c.shown + "</FONT><BR><HR>");
    }
}

TEST_F(PacketPage, LinkLayerChoosesTheLayout) {
    // Protocol 89 has no transport table and no bytes follow the header, so pages with this
    // payload end after the IPv4 table.
    const Bytes ip = ipv4({.protocol = 89}, {});
    const Bytes other = ethernet(0x86DD, Bytes(40, 0x11));         // other type: header only
    const Bytes justOver = ethernet(0x05DD, Bytes(40, 0x11));      // 1501: Ethernet II with that type
    const Bytes atLimit = snap(0x05DC, 0x86DD, Bytes(40, 0x11));   // 1500: 802.3, other SNAP type
    const Bytes plainLlc = snap(0x0040, 0xE0E0, Bytes(40, 0x11));  // LLC without SNAP: still read as SNAP
    EXPECT_EQ(page(other), expTime(kTime) + expEthernet(other));
    // The exact cell is checked as well, so the expected text does not rest on the fmt templates
    // alone.
    EXPECT_NE(page(other).find("<TD>0x86DD</TD>"), std::string::npos);
    EXPECT_EQ(page(justOver), expTime(kTime) + expEthernet(justOver));
    EXPECT_EQ(page(atLimit), expTime(kTime) + expSnap(atLimit));
    EXPECT_NE(page(atLimit).find("<TD>0x05dc &nbsp; &nbsp; ( 1500 bytes )</TD>"), std::string::npos);
    EXPECT_EQ(page(plainLlc), expTime(kTime) + expSnap(plainLlc));

    // SNAP types 0x0800 and 0x0806 lead to the IPv4 and ARP tables read from offset 22.
    const Bytes snapIp = snap(0x0030, 0x0800, ip);
    EXPECT_EQ(page(snapIp), expTime(kTime) + expSnap(snapIp) + expIp(snapIp, 22, "Routine", " ( unknown )"));
    const Bytes snapArp = snap(0x0030, 0x0806, arp(1));
    EXPECT_EQ(page(snapArp), expTime(kTime) + expSnap(snapArp) + expArp(snapArp, 22, false, "arp request"));
}

TEST_F(PacketPage, ArpAndRarpOperations) {
    struct Case {
        std::uint16_t operation;
        const char* name;
    } cases[] = {{1, "arp request"}, {2, "arp reply"},    {3, "rarp request"},
                 {4, "rarp reply"},  {0, "unknown type"}, {0x0105, "unknown type"}};
    // Every operation is tried under both frame types. An operation of 3 reads rarp request even
    // in an ARP frame, since only the heading depends on the type.
    for (const Case& c : cases) {
        for (bool rarp : {false, true}) {
            const Bytes f = ethernet(rarp ? 0x8035 : 0x0806, arp(c.operation));
            EXPECT_EQ(page(f), expTime(kTime) + expEthernet(f) + expArp(f, 14, rarp, c.name)) << c.operation;
        }
    }
    const std::string reply = page(ethernet(0x0806, arp(2)));
    EXPECT_NE(reply.find("<TD>0x0002 &nbsp;&nbsp; ( arp reply )</TD>"), std::string::npos);
}

TEST_F(PacketPage, Ipv4HeaderFields) {
    struct Case {
        // The service type's top three bits choose the precedence and the next four fill the
        // switch rows: 0x3E is 001 1111 0, so Priority with all four at 1. Protocols 2 and 50 are
        // named unknown here although both have a table when their bytes are present.
        Ip ip;
        const char* precedence;
        const char* protocolName;
        const char* flagsCell;  // the cells of Flags, Don't fragment, More fragments, Fragment Offset
    } cases[] = {
        {{.protocol = 89, .tos = 0x00, .flagsFragment = 0x4000}, "Routine", " ( unknown )", "0x2|1|0|0"},
        {{.protocol = 89, .tos = 0x3E, .flagsFragment = 0x20B9}, "Priority", " ( unknown )", "0x1|0|1|185"},
        {{.protocol = 89, .tos = 0x40, .flagsFragment = 0xFFFF}, "Immediate", " ( unknown )", "0x7|1|1|8191"},
        {{.protocol = 89, .tos = 0x70, .flagsFragment = 0x0000}, "Flash", " ( unknown )", "0x0|0|0|0"},
        {{.protocol = 89, .tos = 0x88}, "Flash Override", " ( unknown )", "0x2|1|0|0"},
        {{.protocol = 89, .tos = 0xA4}, "CRITIC/ECP", " ( unknown )", "0x2|1|0|0"},
        {{.protocol = 89, .tos = 0xC2}, "Internetwork Control", " ( unknown )", "0x2|1|0|0"},
        {{.protocol = 89, .tos = 0xFF}, "Network Control", " ( unknown )", "0x2|1|0|0"},
        {{.protocol = 2, .tos = 0x00}, "Routine", " ( unknown )", "0x2|1|0|0"},
        {{.protocol = 50, .tos = 0x00}, "Routine", " ( unknown )", "0x2|1|0|0"},
    };
    for (const Case& c : cases) {
        // No transport bytes: the page ends after the IPv4 table whatever the protocol.
        const Bytes f = ethernet(0x0800, ipv4(c.ip, {}));
        const std::string text = page(f);
        EXPECT_EQ(text, expTime(kTime) + expEthernet(f) + expIp(f, 14, c.precedence, c.protocolName)) << c.precedence;
        std::string cells;
        for (const char* label : {"Flags:</b>         </TD><TD>", "Don't fragment:         </TD><TD>",
                                  "More fragments:         </TD><TD>", "Fragment Offset:</b>         </TD><TD>"}) {
            // Finds where the label ends, which is where its cell's value begins; the value then
            // runs to the next tag. For 0x20B9 the four values join to 0x1|0|1|185, which checks
            // the bit splitting against literals and not against the same masks in expIp.
            const std::size_t at = text.find(label) + std::string(label).size();
            if (!cells.empty()) cells += '|';
            cells += text.substr(at, text.find('<', at) - at);
        }
        EXPECT_EQ(cells, c.flagsCell) << c.precedence;
    }
    const std::string udpPage = page(ethernet(0x0800, ipv4({.protocol = 17}, udp(1, 2))));
    EXPECT_NE(udpPage.find("<TD>0x11 &nbsp;&nbsp; ( udp )</TD>"), std::string::npos);
}

TEST_F(PacketPage, HeaderLengthPlacesTheTransportHeader) {
    // IHL 6: the transport header is read at P+24 and the option bytes are not shown.
    const Bytes six = ethernet(0x0800, ipv4({.protocol = 17, .ihl = 6}, udp(1028, 53)));
    // The header is 6 * 4 = 24 bytes long, so the UDP header lies at 14 + 24 = 38.
    EXPECT_EQ(page(six), expTime(kTime) + expEthernet(six) + expIp(six, 14, "Routine", " ( udp )") +
                             expUdp(six, 38, "udp-only", "domain"));
    // The four option bytes are all EE, so they would show up as this run if they were printed as
    // plain hex.
    EXPECT_EQ(page(six).find("EEEEEEEE"), std::string::npos);
    // IHL 0 is used as it stands: T = P, so the IPv4 header's own bytes are read as UDP.
    const Bytes zero = ethernet(0x0800, ipv4({.protocol = 17, .ihl = 0}, {}));
    // Read as UDP from offset 14, the IPv4 header's first bytes 40 00 and 01 2C become the ports
    // 16384 and 300. Neither is in the port table, so no labels are expected.
    EXPECT_EQ(page(zero), expTime(kTime) + expEthernet(zero) + expIp(zero, 14, "Routine", " ( udp )") +
                              expUdp(zero, 14, nullptr, nullptr));
    // A later fragment still gets its transport table.
    const Bytes fragment = ethernet(0x0800, ipv4({.protocol = 6, .flagsFragment = 0x20B9}, tcp(80, 1028, 0x10)));
    // The fragment offset is 185, so these bytes would not be a TCP header in real traffic. The
    // page is still expected to read them as one.
    EXPECT_EQ(page(fragment), expTime(kTime) + expEthernet(fragment) + expIp(fragment, 14, "Routine", " ( tcp )") +
                                  expTcp(fragment, 34, "www-http", nullptr, " ACK "));
}

TEST_F(PacketPage, PortLabelsAreLookedUpPerProtocol) {
    struct Case {
        bool isTcp;
        std::uint16_t src, dst;
        const char* srcLabel;
        const char* dstLabel;
    } cases[] = {
        {false, 1028, 53, "udp-only", "domain"},
        {false, 1029, 53, nullptr, "domain"},
        {false, 80, 1029, nullptr, nullptr},    // 80 has a TCP label only
        {true, 80, 1028, "www-http", nullptr},  // 1028 has a UDP label only
        {true, 53, 6000, nullptr, "nineteen-characters"},
        {true, 0, 0, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // The conditional gives an int, and braces do not allow it to narrow silently to the
        // one-byte protocol field, hence the cast. The flags 0x18 are ACK (0x10) and PSH (0x08),
        // matching the text expected below.
        const Bytes f = ethernet(0x0800, ipv4({.protocol = std::uint8_t(c.isTcp ? 6 : 17)},
                                              c.isTcp ? tcp(c.src, c.dst, 0x18) : udp(c.src, c.dst)));
        const std::string transport =
            c.isTcp ? expTcp(f, 34, c.srcLabel, c.dstLabel, " ACK + PSH ") : expUdp(f, 34, c.srcLabel, c.dstLabel);
        EXPECT_EQ(page(f), expTime(kTime) + expEthernet(f) +
                               expIp(f, 14, "Routine", c.isTcp ? " ( tcp )" : " ( udp )") + transport)
            << c.src << "->" << c.dst;
    }
    // Exact cells, as they read on the page.
    const std::string text = page(ethernet(0x0800, ipv4({.protocol = 17}, udp(1029, 53))));
    // One frame shows both forms of the cell: 1029 has no label and stands alone, 53 has one and
    // is followed by its name.
    EXPECT_NE(text.find("<TD>1029</TD>"), std::string::npos);
    EXPECT_NE(text.find("<TD>53 &nbsp;&nbsp; ( domain )</TD>"), std::string::npos);
}

TEST_F(PacketPage, TcpFlagTextsAndFixedFields) {
    struct Case {
        // Only the low six bits have names, so 0xC0 gives an empty text and 0xC2 just SYN. The
        // names come in the fixed order ACK, SYN, FIN, RST, PSH, URG, not in bit order: 0x24 holds
        // URG (0x20) and RST (0x04) and reads RST first.
        std::uint8_t flags;
        const char* text;
    } cases[] = {
        {0x12, " ACK + SYN "},
        {0x00, ""},
        {0x10, " ACK "},
        {0x18, " ACK + PSH "},
        {0x01, " FIN "},
        {0x24, " RST + URG "},
        {0xC0, ""},
        {0xC2, " SYN "},
        {0x3F, " ACK + SYN + FIN + RST + PSH + URG "},
    };
    for (const Case& c : cases) {
        // Neither port is in the fixture's table, so both labels are null and only the flags
        // change from case to case.
        const Bytes f = ethernet(0x0800, ipv4({.protocol = 6}, tcp(1234, 5678, c.flags)));
        EXPECT_EQ(page(f), expTime(kTime) + expEthernet(f) + expIp(f, 14, "Routine", " ( tcp )") +
                               expTcp(f, 34, nullptr, nullptr, c.text))
            << int(c.flags);
    }
    // A data offset of 0 reads "0 bytes"; the sequence number is unsigned.
    const std::string text = page(ethernet(0x0800, ipv4({.protocol = 6}, tcp(1, 2, 0, 0x00))));
    // The opening cell tag is part of the search on purpose: the IPv4 total length reads 300
    // bytes, which would match a search for the ending alone.
    EXPECT_NE(text.find("<TD>0 bytes</TD>"), std::string::npos);
    EXPECT_NE(text.find("<TD>4294967294</TD>"), std::string::npos);
    EXPECT_NE(text.find("<TD><b>Flags:</b>               </TD><TD></TD>"), std::string::npos);
}

TEST_F(PacketPage, IcmpTypeNames) {
    // Indexed by type number, 0 to 16. An empty entry is a type without a name, which shows as
    // empty parentheses.
    const char* names[] = {"echo reply",
                           "",
                           "",
                           "destination unreachable",
                           "source quench",
                           "redirect",
                           "alternate host address",
                           "",
                           "echo request",
                           "router advertisement",
                           "router selection",
                           "time exceeded",
                           "parameter problem",
                           "timestamp request",
                           "timestamp reply",
                           "information request",
                           "information reply"};
    // Runs one past the last entry, so type 17 checks that the names end there; the test on 16
    // below keeps the array from being read beyond its end. Code 99 has no text for any type,
    // which leaves the type name as the only text that varies.
    for (unsigned type = 0; type <= 17; ++type) {
        const Bytes f = ethernet(0x0800, ipv4({.protocol = 1}, icmp(std::uint8_t(type), 99)));
        EXPECT_EQ(page(f), expTime(kTime) + expEthernet(f) + expIp(f, 14, "Routine", " ( icmp )") +
                               expIcmp(f, 34, type <= 16 ? names[type] : "", ""))
            << type;
    }
    const std::string forty = page(ethernet(0x0800, ipv4({.protocol = 1}, icmp(40, 0))));
    // Types 40 and 255 lie far beyond the named ones. The number is still shown, and the empty
    // name leaves two spaces between the parentheses.
    EXPECT_NE(forty.find("<TD>40  &nbsp;&nbsp; (  )</TD>"), std::string::npos);
    const std::string last = page(ethernet(0x0800, ipv4({.protocol = 1}, icmp(255, 0))));
    EXPECT_NE(last.find("<TD>255  &nbsp;&nbsp; (  )</TD>"), std::string::npos);
}

TEST_F(PacketPage, IcmpCodeTexts) {
    struct Case {
        // The same code reads differently under different types: code 1 is host unreachable for 3,
        // host redirect for 5 and reassembly time exceeded for 11. The cases include the gaps at
        // 8, 13 and 14 of type 3, the first code past each list, and types 0 and 4, which have no
        // code texts.
        std::uint8_t type, code;
        const char* text;
    } cases[] = {
        {3, 0, " ( net unreachable )"},
        {3, 1, " ( host unreachable )"},
        {3, 2, " ( protocol unreachable )"},
        {3, 3, " ( port unreachable )"},
        {3, 4, " ( fragmentation needed )"},
        {3, 5, " ( source route failed )"},
        {3, 6, " ( destination network unknown )"},
        {3, 7, " ( destination host unknown )"},
        {3, 8, ""},
        {3, 9, " ( destination network administratively prohibited )"},
        {3, 10, " ( destination host administratively prohibited )"},
        {3, 11, " ( network unreachable for TOS )"},
        {3, 12, " ( host unreachable for TOS )"},
        {3, 13, ""},
        {3, 14, ""},
        {3, 15, " ( precedence cutoff in effect )"},
        {3, 16, ""},
        {5, 0, " ( network redirect )"},
        {5, 1, " ( host redirect )"},
        {5, 2, " ( type of service and network redirect )"},
        {5, 3, " ( type of service and host redirect )"},
        {5, 4, ""},
        {11, 0, " ( TTL Exceeded in transit )"},
        {11, 1, " ( fragment reassembly time exceeded )"},
        {11, 2, ""},
        {12, 0, " ( IP header bad )"},
        {12, 1, " ( required option missing )"},
        {12, 2, ""},
        {0, 0, ""},
        {4, 1, ""},
    };
    for (const Case& c : cases) {
        const std::string text = page(ethernet(0x0800, ipv4({.protocol = 1}, icmp(c.type, c.code))));
        // Only the Code row is searched for, since IcmpTypeNames compares the whole table. The row
        // includes its label, so an equal number elsewhere on the page cannot match.
        const std::string cell = fmt("<TR><TD><b>Code:</b></TD><TD>%d &nbsp;&nbsp; %s</TD></TR>", c.code, c.text);
        EXPECT_NE(text.find(cell), std::string::npos) << int(c.type) << "/" << int(c.code);
    }
    // With no text the cell keeps the spacing behind the number, so it ends in a blank and not
    // directly after 13.
    const std::string t3c13 = page(ethernet(0x0800, ipv4({.protocol = 1}, icmp(3, 13))));
    EXPECT_NE(t3c13.find("<TD>13 &nbsp;&nbsp; </TD>"), std::string::npos);
}

TEST_F(PacketPage, IgmpEspAndOtherProtocols) {
    // The first byte 0x12 has different halves, so swapping version and type would show. The
    // protocol name stays unknown even though the IGMP table follows.
    const Bytes igmp = ethernet(0x0800, ipv4({.protocol = 2}, {0x12, 0x00, 0xEE, 0x9B, 224, 0, 0, 251}));
    EXPECT_EQ(page(igmp),
              expTime(kTime) + expEthernet(igmp) + expIp(igmp, 14, "Routine", " ( unknown )") + expIgmp(igmp, 34));
    EXPECT_NE(page(igmp).find("<TD><b>Version:</b></TD><TD>1</TD></TR><TR><TD><b>Type:</b></TD><TD>2</TD>"),
              std::string::npos);

    Bytes espBytes = {0xFF, 0xFF, 0xFF, 0xFE};
    // Eighteen different bytes, A0 to B1, so one that is dropped, repeated or out of order changes
    // the data cell.
    for (int i = 0; i < 18; ++i) espBytes.push_back(std::uint8_t(0xA0 + i));
    const Bytes esp = ethernet(0x0800, ipv4({.protocol = 50}, espBytes));
    EXPECT_EQ(page(esp),
              expTime(kTime) + expEthernet(esp) + expIp(esp, 14, "Routine", " ( unknown )") + expEsp(esp, 34));
    EXPECT_NE(page(esp).find("<TD>-2  </TD>"), std::string::npos);
    // 80 00 00 00 is the lowest signed 32-bit value, the far end of the range for the signed id
    // cell.
    espBytes[0] = 0x80, espBytes[1] = espBytes[2] = espBytes[3] = 0;
    EXPECT_NE(page(ethernet(0x0800, ipv4({.protocol = 50}, espBytes))).find("<TD>-2147483648  </TD>"),
              std::string::npos);

    // Thirty bytes would be enough for any of the transport tables here, so it is the protocol
    // number that ends the page after IPv4, not a lack of data.
    const Bytes other = ethernet(0x0800, ipv4({.protocol = 89}, Bytes(30, 0x55)));
    EXPECT_EQ(page(other), expTime(kTime) + expEthernet(other) + expIp(other, 14, "Routine", " ( unknown )"));
}

TEST_F(PacketPage, AppendsBehindExistingText) {
    std::string out = "<!-- kept -->";
    // A one-byte frame is too short for a link header and adds the time line only. The text
    // already in the string must stay in front, as the page is appended and does not replace it.
    appendPacketPage(out, kTime, Bytes{1}, ports);
    EXPECT_EQ(out, "<!-- kept -->" + expTime(kTime));
}

// A table is written only when every field it reads lies inside the frame; the page ends after the
// last whole table. Each case cuts a frame one byte short of a table's end and exactly at it.
TEST_F(PacketPage, ShortFramesEndAfterTheLastWholeTable) {
    // Full frames to cut from. Table ends follow from the header sizes: 14 for Ethernet II, 22 for
    // SNAP, then 28 for ARP or 20 for IPv4, then 8 for UDP, ICMP and IGMP, 20 for TCP and 22 for
    // ESP. TCP behind Ethernet II thus ends at 14 + 20 + 20 = 54.
    const Bytes eth = ethernet(0x0800, {});
    const Bytes snapOnly = snap(0x0030, 0x0800, {});
    const Bytes arpFrame = ethernet(0x0806, arp(1));
    const Bytes snapArp = snap(0x0030, 0x0806, arp(2));
    const Bytes udpFrame = ethernet(0x0800, ipv4({.protocol = 17}, udp(1028, 53)));
    const Bytes tcpFrame = ethernet(0x0800, ipv4({.protocol = 6}, tcp(80, 1028, 0x12)));
    const Bytes icmpFrame = ethernet(0x0800, ipv4({.protocol = 1}, icmp(8, 0)));
    const Bytes igmpFrame = ethernet(0x0800, ipv4({.protocol = 2}, {0x11, 0, 0xEE, 0xFE, 224, 0, 0, 1}));
    const Bytes espFrame = ethernet(0x0800, ipv4({.protocol = 50}, Bytes(22, 0x5A)));
    const Bytes optionsUdp = ethernet(0x0800, ipv4({.protocol = 17, .ihl = 6}, udp(1, 2)));
    const Bytes snapUdp = snap(0x0030, 0x0800, ipv4({.protocol = 17}, udp(7, 9)));
    // The builder writes all 40 option bytes, so the frame is 14 + 60 = 74 bytes long. The
    // transport header would start exactly where the frame ends.
    const Bytes bigIhl = ethernet(0x0800, ipv4({.protocol = 17, .ihl = 15}, {}));

    const std::string t = expTime(kTime);
    // The IPv4 table reads header bytes only, so one text serves every cut of udpFrame that keeps
    // the first 34 bytes.
    const std::string ipUdp = expIp(udpFrame, 14, "Routine", " ( udp )");
    struct Case {
        // Refers to the frames above, which outlive the table of cases. The expected text is also
        // built from the uncut frame, so the exp functions never read past an end.
        const Bytes& frame;
        std::size_t length;
        std::string expected;
    } cases[] = {
        {eth, 0, t},
        {eth, 1, t},
        {eth, 12, t},
        {eth, 13, t},
        {eth, 14, t + expEthernet(eth)},
        {snapOnly, 21, t},
        {snapOnly, 22, t + expSnap(snapOnly)},
        {arpFrame, 41, t + expEthernet(arpFrame)},
        {arpFrame, 42, t + expEthernet(arpFrame) + expArp(arpFrame, 14, false, "arp request")},
        {snapArp, 49, t + expSnap(snapArp)},
        {snapArp, 50, t + expSnap(snapArp) + expArp(snapArp, 22, false, "arp reply")},
        {udpFrame, 33, t + expEthernet(udpFrame)},
        {udpFrame, 34, t + expEthernet(udpFrame) + ipUdp},
        {udpFrame, 41, t + expEthernet(udpFrame) + ipUdp},
        {udpFrame, 42, t + expEthernet(udpFrame) + ipUdp + expUdp(udpFrame, 34, "udp-only", "domain")},
        {tcpFrame, 53, t + expEthernet(tcpFrame) + expIp(tcpFrame, 14, "Routine", " ( tcp )")},
        {tcpFrame, 54,
         t + expEthernet(tcpFrame) + expIp(tcpFrame, 14, "Routine", " ( tcp )") +
             expTcp(tcpFrame, 34, "www-http", nullptr, " ACK + SYN ")},
        {icmpFrame, 41, t + expEthernet(icmpFrame) + expIp(icmpFrame, 14, "Routine", " ( icmp )")},
        {icmpFrame, 42,
         t + expEthernet(icmpFrame) + expIp(icmpFrame, 14, "Routine", " ( icmp )") +
             expIcmp(icmpFrame, 34, "echo request", "")},
        {igmpFrame, 41, t + expEthernet(igmpFrame) + expIp(igmpFrame, 14, "Routine", " ( unknown )")},
        {igmpFrame, 42,
         t + expEthernet(igmpFrame) + expIp(igmpFrame, 14, "Routine", " ( unknown )") + expIgmp(igmpFrame, 34)},
        {espFrame, 55, t + expEthernet(espFrame) + expIp(espFrame, 14, "Routine", " ( unknown )")},
        {espFrame, 56,
         t + expEthernet(espFrame) + expIp(espFrame, 14, "Routine", " ( unknown )") + expEsp(espFrame, 34)},
        {optionsUdp, 45, t + expEthernet(optionsUdp) + expIp(optionsUdp, 14, "Routine", " ( udp )")},
        {optionsUdp, 46,
         t + expEthernet(optionsUdp) + expIp(optionsUdp, 14, "Routine", " ( udp )") +
             expUdp(optionsUdp, 38, nullptr, nullptr)},
        {snapUdp, 41, t + expSnap(snapUdp)},
        {snapUdp, 42, t + expSnap(snapUdp) + expIp(snapUdp, 22, "Routine", " ( udp )")},
        {snapUdp, 49, t + expSnap(snapUdp) + expIp(snapUdp, 22, "Routine", " ( udp )")},
        {snapUdp, 50,
         t + expSnap(snapUdp) + expIp(snapUdp, 22, "Routine", " ( udp )") + expUdp(snapUdp, 42, nullptr, nullptr)},
        // IHL 15 puts T at 74, beyond this frame's end.
        {bigIhl, bigIhl.size(), t + expEthernet(bigIhl) + expIp(bigIhl, 14, "Routine", " ( udp )")},
    };
    for (const Case& c : cases) {
        // Stops the test before a length beyond the frame could form an iterator past its end in
        // the copy below.
        ASSERT_LE(c.length, c.frame.size());
        // An exact-size copy, so a read past the end is caught by the sanitizer build.
        const Bytes cut(c.frame.begin(), c.frame.begin() + static_cast<std::ptrdiff_t>(c.length));
        EXPECT_EQ(page(cut), c.expected) << "length " << c.length;
    }
}

// Cutting any frame anywhere gives a page that is a prefix of the whole frame's page.
TEST_F(PacketPage, EveryPrefixGivesAPrefixOfThePage) {
    // The frames cover both link headers, ARP, three transport tables and a header with options:
    // with a header length of 7, TCP starts at 14 + 28 = 42 and ends at 62.
    const Bytes frames[] = {
        ethernet(0x0806, arp(1)),
        snap(0x0030, 0x8035, arp(3)),
        ethernet(0x0800, ipv4({.protocol = 6, .ihl = 7}, tcp(80, 6000, 0x3F))),
        snap(0x0030, 0x0800, ipv4({.protocol = 50}, Bytes(22, 0x81))),
        ethernet(0x0800, ipv4({.protocol = 1}, icmp(11, 0))),
    };
    for (const Bytes& f : frames) {
        const std::string whole = page(f);
        // Starts with the empty frame and includes the full length, where the two pages must be
        // equal.
        for (std::size_t n = 0; n <= f.size(); ++n) {
            const Bytes cut(f.begin(), f.begin() + static_cast<std::ptrdiff_t>(n));
            const std::string part = page(cut);
            // If the cut frame's page were longer than the whole one, the compared range would end
            // early and the result would not be 0, so extra text fails as well as different text.
            EXPECT_EQ(whole.compare(0, part.size(), part), 0) << n;
        }
    }
}

}  // namespace
}  // namespace corvane
