#include "decode/xml_record.h"

#include "decode/tcp_flags.h"
#include "decode/text_writer.h"
#include "proto/decoded_frame.h"

namespace corvane {
namespace {

// Log records may come from frames of any length, while every block shows fixed fields. So a
// block is written only when its whole layer lies inside the frame (as the decoded frame tells),
// and the record stops after the last block that was written whole; the elements around it are
// still closed ("  </ip_hdr>" after an IPv4 block, "</packet>" always). A frame too short for its
// link header gets the packet line alone.

void packetLine(TextWriter& w, const PacketTime& time) {
    w.lit("<packet time=\"");
    w.dec(time.year, 4);
    w.ch('/');
    w.dec(time.month, 2);
    w.ch('/');
    w.dec(time.day, 2);
    w.ch('-');
    w.dec(time.hour, 2);
    w.ch(':');
    w.dec(time.minute, 2);
    w.ch(':');
    w.dec(time.second, 2);
    w.ch(':');
    w.dec(time.millisecond, 3);
    w.lit("\">\r\n");
}

void frameHeader(TextWriter& w, const EthernetHeader& link) {
    w.lit("  <frame_hdr>\r\n    <src>");
    w.hardwareAddress(link.source(), false);
    w.lit("</src>\r\n    <dst>");
    w.hardwareAddress(link.destination(), false);
    w.lit("</dst>\r\n");
    if (link.isEthernet2()) {
        w.lit("    <type>0x");
        w.hex4(link.frameType(), true);
        w.lit("</type>\r\n  </frame_hdr>\r\n");
        return;
    }
    w.lit("    <len>");
    w.dec(link.typeOrLength());
    w.lit("</len>\r\n    <802.2_LLC>\r\n       <dsap>");
    w.hex(link.dsap(), false);
    w.lit("</dsap>\r\n       <ssap>");
    w.hex(link.ssap(), false);
    w.lit("</ssap>\r\n       <control>");
    w.hex(link.control(), false);
    w.lit("</control>\r\n    </802.2_LLC>\r\n    <802.2_SNAP>\r\n       <org_code>0x");
    w.hex2(static_cast<std::uint8_t>(link.organizationCode() >> 16), false);
    w.hex2(static_cast<std::uint8_t>(link.organizationCode() >> 8), false);
    w.hex2(static_cast<std::uint8_t>(link.organizationCode()), false);
    w.lit("</org_code>\r\n       <type>0x");
    w.hex4(link.snapType(), false);
    w.lit("</type>\r\n    </802.2_SNAP>\r\n  </frame_hdr>\r\n");
}

// The element body between "  <arp>" / "  <rarp>" and its closing line; read with the Ethernet
// and IPv4 layout whatever the two length fields say.
void arpFields(TextWriter& w, const ArpHeader& arp) {
    w.lit("    <type>0x");
    w.hex4(arp.hardwareType(), false);
    w.lit("</type>\r\n    <protocol>0x");
    w.hex4(arp.protocolType(), false);
    w.lit("</protocol>\r\n    <hlen>");
    w.dec(arp.hardwareLength());
    w.lit("</hlen>\r\n    <plen>");
    w.dec(arp.protocolLength());
    w.lit("</plen>\r\n    <op>0x");
    w.hex4(arp.operation(), false);
    w.lit("</op>\r\n    <sender_ha>");
    w.hardwareAddress(arp.senderHardware(), false);
    w.lit("</sender_ha>\r\n    <sender_ip>");
    w.dotted(arp.senderAddress());
    w.lit("</sender_ip>\r\n    <dest_ha>");
    w.hardwareAddress(arp.targetHardware(), true);
    w.lit("</dest_ha>\r\n    <dest_ip>");
    w.dotted(arp.targetAddress());
    w.lit("</dest_ip>\r\n");
}

void ipFields(TextWriter& w, const Ipv4Header& ip) {
    w.lit("    <ver>");
    w.dec(ip.version());
    w.lit("</ver>\r\n    <len>");
    w.dec(static_cast<std::uint32_t>(ip.headerLength()));
    w.lit(" bytes</len>\r\n    <tos>0x");
    w.hex2(ip.typeOfService(), true);
    w.lit("</tos>\r\n    <tot_len>");
    w.dec(ip.totalLength());
    w.lit(" bytes</tot_len>\r\n    <id>");
    w.dec(ip.identification());
    w.lit("</id>\r\n    <flags>0x");
    w.hex(ip.flags(), true);
    w.lit("</flags>\r\n    <frag_offset>");
    w.dec(ip.fragmentOffset());
    w.lit("</frag_offset>\r\n    <ttl>");
    w.dec(ip.timeToLive());
    w.lit("</ttl>\r\n    <prot>0x");
    w.hex2(ip.protocol(), false);
    w.lit("</prot>\r\n    <checksum>0x");
    w.hex4(ip.checksum(), false);
    w.lit("</checksum>\r\n    <src_ip>");
    w.dotted(ip.source());
    w.lit("</src_ip>\r\n    <dst_ip>");
    w.dotted(ip.destination());
    w.lit("</dst_ip>\r\n");
}

void udpBlock(TextWriter& w, const UdpHeader& udp) {
    w.lit("    <udp>\r\n      <src_port>");
    w.dec(udp.sourcePort());
    w.lit("</src_port>\r\n      <dst_port>");
    w.dec(udp.destinationPort());
    w.lit("</dst_port>\r\n      <msg_len>");
    w.dec(udp.length());
    w.lit(" bytes</msg_len>\r\n      <checksum>0x");
    w.hex4(udp.checksum(), false);
    w.lit("</checksum>\r\n    </udp>\r\n");
}

void tcpBlock(TextWriter& w, const TcpHeader& tcp) {
    w.lit("    <tcp>\r\n      <src_port>");
    w.dec(tcp.sourcePort());
    w.lit("</src_port>\r\n      <dst_port>");
    w.dec(tcp.destinationPort());
    w.lit("</dst_port>\r\n      <seq_no>");
    w.dec(tcp.sequence());
    w.lit("</seq_no>\r\n      <ack_no>");
    w.dec(tcp.acknowledgement());
    w.lit("</ack_no>\r\n      <len>");
    w.dec(static_cast<std::uint32_t>(tcp.headerLength()));
    w.lit(" bytes</len>\r\n      <flags>");
    char flags[kTcpFlagTextMax];
    w.text({flags, tcpFlagText(tcp.flags(), false, flags)});
    w.lit("</flags>\r\n      <win_size>");
    w.dec(tcp.window());
    w.lit("</win_size>\r\n      <checksum>0x");
    w.hex4(tcp.checksum(), false);
    w.lit("</checksum>\r\n      <urg_ptr>");
    w.dec(tcp.urgentPointer());
    w.lit("</urg_ptr>\r\n    </tcp>\r\n");
}

void icmpBlock(TextWriter& w, const IcmpHeader& icmp) {
    w.lit("    <icmp>\r\n      <type>");
    w.dec(icmp.type());
    w.lit("</type>\r\n      <code>");
    w.dec(icmp.code());
    w.lit("</code>\r\n      <checksum>0x");
    w.hex4(icmp.checksum(), false);
    w.lit("</checksum>\r\n      <id>");
    w.dec(icmp.identifier());
    w.lit("</id>\r\n      <seq_no>");
    w.dec(icmp.sequence());
    w.lit("</seq_no>\r\n    </icmp>\r\n");
}

void igmpBlock(TextWriter& w, const IgmpHeader& igmp) {
    w.lit("    <igmp>\r\n      <ver>");
    w.dec(igmp.version());
    w.lit("</ver>\r\n      <type>");
    w.dec(igmp.type());
    w.lit("</type>\r\n      <checksum>0x");
    w.hex4(igmp.checksum(), false);
    w.lit("</checksum>\r\n      <group>");
    w.dotted(igmp.group());
    w.lit("</group>\r\n    </igmp>\r\n");
}

void espBlock(TextWriter& w, const EspHeader& esp) {
    w.lit("    <SIPP-ESP>\r\n      <security_association_id>");
    w.sdec(static_cast<std::int32_t>(esp.securityAssociation()));
    w.lit("</security_association_id>\r\n      <opaque_transform_data>");
    for (std::size_t i = 0; i < EspHeader::kOpaqueShown; ++i) w.hex2(esp.opaque(i), false);
    w.lit("</opaque_transform_data>\r\n    </SIPP-ESP>\r\n");
}

void body(TextWriter& w, const DecodedFrame& d) {
    if (!d.linkWhole()) return;
    frameHeader(w, d.link());

    switch (d.network()) {
        case NetworkLayer::Arp:
            w.lit("  <arp>\r\n");
            arpFields(w, d.arp());
            w.lit("  </arp>\r\n");
            return;
        case NetworkLayer::Rarp:
            w.lit("  <rarp>\r\n");
            arpFields(w, d.arp());
            w.lit("  </rarp>\r\n");
            return;
        case NetworkLayer::Ipv4:
            break;
        case NetworkLayer::None:
            return;
    }
    w.lit("  <ip_hdr>\r\n");
    ipFields(w, d.ip());
    // Every fragment, first or not, gets its transport block at T, whatever IHL holds.
    switch (d.transport()) {
        case TransportLayer::Udp:
            udpBlock(w, d.udp());
            break;
        case TransportLayer::Tcp:
            tcpBlock(w, d.tcp());
            break;
        case TransportLayer::Icmp:
            icmpBlock(w, d.icmp());
            break;
        case TransportLayer::Igmp:
            igmpBlock(w, d.igmp());
            break;
        case TransportLayer::Esp:
            espBlock(w, d.esp());
            break;
        case TransportLayer::None:
            break;
    }
    w.lit("  </ip_hdr>\r\n");
}

}  // namespace

void appendXmlRecord(std::string& out, const PacketTime& time, std::span<const std::uint8_t> frame) {
    TextWriter w(out);
    packetLine(w, time);
    body(w, decodeFrame(frame));
    w.lit("</packet>\r\n\r\n");
}

}  // namespace corvane
