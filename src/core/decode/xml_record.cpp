#include "decode/xml_record.h"

#include "decode/tcp_flags.h"
#include "decode/text_writer.h"
#include "util/byte_reader.h"

namespace corvane {
namespace {

// Log records may come from frames of any length, while every block reads fixed positions. So a
// block is written only when every field it reads lies inside the frame, and the record stops
// after the last block that was written whole; the elements around it are still closed
// ("  </ip_hdr>" after an IPv4 block, "</packet>" always):
//   frame header  bytes 0..13 (Ethernet II) or 0..21 (802.3), else the packet line alone;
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

void frameHeader(TextWriter& w, const ByteReader& r, bool ethernet2, std::uint16_t length, std::uint16_t frameType) {
    w.lit("  <frame_hdr>\r\n    <src>");
    w.hardwareAddress(r, 6, false);
    w.lit("</src>\r\n    <dst>");
    w.hardwareAddress(r, 0, false);
    w.lit("</dst>\r\n");
    if (ethernet2) {
        w.lit("    <type>0x");
        w.hex4(frameType, true);
        w.lit("</type>\r\n  </frame_hdr>\r\n");
        return;
    }
    w.lit("    <len>");
    w.dec(length);
    w.lit("</len>\r\n    <802.2_LLC>\r\n       <dsap>");
    w.hex(r.u8(14), false);
    w.lit("</dsap>\r\n       <ssap>");
    w.hex(r.u8(15), false);
    w.lit("</ssap>\r\n       <control>");
    w.hex(r.u8(16), false);
    w.lit("</control>\r\n    </802.2_LLC>\r\n    <802.2_SNAP>\r\n       <org_code>0x");
    w.hex2(r.u8(17), false);
    w.hex2(r.u8(18), false);
    w.hex2(r.u8(19), false);
    w.lit("</org_code>\r\n       <type>0x");
    w.hex4(frameType, false);
    w.lit("</type>\r\n    </802.2_SNAP>\r\n  </frame_hdr>\r\n");
}

// The element body between "  <arp>" / "  <rarp>" and its closing line; read with the Ethernet
// and IPv4 layout whatever the two length fields say.
void arpFields(TextWriter& w, const ByteReader& r, std::size_t p) {
    w.lit("    <type>0x");
    w.hex4(r.be16(p), false);
    w.lit("</type>\r\n    <protocol>0x");
    w.hex4(r.be16(p + 2), false);
    w.lit("</protocol>\r\n    <hlen>");
    w.dec(r.u8(p + 4));
    w.lit("</hlen>\r\n    <plen>");
    w.dec(r.u8(p + 5));
    w.lit("</plen>\r\n    <op>0x");
    w.hex4(r.be16(p + 6), false);
    w.lit("</op>\r\n    <sender_ha>");
    w.hardwareAddress(r, p + 8, false);
    w.lit("</sender_ha>\r\n    <sender_ip>");
    w.dotted(r, p + 14);
    w.lit("</sender_ip>\r\n    <dest_ha>");
    w.hardwareAddress(r, p + 18, true);
    w.lit("</dest_ha>\r\n    <dest_ip>");
    w.dotted(r, p + 24);
    w.lit("</dest_ip>\r\n");
}

void ipFields(TextWriter& w, const ByteReader& r, std::size_t p) {
    const std::uint8_t versionIhl = r.u8(p);
    const std::uint16_t f = r.be16(p + 6);
    w.lit("    <ver>");
    w.dec(versionIhl >> 4);
    w.lit("</ver>\r\n    <len>");
    w.dec(4u * (versionIhl & 15u));
    w.lit(" bytes</len>\r\n    <tos>0x");
    w.hex2(r.u8(p + 1), true);
    w.lit("</tos>\r\n    <tot_len>");
    w.dec(r.be16(p + 2));
    w.lit(" bytes</tot_len>\r\n    <id>");
    w.dec(r.be16(p + 4));
    w.lit("</id>\r\n    <flags>0x");
    w.hex(f >> 13, true);
    w.lit("</flags>\r\n    <frag_offset>");
    w.dec(f & 0x1FFFu);
    w.lit("</frag_offset>\r\n    <ttl>");
    w.dec(r.u8(p + 8));
    w.lit("</ttl>\r\n    <prot>0x");
    w.hex2(r.u8(p + 9), false);
    w.lit("</prot>\r\n    <checksum>0x");
    w.hex4(r.be16(p + 10), false);
    w.lit("</checksum>\r\n    <src_ip>");
    w.dotted(r, p + 12);
    w.lit("</src_ip>\r\n    <dst_ip>");
    w.dotted(r, p + 16);
    w.lit("</dst_ip>\r\n");
}

void udpBlock(TextWriter& w, const ByteReader& r, std::size_t t) {
    w.lit("    <udp>\r\n      <src_port>");
    w.dec(r.be16(t));
    w.lit("</src_port>\r\n      <dst_port>");
    w.dec(r.be16(t + 2));
    w.lit("</dst_port>\r\n      <msg_len>");
    w.dec(r.be16(t + 4));
    w.lit(" bytes</msg_len>\r\n      <checksum>0x");
    w.hex4(r.be16(t + 6), false);
    w.lit("</checksum>\r\n    </udp>\r\n");
}

void tcpBlock(TextWriter& w, const ByteReader& r, std::size_t t) {
    w.lit("    <tcp>\r\n      <src_port>");
    w.dec(r.be16(t));
    w.lit("</src_port>\r\n      <dst_port>");
    w.dec(r.be16(t + 2));
    w.lit("</dst_port>\r\n      <seq_no>");
    w.dec(r.be32(t + 4));
    w.lit("</seq_no>\r\n      <ack_no>");
    w.dec(r.be32(t + 8));
    w.lit("</ack_no>\r\n      <len>");
    w.dec(4u * (r.u8(t + 12) >> 4));
    w.lit(" bytes</len>\r\n      <flags>");
    char flags[kTcpFlagTextMax];
    w.text({flags, tcpFlagText(r.u8(t + 13), false, flags)});
    w.lit("</flags>\r\n      <win_size>");
    w.dec(r.be16(t + 14));
    w.lit("</win_size>\r\n      <checksum>0x");
    w.hex4(r.be16(t + 16), false);
    w.lit("</checksum>\r\n      <urg_ptr>");
    w.dec(r.be16(t + 18));
    w.lit("</urg_ptr>\r\n    </tcp>\r\n");
}

void icmpBlock(TextWriter& w, const ByteReader& r, std::size_t t) {
    w.lit("    <icmp>\r\n      <type>");
    w.dec(r.u8(t));
    w.lit("</type>\r\n      <code>");
    w.dec(r.u8(t + 1));
    w.lit("</code>\r\n      <checksum>0x");
    w.hex4(r.be16(t + 2), false);
    w.lit("</checksum>\r\n      <id>");
    w.dec(r.be16(t + 4));
    w.lit("</id>\r\n      <seq_no>");
    w.dec(r.be16(t + 6));
    w.lit("</seq_no>\r\n    </icmp>\r\n");
}

void igmpBlock(TextWriter& w, const ByteReader& r, std::size_t t) {
    const std::uint8_t first = r.u8(t);
    w.lit("    <igmp>\r\n      <ver>");
    w.dec(first >> 4);
    w.lit("</ver>\r\n      <type>");
    w.dec(first & 15u);
    w.lit("</type>\r\n      <checksum>0x");
    w.hex4(r.be16(t + 2), false);
    w.lit("</checksum>\r\n      <group>");
    w.dotted(r, t + 4);
    w.lit("</group>\r\n    </igmp>\r\n");
}

void espBlock(TextWriter& w, const ByteReader& r, std::size_t t) {
    w.lit("    <SIPP-ESP>\r\n      <security_association_id>");
    w.sdec(static_cast<std::int32_t>(r.be32(t)));
    w.lit("</security_association_id>\r\n      <opaque_transform_data>");
    for (std::size_t i = 0; i < 18; ++i) w.hex2(r.u8(t + 4 + i), false);
    w.lit("</opaque_transform_data>\r\n    </SIPP-ESP>\r\n");
}

void body(TextWriter& w, const ByteReader& r) {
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
            w.lit("  <arp>\r\n");
            arpFields(w, r, p);
            w.lit("  </arp>\r\n");
            return;
        case 0x8035:
            if (!r.has(p, kArpSize)) return;
            w.lit("  <rarp>\r\n");
            arpFields(w, r, p);
            w.lit("  </rarp>\r\n");
            return;
        case 0x0800:
            break;
        default:
            return;
    }

    if (!r.has(p, kIpSize)) return;
    w.lit("  <ip_hdr>\r\n");
    ipFields(w, r, p);
    // Every fragment, first or not, gets its transport block at T, whatever IHL holds.
    const std::size_t t = p + 4 * (r.u8(p) & 15u);
    switch (r.u8(p + 9)) {
        case 17:
            if (r.has(t, kUdpSize)) udpBlock(w, r, t);
            break;
        case 6:
            if (r.has(t, kTcpSize)) tcpBlock(w, r, t);
            break;
        case 1:
            if (r.has(t, kIcmpSize)) icmpBlock(w, r, t);
            break;
        case 2:
            if (r.has(t, kIgmpSize)) igmpBlock(w, r, t);
            break;
        case 50:
            if (r.has(t, kEspSize)) espBlock(w, r, t);
            break;
        default:
            break;
    }
    w.lit("  </ip_hdr>\r\n");
}

}  // namespace

void appendXmlRecord(std::string& out, const PacketTime& time, std::span<const std::uint8_t> frame) {
    const ByteReader r(frame);
    TextWriter w(out);
    packetLine(w, time);
    body(w, r);
    w.lit("</packet>\r\n\r\n");
}

}  // namespace corvane
