#include "decode/packet_page.h"

#include <string_view>

#include "capture/frame_summary.h"
#include "decode/arp_operations.h"
#include "decode/icmp_codes.h"
#include "decode/ip_names.h"
#include "decode/port_table.h"
#include "decode/tcp_flags.h"
#include "decode/text_writer.h"
#include "proto/decoded_frame.h"

namespace corvane {
namespace {

// Frames reach the page with any length (a packet file or the packet generator may hold a single
// byte), while every table shows fixed fields. So each table is written only when its whole layer
// lies inside the frame (as the decoded frame tells), and the page ends after the last table that
// was written whole; a frame too short for its link header gets the time-stamp line alone.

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

void frameHeader(TextWriter& w, const EthernetHeader& link) {
    const bool ethernet2 = link.isEthernet2();
    if (ethernet2)
        w.lit("<H2><FONT COLOR=red>Ethernet_II Frame Header</FONT></H2>");
    else
        w.lit("<H2><FONT COLOR=red>802.3 Frame Header</FONT></H2>");
    // The source address comes first although it follows the destination in the frame.
    w.lit("<TABLE WIDTH=460><TR><TD><b>Source Address:</b></TD><TD>");
    w.hardwareAddress(link.source(), true);
    w.lit("</TD></TR><TR><TD><b>Destination Address:</b></TD><TD>");
    w.hardwareAddress(link.destination(), true);
    w.lit("</TD></TR>");
    if (ethernet2) {
        w.lit("<TR><TD><b>Type:</b></TD><TD>0x");
        w.hex4(link.frameType(), true);
        w.lit("</TD></TR><TR><TD>-</TD><TD></TD></TR></TABLE>");
        return;
    }
    const std::uint16_t length = link.typeOrLength();
    w.lit("<TR><TD><b>Length:</b></TD><TD>0x");
    w.hex4(length, false);
    w.lit(" &nbsp; &nbsp; ( ");
    w.dec(length);
    w.lit(" bytes )</TD></TR>");
    w.lit("<TR><TD><b>802.2 LLC:</b></TD><TD></TD></TR>");
    w.lit("<TR><TD>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp; DSAP</TD><TD>");
    w.hex(link.dsap(), false);
    w.lit("</TD></TR><TR><TD>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp; SSAP</TD><TD>");
    w.hex(link.ssap(), false);
    w.lit("</TD></TR><TR><TD>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp; Control</b></TD><TD>");
    w.hex(link.control(), false);
    w.lit("</TD></TR>");
    w.lit("<TR><TD><b>802.2 SNAP:</b></TD><TD></TD></TR>");
    w.lit("<TR><TD>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp; Organization Code</TD><TD>0x");
    w.hex2(static_cast<std::uint8_t>(link.organizationCode() >> 16), false);
    w.hex2(static_cast<std::uint8_t>(link.organizationCode() >> 8), false);
    w.hex2(static_cast<std::uint8_t>(link.organizationCode()), false);
    w.lit("</TD></TR><TR><TD>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp; Type</TD><TD>0x");
    w.hex4(link.snapType(), false);
    w.lit("</TD></TR><TR><TD>-</TD><TD></TD></TR></TABLE>");
}

// Read with the Ethernet and IPv4 layout whatever the two length fields say.
void arpTable(TextWriter& w, const ArpHeader& arp) {
    w.lit("<TABLE WIDTH=340><TR><TD><b>Hardware type:</b></TD><TD>0x");
    w.hex4(arp.hardwareType(), false);
    w.lit("</TD></TR><TR><TD><b>Protocol:</b></TD><TD>0x");
    w.hex4(arp.protocolType(), false);
    w.lit("</TD></TR><TR><TD><b>Hardware Address len:</b></TD><TD>");
    w.dec(arp.hardwareLength());
    w.lit("</TD></TR><TR><TD><b>Protocol Address len:</b></TD><TD>");
    w.dec(arp.protocolLength());
    const std::uint16_t operation = arp.operation();
    w.lit("</TD></TR><TR><TD><b>Operation:</b></TD><TD>0x");
    w.hex4(operation, false);
    w.lit(" &nbsp;&nbsp; ( ");
    w.text(arpOperationName(operation));
    w.lit(" )</TD></TR><TR><TD><b>Sender Hardware Addr:</b></TD><TD>");
    w.hardwareAddress(arp.senderHardware(), true);
    w.lit("</TD></TR><TR><TD><b>Sender IP Address:</b></TD><TD>");
    w.dotted(arp.senderAddress());
    w.lit("</TD></TR><TR><TD><b>Dest Hardware Addr:</b></TD><TD>");
    w.hardwareAddress(arp.targetHardware(), true);
    w.lit("</TD></TR><TR><TD><b>Dest IP Address:</b></TD><TD>");
    w.dotted(arp.targetAddress());
    w.lit("</TD></TR><TR><TD>-</TD><TD></TD></TR></TABLE>");
}

void ipTable(TextWriter& w, const Ipv4Header& ip) {
    const unsigned ihl = ip.headerLengthWords();
    const std::uint8_t tos = ip.typeOfService();
    const std::uint8_t protocol = ip.protocol();
    w.lit("<H2><FONT COLOR=red>IP Header</FONT></H2>");
    w.lit("<TABLE WIDTH=440><TR><TD><b>Version:</b></TD><TD>");
    w.dec(ip.version());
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
    w.dec(ip.totalLength());
    w.lit(" bytes</TD></TR><TR><TD><b>Identification:</b>        </TD><TD>");
    w.dec(ip.identification());
    w.lit("</TD></TR><TR><TD><b>Flags:</b>         </TD><TD>0x");
    w.hex(ip.flags(), true);
    w.lit("</TD></TR><TR><TD>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;  Don't fragment:         </TD><TD>");
    w.ch(ip.dontFragment() ? '1' : '0');
    w.lit("</TD></TR><TR><TD>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;  More fragments:         </TD><TD>");
    w.ch(ip.moreFragments() ? '1' : '0');
    w.lit("</TD></TR><TR><TD><b>Fragment Offset:</b>         </TD><TD>");
    w.dec(ip.fragmentOffset());
    w.lit("</TD></TR><TR><TD><b>Time-to-live:</b>          </TD><TD>");
    w.dec(ip.timeToLive());
    w.lit("</TD></TR><TR><TD><b>Protocol:</b>              </TD><TD>0x");
    w.hex2(protocol, false);
    w.lit(" &nbsp;&nbsp;");
    w.text(ipProtocolName(protocol));
    w.lit("</TD></TR><TR><TD><b>Checksum:</b>              </TD><TD>0x");
    w.hex4(ip.checksum(), false);
    w.lit("</TD></TR><TR><TD><b>Sender IP Address:</b>     </TD><TD>");
    w.dotted(ip.source());
    w.lit("</TD></TR><TR><TD><b>Dest IP Address:</b>       </TD><TD>");
    w.dotted(ip.destination());
    w.lit("</TD></TR><TR><TD>-</TD><TD></TD></TR></TABLE>");
}

// The port cell after the row's label text: "%d &nbsp;&nbsp; ( %s )" with a label, "%d" without.
// The label is copied because pages are built on worker threads while the Ports dialog may edit
// the table.
void portCell(TextWriter& w, const PortTable& ports, std::uint16_t port, PortProtocol protocol) {
    w.dec(port);
    char label[kPortLabelMax + 1];
    if (copyPortLabel(ports, port, protocol, label)) {
        w.lit(" &nbsp;&nbsp; ( ");
        w.text(label);
        w.lit(" )");
    }
    w.lit("</TD></TR>");
}

void udpTable(TextWriter& w, const UdpHeader& udp, const PortTable& ports) {
    w.lit("<H2><FONT COLOR=red>UDP Header</FONT></H2><TABLE WIDTH=340>");
    w.lit("<TR><TD><b>Source Port:</b>    </TD><TD>");
    portCell(w, ports, udp.sourcePort(), kPortUdp);
    w.lit("<TR><TD><b>Destination Port:</b>  </TD><TD>");
    portCell(w, ports, udp.destinationPort(), kPortUdp);
    w.lit("<TR><TD><b>Message Length:</b>       </TD><TD>");
    w.dec(udp.length());
    w.lit(" bytes</TD></TR><TR><TD><b>Checksum:</b>             </TD><TD>0x");
    w.hex4(udp.checksum(), false);
    w.lit("</TD></TR><TR><TD>-</TD><TD></TD></TR></TABLE>");
}

void tcpTable(TextWriter& w, const TcpHeader& tcp, const PortTable& ports) {
    w.lit("<H2><FONT COLOR=red>TCP Header</FONT></H2><TABLE WIDTH=340>");
    w.lit("<TR><TD><b>Source Port:</b>          </TD><TD>");
    portCell(w, ports, tcp.sourcePort(), kPortTcp);
    w.lit("<TR><TD><b>Destination Port:</b>     </TD><TD>");
    portCell(w, ports, tcp.destinationPort(), kPortTcp);
    w.lit("<TR><TD><b>Sequence no.:</b>         </TD><TD>");
    w.dec(tcp.sequence());
    w.lit("</TD></TR><TR><TD><b>Acknowledge no.:</b>      </TD><TD>");
    w.dec(tcp.acknowledgement());
    w.lit("</TD></TR><TR><TD><b>Length:</b>               </TD><TD>");
    w.dec(static_cast<std::uint32_t>(tcp.headerLength()));
    w.lit(" bytes</TD></TR><TR><TD><b>Flags:</b>               </TD><TD>");
    char flags[kTcpFlagTextMax];
    w.text({flags, tcpFlagText(tcp.flags(), true, flags)});
    w.lit("</TD></TR><TR><TD><b>Window Size:</b>          </TD><TD>");
    w.dec(tcp.window());
    w.lit("</TD></TR><TR><TD><b>Checksum:</b>             </TD><TD>0x");
    w.hex4(tcp.checksum(), false);
    w.lit("</TD></TR><TR><TD><b>Urgent Pointer:</b>       </TD><TD>");
    w.dec(tcp.urgentPointer());
    w.lit("</TD></TR></TABLE>");  // the TCP table has no separator row
}

void icmpTable(TextWriter& w, const IcmpHeader& icmp) {
    const std::uint8_t type = icmp.type();
    const std::uint8_t code = icmp.code();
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
    w.hex4(icmp.checksum(), false);
    w.lit("</TD></TR><TR><TD><b>Identifier:</b></TD><TD>");
    w.dec(icmp.identifier());
    w.lit("</TD></TR><TR><TD><b>Sequence no.:</b></TD><TD>");
    w.dec(icmp.sequence());
    w.lit("</TD></TR><TR><TD>-</TD><TD></TD></TR></TABLE>");
}

// The version 1 layout: version and type share the first byte.
void igmpTable(TextWriter& w, const IgmpHeader& igmp) {
    w.lit("<H2><FONT COLOR=red>IGMP Header</FONT></H2><TABLE WIDTH=340>");
    w.lit("<TR><TD><b>Version:</b></TD><TD>");
    w.dec(igmp.version());
    w.lit("</TD></TR><TR><TD><b>Type:</b></TD><TD>");
    w.dec(igmp.type());
    w.lit("</TD></TR><TR><TD><b>Checksum:</b></TD><TD>0x");
    w.hex4(igmp.checksum(), false);
    w.lit("</TD></TR><TR><TD><b>Group Address:</b></TD><TD>");
    w.dotted(igmp.group());
    w.lit("</TD></TR><TR><TD>-</TD><TD></TD></TR></TABLE>");
}

void espTable(TextWriter& w, const EspHeader& esp) {
    w.lit("<H2><FONT COLOR=red>SIPP-ESP Header</FONT></H2>");
    w.lit("<TABLE WIDTH=500><TR><TD><b>Security Association ID:</b></TD><TD>");
    w.sdec(static_cast<std::int32_t>(esp.securityAssociation()));  // 0x80000000 and above show as negative
    w.lit("  </TD></TR><TR><TD><b>Opaque Transform Data:</b></TD><TD>");
    for (std::size_t i = 0; i < EspHeader::kOpaqueShown; ++i) w.hex2(esp.opaque(i), true);
    w.lit("</TD></TR><TR><TD>-</TD><TD></TD></TR></TABLE>");
}

}  // namespace

void appendPacketPage(std::string& out, const PacketTime& time, std::span<const std::uint8_t> frame,
                      const PortTable& ports) {
    const DecodedFrame d = decodeFrame(frame);
    TextWriter w(out);
    timeLine(w, time);
    if (!d.linkWhole()) return;
    frameHeader(w, d.link());

    switch (d.network()) {
        case NetworkLayer::Arp:
            w.lit("<H2><FONT COLOR=red>ARP Packet</H2></FONT>");
            arpTable(w, d.arp());
            return;
        case NetworkLayer::Rarp:
            w.lit("<H2><FONT COLOR=red>RARP Packet</H2></FONT>");
            arpTable(w, d.arp());
            return;
        case NetworkLayer::Ipv4:
            ipTable(w, d.ip());
            break;
        case NetworkLayer::None:
            return;
    }
    // IP options are skipped whatever the header length says (an IHL below 5 is used as it
    // stands), and the fragment offset is not consulted.
    switch (d.transport()) {
        case TransportLayer::Udp:
            udpTable(w, d.udp(), ports);
            break;
        case TransportLayer::Tcp:
            tcpTable(w, d.tcp(), ports);
            break;
        case TransportLayer::Icmp:
            icmpTable(w, d.icmp());
            break;
        case TransportLayer::Igmp:
            igmpTable(w, d.igmp());
            break;
        case TransportLayer::Esp:
            espTable(w, d.esp());
            break;
        case TransportLayer::None:
            break;
    }
}

}  // namespace corvane
