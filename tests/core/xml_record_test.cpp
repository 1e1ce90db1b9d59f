#include "decode/xml_record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace corvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const Bytes kAddresses = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0xAA, 0xBB, 0xCC, 0x0D, 0xEE, 0xF1};

Bytes ethernet(std::uint16_t type, const Bytes& payload) {
    return cat(cat(kAddresses, {std::uint8_t(type >> 8), std::uint8_t(type)}), payload);
}

Bytes snap(std::uint16_t length, std::uint16_t type, const Bytes& payload) {
    return cat(cat(kAddresses, {std::uint8_t(length >> 8), std::uint8_t(length), 0xAA, 0xAB, 0x03, 0x00, 0x00, 0xF8,
                                std::uint8_t(type >> 8), std::uint8_t(type)}),
               payload);
}

Bytes ipv4(std::uint8_t protocol, const Bytes& transport, std::uint8_t ihl = 5, std::uint16_t flagsFragment = 0x4000) {
    Bytes h = {std::uint8_t(0x40 | ihl),
               0xB8,
               0x01,
               0x2C,
               0xBE,
               0xEF,
               std::uint8_t(flagsFragment >> 8),
               std::uint8_t(flagsFragment),
               0x40,
               protocol,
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
    // Byte by byte: GCC 12 misreads vector::insert of a braced list as an overflow.
    for (int i = 5; i < ihl; ++i)
        for (int b = 0; b < 4; ++b) h.push_back(0xEE);
    return cat(h, transport);
}

Bytes tcp(std::uint8_t flags) {
    return {0x00, 0x50, 0x04, 0x04,  0xFF, 0xFF, 0xFF, 0xFE, 0x00, 0x01,
            0x02, 0x03, 0x50, flags, 0xFA, 0xF0, 0x12, 0x34, 0x00, 0x07};
}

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

const PacketTime kTime{2003, 2, 5, 14, 9, 5, 7, 42};

std::string record(const Bytes& f, const PacketTime& t = kTime) {
    std::string out;
    appendXmlRecord(out, t, f);
    return out;
}

// The pieces of a record, as literal texts.
const std::string kPacketLine = "<packet time=\"2003/02/14-09:05:07:042\">\r\n";
const std::string kEnd = "</packet>\r\n\r\n";
const std::string kAddressLines =
    "  <frame_hdr>\r\n"
    "    <src>aa:bb:cc:0d:ee:f1</src>\r\n"
    "    <dst>00:1a:2b:3c:4d:5e</dst>\r\n";
std::string ethernetHeader(const char* type) {
    return kAddressLines + "    <type>0x" + type + "</type>\r\n  </frame_hdr>\r\n";
}
std::string snapHeader(const char* length, const char* type) {
    return kAddressLines + "    <len>" + length +
           "</len>\r\n"
           "    <802.2_LLC>\r\n"
           "       <dsap>aa</dsap>\r\n"
           "       <ssap>ab</ssap>\r\n"
           "       <control>3</control>\r\n"
           "    </802.2_LLC>\r\n"
           "    <802.2_SNAP>\r\n"
           "       <org_code>0x0000f8</org_code>\r\n"
           "       <type>0x" +
           type +
           "</type>\r\n"
           "    </802.2_SNAP>\r\n"
           "  </frame_hdr>\r\n";
}
std::string ipLines(const char* len, const char* flags, const char* fragOffset, const char* prot) {
    return std::string("    <ver>4</ver>\r\n    <len>") + len +
           " bytes</len>\r\n"
           "    <tos>0xB8</tos>\r\n"
           "    <tot_len>300 bytes</tot_len>\r\n"
           "    <id>48879</id>\r\n"
           "    <flags>0x" +
           flags + "</flags>\r\n    <frag_offset>" + fragOffset +
           "</frag_offset>\r\n"
           "    <ttl>64</ttl>\r\n"
           "    <prot>0x" +
           prot +
           "</prot>\r\n"
           "    <checksum>0xabcd</checksum>\r\n"
           "    <src_ip>192.168.0.1</src_ip>\r\n"
           "    <dst_ip>10.0.0.254</dst_ip>\r\n";
}
std::string tcpBlock(const char* flags) {
    return std::string(
               "    <tcp>\r\n"
               "      <src_port>80</src_port>\r\n"
               "      <dst_port>1028</dst_port>\r\n"
               "      <seq_no>4294967294</seq_no>\r\n"
               "      <ack_no>66051</ack_no>\r\n"
               "      <len>20 bytes</len>\r\n"
               "      <flags>") +
           flags +
           "</flags>\r\n"
           "      <win_size>64240</win_size>\r\n"
           "      <checksum>0x1234</checksum>\r\n"
           "      <urg_ptr>7</urg_ptr>\r\n"
           "    </tcp>\r\n";
}
const std::string kUdpBlock =
    "    <udp>\r\n"
    "      <src_port>1028</src_port>\r\n"
    "      <dst_port>53</dst_port>\r\n"
    "      <msg_len>28 bytes</msg_len>\r\n"
    "      <checksum>0x9a0b</checksum>\r\n"
    "    </udp>\r\n";
const Bytes kUdp = {0x04, 0x04, 0x00, 0x35, 0x00, 0x1C, 0x9A, 0x0B};
const std::string kIcmpBlock =
    "    <icmp>\r\n"
    "      <type>3</type>\r\n"
    "      <code>13</code>\r\n"
    "      <checksum>0xf7ff</checksum>\r\n"
    "      <id>4660</id>\r\n"
    "      <seq_no>9</seq_no>\r\n"
    "    </icmp>\r\n";
const Bytes kIcmp = {3, 13, 0xF7, 0xFF, 0x12, 0x34, 0x00, 0x09};
const std::string kIgmpBlock =
    "    <igmp>\r\n"
    "      <ver>1</ver>\r\n"
    "      <type>2</type>\r\n"
    "      <checksum>0xee9b</checksum>\r\n"
    "      <group>224.0.0.251</group>\r\n"
    "    </igmp>\r\n";
const Bytes kIgmp = {0x12, 0x00, 0xEE, 0x9B, 224, 0, 0, 251};
const std::string kEspBlock =
    "    <SIPP-ESP>\r\n"
    "      <security_association_id>-2</security_association_id>\r\n"
    "      <opaque_transform_data>a0a1a2a3a4a5a6a7a8a9aaabacadaeafb0b1</opaque_transform_data>\r\n"
    "    </SIPP-ESP>\r\n";
const Bytes kEsp = {0xFF, 0xFF, 0xFF, 0xFE, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6,
                    0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF, 0xB0, 0xB1};
std::string arpBody(const char* op) {
    return std::string(
               "    <type>0x0001</type>\r\n"
               "    <protocol>0x0800</protocol>\r\n"
               "    <hlen>6</hlen>\r\n"
               "    <plen>4</plen>\r\n"
               "    <op>0x") +
           op +
           "</op>\r\n"
           "    <sender_ha>de:ad:be:ef:0a:0b</sender_ha>\r\n"
           "    <sender_ip>192.168.1.2</sender_ip>\r\n"
           "    <dest_ha>C0:FF:EE:00:00:0A</dest_ha>\r\n"
           "    <dest_ip>10.0.0.99</dest_ip>\r\n";
}

TEST(XmlRecord, PacketLineWritesTheTimeAsItStands) {
    struct Case {
        PacketTime time;
        const char* line;
    } cases[] = {
        {{2003, 2, 5, 14, 9, 5, 7, 42}, "<packet time=\"2003/02/14-09:05:07:042\">\r\n"},
        {{0, 0, 0, 0, 0, 0, 0, 0}, "<packet time=\"0000/00/00-00:00:00:000\">\r\n"},
        {{26, 12, 4, 31, 23, 59, 59, 999}, "<packet time=\"0026/12/31-23:59:59:999\">\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(record(Bytes{0x01}, c.time), c.line + kEnd);
}

TEST(XmlRecord, FrameHeaderAndNetworkLayers) {
    struct Case {
        const char* name;
        Bytes frame;
        std::string body;
    } cases[] = {
        {"ipv6 type", ethernet(0x86DD, Bytes(40, 0)), ethernetHeader("86DD")},
        {"1501 is Ethernet II", ethernet(0x05DD, Bytes(40, 0)), ethernetHeader("05DD")},
        {"802.3 other type", snap(0x05DC, 0x86DD, Bytes(40, 0)), snapHeader("1500", "86dd")},
        {"802.3 ipv4", snap(0x0030, 0x0800, ipv4(17, kUdp)),
         snapHeader("48", "0800") + "  <ip_hdr>\r\n" + ipLines("20", "2", "0", "11") + kUdpBlock + "  </ip_hdr>\r\n"},
        {"802.3 arp", snap(0x0030, 0x0806, arp(1)),
         snapHeader("48", "0806") + "  <arp>\r\n" + arpBody("0001") + "  </arp>\r\n"},
        {"arp", ethernet(0x0806, arp(2)), ethernetHeader("0806") + "  <arp>\r\n" + arpBody("0002") + "  </arp>\r\n"},
        {"rarp", ethernet(0x8035, arp(3)), ethernetHeader("8035") + "  <rarp>\r\n" + arpBody("0003") + "  </rarp>\r\n"},
        {"ipv4 unknown protocol", ethernet(0x0800, ipv4(89, Bytes(20, 0))),
         ethernetHeader("0800") + "  <ip_hdr>\r\n" + ipLines("20", "2", "0", "59") + "  </ip_hdr>\r\n"},
        {"ipv4 ihl 6 udp", ethernet(0x0800, ipv4(17, kUdp, 6)),
         ethernetHeader("0800") + "  <ip_hdr>\r\n" + ipLines("24", "2", "0", "11") + kUdpBlock + "  </ip_hdr>\r\n"},
        {"later fragment keeps its transport", ethernet(0x0800, ipv4(1, kIcmp, 5, 0x20B9)),
         ethernetHeader("0800") + "  <ip_hdr>\r\n" + ipLines("20", "1", "185", "01") + kIcmpBlock + "  </ip_hdr>\r\n"},
        {"all flags", ethernet(0x0800, ipv4(2, kIgmp, 5, 0xFFFF)),
         ethernetHeader("0800") + "  <ip_hdr>\r\n" + ipLines("20", "7", "8191", "02") + kIgmpBlock + "  </ip_hdr>\r\n"},
        {"esp", ethernet(0x0800, ipv4(50, kEsp)),
         ethernetHeader("0800") + "  <ip_hdr>\r\n" + ipLines("20", "2", "0", "32") + kEspBlock + "  </ip_hdr>\r\n"},
        {"tcp", ethernet(0x0800, ipv4(6, tcp(0x18))),
         ethernetHeader("0800") + "  <ip_hdr>\r\n" + ipLines("20", "2", "0", "06") + tcpBlock("ACK+PSH") +
             "  </ip_hdr>\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(record(c.frame), kPacketLine + c.body + kEnd) << c.name;
}

TEST(XmlRecord, TcpFlagTexts) {
    struct Case {
        std::uint8_t flags;
        const char* text;
    } cases[] = {{0x12, "ACK+SYN"}, {0x18, "ACK+PSH"}, {0x00, ""},        {0x10, "ACK"},
                 {0x01, "FIN"},     {0xC0, ""},        {0x24, "RST+URG"}, {0x3F, "ACK+SYN+FIN+RST+PSH+URG"}};
    for (const Case& c : cases) {
        const std::string text = record(ethernet(0x0800, ipv4(6, tcp(c.flags))));
        EXPECT_NE(text.find(std::string("      <flags>") + c.text + "</flags>\r\n"), std::string::npos) << int(c.flags);
    }
}

TEST(XmlRecord, AppendsBehindExistingRecords) {
    std::string out;
    appendXmlRecord(out, kTime, Bytes{1, 2});
    appendXmlRecord(out, kTime, Bytes{1, 2, 3});
    EXPECT_EQ(out, kPacketLine + kEnd + kPacketLine + kEnd);
}

// A block is written only when every field it reads lies inside the frame; the elements around the
// last whole block are still closed. Each case cuts one byte short of a block's end and at it.
TEST(XmlRecord, ShortFramesCloseAroundTheLastWholeBlock) {
    const std::string ipOpen = "  <ip_hdr>\r\n";
    const std::string ipClose = "  </ip_hdr>\r\n";
    const Bytes udpFrame = ethernet(0x0800, ipv4(17, kUdp));
    const Bytes tcpFrame = ethernet(0x0800, ipv4(6, tcp(0x12)));
    const Bytes icmpFrame = ethernet(0x0800, ipv4(1, kIcmp));
    const Bytes igmpFrame = ethernet(0x0800, ipv4(2, kIgmp));
    const Bytes espFrame = ethernet(0x0800, ipv4(50, kEsp));
    const Bytes arpFrame = ethernet(0x0806, arp(2));
    const Bytes snapArp = snap(0x0030, 0x0806, arp(1));
    const Bytes snapUdp = snap(0x0030, 0x0800, ipv4(17, kUdp));
    const Bytes optionsUdp = ethernet(0x0800, ipv4(17, kUdp, 6));
    const std::string eth = ethernetHeader("0800");
    const std::string ip = ipOpen + ipLines("20", "2", "0", "11") + ipClose;
    struct Case {
        const Bytes& frame;
        std::size_t length;
        std::string body;
    } cases[] = {
        {udpFrame, 0, ""},
        {udpFrame, 13, ""},
        {udpFrame, 14, eth},
        {snapUdp, 21, ""},
        {snapUdp, 22, snapHeader("48", "0800")},
        {snapUdp, 41, snapHeader("48", "0800")},
        {snapUdp, 42, snapHeader("48", "0800") + ip},
        {snapUdp, 49, snapHeader("48", "0800") + ip},
        {snapUdp, 50, snapHeader("48", "0800") + ipOpen + ipLines("20", "2", "0", "11") + kUdpBlock + ipClose},
        {arpFrame, 41, ethernetHeader("0806")},
        {arpFrame, 42, ethernetHeader("0806") + "  <arp>\r\n" + arpBody("0002") + "  </arp>\r\n"},
        {snapArp, 49, snapHeader("48", "0806")},
        {snapArp, 50, snapHeader("48", "0806") + "  <arp>\r\n" + arpBody("0001") + "  </arp>\r\n"},
        {udpFrame, 33, eth},
        {udpFrame, 34, eth + ip},
        {udpFrame, 41, eth + ip},
        {udpFrame, 42, eth + ipOpen + ipLines("20", "2", "0", "11") + kUdpBlock + ipClose},
        {tcpFrame, 53, eth + ipOpen + ipLines("20", "2", "0", "06") + ipClose},
        {tcpFrame, 54, eth + ipOpen + ipLines("20", "2", "0", "06") + tcpBlock("ACK+SYN") + ipClose},
        {icmpFrame, 41, eth + ipOpen + ipLines("20", "2", "0", "01") + ipClose},
        {icmpFrame, 42, eth + ipOpen + ipLines("20", "2", "0", "01") + kIcmpBlock + ipClose},
        {igmpFrame, 41, eth + ipOpen + ipLines("20", "2", "0", "02") + ipClose},
        {igmpFrame, 42, eth + ipOpen + ipLines("20", "2", "0", "02") + kIgmpBlock + ipClose},
        {espFrame, 55, eth + ipOpen + ipLines("20", "2", "0", "32") + ipClose},
        {espFrame, 56, eth + ipOpen + ipLines("20", "2", "0", "32") + kEspBlock + ipClose},
        {optionsUdp, 45, eth + ipOpen + ipLines("24", "2", "0", "11") + ipClose},
        {optionsUdp, 46, eth + ipOpen + ipLines("24", "2", "0", "11") + kUdpBlock + ipClose},
    };
    for (const Case& c : cases) {
        ASSERT_LE(c.length, c.frame.size());
        const Bytes cut(c.frame.begin(), c.frame.begin() + static_cast<std::ptrdiff_t>(c.length));
        EXPECT_EQ(record(cut), kPacketLine + c.body + kEnd) << "length " << c.length;
    }
}

}  // namespace
}  // namespace corvane
