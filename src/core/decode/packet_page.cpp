#include "decode/packet_page.h"

#include <string_view>

#include "capture/frame_summary.h"
#include "decode/arp_operations.h"
#include "decode/icmp_codes.h"
#include "decode/ip_names.h"
#include "decode/port_table.h"
#include "decode/tcp_flags.h"
#include "decode/text_writer.h"
#include "util/byte_reader.h"

namespace corvane {
namespace {

// Frames reach the page with any length (a packet file or the packet generator may hold a single
// byte), while every table reads fixed positions. So each table is written only when every field
// it reads lies inside the frame, and the page ends after the last table that was written whole:
//   frame header  bytes 0..13 (Ethernet II) or 0..21 (802.3), else the time-stamp line alone;
//   ARP / RARP    P..P+27        IPv4   P..P+19
//   UDP, ICMP, IGMP  T..T+7      TCP    T..T+19      ESP    T..T+21
constexpr std::size_t kEthernetHeader = 14;
constexpr std::size_t kSnapHeader = 22;
constexpr std::size_t kArpSize = 28;
constexpr std::size_t kIpSize = 20;
constexpr std::size_t kUdpSize = 8;
constexpr std::size_t kTcpSize = 20;
constexpr std::size_t kIcmpSize = 8;
constexpr std::size_t kIgmpSize = 8;
constexpr std::size_t kEspSize = 22;

void timeLine(TextWriter& w, const PacketTime& time) {
    if (time.year == 0) {
        w.lit(
            "<BODY BGCOLOR=#ffffff><IMG ALIGN=right SRC=RES:logo.png><FONT SIZE=5>Packet Timestamp: "
            "Unknown</FONT><BR><HR>");
        return;
    }
    w.lit("<BODY BGCOLOR=#ffffff><IMG ALIGN=right SRC=RES:logo.png><FONT SIZE=5>Packet Timestamp: ");
    w.dec(time.hour);
    w.ch(':');
    w.dec(time.minute, 2);
    w.ch(':');
    w.dec(time.second, 2);
    w.ch(':');
    w.dec(time.millisecond, 3);
    w.lit("</FONT><BR><HR>");
}

void frameHeader(TextWriter& w, const ByteReader& r, bool ethernet2, std::uint16_t length, std::uint16_t frameType) {
    if (ethernet2)
        w.lit("<H2><FONT COLOR=red>Ethernet_II Frame Header</FONT></H2>");
    else
        w.lit("<H2><FONT COLOR=red>802.3 Frame Header</FONT></H2>");
    // The source address comes first although it follows the destination in the frame.
    w.lit("<TABLE WIDTH=460><TR><TD><b>Source Address:</b></TD><TD>");
    w.hardwareAddress(r, 6, true);
    w.lit("</TD></TR><TR><TD><b>Destination Address:</b></TD><TD>");
    w.hardwareAddress(r, 0, true);
    w.lit("</TD></TR>");
    if (ethernet2) {
        w.lit("<TR><TD><b>Type:</b></TD><TD>0x");
        w.hex4(frameType, true);
        w.lit("</TD></TR><TR><TD>-</TD><TD></TD></TR></TABLE>");
        return;
    }
    w.lit("<TR><TD><b>Length:</b></TD><TD>0x");
    w.hex4(length, false);
    w.lit(" &nbsp; &nbsp; ( ");
    w.dec(length);
    w.lit(" bytes )</TD></TR>");
    w.lit("<TR><TD><b>802.2 LLC:</b></TD><TD></TD></TR>");
    w.lit("<TR><TD>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp; DSAP</TD><TD>");
    w.hex(r.u8(14), false);
    w.lit("</TD></TR><TR><TD>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp; SSAP</TD><TD>");
    w.hex(r.u8(15), false);
    w.lit("</TD></TR><TR><TD>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp; Control</b></TD><TD>");
    w.hex(r.u8(16), false);
    w.lit("</TD></TR>");
    w.lit("<TR><TD><b>802.2 SNAP:</b></TD><TD></TD></TR>");
    w.lit("<TR><TD>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp; Organization Code</TD><TD>0x");
    w.hex2(r.u8(17), false);
    w.hex2(r.u8(18), false);
    w.hex2(r.u8(19), false);
    w.lit("</TD></TR><TR><TD>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp; Type</TD><TD>0x");
    w.hex4(frameType, false);
    w.lit("</TD></TR><TR><TD>-</TD><TD></TD></TR></TABLE>");
}

// Read with the Ethernet and IPv4 layout whatever the two length fields say.
void arpTable(TextWriter& w, const ByteReader& r, std::size_t p) {
    w.lit("<TABLE WIDTH=340><TR><TD><b>Hardware type:</b></TD><TD>0x");
    w.hex4(r.be16(p), false);
    w.lit("</TD></TR><TR><TD><b>Protocol:</b></TD><TD>0x");
    w.hex4(r.be16(p + 2), false);
    w.lit("</TD></TR><TR><TD><b>Hardware Address len:</b></TD><TD>");
    w.dec(r.u8(p + 4));
    w.lit("</TD></TR><TR><TD><b>Protocol Address len:</b></TD><TD>");
    w.dec(r.u8(p + 5));
    const std::uint16_t operation = r.be16(p + 6);
    w.lit("</TD></TR><TR><TD><b>Operation:</b></TD><TD>0x");
    w.hex4(operation, false);
    w.lit(" &nbsp;&nbsp; ( ");
    w.text(arpOperationName(operation));
    w.lit(" )</TD></TR><TR><TD><b>Sender Hardware Addr:</b></TD><TD>");
    w.hardwareAddress(r, p + 8, true);
    w.lit("</TD></TR><TR><TD><b>Sender IP Address:</b></TD><TD>");
    w.dotted(r, p + 14);
    w.lit("</TD></TR><TR><TD><b>Dest Hardware Addr:</b></TD><TD>");
    w.hardwareAddress(r, p + 18, true);
    w.lit("</TD></TR><TR><TD><b>Dest IP Address:</b></TD><TD>");
    w.dotted(r, p + 24);
    w.lit("</TD></TR><TR><TD>-</TD><TD></TD></TR></TABLE>");
}

void ipTable(TextWriter& w, const ByteReader& r, std::size_t p) {
    const std::uint8_t versionIhl = r.u8(p);
    const unsigned ihl = versionIhl & 15u;
    const std::uint8_t tos = r.u8(p + 1);
    const std::uint16_t f = r.be16(p + 6);
    const std::uint8_t protocol = r.u8(p + 9);
    w.lit("<H2><FONT COLOR=red>IP Header</FONT></H2>");
    w.lit("<TABLE WIDTH=440><TR><TD><b>Version:</b></TD><TD>");
    w.dec(versionIhl >> 4);
    w.lit("</TD></TR><TR><TD><b>Length:</b>                </TD><TD>");
    w.dec(ihl);
    w.lit("  &nbsp;&nbsp; (");
    w.dec(4 * ihl);
    w.lit(" bytes)</TD></TR><TR><TD><b>Type of Service:</b>       </TD><TD>0x");
    w.hex2(tos, true);
    w.lit("</TD></TR><TR><TD>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp; Precedence</TD><TD>");
    w.text(ipPrecedenceName(tos));
    w.lit("</TD></TR><TR><TD>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp; Minimize Delay</TD><TD>");
    w.ch((tos & 0x10) ? '1' : '0');
    w.lit("</TD></TR><TR><TD>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp; Maximize Throughput</TD><TD>");
    w.ch((tos & 0x08) ? '1' : '0');
    w.lit("</TD></TR><TR><TD>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp; Maximize Reliability</TD><TD>");
    w.ch((tos & 0x04) ? '1' : '0');
    w.lit("</TD></TR><TR><TD>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp; Minimize Monetary cost</TD><TD>");
    w.ch((tos & 0x02) ? '1' : '0');
    w.lit("</TD></TR><TR><TD><b>Total Length:</b>          </TD><TD>");
    w.dec(r.be16(p + 2));
    w.lit(" bytes</TD></TR><TR><TD><b>Identification:</b>        </TD><TD>");
    w.dec(r.be16(p + 4));
    w.lit("</TD></TR><TR><TD><b>Flags:</b>         </TD><TD>0x");
    w.hex(f >> 13, true);
    w.lit("</TD></TR><TR><TD>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;  Don't fragment:         </TD><TD>");
    w.ch((f & 0x4000) ? '1' : '0');
    w.lit("</TD></TR><TR><TD>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;  More fragments:         </TD><TD>");
    w.ch((f & 0x2000) ? '1' : '0');
    w.lit("</TD></TR><TR><TD><b>Fragment Offset:</b>         </TD><TD>");
    w.dec(f & 0x1FFFu);
    w.lit("</TD></TR><TR><TD><b>Time-to-live:</b>          </TD><TD>");
    w.dec(r.u8(p + 8));
    w.lit("</TD></TR><TR><TD><b>Protocol:</b>              </TD><TD>0x");
    w.hex2(protocol, false);
    w.lit(" &nbsp;&nbsp;");
    w.text(ipProtocolName(protocol));
    w.lit("</TD></TR><TR><TD><b>Checksum:</b>              </TD><TD>0x");
    w.hex4(r.be16(p + 10), false);
    w.lit("</TD></TR><TR><TD><b>Sender IP Address:</b>     </TD><TD>");
    w.dotted(r, p + 12);
    w.lit("</TD></TR><TR><TD><b>Dest IP Address:</b>       </TD><TD>");
    w.dotted(r, p + 16);
    w.lit("</TD></TR><TR><TD>-</TD><TD></TD></TR></TABLE>");
}

// The port cell after the row's label text: "%d &nbsp;&nbsp; ( %s )" with a label, "%d" without.
// The label is copied because pages are built on worker threads while the Ports dialog may edit
// the table.
void portCell(TextWriter& w, const PortTable& ports, std::uint16_t port, std::uint8_t protocol) {
    w.dec(port);
    char label[kPortLabelMax + 1];
    if (copyPortLabel(ports, port, protocol, label)) {
        w.lit(" &nbsp;&nbsp; ( ");
        w.text(label);
        w.lit(" )");
    }
    w.lit("</TD></TR>");
}

void udpTable(TextWriter& w, const ByteReader& r, std::size_t t, const PortTable& ports) {
    w.lit("<H2><FONT COLOR=red>UDP Header</FONT></H2><TABLE WIDTH=340>");
    w.lit("<TR><TD><b>Source Port:</b>    </TD><TD>");
    portCell(w, ports, r.be16(t), kPortUdp);
    w.lit("<TR><TD><b>Destination Port:</b>  </TD><TD>");
    portCell(w, ports, r.be16(t + 2), kPortUdp);
    w.lit("<TR><TD><b>Message Length:</b>       </TD><TD>");
    w.dec(r.be16(t + 4));
    w.lit(" bytes</TD></TR><TR><TD><b>Checksum:</b>             </TD><TD>0x");
    w.hex4(r.be16(t + 6), false);
    w.lit("</TD></TR><TR><TD>-</TD><TD></TD></TR></TABLE>");
}

void tcpTable(TextWriter& w, const ByteReader& r, std::size_t t, const PortTable& ports) {
    w.lit("<H2><FONT COLOR=red>TCP Header</FONT></H2><TABLE WIDTH=340>");
    w.lit("<TR><TD><b>Source Port:</b>          </TD><TD>");
    portCell(w, ports, r.be16(t), kPortTcp);
    w.lit("<TR><TD><b>Destination Port:</b>     </TD><TD>");
    portCell(w, ports, r.be16(t + 2), kPortTcp);
    w.lit("<TR><TD><b>Sequence no.:</b>         </TD><TD>");
    w.dec(r.be32(t + 4));
    w.lit("</TD></TR><TR><TD><b>Acknowledge no.:</b>      </TD><TD>");
    w.dec(r.be32(t + 8));
    w.lit("</TD></TR><TR><TD><b>Length:</b>               </TD><TD>");
    w.dec(4u * (r.u8(t + 12) >> 4));
    w.lit(" bytes</TD></TR><TR><TD><b>Flags:</b>               </TD><TD>");
    char flags[kTcpFlagTextMax];
    w.text({flags, tcpFlagText(r.u8(t + 13), true, flags)});
    w.lit("</TD></TR><TR><TD><b>Window Size:</b>          </TD><TD>");
    w.dec(r.be16(t + 14));
    w.lit("</TD></TR><TR><TD><b>Checksum:</b>             </TD><TD>0x");
    w.hex4(r.be16(t + 16), false);
    w.lit("</TD></TR><TR><TD><b>Urgent Pointer:</b>       </TD><TD>");
    w.dec(r.be16(t + 18));
    w.lit("</TD></TR></TABLE>");  // the TCP table has no separator row
}

void icmpTable(TextWriter& w, const ByteReader& r, std::size_t t) {
    const std::uint8_t type = r.u8(t);
    const std::uint8_t code = r.u8(t + 1);
    const char* name = icmpTypeName(type);  // nullptr above 16: shown as the empty name
    w.lit("<H2><FONT COLOR=red>ICMP Header</FONT></H2>");
    w.lit("<TABLE WIDTH=340><TR><TD><b>Type:</b></TD><TD>");
    w.dec(type);
    w.lit("  &nbsp;&nbsp; ( ");
    if (name) w.text(name);
    w.lit(" )</TD></TR><TR><TD><b>Code:</b></TD><TD>");
    w.dec(code);
    w.lit(" &nbsp;&nbsp; ");
    w.text(icmpCodeText(type, code));
    w.lit("</TD></TR><TR><TD><b>Checksum:</b></TD><TD>0x");
    w.hex4(r.be16(t + 2), false);
    w.lit("</TD></TR><TR><TD><b>Identifier:</b></TD><TD>");
    w.dec(r.be16(t + 4));
    w.lit("</TD></TR><TR><TD><b>Sequence no.:</b></TD><TD>");
    w.dec(r.be16(t + 6));
    w.lit("</TD></TR><TR><TD>-</TD><TD></TD></TR></TABLE>");
}

// The version 1 layout: version and type share the first byte.
void igmpTable(TextWriter& w, const ByteReader& r, std::size_t t) {
    const std::uint8_t first = r.u8(t);
    w.lit("<H2><FONT COLOR=red>IGMP Header</FONT></H2><TABLE WIDTH=340>");
    w.lit("<TR><TD><b>Version:</b></TD><TD>");
    w.dec(first >> 4);
    w.lit("</TD></TR><TR><TD><b>Type:</b></TD><TD>");
    w.dec(first & 15u);
    w.lit("</TD></TR><TR><TD><b>Checksum:</b></TD><TD>0x");
    w.hex4(r.be16(t + 2), false);
    w.lit("</TD></TR><TR><TD><b>Group Address:</b></TD><TD>");
    w.dotted(r, t + 4);
    w.lit("</TD></TR><TR><TD>-</TD><TD></TD></TR></TABLE>");
}

void espTable(TextWriter& w, const ByteReader& r, std::size_t t) {
    w.lit("<H2><FONT COLOR=red>SIPP-ESP Header</FONT></H2>");
    w.lit("<TABLE WIDTH=500><TR><TD><b>Security Association ID:</b></TD><TD>");
    w.sdec(static_cast<std::int32_t>(r.be32(t)));  // 0x80000000 and above show as negative
    w.lit("  </TD></TR><TR><TD><b>Opaque Transform Data:</b></TD><TD>");
    for (std::size_t i = 0; i < 18; ++i) w.hex2(r.u8(t + 4 + i), true);
    w.lit("</TD></TR><TR><TD>-</TD><TD></TD></TR></TABLE>");
}

}  // namespace

void appendPacketPage(std::string& out, const PacketTime& time, std::span<const std::uint8_t> frame,
                      const PortTable& ports) {
    const ByteReader r(frame);
    TextWriter w(out);
    timeLine(w, time);

    if (!r.has(0, kEthernetHeader)) return;  // too short for any frame header
    const std::uint16_t length = r.be16(12);
    const bool ethernet2 = length > 1500;
    const std::size_t p = ethernet2 ? kEthernetHeader : kSnapHeader;
    if (!r.has(0, p)) return;  // an 802.3 frame without its whole LLC and SNAP header
    const std::uint16_t frameType = ethernet2 ? length : r.be16(20);
    frameHeader(w, r, ethernet2, length, frameType);

    switch (frameType) {
        case 0x0806:
            if (!r.has(p, kArpSize)) return;
            w.lit("<H2><FONT COLOR=red>ARP Packet</H2></FONT>");
            arpTable(w, r, p);
            return;
        case 0x8035:
            if (!r.has(p, kArpSize)) return;
            w.lit("<H2><FONT COLOR=red>RARP Packet</H2></FONT>");
            arpTable(w, r, p);
            return;
        case 0x0800:
            break;
        default:
            return;
    }

    if (!r.has(p, kIpSize)) return;
    ipTable(w, r, p);
    // IP options are skipped whatever the header length says (an IHL below 5 is used as it
    // stands), and the fragment offset is not consulted.
    const std::size_t t = p + 4 * (r.u8(p) & 15u);
    switch (r.u8(p + 9)) {
        case 17:
            if (r.has(t, kUdpSize)) udpTable(w, r, t, ports);
            break;
        case 6:
            if (r.has(t, kTcpSize)) tcpTable(w, r, t, ports);
            break;
        case 1:
            if (r.has(t, kIcmpSize)) icmpTable(w, r, t);
            break;
        case 2:
            if (r.has(t, kIgmpSize)) igmpTable(w, r, t);
            break;
        case 50:
            if (r.has(t, kEspSize)) espTable(w, r, t);
            break;
        default:
            break;
    }
}

}  // namespace corvane
